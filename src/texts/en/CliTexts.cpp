// SPDX-License-Identifier: GPL-3.0-or-later
#include "texts/CliTexts.h"

#include "texts/Plural.h"
#include "texts/Version.h"

namespace korvanel::texts {

namespace {
// Builds a count followed by a space and one of the two words "byte" or "bytes", as englishPlural
// chooses for that count; every message below that states a byte count goes through here, so they
// all phrase it the same way.
std::string bytes(std::int64_t count) {
    return std::to_string(count) + " " + std::string(englishPlural(count, "byte", "bytes"));
}
} // namespace

// A const object at namespace scope has internal linkage by default in C++; declaring it extern
// first gives the definition below external linkage, so other translation units can name this
// instance.
extern const CliTexts englishCliTexts;
// The English instance, filled with designated initialisers, which C++20 requires to follow the
// order in which the members are declared. The lambdas capture nothing, so each result depends
// only on its arguments. Every message meant for printing ends in a newline, so callers write it
// as it is.
const CliTexts englishCliTexts{
    .cliProgramName = "korvanel-cli",
    .cliHelp =
        "Usage:\n"
        "  korvanel-cli parts [--family N]\n"
        "  korvanel-cli ports\n"
        "  korvanel-cli scan\n"
        "  korvanel-cli [--port DEV|COMn|simulator[:FILE]] --part MODEL [--suffix-x] identify\n"
        "  korvanel-cli [--port ...] --part MODEL [--suffix-x] read FILE\n"
        "  korvanel-cli [--port ...] --part MODEL [--suffix-x] verify FILE\n"
        "  korvanel-cli [--port ...] --part MODEL [--suffix-x] blank\n"
        "  korvanel-cli [--port ...] --part MODEL [--suffix-x] program FILE [--no-verify]\n"
        "  korvanel-cli [--port ...] --part MODEL [--suffix-x] erase\n"
        "\n"
        "Commands:\n"
        "  parts      list of chips: family, position, model, size, code, code with the X\n"
        "             suffix, package\n"
        "  ports      the computer's serial ports and where COM1 to COM4 lead\n"
        "  scan       looks for the programmer on every serial port of the computer\n"
        "  identify   checks that the programmer replies\n"
        "  read       reads the whole chip into FILE (the file appears once the whole chip\n"
        "             has arrived)\n"
        "  verify     compares the chip with FILE\n"
        "  blank      checks that the chip is blank (every byte 0xFF)\n"
        "  program    programs FILE into the chip (the rest of the chip 0xFF), then verifies\n"
        "             the whole chip; an empty FILE is refused\n"
        "  erase      writes 0xFF into the whole chip, then checks that it is blank\n"
        "\n"
        "FILE - is standard input (program, verify) or standard output (read, without --json).\n"
        "\n"
        "Options:\n"
        "  --port DEV|COMn|simulator  the programmer's port: a device (/dev/ttyUSB0, COM7), a COM\n"
        "                             number through the window's settings (section Ports) or\n"
        "                             the built-in simulator; without it, the COM port chosen\n"
        "                             in the window\n"
        "  --port simulator:FILE      a simulator that keeps its chips in FILE between runs;\n"
        "                             a simulator without FILE starts with a blank chip each time\n"
        "  --part MODEL               the chip model as in the list; case does not matter,\n"
        "                             \"24C04\" or \"24LC04\" for \"24C04/LC04\", \"24LC256-I/P\"\n"
        "                             for \"24LC256\"\n"
        "  --suffix-x                 the code with the X suffix (93xx)\n"
        "  --no-verify                program without verifying\n"
        "  --format bin|ihex|srec     file format: raw bytes (also raw), Intel HEX, S-record;\n"
        "                             otherwise by the extension\n"
        "  --family N                 family N only (1 iic, 2 mware, 3 spi, 4 ostali)\n"
        "  --json                     the result as one JSON object on standard output\n"
        "                             (keys: man korvanel-cli)\n"
        "  --lang sr|en               the language of the messages (by default the system's:\n"
        "                             English for English, Serbian otherwise)\n"
        "  -q, --quiet                no progress and no success message\n"
        "  -h, --help                 this help\n"
        "  --version                  the program's version\n"
        "\n"
        "Exit codes:\n"
        "  0  success\n"
        "  1  verification failed or the chip is not blank (first address and number of errors)\n"
        "  2  wrong usage or wrong input\n"
        "  3  programmer not found, not replying or lost\n"
        "  4  file error\n"
        "  130, 143  stopped by a signal (Ctrl+C, SIGTERM)\n"
        "\n"
        "Ctrl+C ends the operation the same way as the window's stop button and closes the\n"
        "port; stopped programming leaves the chip partly programmed, and a stopped read\n"
        "writes no file. A second Ctrl+C ends the program at once.\n"
        "The window's settings are only read, never changed.\n",
    .cliVersion = "korvanel-cli " KORVANEL_VERSION "\n",
    .cliSeeHelp = "Help: korvanel-cli --help\n",
    .cliNoCommand = []() -> std::string { return "No command given.\n"; },
    .cliUnknownCommand = [](std::string_view word) -> std::string {
        // The word is copied verbatim after the label, whatever it contains, e.g. "Unknown
        // command: flash\n".
        return "Unknown command: " + std::string(word) + "\n";
    },
    .cliUnknownOption = [](std::string_view option) -> std::string {
        // The option is shown exactly as the user typed it, dashes included.
        return "Unknown option: " + std::string(option) + "\n";
    },
    .cliOptionNeedsValue = [](std::string_view option) -> std::string {
        // e.g. "--port" given as the last argument gives "Option --port needs a value.\n".
        return "Option " + std::string(option) + " needs a value.\n";
    },
    .cliOptionRepeated = [](std::string_view option) -> std::string {
        // Inserts only the option's name, not the values it was given.
        return "Option " + std::string(option) + " is given more than once.\n";
    },
    .cliOptionNotForCommand = [](std::string_view option, std::string_view command) -> std::string {
        // Takes the option and the command separately, so the same wording serves every pair, e.g.
        // "Option --no-verify does not apply to the command read.\n".
        return "Option " + std::string(option) + " does not apply to the command " +
               std::string(command) + ".\n";
    },
    .cliNeedsFile = [](std::string_view command) -> std::string {
        // The command name is inserted as given, e.g. "The command verify needs a file name.\n".
        return "The command " + std::string(command) + " needs a file name.\n";
    },
    .cliExtraArgument = [](std::string_view argument) -> std::string {
        // Shows only the argument passed in, which the caller chooses.
        return "Too many arguments: " + std::string(argument) + "\n";
    },
    .cliNeedsPart = [](std::string_view command) -> std::string {
        // Ends with the option syntax so that the user sees how to supply the model.
        return "The command " + std::string(command) + " needs a chip model: --part MODEL\n";
    },
    .cliBadFamily = [](std::string_view text) -> std::string {
        // The range 1 to 4 is fixed in this text and matches the four families the help lists.
        return "The family must be a number from 1 to 4, not: " + std::string(text) + "\n";
    },
    .cliUnknownPart = [](std::string_view name, std::string_view candidates) -> std::string {
        // Puts the unknown name and the candidates on two lines. The candidates are inserted as
        // one string, so an empty one leaves the second label with nothing after it.
        return "Unknown chip model: " + std::string(name) +
               "\nSimilar models: " + std::string(candidates) + "\n";
    },
    .cliAmbiguousPart = [](std::string_view name, std::string_view candidates) -> std::string {
        // Like the message above, but on one line, with the candidates after a semicolon.
        return "The chip model " + std::string(name) +
               " is ambiguous; possible models: " + std::string(candidates) + "\n";
    },
    .cliNoSuffixCode = [](std::string_view part) -> std::string {
        // Names the part the caller passes, which need not be spelled as the user typed it.
        return "The model " + std::string(part) + " has no code with the X suffix (--suffix-x).\n";
    },
    .cliUnknownFormat = [](std::string_view format) -> std::string {
        // The known formats listed here (bin, raw, ihex, srec) are the same names the help gives
        // for --format.
        return "Unknown file format: " + std::string(format) + " (known: bin, raw, ihex, srec)\n";
    },
    .cliBadStoredPort = [](std::string_view stored) -> std::string {
        // Quotes the stored value between parentheses, so an empty value shows as "()".
        return "The window's stored COM port (" + std::string(stored) +
               ") cannot be used; give the port with --port.\n";
    },
    .cliBadComNumber = [](std::string_view port) -> std::string {
        // The range 1 to 255 is fixed here; the text is given the port as the user wrote it.
        return "The COM number must be from 1 to 255: " + std::string(port) + "\n";
    },
    .cliPartsHeader = "Family|Position|Model|Size|Code|Code X|Package",
    .cliNoSuffix = "-",
    .cliPortsFound = "Serial ports on the computer:\n",
    .cliNoPortsFound = "  none\n",
    .cliPortsHeader = "Device|Description|Manufacturer|Serial number|USB VID:PID",
    .cliMappingTitle = "COM numbers (the window's settings, section Ports):\n",
    .cliMappingSimulator = "built-in programmer simulator",
    .cliMappingDefault = "default port (--port)",
    .cliMappingMissing = "not on the computer",
    .cliLabelProgramming = "Programming",
    .cliLabelVerifying = "Verifying",
    .cliLabelBlankCheck = "Blank check",
    .cliLabelReading = "Reading",
    .cliLabelErasing = "Erasing",
    .cliLabelEraseCheck = "Erase check",
    .cliDialoutHint = "The user may not use the port. Add the user to the dialout group:\n"
                      "  sudo usermod -aG dialout $USER\n"
                      "then log out and in again.\n",
    .cliNoReply = "The programmer does not reply.",
    .cliWrongReply = "Something that is not the programmer answers on the port.",
    .cliReasonNotADirectory = "the folder does not exist",
    .cliReasonIsADirectory = "it is a folder",
    .cliReasonNotWritable = "no permission to write",
    .cliReasonNotRegular = "not a regular file",
    .cliReasonEmptyName = "empty file name",
    .cliReasonNameTooLong = "the name is too long",
    .cliReasonDanglingLink = "the link points to a file that does not exist",
    .cliPortOpenFailed = [](std::string_view port, std::string_view reason) -> std::string {
        // The ternary needs both branches to be std::string, hence std::string("."). With an empty
        // reason: "Port COM3 cannot be opened.\n"; otherwise: "Port COM3 cannot be opened:
        // reason\n".
        return "Port " + std::string(port) + " cannot be opened" +
               (reason.empty() ? std::string(".") : ": " + std::string(reason)) + "\n";
    },
    .cliOnPort = [](std::string_view message, std::string_view port) -> std::string {
        // Wraps a message that has no newline of its own, such as cliNoReply, and adds the port
        // and the line end: "The programmer does not reply. (port COM3)\n".
        return std::string(message) + " (port " + std::string(port) + ")\n";
    },
    .cliFileUnreadable = [](std::string_view path, std::string_view reason) -> std::string {
        // The path and reason are joined verbatim; the reason is usually one of the cliReason
        // texts above.
        return "File " + std::string(path) + " cannot be read: " + std::string(reason) + "\n";
    },
    .cliFileUnwritable = [](std::string_view path, std::string_view reason) -> std::string {
        // Same shape as the read error, with "written" in place of "read".
        return "File " + std::string(path) + " cannot be written: " + std::string(reason) + "\n";
    },
    .cliFileLargerThanChip = [](std::string_view path, std::string_view part,
                                std::int64_t chipSize) -> std::string {
        // The chip's size goes through bytes(), so for chipSize 512 the parenthesis reads "(512 "
        // followed by the word englishPlural picks.
        return "File " + std::string(path) + " is larger than the chip " + std::string(part) +
               " (" + bytes(chipSize) + ").\n";
    },
    .cliStdoutFailed = [](std::string_view reason) -> std::string {
        // Used when writing to standard output fails, which matters when a read goes to standard
        // output ("-").
        return "Error writing to standard output: " + std::string(reason) + "\n";
    },
    .cliIdentified = [](std::string_view port) -> std::string {
        // Confirms identification only; it says nothing about the chip.
        return "The programmer replies on port " + std::string(port) + ".\n";
    },
    .cliReadDone = [](std::string_view part, std::int64_t count,
                      std::string_view path) -> std::string {
        // e.g. "Read " + bytes(256) + " from the chip 24C02 into out.bin.\n"; the count is
        // whatever the caller reports.
        return "Read " + bytes(count) + " from the chip " + std::string(part) + " into " +
               std::string(path) + ".\n";
    },
    .cliVerifyOk = [](std::string_view part, std::string_view path) -> std::string {
        // Puts an equals sign between the part and the path to state that their contents match.
        return "Verification OK: chip " + std::string(part) + " = " + std::string(path) + ".\n";
    },
    .cliProgramOk = [](std::string_view part, std::string_view path, bool verified) -> std::string {
        // The verified flag picks the ending; both branches are std::string so that the ternary
        // has one type. With --no-verify the caller passes false and the text ends ", not
        // verified.\n".
        return "Programmed the chip " + std::string(part) + " from " + std::string(path) +
               (verified ? std::string(", verification OK.\n") : std::string(", not verified.\n"));
    },
    .cliBlankOk = [](std::string_view part) -> std::string {
        return "The chip " + std::string(part) + " is blank (every byte 0xFF).\n";
    },
    .cliMismatch = [](std::string_view address, std::string_view expected, std::string_view actual,
                      std::int64_t count) -> std::string {
        // The noun (through bytes) and the verb ("differs"/"differ") are both chosen from the same
        // count, so they agree in number. The address and the two values arrive as text that the
        // caller has already formatted.
        return "Verification failed: first difference at " + std::string(address) + ", expected " +
               std::string(expected) + ", read " + std::string(actual) + "; " + bytes(count) + " " +
               std::string(englishPlural(count, "differs", "differ")) + ".\n";
    },
    .cliNotBlank = [](std::string_view address, std::string_view actual,
                      std::int64_t count) -> std::string {
        // Capitals mark the failure. Only the actual value is shown, since the expected value is
        // always 0xFF.
        return "CHIP NOT BLANK: first byte other than 0xFF at " + std::string(address) +
               ", value " + std::string(actual) + "; " + bytes(count) +
               " other than 0xFF in all.\n";
    },
    .cliEraseOk = [](std::string_view part) -> std::string {
        // Sent after the erase and the blank check that follows it have both passed.
        return "The chip " + std::string(part) + " is erased, check OK (every byte 0xFF).\n";
    },
    .cliEraseFailed = [](std::string_view address, std::string_view actual,
                         std::int64_t count) -> std::string {
        // Has the same fields as cliNotBlank but opens with the erase failure, for an erase whose
        // check found bytes left.
        return "ERASE FAILED: first byte other than 0xFF at " + std::string(address) + ", value " +
               std::string(actual) + "; " + bytes(count) + " other than 0xFF in all.\n";
    },
    .cliEmptyImage = [](std::string_view path) -> std::string {
        // Refuses an empty image and points the user to erase, since the help says program refuses
        // an empty FILE.
        return "File " + std::string(path) +
               " has no bytes at all; the command erase erases a chip.\n";
    },
    .cliJsonWithReadToStdout = "Option --json does not apply to read to standard output (-): "
                               "only the chip's bytes go there.\n",
    .cliStoppedErasing = "Stopped: the port is closed, the chip may be partly erased.\n",
    .cliStoppedVerifyingProgrammed =
        "Stopped: programming finished, verification was stopped; the port is closed.\n",
    .cliStoppedCheckingErased =
        "Stopped: erasing finished, the check was stopped; the port is closed.\n",
    .cliBadSimulatorState = [](std::string_view path, std::string_view reason) -> std::string {
        // For a state file given with --port simulator:FILE; the reason is typically one of the
        // two simulator reasons that follow.
        return "The simulator state file " + std::string(path) +
               " cannot be used: " + std::string(reason) + "\n";
    },
    .cliReasonNotSimulatorState = "not a simulator state file",
    .cliReasonDamagedSimulatorState = "the file is damaged",
    .cliSimulatorStateUnsaved = [](std::string_view path, std::string_view reason) -> std::string {
        // Reports that the simulator's chips could not be kept in FILE for the next run.
        return "The simulator state cannot be saved in " + std::string(path) + ": " +
               std::string(reason) + "\n";
    },
    .cliStopped = [](bool chipTouched) -> std::string {
        // chipTouched picks between two endings: true warns of a partly programmed chip, false
        // says no file was written, which fits a stopped read.
        return chipTouched ? "Stopped: the port is closed, the chip may be partly programmed.\n"
                           : "Stopped: the port is closed, no file was written.\n";
    },
    .cliScanHeader = "Port|Programmer",
    .cliScanAnswered = "replies",
    .cliScanSilent = "no reply",
    .cliScanNotOpened = "the port cannot be opened",
    .cliScanBusy = "the port is in use",
    .cliScanNoPorts = "The computer has no serial ports.\n",
    .cliScanSummary = [](std::size_t answered, std::size_t ports) -> std::string {
        // ports is a size_t, so it is cast to the int64_t that englishPlural takes; std::to_string
        // prints both counts as unsigned decimals, e.g. "The programmer replies on 1 of 3 " +
        // plural + ".\n".
        return "The programmer replies on " + std::to_string(answered) + " of " +
               std::to_string(ports) + " " +
               std::string(englishPlural(static_cast<std::int64_t>(ports), "port", "ports")) +
               ".\n";
    },
    .cliHelpLine =
        "\n"
        "Production line (program):\n"
        "  --log FILE                 appends one JSON line per operation to FILE (shareable\n"
        "                             between several instances); also for identify, read,\n"
        "                             verify, blank\n"
        "  --serial-at ADDR           writes the next serial number into the image at ADDR\n"
        "                             (0x... hexadecimal, otherwise decimal)\n"
        "  --serial-bytes N           the serial number's bytes, 1 to 8 (default 4)\n"
        "  --serial-format le|be|bcd|ascii  how the number is written (default le)\n"
        "  --serial-file STATE        the file with the next number; each number is given once\n"
        "  --repeat                   after each chip waits for the next (Enter, q to end),\n"
        "                             a summary at the end; exit code 0 only if every chip\n"
        "                             passed\n",
    .cliRepeatPrompt = "Insert the next chip and press Enter (q to end)",
    .cliSerialNeedsAtAndFile = "A serial number needs both --serial-at and --serial-file.\n",
    .cliBadSerialAddress = [](std::string_view text) -> std::string {
        // The text is quoted so that stray spaces or an empty value can be seen.
        return "The serial number's address \"" + std::string(text) + "\" is not a number.\n";
    },
    .cliBadSerialBytes = [](std::string_view text) -> std::string {
        // States the 1 to 8 range that --serial-bytes accepts in the help.
        return "The serial number's byte count \"" + std::string(text) + "\" is not from 1 to 8.\n";
    },
    .cliBadSerialFormat = [](std::string_view text) -> std::string {
        // Lists the four formats in the same order as the help.
        return "Unknown serial number format \"" + std::string(text) +
               "\"; the formats are le, be, bcd and ascii.\n";
    },
    .cliSerialPastEnd = [](std::int64_t address, int count, std::string_view part,
                           std::int64_t size) -> std::string {
        // Both address and size are printed in decimal with a bare "B", not through bytes(), even
        // when the user wrote the address in hexadecimal.
        return "The serial number at address " + std::to_string(address) + " (" +
               std::to_string(count) + " B) runs past the end of the chip " + std::string(part) +
               " (" + std::to_string(size) + " B); nothing was written.\n";
    },
    .cliSerialLockFailed = [](std::string_view path, std::string_view reason) -> std::string {
        // Reports a failed lock on the serial-number file; the ending makes clear that nothing
        // reached the chip.
        return "Cannot lock " + std::string(path) + ": " + std::string(reason) +
               "; nothing was written.\n";
    },
    .cliSerialStateUnreadable = [](std::string_view path, std::string_view reason) -> std::string {
        // Tells the user to seed the file with the first number, since the next number cannot be
        // taken from a file that cannot be read.
        return "The serial number file " + std::string(path) +
               " cannot be read: " + std::string(reason) +
               "; write the first number into it. Nothing was written.\n";
    },
    .cliSerialStateInvalid = [](std::string_view path) -> std::string {
        // Describes what the file must hold: a single whole number.
        return "The serial number file " + std::string(path) +
               " does not hold the next number (a whole number); nothing was written.\n";
    },
    .cliSerialStateUnwritable = [](std::string_view path, std::string_view reason) -> std::string {
        // This message, like the other serial errors, ends with "nothing was written".
        return "The next serial number cannot be saved in " + std::string(path) + ": " +
               std::string(reason) + "; nothing was written.\n";
    },
    .cliSerialTooLarge = [](std::string_view number, int count) -> std::string {
        // The number comes in as text, so it is shown even when it does not fit the integer type
        // the count allows.
        return "The serial number " + std::string(number) + " does not fit in " +
               std::to_string(count) + " B of the chosen format; nothing was written.\n";
    },
    .cliSerialTaken = [](std::uint64_t number) -> std::string {
        // Prints the 64-bit number in decimal, whatever format it is written in on the chip.
        return "Serial number " + std::to_string(number) + ".\n";
    },
    .cliLogUnwritable = [](std::string_view path, std::string_view reason) -> std::string {
        return "Cannot write to the log " + std::string(path) + ": " + std::string(reason) + ".\n";
    },
    .cliRepeatChip = [](int index, bool passed, std::string_view serial) -> std::string {
        // An empty serial leaves out the whole serial clause, so chips run without serial numbers
        // give "  chip 2: passed\n". The two-space indent lines the entries up under the summary.
        return "  chip " + std::to_string(index) + ": " + (passed ? "passed" : "FAILED") +
               (serial.empty() ? std::string() : ", serial number " + std::string(serial)) + "\n";
    },
    .cliRepeatSummary = [](int passed, int failed) -> std::string {
        // The total is computed here as passed + failed in int arithmetic rather than passed in,
        // e.g. 5 and 1 give "Chips in all: 6, passed: 5, failed: 1.\n".
        return "Chips in all: " + std::to_string(passed + failed) +
               ", passed: " + std::to_string(passed) + ", failed: " + std::to_string(failed) +
               ".\n";
    },
    .cliTimeLeft = "left ",
    .cliRateUnknown = "  -- B/s  left --:--",
    .cliUnknownLanguage = [](std::string_view code) -> std::string {
        // The known codes listed here are the same ones --lang accepts in the help.
        return "Unknown language: " + std::string(code) + " (known: sr, en)\n";
    },
};

} // namespace korvanel::texts
