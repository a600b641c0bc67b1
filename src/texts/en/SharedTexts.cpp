// SPDX-License-Identifier: GPL-3.0-or-later
#include "texts/SharedTexts.h"

namespace korvanel::texts {

// Declaring the const object extern gives it external linkage, which a namespace-scope const would
// otherwise lack, so other translation units can name it.
extern const SharedTexts englishSharedTexts;
// Designated initializers must follow the member order of SharedTexts, so a new field has to go at
// the same position it has in the header.
const SharedTexts englishSharedTexts{
    .programmerOff = "The programmer is NOT ON.",
    .versionMismatch = "THE PROGRAM'S VERSION DOES NOT MATCH THE PROGRAMMER'S.",
    .programmerLost = "The programmer is not working.\r\rPOSSIBLE CAUSES:\rPower supply;\rSerial "
                      "cable;\rCOM port selection.",
    .fileMissing = "the file does not exist",
    .fileAccessDenied = "access denied",
    .fileBusy = "the file is in use",
    .fileIsFolder = "it is a folder",
    .fileFolderMissing = "the folder does not exist",
    .fileNotRegular = "not a regular file",
    .fileIsPipe = "it is a pipe (FIFO), not a regular file",
    .fileIsDevice = "it is a device, not a regular file",
    .deviceMissing = [](std::string_view device) -> std::string {
        // Turning the view into std::string first lets + concatenate; e.g. "/dev/ttyUSB0" yields
        // "/dev/ttyUSB0 does not exist".
        return std::string(device) + " does not exist";
    },
    .deviceAccessDenied = [](std::string_view device) -> std::string {
        // The device name sits inside the sentence, so "COM7" gives "access to COM7 denied", with
        // no full stop.
        return "access to " + std::string(device) + " denied";
    },
    .notSerialPort = [](std::string_view device) -> std::string {
        return std::string(device) + " is not a serial port";
    },
    .badCharacter = "invalid character",
    .badRecord = "invalid record",
    .badChecksum = "wrong checksum",
    .conflictingData = "two different values at the same address",
    .missingEnd = "the end-of-file record is missing",
    .noData = "the file has no data record",
    .beyondLimit = [](std::size_t maxBytes) -> std::string {
        return "data outside the buffer (at most " + std::to_string(maxBytes) + " bytes)";
    },
    .badFile = [](const std::string& path, const formats::DecodeError& error,
                  std::size_t maxBytes) -> std::string {
        // Stays empty if failure holds a value that no case lists, and the message then ends right
        // after the line prefix.
        std::string reason;
        // Each reason is read back from the English table through shared(Language::English); only
        // BeyondLimit uses maxBytes, and the other cases ignore it.
        switch (error.failure) {
        case formats::DecodeFailure::BadCharacter:
            reason = shared(Language::English).badCharacter;
            break;
        case formats::DecodeFailure::BadRecord:
            reason = shared(Language::English).badRecord;
            break;
        case formats::DecodeFailure::BadChecksum:
            reason = shared(Language::English).badChecksum;
            break;
        case formats::DecodeFailure::ConflictingData:
            reason = shared(Language::English).conflictingData;
            break;
        case formats::DecodeFailure::MissingEnd:
            reason = shared(Language::English).missingEnd;
            break;
        case formats::DecodeFailure::NoData:
            reason = shared(Language::English).noData;
            break;
        case formats::DecodeFailure::BeyondLimit:
            reason = shared(Language::English).beyondLimit(maxBytes);
            break;
        }
        const std::string line = error.line > 0 ? "line " + std::to_string(error.line) + ": " : "";
        return "Error in file " + path + "\r" + line + reason + ".";
    },
    .portBusy = [](std::string_view device, std::optional<long long> pid,
                   std::string_view process) -> std::string {
        std::string text = "Port " + std::string(device) + " is in use";
        // Without a pid the parenthesis is left out even when process is non-empty; pid 4321 with
        // an empty process gives "Port COM3 is in use (process 4321)".
        if (pid) {
            text += " (process " + std::to_string(*pid);
            if (!process.empty()) {
                text += ", " + std::string(process);
            }
            text += ")";
        }
        return text;
    },
};

} // namespace korvanel::texts
