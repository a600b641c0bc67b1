// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/Arguments.h"
#include "cli/Console.h"
#include "cli/Listings.h"
#include "cli/ReadOnlySettings.h"
#include "link/PortRouter.h"
#include "platform/BinaryFile.h"
#include "platform/EventPump.h"
#include "platform/Scheduler.h"
#include "platform/Timer.h"
#include "simulator/ProgrammerSimulator.h"
#include "texts/ExitCode.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace korvanel::cli {

// What the command line runs on; main() wires the real things, a test its fakes.
struct CliEnvironment {
    Console& console;
    const SettingsStore& settings;
    std::function<std::vector<SerialPortInfo>()> listPorts;
    PortRouter::DeviceFactory makeDevice;
    Timer& timer;
    // The pump the waits on a link call, made for that link.
    std::function<std::unique_ptr<EventPump>(SerialLink& link)> makePump;
    BinaryFile& files;
    // The time progress is measured by.
    std::function<Nanos()> now;
    // The signal that asked the command to end, or 0.
    std::function<int()> interrupted;
    // The simulator behind "simulator", whose chips "simulator:FILE" keeps between runs.
    ProgrammerSimulator* simulator = nullptr;
    // The device a port name leads to, for the log; the name as given when unset.
    std::function<std::string(const std::string&)> resolveDevice = {};
    // The system locale's name ("en_US", "C"), which chooses the language when neither --lang
    // nor the settings do.
    std::string systemLocale = "C";
};

// The command-line front end: one call per run, the arguments without the program's name.
class CliApp {
  public:
    explicit CliApp(CliEnvironment environment);

    ExitCode run(const std::vector<std::string>& args);

  private:
    ExitCode runCommand(const std::vector<std::string>& args);
    ExitCode usageError(const std::string& message, bool json);
    ExitCode listParts(const Arguments& arguments);
    ExitCode listPorts(const Arguments& arguments);
    ExitCode scanPorts(const Arguments& arguments);
    void printJson(const QJsonObject& object);

    CliEnvironment env_;
    ReadOnlySettings settings_;
    PortRouter router_;
};

} // namespace korvanel::cli
