// SPDX-License-Identifier: GPL-3.0-or-later
#include "wiring/Devices.h"

#include "platform/qt/QtSerialLink.h"
#include "simulator/SimulatedLink.h"

namespace korvanel {

// The lambda captures this, so it must not outlive the Devices object. The simulator's device name
// opens a SimulatedLink over the one shared simulator_; any other name opens a QtSerialLink.
PortRouter::DeviceFactory Devices::factory() {
    return [this](const std::string& name) -> std::unique_ptr<SerialLink> {
        if (name == simulatorDeviceName) {
            return std::make_unique<SimulatedLink>(simulator_);
        }
        return std::make_unique<QtSerialLink>(name);
    };
}

} // namespace korvanel
