// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/RepeatLoop.h"

#include "cli/ChipCommand.h"
#include "cli/CliApp.h"
#include "cli/SerialNumbers.h"
#include "texts/CliTexts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <optional>
#include <string>
#include <vector>

namespace korvanel::cli {

namespace {

// One per chip programmed, in order; serial is set only when the command reported a serial number.
struct ChipOutcome {
    bool passed = false;
    std::optional<std::uint64_t> serial;
};

// A file, a serial number or an option that failed once fails the same way on the next chip;
// a bad chip or a lost contact may not.
bool endsTheLine(ExitCode code) {
    // Success, CheckFailed and Programmer let the line go on to another chip; any other code, such
    // as FileError, stops it after the chip that produced it.
    return code != ExitCode::Success && code != ExitCode::CheckFailed &&
           code != ExitCode::Programmer;
}

bool quits(const std::optional<std::string>& answer) {
    // An input that has ended quits just as "q" does.
    if (!answer) {
        return true;
    }
    std::string word = *answer;
    // Trailing carriage returns and spaces are trimmed so that "q\r" counts; leading spaces are
    // not, so " q" and an empty line go on to the next chip.
    while (!word.empty() && (word.back() == '\r' || word.back() == ' ')) {
        word.pop_back();
    }
    return word == "q" || word == "Q";
}

std::string summaryText(const std::vector<ChipOutcome>& chips) {
    std::string text;
    int passed = 0;
    // Chips are numbered from 1 in the order they were programmed.
    for (std::size_t i = 0; i < chips.size(); ++i) {
        const auto& chip = chips[i];
        passed += chip.passed ? 1 : 0;
        text +=
            texts::cli().cliRepeatChip(static_cast<int>(i + 1), chip.passed,
                                       chip.serial ? std::to_string(*chip.serial) : std::string());
    }
    // The failed count is the rest of the chips: 5 chips with 3 passed report 2 failed.
    return text + texts::cli().cliRepeatSummary(passed, static_cast<int>(chips.size()) - passed);
}

// "result" is "ok" only when the code is Success; "failed" is again the chip count minus those
// passed.
QJsonObject summaryJson(const std::vector<ChipOutcome>& chips, ExitCode code) {
    QJsonArray list;
    int passed = 0;
    for (const auto& chip : chips) {
        passed += chip.passed ? 1 : 0;
        QJsonObject entry{{"passed", chip.passed}};
        if (chip.serial) {
            entry["serial"] = serialJson(*chip.serial);
        }
        list.append(entry);
    }
    return {{"command", "program"},
            {"summary", true},
            {"result", code == ExitCode::Success ? "ok" : "failed"},
            {"passed", passed},
            {"failed", static_cast<int>(chips.size()) - passed},
            {"chips", list},
            {"exitCode", toInt(code)}};
}

} // namespace

ExitCode runRepeatLoop(const ChipJob& job, const Arguments& arguments, CliEnvironment& env) {
    std::vector<ChipOutcome> chips;
    ExitCode result = ExitCode::Success;
    for (;;) {
        // A new ChipCommand is built for each chip, so no state carries over from the previous
        // one.
        ChipCommand command(job, arguments, env);
        const ExitCode code = command.run();
        chips.push_back({code == ExitCode::Success, command.serialNumber()});
        // Only the first code that is not Success is kept: CheckFailed on chip 2 followed by
        // Success on chip 3 still ends with CheckFailed.
        if (result == ExitCode::Success) {
            result = code;
        }
        // The chip is recorded before this check, so a chip that ends the line still appears in
        // the summary.
        if (endsTheLine(code) || env.interrupted() != 0) {
            break;
        }
        env.console.err(std::string(texts::cli().cliRepeatPrompt) + "\n");
        // The predicate lets the wait for input watch for an interrupt, and the check after the
        // loop then turns it into the exit code.
        if (quits(env.console.readLine([&env] { return env.interrupted() != 0; }))) {
            break;
        }
    }
    // Ctrl+C at the prompt ends the line as a signal ends any command.
    if (const int signal = env.interrupted(); signal != 0 && result == ExitCode::Success) {
        // A signal replaces the result only when no chip has failed: signal 2 gives 128 + 2 = 130.
        constexpr int signalExitBase = 128;
        result = static_cast<ExitCode>(signalExitBase + signal);
    }
    // With --json the readable summary goes to standard error, so standard output holds only the
    // JSON object.
    if (arguments.json) {
        env.console.err(summaryText(chips));
        env.console.out(
            QJsonDocument(summaryJson(chips, result)).toJson(QJsonDocument::Compact).toStdString() +
            "\n");
    } else {
        env.console.out(summaryText(chips));
    }
    return result;
}

} // namespace korvanel::cli
