#pragma once

#include "cli/Arguments.h"
#include "cli/Console.h"
#include "cli/ExitCode.h"
#include "cli/Listings.h"
#include "cli/ReadOnlySettings.h"
#include "link/PortRouter.h"

#include <functional>
#include <string>
#include <vector>

namespace korvanel::cli {

// What the command line runs on; main() wires the real things, a test its fakes.
struct CliEnvironment {
    Console& console;
    const SettingsStore& settings;
    std::function<std::vector<SerialPortDescription>()> listPorts;
    PortRouter::DeviceFactory makeDevice;
};

// The command-line front end: one call per run, the arguments without the program's name.
class CliApp {
  public:
    explicit CliApp(CliEnvironment environment);

    ExitCode run(const std::vector<std::string>& args);

  private:
    ExitCode usageError(const std::string& message, bool json);
    ExitCode listParts(const Arguments& arguments);
    ExitCode listPorts(const Arguments& arguments);
    void printJson(const QJsonObject& object);

    CliEnvironment env_;
    ReadOnlySettings settings_;
    PortRouter router_;
};

} // namespace korvanel::cli
