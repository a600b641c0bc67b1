// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Commands.h"

#include <algorithm>

namespace korvanel::cli {

namespace {

// Where the summaries start, past the longest word.
constexpr std::size_t aboutColumn = 13;

} // namespace

// A row with an empty word, Help or Version, never matches, not even the empty word.
std::optional<Command> commandByWord(std::string_view word) {
    const auto found = std::find_if(commands.begin(), commands.end(), [&](const CommandRow& row) {
        return !row.word.empty() && row.word == word;
    });
    if (found == commands.end()) {
        return std::nullopt;
    }
    return found->command;
}

// The usage lines come first, then the summaries; rows with an empty usage or summary are skipped
// in that section.
std::string commandsHelp() {
    std::string text(texts::cliHelpUsageTitle);
    for (const CommandRow& row : commands) {
        if (!row.usage.empty()) {
            text += "  " + std::string(texts::cliHelpProgram) + std::string(row.usage) + "\n";
        }
    }
    text += texts::cliHelpCommandsTitle;
    for (const CommandRow& row : commands) {
        if (!row.about.empty()) {
            std::string line = "  " + std::string(row.word);
            // Pads to column 13 and always leaves one space: "  identify" is 10 characters, padded
            // to 13; a word of 12 gives 14.
            line.resize(std::max(aboutColumn, line.size() + 1), ' ');
            text += line + std::string(row.about) + "\n";
        }
    }
    return text;
}

} // namespace korvanel::cli
