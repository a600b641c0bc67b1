// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/OpenFailure.h"

#include "texts/SharedTexts.h"
#include "texts/WindowTexts.h"

namespace korvanel {

// Builds the message line by line, joined with carriage returns. The opening error comes first,
// then either who holds the port or the system's reason (the holder wins when both are set). The
// group hint follows only when permission was denied and groupHint is true, and the sole adapter
// comes last.
std::string openFailureMessage(const OpenFailureDetails& failure, bool groupHint) {
    std::string text = texts::window().openError(failure.port);
    if (failure.inUse) {
        const PortInUse& busy = *failure.inUse;
        text += '\r' + texts::shared().portBusy(busy.device, busy.pid, busy.processName);
    } else if (!failure.reason.empty()) {
        text += '\r' + failure.reason;
    }
    if (failure.permissionDenied && groupHint) {
        text += '\r' + std::string(texts::window().openPermissionHint);
    }
    if (failure.soleAdapter) {
        const SerialPortInfo& adapter = *failure.soleAdapter;
        std::string name = adapter.device;
        // A description is added in parentheses only when present, e.g. device D with description
        // X becomes "D (X)".
        if (!adapter.description.empty()) {
            name += " (" + adapter.description + ")";
        }
        text += '\r' + std::string(texts::window().soleAdapterStart) + name +
                std::string(texts::window().soleAdapterEnd);
    }
    return text;
}

} // namespace korvanel
