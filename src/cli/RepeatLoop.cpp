// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/RepeatLoop.h"

#include "cli/ChipCommand.h"
#include "cli/CliApp.h"
#include "cli/Interrupt.h"
#include "cli/SerialNumbers.h"
#include "texts/CliTexts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace korvanel::cli {

namespace {

struct ChipOutcome {
    bool passed = false;
    std::optional<std::uint64_t> serial;
    // False for a chip the run never began to write: it is as it was put in.
    bool programmed = true;
};

struct Counts {
    int passed = 0;
    int failed = 0;
    int notProgrammed = 0;
};

Counts countOf(const std::vector<ChipOutcome>& chips) {
    Counts counts;
    for (const auto& chip : chips) {
        if (!chip.programmed) {
            ++counts.notProgrammed;
        } else if (chip.passed) {
            ++counts.passed;
        } else {
            ++counts.failed;
        }
    }
    return counts;
}

// A file, a serial number or an option that failed once fails the same way on the next chip;
// a bad chip or a lost contact may not.
bool endsTheLine(ExitCode code) {
    return code != ExitCode::Success && code != ExitCode::CheckFailed &&
           code != ExitCode::Programmer;
}

enum class Answer { NextChip, Quit, Unclear };

// Enter goes on; a word that means "stop" in either language ends the line; anything else is
// asked again, as a stray key must not program another chip.
Answer answerOf(const std::optional<std::string>& line, std::string& trimmed) {
    if (!line) {
        return Answer::Quit;
    }
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    trimmed = *line;
    while (!trimmed.empty() && blank(trimmed.back())) {
        trimmed.pop_back();
    }
    trimmed.erase(0, std::min(trimmed.size(), trimmed.find_first_not_of(" \t\r")));
    std::string word = trimmed;
    std::transform(word.begin(), word.end(), word.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    if (word.empty()) {
        return Answer::NextChip;
    }
    return word == "q" || word == "quit" || word == "kraj" ? Answer::Quit : Answer::Unclear;
}

// True when the user asked for the next chip.
bool askForNextChip(CliEnvironment& env) {
    for (;;) {
        env.console.err(std::string(texts::cli().cliRepeatPrompt) + "\n");
        const auto line = env.console.readLine([&env] { return env.interrupted() != 0; });
        if (env.interrupted() != 0) {
            return false;
        }
        std::string trimmed;
        switch (answerOf(line, trimmed)) {
        case Answer::NextChip:
            return true;
        case Answer::Quit:
            return false;
        case Answer::Unclear:
            env.console.err(texts::cli().cliRepeatUnknownAnswer(trimmed));
            break;
        }
    }
}

std::string summaryText(const std::vector<ChipOutcome>& chips) {
    std::string text;
    for (std::size_t i = 0; i < chips.size(); ++i) {
        const auto& chip = chips[i];
        const int index = static_cast<int>(i + 1);
        text += chip.programmed ? texts::cli().cliRepeatChip(index, chip.passed,
                                                       chip.serial ? std::to_string(*chip.serial)
                                                                   : std::string())
                                : texts::cli().cliRepeatChipNotProgrammed(index);
    }
    const Counts counts = countOf(chips);
    return text + texts::cli().cliRepeatSummary(counts.passed, counts.failed, counts.notProgrammed);
}

QJsonObject summaryJson(const std::vector<ChipOutcome>& chips, ExitCode code) {
    QJsonArray list;
    for (const auto& chip : chips) {
        QJsonObject entry{{"passed", chip.passed}, {"programmed", chip.programmed}};
        if (chip.serial) {
            entry["serial"] = serialJson(*chip.serial);
        }
        list.append(entry);
    }
    const Counts counts = countOf(chips);
    return {{"command", "program"},
            {"summary", true},
            {"result", code == ExitCode::Success ? "ok" : "failed"},
            {"passed", counts.passed},
            {"failed", counts.failed},
            {"notProgrammed", counts.notProgrammed},
            {"chips", list},
            {"exitCode", toInt(code)}};
}

} // namespace

ExitCode runRepeatLoop(const ChipJob& job, const Arguments& arguments, CliEnvironment& env) {
    std::vector<ChipOutcome> chips;
    ExitCode result = ExitCode::Success;
    for (;;) {
        ChipCommand command(job, arguments, env);
        const ExitCode code = command.run();
        chips.push_back({command.chipPassed(), command.serialNumber(), command.chipTouched()});
        // The line goes on: its exit code is not the chip's.
        unsettleExitCode();
        if (result == ExitCode::Success) {
            result = code;
        }
        if (endsTheLine(code) || env.interrupted() != 0) {
            break;
        }
        if (!askForNextChip(env)) {
            break;
        }
    }
    // Ctrl+C at the prompt ends the line as a signal ends any command.
    if (const int signal = env.interrupted(); signal != 0 && result == ExitCode::Success) {
        constexpr int signalExitBase = 128;
        result = static_cast<ExitCode>(signalExitBase + signal);
    }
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
