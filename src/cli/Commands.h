// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "operations/OperationKind.h"
#include "texts/UserTexts.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace korvanel::cli {

// A new command is an enumerator here, a row in the table below and a case in each switch over
// Command or Told, which have no default so that the compiler names every one left out.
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

// A new command goes before Erase's place at the end or moves this count with it.
inline constexpr std::size_t commandCount = static_cast<std::size_t>(Command::Erase) + 1;

// The file a command names after its word.
enum class FileUse {
    None,
    Image,  // read before the chip is touched: what it is programmed with or compared to
    ChipOut // written once the whole chip is in
};

// How a command tells its result.
enum class Told {
    Text,       // a fixed text on standard output
    Listing,    // a list as text, or as one JSON object
    Identified, // the unit answered: one line, and the run's record
    ChipBytes,  // the chip's bytes into the file or standard output, one line, the record
    Verified,
    Programmed,
    Erased,
    Blank,
};

struct CommandRow {
    Command command;
    std::string_view word; // empty for the ones an option asks for
    FileUse file;
    bool chip; // talks to the programmer: needs a part, takes a port and a log
    std::optional<OperationKind> operation;
    std::string_view usage; // the help's usage line after the program's name; empty: none
    std::string_view about; // the help's summary beside the word
    Told told;
};

// clang-format off
inline constexpr std::array<CommandRow, commandCount> commands{{
    {Command::Help, "", FileUse::None, false, std::nullopt, "", "", Told::Text},
    {Command::Version, "", FileUse::None, false, std::nullopt, "", "", Told::Text},
    {Command::Parts, "parts", FileUse::None, false, std::nullopt,
     texts::cliUsageParts, texts::cliAboutParts, Told::Listing},
    {Command::Ports, "ports", FileUse::None, false, std::nullopt,
     texts::cliUsagePorts, texts::cliAboutPorts, Told::Listing},
    {Command::Scan, "scan", FileUse::None, false, std::nullopt,
     texts::cliUsageScan, texts::cliAboutScan, Told::Listing},
    {Command::Identify, "identify", FileUse::None, true, std::nullopt,
     texts::cliUsageIdentify, texts::cliAboutIdentify, Told::Identified},
    {Command::Read, "read", FileUse::ChipOut, true, OperationKind::Reading,
     texts::cliUsageRead, texts::cliAboutRead, Told::ChipBytes},
    {Command::Verify, "verify", FileUse::Image, true, OperationKind::Verification,
     texts::cliUsageVerify, texts::cliAboutVerify, Told::Verified},
    {Command::Blank, "blank", FileUse::None, true, OperationKind::BlankCheck,
     texts::cliUsageBlank, texts::cliAboutBlank, Told::Blank},
    {Command::Program, "program", FileUse::Image, true, OperationKind::Programming,
     texts::cliUsageProgram, texts::cliAboutProgram, Told::Programmed},
    // Erasing programs an empty image, which pads the whole chip with 0xFF.
    {Command::Erase, "erase", FileUse::None, true, OperationKind::Programming,
     texts::cliUsageErase, texts::cliAboutErase, Told::Erased},
}};
// clang-format on

namespace detail {
constexpr bool eachCommandInItsRow() {
    for (std::size_t i = 0; i < commands.size(); ++i) {
        if (static_cast<std::size_t>(commands[i].command) != i) {
            return false;
        }
    }
    return true;
}
} // namespace detail

static_assert(detail::eachCommandInItsRow(), "the facts of each command sit in its row");

constexpr const CommandRow& rowOf(Command command) {
    return commands[static_cast<std::size_t>(command)];
}

constexpr bool isChipCommand(Command command) {
    return rowOf(command).chip;
}

constexpr bool takesFile(Command command) {
    return rowOf(command).file != FileUse::None;
}

// The command a word on the command line names.
std::optional<Command> commandByWord(std::string_view word);

// The usage lines and the commands' summaries as the help shows them.
std::string commandsHelp();

} // namespace korvanel::cli
