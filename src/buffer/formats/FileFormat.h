// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace korvanel::formats {

enum class FileFormat { Raw, IntelHex, SRecord };

// Intel HEX for .hex, .ihx and .ihex, S-record for .srec, .s19, .s28, .s37 and .mot (any case);
// every other name, with or without an extension, is raw bytes.
FileFormat formatForPath(std::string_view path);

// The names a user types to pick a format by hand: "bin", "ihex", "srec" (any case).
std::optional<FileFormat> formatByName(std::string_view name);
std::string_view formatName(FileFormat format);

// The largest file worth reading for a buffer of at most maxDataBytes. A text format spends
// several characters on every data byte, so its files may be larger than the data they carry:
// eight times the data is enough for 16 MiB of data written at four bytes a record or more.
std::size_t maxFileBytes(FileFormat format, std::size_t maxDataBytes);

enum class DecodeFailure {
    BadCharacter,    // a character that has no place in the record
    BadRecord,       // a record of the wrong length, kind or layout
    BadChecksum,     // the record's checksum does not match its bytes
    ConflictingData, // two records give the same address different values
    MissingEnd,      // the file ends without its end record (Intel HEX 01, S-record S7 to S9)
    NoData,          // the end record comes before any data byte
    BeyondLimit,     // data at or past the buffer's bound
};

struct DecodeError {
    DecodeFailure failure;
    std::size_t line; // counted from 1; 0 for a raw file, which has no lines
};

// The chip image a file describes, from address 0: addresses are kept as they are, so data
// that starts above 0 keeps its place and everything below it and in gaps is 0xFF.
struct DecodeResult {
    std::vector<std::uint8_t> bytes;
    std::optional<DecodeError> error;

    bool ok() const { return !error.has_value(); }
};

DecodeResult decode(FileFormat format, std::span<const std::uint8_t> fileBytes,
                    std::size_t maxBytes);

// A file that gives back exactly these bytes, its length included, when decoded.
std::vector<std::uint8_t> encode(FileFormat format, std::span<const std::uint8_t> bytes);

} // namespace korvanel::formats
