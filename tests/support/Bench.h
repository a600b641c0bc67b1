// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Fakes.h"
#include "VirtualClock.h"
#include "app/Form1.h"
#include "link/PortRouter.h"
#include "simulator/ProgrammerSimulator.h"
#include "simulator/SimulatedLink.h"

#include <memory>
#include <string>

namespace korvanel::test {

// The virtual clock, the simulated programmer on it and the platform's fakes: what every
// front end of the tests stands on.
struct Bench {
    VirtualClock clock;
    ProgrammerSimulator simulator{clock};
    MemorySettings settings;
    FakeTimer timer{clock};
    FakePump pump{clock};
    ScriptedFileDialog dialog;
    MemoryFiles files;
    ThrowingExit programExit;
    FixedWallClock wallClock;

    // Leads the COM numbers first to last to the simulator through the settings.
    void routeToSimulator(int first, int last) {
        for (int port = first; port <= last; ++port) {
            settings.values_["Korvanel/Ports"]["COM" + std::to_string(port)] = simulatorDeviceName;
        }
    }
};

// The bench with the link the program uses, as main() wires it: a PortRouter on which COM
// numbers reach the simulator through the settings and every other device is missing.
struct RoutedBench : Bench {
    // Opening fails while set, as for a port that is missing or in use.
    bool openFails = false;
    PortRouter link{settings, [this](const std::string& name) -> std::unique_ptr<SerialLink> {
                        if (name != simulatorDeviceName) {
                            return nullptr;
                        }
                        auto device = std::make_unique<SimulatedLink>(simulator);
                        device->setOpenFails(openFails);
                        return device;
                    }};

    Platform platform(Alerts& alerts) { return platform(alerts, files); }
    Platform platform(Alerts& alerts, BinaryFile& binaryFiles) {
        return Platform{link, timer, pump, settings, dialog, binaryFiles, alerts, programExit};
    }
};

} // namespace korvanel::test
