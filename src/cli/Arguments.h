// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/SerialNumbers.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvanel::cli {

enum class Command {
    Help,
    Version,
    Parts,
    Ports,
    Scan,
    Identify,
    Read,
    Verify,
    Blank,
    Program,
    Erase,
};

// The command line as the user gave it, checked for form but not yet against the catalogue,
// the settings or the file system.
struct Arguments {
    Command command = Command::Help;
    std::string commandWord;
    std::optional<std::string> port;
    std::optional<std::string> part;
    std::optional<std::string> format;
    std::optional<int> family;
    std::string file;
    bool suffixX = false;
    bool noVerify = false;
    bool quiet = false;
    bool json = false;
    std::optional<std::string> language; // "sr" or "en"

    // The production line.
    std::optional<std::string> logFile;
    std::optional<SerialOptions> serial;
    bool repeat = false;
};

// Either the arguments or the message that says what is wrong with them.
struct ParsedArguments {
    std::optional<Arguments> arguments;
    std::string error;
};

// Options may come before or after the command; "--opt value" and "--opt=value" are the
// same, and "--" ends the options so that a file name may start with "-".
ParsedArguments parseArguments(const std::vector<std::string>& args);

// The value of --lang, found before the arguments are parsed so that their errors are already
// in that language; none when the line has no --lang.
std::optional<std::string> languageArgument(const std::vector<std::string>& args);

bool isChipCommand(Command command);
bool takesFile(Command command);

// The name a file argument takes for standard input or output.
inline constexpr std::string_view standardStreamName = "-";

} // namespace korvanel::cli
