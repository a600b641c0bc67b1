// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/PortRouter.h"

#include <optional>
#include <string>
#include <variant>

namespace korvanel::cli {

// The COM number the window stored ("CommPort" in "Properties"), when it is one a port can be
// opened by; the stored text otherwise.
std::variant<int, std::string> storedCommPort(const SettingsStore& settings);

// The device --port names: a COM number through the window's mapping, the simulator, or a
// device name as the system spells it.
struct PortTarget {
    std::string device;
    std::optional<int> com; // the COM number it was reached by
    // "simulator:FILE": the file the simulated chips are kept in between runs.
    std::optional<std::string> simulatorState;
};

// Fails with the message for the user.
std::variant<PortTarget, std::string> choosePort(const std::optional<std::string>& given,
                                                 const PortRouter& router,
                                                 const SettingsStore& settings);

// "COM2 (/dev/ttyUSB0)", or the device alone.
std::string describePort(const PortTarget& target);

} // namespace korvanel::cli
