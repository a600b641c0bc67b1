// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/PortRouter.h"
#include "platform/Scheduler.h"
#include "simulator/ProgrammerSimulator.h"

namespace korvanel {

// What a device name behind the port router opens: the built-in programmer simulator, running
// on the scheduler's time, or a serial port through Qt. The window, the command line and the
// benchmarks each make one and hand its factory to their router.
class Devices {
  public:
    explicit Devices(Scheduler& scheduler) : simulator_(scheduler) {}
    Devices(const Devices&) = delete;
    Devices& operator=(const Devices&) = delete;

    ProgrammerSimulator& simulator() { return simulator_; }
    // Valid while this object lives.
    PortRouter::DeviceFactory factory();

  private:
    ProgrammerSimulator simulator_;
};

} // namespace korvanel
