// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Bench.h"
#include "RecordingView.h"

#include <functional>
#include <vector>

namespace korvanel::test {

inline constexpr Nanos ms = nanosPerMilli;

// Form1 wired to the simulated programmer, the virtual clock and the recording fakes.
struct Rig : RoutedBench {
    // Real files may stand in for the in-memory ones.
    explicit Rig(BinaryFile* realFiles = nullptr) : realFiles_(realFiles) {
        simulator.setRecording(true);
        routeToSimulator(1, 255);
    }

    RecordingAlerts alerts;
    RecordingView view;

  private:
    BinaryFile* realFiles_;

  public:
    Form1 form{platform(alerts, realFiles_ ? *realFiles_ : files), view};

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
