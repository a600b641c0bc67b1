// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Fakes.h"
#include "RecordingView.h"
#include "VirtualClock.h"
#include "app/Form1.h"
#include "link/PortRouter.h"
#include "simulator/ProgrammerSimulator.h"
#include "simulator/SimulatedLink.h"

#include <functional>
#include <memory>
#include <string>

namespace korvanel::test {

inline constexpr Nanos ms = nanosPerMilli;

// Form1 wired to the simulated programmer, the virtual clock and the recording fakes.
struct Rig {
    // Real files may stand in for the in-memory ones.
    explicit Rig(BinaryFile* realFiles = nullptr) : realFiles_(realFiles) {
        simulator.setRecording(true);
        for (int port = 1; port <= 255; ++port) {
            settings.values_["Korvanel/Ports"]["COM" + std::to_string(port)] = simulatorDeviceName;
        }
    }

    VirtualClock clock;
    ProgrammerSimulator simulator{clock};
    MemorySettings settings;
    // Opening fails while set, as for a port that is missing or in use.
    bool openFails = false;
    // As the program wires it: COM numbers reach the simulator through the settings.
    PortRouter link{settings, [this](const std::string& name) -> std::unique_ptr<SerialLink> {
                        if (name != simulatorDeviceName) {
                            return nullptr;
                        }
                        auto device = std::make_unique<SimulatedLink>(simulator);
                        device->setOpenFails(openFails);
                        return device;
                    }};
    FakeTimer timer{clock};
    FakePump pump{clock};
    ScriptedFileDialog dialog;
    MemoryFiles files;
    RecordingAlerts alerts;
    ThrowingExit programExit;
    RecordingView view;

  private:
    BinaryFile* realFiles_;

  public:
    Form1 form{Platform{link, timer, pump, settings, dialog, realFiles_ ? *realFiles_ : files,
                        alerts, programExit},
               view};

    // Runs a command; true when it ended the program.
    bool run(const std::function<void()>& command);
    // Start-up, then the start-up one-shot.
    bool start();
    // Start-up with the programmer identified on COM1, then forgets what the start showed.
    void startIdentified();
    // Schedules a user command at a virtual time from now; it runs inside whatever waits then.
    void at(Nanos delay, std::function<void()> command);
    // Selects a part as the user would: family button, then the list.
    void select(int family, int position);
    void loadBuffer(std::vector<std::uint8_t> bytes);
};

} // namespace korvanel::test
