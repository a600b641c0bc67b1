// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/SerialLink.h"
#include "platform/SerialPortList.h"

#include <optional>
#include <string>
#include <string_view>

namespace korvanel {

#if defined(__linux__)
inline constexpr bool dialoutGroupHint = true;
#else
inline constexpr bool dialoutGroupHint = false;
#endif

struct OpenFailureDetails {
    int port = 1;
    std::string reason; // the system's words; empty when the port gave none
    bool permissionDenied = false;
    // Another holds the device: said in place of the system's reason.
    std::optional<PortInUse> inUse;
    // The one USB serial adapter present, offered when the stored port failed at start.
    std::optional<SerialPortInfo> soleAdapter;
};

// "Greska pri otvaranju COMn porta !", then on lines of their own the system's reason (or who
// holds the port), the way to get the permission where a group grants it, and the adapter that
// could be used.
std::string openFailureMessage(const OpenFailureDetails& failure,
                               bool groupHint = dialoutGroupHint);

} // namespace korvanel
