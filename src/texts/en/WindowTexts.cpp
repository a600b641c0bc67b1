// SPDX-License-Identifier: GPL-3.0-or-later
#include "texts/WindowTexts.h"

#include "texts/NumberText.h"
#include "texts/Plural.h"
#include "texts/Version.h"

namespace korvanel::texts {

// extern gives the const table external linkage so it can be referred to by name from other
// translation units.
extern const WindowTexts englishWindowTexts;
// KORVANEL_VERSION is joined to the neighbouring literals at compile time, so it must expand to a
// string literal. Fields follow the member order of WindowTexts, as designated initializers
// require. Dialog filters are description|pattern pairs chained with '|', with several patterns in
// one pair split by ';'. Multi-line messages use "\r" where the text breaks lines.
const WindowTexts englishWindowTexts{
    .titleText = "Korvanel V" KORVANEL_VERSION,
    .designedCaption = "Universal Korvanel V" KORVANEL_VERSION,
    .captionSeparator = " - ",
    .bufferEmpty = "E m p t y",
    .bufferFromChip = "New chip",
    .openError = [](int port) -> std::string {
        // The port arrives as a plain number and gets the COM prefix here, so 3 gives "Cannot open
        // port COM3.".
        return "Cannot open port COM" + std::to_string(port) + ".";
    },
    .selectPort = "Select an available COM port.\r(Options -> Select COM port)",
    .noPartSelected = "No chip model selected.",
    .bufferTooLargeForChip = "The file in the buffer is larger than the selected chip.",
    .statusProgramming = "P R O G R A M M I N G",
    .statusVerifying = "V E R I F Y I N G",
    .statusBlankCheck = "B L A N K ?",
    .statusReading = "R E A D I N G",
    .statusOk = "OK",
    .firstError = [](std::int32_t address, long long share) -> std::string {
        // Both numbers are printed in decimal as given; share is already a percentage, so address
        // 256 and share 12 give "...first difference at address 256, 12% of bytes differ.".
        return "Verification failed: first difference at address " + std::to_string(address) +
               ", " + std::to_string(share) + "% of bytes differ.";
    },
    .percentText = [](int percent) -> std::string { return std::to_string(percent) + " %"; },
    .verifyFailed = "Verification FAILED",
    .chipNotBlank = "CHIP IS NOT BLANK",
    .loadDialogTitle = "Load file into buffer",
    .loadDialogFilter = "Binary files (*.bin)|*.bin|All files (*.*)|*.*",
    .saveDialogTitle = "Save buffer to file",
    .saveDialogFilter = "Binary file (*.bin)|*.bin",
    .saveDialogFileName = "new1.bin",
    .fileTooLarge = [](std::size_t maxBytes) -> std::string {
        // maxBytes is printed in decimal, e.g. 65536 gives "...at most 65536 bytes.".
        return "The file is too large for the buffer: at most " + std::to_string(maxBytes) +
               " bytes.";
    },
    .saveFailed = [](const std::string& path, const std::string& reason) -> std::string {
        // The reason goes on its own line after "\r" and is appended unchanged; a lowercase phrase
        // such as fileReadOnly therefore ends the message with no full stop.
        return "Cannot save file " + path + ".\r" + reason;
    },
    .loadFailed = [](const std::string& path, const std::string& reason) -> std::string {
        // Same shape as saveFailed: path a.bin with reason "the file does not exist" gives "Cannot
        // load file a.bin.\rthe file does not exist".
        return "Cannot load file " + path + ".\r" + reason;
    },
    .fileReadOnly = "the file is write-protected",
    .saveNameMissing = [](const std::string& path) -> std::string {
        // The path is wrapped in quotes so that an empty or blank name still shows; an empty path
        // ends the message in two adjacent quote marks.
        return "No file name given: \"" + path + "\".";
    },
    .menuBuffer = "&Buffer",
    .menuLoad = "Load into buffer",
    .menuSave = "Save buffer to file",
    .menuClear = "Clear",
    .menuExit = "E&xit",
    .menuProgram = "&Program",
    .menuProgramming = "Program chip",
    .menuVerify = "Verify",
    .menuBlank = "Blank check",
    .menuRead = "Read chip into buffer",
    .menuOptions = "&Options",
    .menuPort = "Select COM port",
    .menuOther = "Other",
    .menuAbout = "About",
    .tipList = "Chip selection",
    .suffixFrame = "Suffix: ",
    .suffixBox = "(93 - -) X",
    .tipSuffixBox = "The 93xx family may have the suffix \"X\".",
    .selectedFrame = " Selected model: ",
    .tipPackage = "Pin 1 at the TOP",
    .modelLabel = "MODEL:",
    .familyLabel = "FAMILY selection",
    .bufferLabel = "BUFFER:",
    .tipBuffer = "Buffer contents",
    .statusLabel = "Status:",
    .loadDialogFilterFormats =
        "Intel HEX files (*.hex;*.ihx;*.ihex)|*.hex;*.ihx;*.ihex"
        "|S-record files (*.srec;*.s19;*.s28;*.s37;*.mot)|*.srec;*.s19;*.s28;*.s37;*.mot",
    .loadDialogFilterSupported =
        "All supported (*.bin;*.hex;*.ihx;*.ihex;*.srec;*.s19;*.s28;*.s37;*.mot)"
        "|*.bin;*.hex;*.ihx;*.ihex;*.srec;*.s19;*.s28;*.s37;*.mot",
    .saveDialogFilterFormats = "Intel HEX file (*.hex)|*.hex;*.ihx;*.ihex"
                               "|S-record file (*.srec)|*.srec;*.s19;*.s28;*.s37;*.mot",
    .unsavedEdits = "The changes in the buffer are not saved. Continue?",
    .bufferEdited = " (modified)",
    .bufferEditedWithoutFile = "Modified buffer",
    .answerYes = "Yes",
    .answerNo = "No",
    .menuTools = "&Tools",
    .menuHexView = "Buffer view",
    .hexViewTitle = "Buffer view",
    .hexAddressLabel = "Address:",
    .hexGoTo = "Go",
    .hexFindLabel = "Find:",
    .hexFindAsHex = "hex",
    .hexFindAsText = "text",
    .hexFindNext = "Find",
    .hexFillFrom = "Fill from:",
    .hexFillTo = "to:",
    .hexFillValue = "with:",
    .hexFill = "Fill",
    .hexLength = "Length: ",
    .hexOfChip = " / ",
    .hexBytes = " bytes",
    .hexCrc = "CRC-32: ",
    .hexSum = "Sum: ",
    .hexBadAddress = "Invalid address.",
    .hexAddressOutside = "The address is outside the buffer.",
    .hexBadSearch = "Invalid search input.",
    .hexNotFound = "Not found.",
    .hexBadValue = "Invalid value.",
    .hexBadRange = "Invalid address range.",
    .hexEditRefused = "The change is not possible.",
    .hexUndo = "Undo",
    .hexRedo = "Redo",
    .hexChanged = "Changed: ",
    .hexBadPaste = "Invalid content to paste.",
    .hexCompare = "Compare with file...",
    .hexPreviousDifference = "Previous",
    .hexNextDifference = "Next",
    .hexEndComparison = "End comparison",
    .hexDifferenceAddress = "Address",
    .hexDifferenceBuffer = "Buffer",
    .hexDifferenceFile = "File",
    .hexDifferences = [](const std::string& file, std::size_t count) -> std::string {
        // A count of zero gets its own sentence instead of a difference count of 0.
        if (count == 0) {
            return "The buffer is the same as file " + file + ".";
        }
        // File b.bin with 7 differences gives "Differences from file b.bin: 7", with no full stop.
        return "Differences from file " + file + ": " + std::to_string(count);
    },
    .menuCompare = "Compare with file...",
    .compareDialogTitle = "Compare with file",
    .aboutCaption = "About",
    .aboutProduct = "SERIAL Korvanel",
    .aboutVersion = "Version " KORVANEL_VERSION,
    .aboutMaker = "Korvanel team",
    .aboutPhone = "phone: +381 11 000 0000",
    .aboutEmail = "e-mail: podrska@korvanel.example",
    .aboutOk = "OK",
    .aboutLicence = "Licence: GNU GPL, version 3 or later",
    .tipLoad = "File into buffer",
    .tipSave = "Buffer into file",
    .descSave = "Save file",
    .tipClear = "Clear buffer",
    .tipProgram = "Program the chip with the buffer",
    .descProgram = "Programming",
    .tipVerify = "Verify: chip = buffer?",
    .descVerify = "Verification",
    .tipBlank = "Check: blank chip?",
    .descBlank = "Blank check",
    .tipRead = "Read the chip into the buffer",
    .descRead = "Reading the chip",
    .tipFamilyIic = "family 24xx, SDA25xx, 85Cxx",
    .tipFamilyMware = "family 93xx, 59C11, CAT35Cxxx",
    .tipFamilySpi = "family 25xxx",
    .tipFamilyOther = "MDA, NVM, SDA2506",
    .menuPortSetup = "Port setup...",
    .portSetupTitle = "Port setup",
    .portSetupHint =
        "For each COM number choose a port found, type a device name or \"simulator\".",
    .portSetupRescan = "Rescan",
    .portSetupCancel = "Cancel",
    .portSetupSaveFailed = "The port setup was not saved.",
    .portSetupFoundNone = "No serial port found.",
    .portSetupFoundStart = "Ports found: ",
    .portSimulator = "built-in programmer simulator",
    .portMissing = "not found",
    .portSerialNumber = "serial no. ",
    .portUsbIds = "USB ",
    .portLinksTo = " -> ",
    .linkPortClosed = "port not open",
    .linkNotIdentified = "programmer not identified",
    .linkIdentified = "programmer identified",
    .linkLost = "connection to the programmer lost",
    .linkQuiet = "waiting for the programmer to drop the interrupted transfer",
    .identNoReply = [](long long milliseconds) -> std::string {
        // milliseconds is printed in decimal; 500 gives "no reply within 500 ms".
        return "no reply within " + std::to_string(milliseconds) + " ms";
    },
    .identWrongReply = [](std::uint8_t reply, std::uint8_t expected) -> std::string {
        // Both bytes go through hexByte, so the received and the expected value appear in the same
        // notation.
        return "wrong reply " + hexByte(reply) + " (expected " + hexByte(expected) + ")";
    },
    .identDsrLow = "DSR not active (programmer off or disconnected)",
    .causeSeparator = ": ",
    .progressOf = " / ",
    .progressBytes = " bytes",
    .progressLeft = ", remaining ",
    .openPermissionHint = "No permission to use the port: add the user to the dialout group\r"
                          "(sudo usermod -aG dialout $USER) and log in again.",
    .soleAdapterStart = "Found the USB adapter ",
    .soleAdapterEnd = ";\rset it up in Options -> Port setup...",
    .menuStop = "Stop",
    .notRegularFile = [](const std::string& path) -> std::string {
        // The path follows the colon unquoted, and the sentence ends with a full stop.
        return "Not a regular file: " + path + ".";
    },
    .menuLog = "Log",
    .logTitle = "Operation log",
    .logCopy = "Copy",
    .logClose = "Close",
    .logTime = "Time",
    .logOperation = "Operation",
    .logPart = "Model",
    .logPort = "Port",
    .logResult = "Result",
    .logDuration = "Duration",
    .logProgramming = "Programming",
    .logVerification = "Verification",
    .logBlankCheck = "Blank check",
    .logReading = "Chip read",
    .logOk = "OK",
    .logMismatchStart = "ERROR: first difference at address ",
    .logExpected = ", expected ",
    .logRead = ", read ",
    .logMismatchCount = "; differences in total: ",
    .logNotBlankStart = "NOT BLANK: first byte other than 0xFF at address ",
    .logValue = ", value ",
    .logStopped = "STOPPED: ",
    .logUnitNotReady = "the programmer did not become ready (watchdog)",
    .logUnitSilent = "the programmer stopped sending (watchdog)",
    .logLost = "connection to the programmer lost (watchdog)",
    .logUserStop = "stopped by the user",
    .logAfter = ", after ",
    .logRefused = "REFUSED: ",
    .logNotIdentified = "programmer not identified",
    .logIdentification = "Identification",
    .logIdentificationFailed = "NOT IDENTIFIED: ",
    .logBusy = "another command is running",
    .logSeconds = " s",
    .logFile = "File",
    .logCrc = "CRC-32",
    .logSizes = [](std::int64_t bufferLength, std::int64_t chipSize) -> std::string {
        // Starts with a space so it can be appended straight after another text; 300 and 256 give
        // " (buffer 300 bytes, chip 256 bytes)".
        return " (buffer " + std::to_string(bufferLength) + " bytes, chip " +
               std::to_string(chipSize) + " bytes)";
    },
    .menuJsonLog = "JSON log...",
    .menuJsonLogTo = [](std::string_view fileName) -> std::string {
        // The file name follows the label, e.g. "JSON log: korvanel.jsonl" for the default
        // jsonLogFileName.
        return "JSON log: " + std::string(fileName);
    },
    .jsonLogDialogTitle = "JSON log - append to file",
    .jsonLogDialogFilter = "JSON log (*.jsonl;*.log)|*.jsonl;*.log|All files (*.*)|*.*",
    .jsonLogFileName = "korvanel.jsonl",
    .jsonLogChoiceNotStored =
        "The JSON log choice was not stored in the settings: it holds until the program exits",
    .jsonLogUnwritable = [](std::string_view path, std::string_view reason) -> std::string {
        // path and reason are joined by a colon; reason is passed through unchanged, and no full
        // stop is added.
        return "JSON log not written to " + std::string(path) + ": " + std::string(reason);
    },
    .outcomeProgramming = "Programming",
    .outcomeVerification = "Verification",
    .outcomeBlankCheck = "Blank",
    .outcomeReading = "Reading",
    .outcomeOk = "OK",
    .outcomeBlank = "yes",
    .outcomeStopped = "Stopped",
    .outcomePartlyWritten = "Stopped: the chip may be partly programmed",
    .outcomeUnitSilent = "the programmer does not reply",
    .outcomeLost = "connection lost",
    .outcomeRefused = "refused",
    .outcomeNoPart = "refused, no model selected",
    .outcomeUnitOff = "refused, the programmer is not on",
    .outcome = [](std::string_view operation, std::string_view what) -> std::string {
        // Joins an operation label with a result, e.g. outcomeVerification and outcomeOk give
        // "Verification: OK".
        return std::string(operation) + ": " + std::string(what);
    },
    .differenceCount = [](std::int64_t count) -> std::string {
        // Both word forms go to englishPlural together with count, and its choice is placed after
        // the decimal number.
        return std::to_string(count) + " " +
               std::string(englishPlural(count, "difference", "differences"));
    },
    .outcomeMismatch = [](std::int64_t count, std::string_view firstAddress) -> std::string {
        // Reuses differenceCount through window(Language::English), so the count wording lives in
        // one place; firstAddress arrives already formatted and is appended as given.
        return window(Language::English).differenceCount(count) + ", the first at " +
               std::string(firstAddress);
    },
    .outcomeNotBlank = [](std::string_view firstAddress) -> std::string {
        // Pairs with outcomeBlank ("yes"): the failing answer starts with "no" and names the
        // address of the first byte, taken as preformatted text.
        return "no, first byte at " + std::string(firstAddress);
    },
    .outcomeTooLarge = [](std::int64_t bufferLength, std::int64_t chipSize) -> std::string {
        // Puts the two sizes around ">" to show that the buffer exceeds the chip; 300 and 256 give
        // "buffer 300 > chip 256 bytes".
        return "buffer " + std::to_string(bufferLength) + " > chip " + std::to_string(chipSize) +
               " bytes";
    },
    .menuLanguage = "Jezik / Language",
    .languageSerbian = "Srpski",
    .languageEnglish = "English",
    .languageAtNextStart = "The language changes at the next start of the program.",
    .languageNotStored = "The language choice was not stored in the settings.",
};

} // namespace korvanel::texts
