// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Form1.h"
#include "texts/WindowTexts.h"

#include <algorithm>

namespace korvanel {

// A failed save is reported even while an operation runs; only the port reopen below waits for an
// idle form.
void Form1::portsChanged(const std::vector<int>& coms, bool saved) {
    if (!saved) {
        p_.alerts.showMessage(std::string(texts::window().portSetupSaveFailed));
    }
    // The current port is reopened only if its COM number is listed, e.g. coms {2, 3} with port 1
    // leaves port 1 untouched.
    if (busy() || std::find(coms.begin(), coms.end(), p_.link.commPort()) == coms.end()) {
        return;
    }
    OpenPort(static_cast<std::uint8_t>(p_.link.commPort()));
}

} // namespace korvanel
