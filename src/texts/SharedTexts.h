// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "buffer/formats/FileFormat.h"
#include "texts/Language.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korvanel::texts {

// The texts both the window and the command line show: the programmer's state, the system's
// reasons a file or a port would not open, and what is wrong in a refused file. Each language
// is one instance, written with designated initialisers, so an entry left out does not compile.
struct SharedTexts {
    std::string_view programmerOff;
    std::string_view versionMismatch;
    std::string_view programmerLost;
    // The system's reasons a file or a port would not open, for the common causes.
    std::string_view fileMissing;
    std::string_view fileAccessDenied;
    std::string_view fileBusy;
    std::string_view fileIsFolder;
    std::string_view fileFolderMissing;
    std::string_view fileNotRegular;
    // Why a log is refused when its name leads to something that is not a file to add lines to.
    std::string_view fileIsPipe;
    std::string_view fileIsDevice;
    std::string (*deviceMissing)(std::string_view device);
    std::string (*deviceAccessDenied)(std::string_view device);
    std::string (*notSerialPort)(std::string_view device);
    std::string_view badCharacter;
    std::string_view badRecord;
    std::string_view badChecksum;
    std::string_view conflictingData;
    std::string_view missingEnd;
    std::string_view noData;
    std::string (*beyondLimit)(std::size_t maxBytes);
    // The refusal of a file whose records are broken: the file, the line and what is wrong there.
    std::string (*badFile)(const std::string& path, const formats::DecodeError& error,
                           std::size_t maxBytes);
    // A device another program holds, with the holder where the system shows it.
    std::string (*portBusy)(std::string_view device, std::optional<long long> pid,
                            std::string_view process);
};

template <> const SharedTexts& current<SharedTexts>(Language language);

inline const SharedTexts& shared(Language language) {
    return current<SharedTexts>(language);
}
inline const SharedTexts& shared() {
    return current<SharedTexts>(language());
}

} // namespace korvanel::texts
