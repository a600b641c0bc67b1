// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "buffer/formats/FileFormat.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace korvanel {

struct FileContent {
    bool ok = true;
    std::vector<std::uint8_t> bytes;
    std::string error; // why the content could not be taken, for the user
    // For a text format: the line and what is wrong there.
    std::optional<formats::DecodeError> formatError;
};

// The one place where a file's bytes become the buffer's and back, in Intel HEX, S-record, or
// raw bytes taken byte for byte.
FileContent bufferBytesFromFile(formats::FileFormat format, std::vector<std::uint8_t> fileBytes);
FileContent fileBytesFromBuffer(formats::FileFormat format, std::span<const std::uint8_t> bytes);
// The longest file worth reading for the buffer: a text format spends several characters on
// each byte.
std::size_t maxFileBytes(formats::FileFormat format);

// Where the file's own name starts in a path; the path's length when it names none.
std::string::size_type fileNameStart(const std::string& path);
// The path with ".bin" added when its file name has no extension; a dot in a folder's name
// does not count.
std::string withBinExtension(const std::string& path);

} // namespace korvanel
