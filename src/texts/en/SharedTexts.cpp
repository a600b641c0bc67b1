// SPDX-License-Identifier: GPL-3.0-or-later
#include "texts/SharedTexts.h"

namespace korvanel::texts {

extern const SharedTexts englishSharedTexts;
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
        return std::string(device) + " does not exist";
    },
    .deviceAccessDenied = [](std::string_view device) -> std::string {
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
        const std::string reason =
            decodeFailureText(shared(Language::English), error.failure, maxBytes);
        const std::string line = error.line > 0 ? "line " + std::to_string(error.line) + ": " : "";
        return "Error in file " + path + "\r" + line + reason + ".";
    },
    .portBusy = [](std::string_view device, std::optional<long long> pid,
                   std::string_view process) -> std::string {
        std::string text = "Port " + std::string(device) + " is in use";
        if (pid) {
            text += " (process " + std::to_string(*pid);
            if (!process.empty()) {
                text += ", " + std::string(process);
            }
            text += ")";
        }
        return text;
    },
    .repeatsEvery = [](std::size_t block,
                       const std::vector<std::string_view>& parts) -> std::string {
        std::string text = "The contents repeat every " + std::to_string(block) +
                           " bytes: the chip may be smaller";
        for (std::size_t i = 0; i < parts.size(); ++i) {
            text += (i == 0 ? " (" : ", ") + std::string(parts[i]);
        }
        return text + (parts.empty() ? "" : "?)");
    },
};

} // namespace korvanel::texts
