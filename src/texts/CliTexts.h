// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "texts/Language.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korvanel::texts {

// The command line's texts; its messages end with a line feed, as on a terminal. Each language
// is one instance, written with designated initialisers, so an entry left out does not compile.
struct CliTexts {
    // Command line (korvanel-cli); its messages end with a line feed, as on a terminal.
    std::string_view cliProgramName;
    // The whole help as one view: it takes no argument, so it is a plain text and not a function
    // like the messages below.
    std::string_view cliHelp;
    std::string_view cliVersion;
    std::string_view cliSeeHelp;
    // A function although it takes nothing, so it has the same std::string-returning shape as the
    // other messages and is called like them.
    std::string (*cliNoCommand)();
    // Messages that carry values are function pointers, so each language's instance builds the
    // sentence around the values in its own word order.
    std::string (*cliUnknownCommand)(std::string_view word);
    std::string (*cliUnknownOption)(std::string_view option);
    std::string (*cliOptionNeedsValue)(std::string_view option);
    std::string (*cliOptionRepeated)(std::string_view option);
    // Takes both the option as typed and the command it came with, so the message can name the
    // pair that does not go together.
    std::string (*cliOptionNotForCommand)(std::string_view option, std::string_view command);
    std::string (*cliNeedsFile)(std::string_view command);
    std::string (*cliExtraArgument)(std::string_view argument);
    std::string (*cliNeedsPart)(std::string_view command);
    std::string (*cliBadFamily)(std::string_view text);
    // candidates arrives as one text, already joined, and is placed as it is; cliAmbiguousPart
    // below takes its candidates the same way.
    std::string (*cliUnknownPart)(std::string_view name, std::string_view candidates);
    std::string (*cliAmbiguousPart)(std::string_view name, std::string_view candidates);
    std::string (*cliNoSuffixCode)(std::string_view part);
    std::string (*cliUnknownFormat)(std::string_view format);
    std::string (*cliBadStoredPort)(std::string_view stored);
    std::string (*cliBadComNumber)(std::string_view port);
    // The parts and ports listings
    std::string_view cliPartsHeader;
    std::string_view cliNoSuffix;
    std::string_view cliPortsFound;
    std::string_view cliNoPortsFound;
    std::string_view cliPortsHeader;
    std::string_view cliMappingTitle;
    std::string_view cliMappingSimulator;
    std::string_view cliMappingDefault;
    std::string_view cliMappingMissing;
    // Chip commands on the command line
    std::string_view cliLabelProgramming;
    std::string_view cliLabelVerifying;
    std::string_view cliLabelBlankCheck;
    std::string_view cliLabelReading;
    std::string_view cliLabelErasing;
    std::string_view cliLabelEraseCheck;
    std::string_view cliDialoutHint;
    std::string_view cliNoReply;
    std::string_view cliWrongReply;
    std::string_view cliReasonNotADirectory;
    std::string_view cliReasonIsADirectory;
    std::string_view cliReasonNotWritable;
    std::string_view cliReasonNotRegular;
    std::string_view cliReasonEmptyName;
    std::string_view cliReasonNameTooLong;
    std::string_view cliReasonDanglingLink;
    std::string (*cliPortOpenFailed)(std::string_view port, std::string_view reason);
    std::string (*cliOnPort)(std::string_view message, std::string_view port);
    std::string (*cliFileUnreadable)(std::string_view path, std::string_view reason);
    std::string (*cliFileUnwritable)(std::string_view path, std::string_view reason);
    // chipSize is a byte count; path and part arrive as text and are shown as given.
    std::string (*cliFileLargerThanChip)(std::string_view path, std::string_view part,
                                         std::int64_t chipSize);
    std::string (*cliStdoutFailed)(std::string_view reason);
    std::string (*cliIdentified)(std::string_view port);
    std::string (*cliReadDone)(std::string_view part, std::int64_t bytes, std::string_view path);
    std::string (*cliVerifyOk)(std::string_view part, std::string_view path);
    // verified chooses between the two endings of the success line, with and without the
    // verification after programming.
    std::string (*cliProgramOk)(std::string_view part, std::string_view path, bool verified);
    std::string (*cliBlankOk)(std::string_view part);
    // address, expected and actual arrive already formatted as text, so the catalogue chooses no
    // number base; count is the total of differing bytes.
    std::string (*cliMismatch)(std::string_view address, std::string_view expected,
                               std::string_view actual, std::int64_t count);
    std::string (*cliNotBlank)(std::string_view address, std::string_view actual,
                               std::int64_t count);
    std::string (*cliEraseOk)(std::string_view part);
    std::string (*cliEraseFailed)(std::string_view address, std::string_view actual,
                                  std::int64_t count);
    std::string (*cliEmptyImage)(std::string_view path);
    std::string_view cliJsonWithReadToStdout;
    std::string_view cliStoppedErasing;
    std::string_view cliStoppedVerifyingProgrammed;
    std::string_view cliStoppedCheckingErased;
    std::string (*cliBadSimulatorState)(std::string_view path, std::string_view reason);
    std::string_view cliReasonNotSimulatorState;
    std::string_view cliReasonDamagedSimulatorState;
    std::string (*cliSimulatorStateUnsaved)(std::string_view path, std::string_view reason);
    // chipTouched chooses the message, by whether the stopped operation may have changed the chip.
    std::string (*cliStopped)(bool chipTouched);
    // The scan of every port
    std::string_view cliScanHeader;
    std::string_view cliScanAnswered;
    std::string_view cliScanSilent;
    std::string_view cliScanNotOpened;
    std::string_view cliScanBusy;
    std::string_view cliScanNoPorts;
    // Two counts, in this order: the ports that answered, then all the ports scanned.
    std::string (*cliScanSummary)(std::size_t answered, std::size_t ports);
    // The production line on the command line: serial numbers, the shared log, chip after chip.
    std::string_view cliHelpLine;
    std::string_view cliRepeatPrompt;
    std::string_view cliSerialNeedsAtAndFile;
    std::string (*cliBadSerialAddress)(std::string_view text);
    std::string (*cliBadSerialBytes)(std::string_view text);
    std::string (*cliBadSerialFormat)(std::string_view text);
    // Names the serial number's address and width, the part and the part's size, so the user can
    // see by how much it overruns.
    std::string (*cliSerialPastEnd)(std::int64_t address, int bytes, std::string_view part,
                                    std::int64_t size);
    std::string (*cliSerialLockFailed)(std::string_view path, std::string_view reason);
    std::string (*cliSerialStateUnreadable)(std::string_view path, std::string_view reason);
    std::string (*cliSerialStateInvalid)(std::string_view path);
    std::string (*cliSerialStateUnwritable)(std::string_view path, std::string_view reason);
    std::string (*cliSerialTooLarge)(std::string_view number, int bytes);
    std::string (*cliSerialTaken)(std::uint64_t number);
    std::string (*cliLogUnwritable)(std::string_view path, std::string_view reason);
    // index counts the chips of a repeated run; serial arrives as text.
    std::string (*cliRepeatChip)(int index, bool passed, std::string_view serial);
    // passed and failed are separate counts; their sum is the number of chips.
    std::string (*cliRepeatSummary)(int passed, int failed);
    // Progress on standard error
    std::string_view cliTimeLeft;
    std::string_view cliRateUnknown;
    std::string (*cliUnknownLanguage)(std::string_view code);
};

// Declared here and defined in Language.cpp beside the other specialisations, each choosing
// between the English and the Serbian instance.
template <> const CliTexts& current<CliTexts>(Language language);

// cli(language) serves a fixed language; cli() reads the current choice on each call, so a
// reference kept from before useLanguage still points at the earlier language's texts.
inline const CliTexts& cli(Language language) {
    return current<CliTexts>(language);
}
inline const CliTexts& cli() {
    return current<CliTexts>(language());
}

} // namespace korvanel::texts
