// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliApp.h"

#include "cli/Arguments.h"
#include "cli/ChipCommand.h"
#include "cli/ChipJob.h"
#include "cli/PortScan.h"
#include "cli/RepeatLoop.h"
#include "settings/SettingKeys.h"
#include "texts/CliTexts.h"
#include "texts/ErrorKey.h"
#include "texts/Language.h"

#include <QJsonDocument>

#include <algorithm>

namespace korvanel::cli {

// settings_ and router_ are built from env_, which works because env_ is declared first and so
// constructed first.
CliApp::CliApp(CliEnvironment environment)
    : env_(std::move(environment)), settings_(env_.settings), router_(settings_, env_.makeDevice) {}

// A result that never reached standard output is no success, whatever the command did.
ExitCode CliApp::run(const std::vector<std::string>& args) {
    // The language is set before any parsing, so every message, usage errors included, comes in
    // it.
    const std::optional<std::string> asked = languageArgument(args);
    texts::useLanguage(
        texts::chooseLanguage(asked, setting::language.read(settings_), env_.systemLocale));
    const ExitCode code = runCommand(args);
    const std::string failure = env_.console.outFailure();
    if (failure.empty()) {
        return code;
    }
    env_.console.err(texts::cli().cliStdoutFailed(failure));
    // A lost standard output turns a success into FileError but leaves any other failing code as
    // it was.
    return code == ExitCode::Success ? ExitCode::FileError : code;
}

ExitCode CliApp::runCommand(const std::vector<std::string>& args) {
    const ParsedArguments parsed = parseArguments(args);
    // --json is looked for in the raw words, so a parse failure with no Arguments can still answer
    // in JSON.
    const bool json = std::any_of(args.begin(), args.end(),
                                  [](const std::string& arg) { return arg == "--json"; });
    if (!parsed.arguments) {
        return usageError(parsed.error, json);
    }
    const Arguments& arguments = *parsed.arguments;
    // Commands that need no chip end here; every other command falls through to become a ChipJob.
    switch (arguments.command) {
    case Command::Help:
        env_.console.out(std::string(texts::cli().cliHelp) + std::string(texts::cli().cliHelpLine));
        return ExitCode::Success;
    case Command::Version:
        env_.console.out(texts::cli().cliVersion);
        return ExitCode::Success;
    case Command::Parts:
        return listParts(arguments);
    case Command::Ports:
        return listPorts(arguments);
    case Command::Scan:
        return scanPorts(arguments);
    default:
        break;
    }
    // A job that cannot be prepared is a usage error with exit code BadInput.
    auto job = prepareChipJob(arguments, router_, settings_);
    if (auto* message = std::get_if<std::string>(&job)) {
        return usageError(*message, arguments.json);
    }
    // With --repeat the job goes to the repeat loop; otherwise one ChipCommand runs it once.
    if (arguments.repeat) {
        return runRepeatLoop(std::get<ChipJob>(job), arguments, env_);
    }
    ChipCommand command(std::get<ChipJob>(job), arguments, env_);
    return command.run();
}

// The message and the pointer to the help go to standard error; with JSON, one object also goes to
// standard output, its message trimmed of the trailing line break.
ExitCode CliApp::usageError(const std::string& message, bool json) {
    env_.console.err(message);
    env_.console.err(texts::cli().cliSeeHelp);
    if (json) {
        printJson({{"result", "error"},
                   {"error", error_key::badInput},
                   {"exitCode", toInt(ExitCode::BadInput)},
                   {"message", QString::fromStdString(message).trimmed()}});
    }
    return ExitCode::BadInput;
}

ExitCode CliApp::listParts(const Arguments& arguments) {
    if (arguments.json) {
        printJson(partsJson(arguments.family));
    } else {
        env_.console.out(partsText(arguments.family));
    }
    return ExitCode::Success;
}

ExitCode CliApp::listPorts(const Arguments& arguments) {
    const auto stored = storedCommPort(settings_);
    // The stored port is handed to comMappings only when it holds a number.
    const auto* storedNumber = std::get_if<int>(&stored);
    const auto mappings = comMappings(router_, storedNumber ? std::optional<int>(*storedNumber)
                                                            : std::optional<int>());
    const auto ports = env_.listPorts();
    if (arguments.json) {
        printJson(portsJson(ports, mappings));
    } else {
        env_.console.out(portsText(ports, mappings));
    }
    return ExitCode::Success;
}

ExitCode CliApp::scanPorts(const Arguments& arguments) {
    const std::vector<PortAnswer> answers = scanForProgrammers(env_);
    if (arguments.json) {
        printJson(scanJson(answers));
    } else {
        env_.console.out(scanText(answers));
    }
    // The interruption is checked after the listing is printed, so the answers gathered so far are
    // still shown; the exit code comes from the signal.
    if (const int signal = env_.interrupted(); signal != 0) {
        env_.console.err(texts::cli().cliStopped(false));
        return interruptedBy(signal);
    }
    const bool any = std::any_of(answers.begin(), answers.end(), [](const PortAnswer& port) {
        return port.answer == PortAnswer::Answer::Answered;
    });
    // No port answering, an empty list included, ends with the Programmer code.
    return any ? ExitCode::Success : ExitCode::Programmer;
}

void CliApp::printJson(const QJsonObject& object) {
    // Compact form plus a newline keeps each object on one line of standard output.
    env_.console.out(QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString() + "\n");
}

} // namespace korvanel::cli
