// SPDX-License-Identifier: GPL-3.0-or-later
#include "buffer/formats/FileFormat.h"

#include "buffer/formats/IntelHex.h"
#include "buffer/formats/SRecord.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace korvanel::formats {

namespace {

// One accepted file extension. Lookups compare against the input after lowerCase, so the text here
// must be lower case to ever match.
struct Extension {
    std::string_view text; // lower case, without the dot
    FileFormat format;
};

// formatForPath returns the first entry that matches. Each text appears once, so the order of
// entries does not change any result.
constexpr std::array extensions{
    Extension{"hex", FileFormat::IntelHex},  Extension{"ihx", FileFormat::IntelHex},
    Extension{"ihex", FileFormat::IntelHex}, Extension{"srec", FileFormat::SRecord},
    Extension{"s19", FileFormat::SRecord},   Extension{"s28", FileFormat::SRecord},
    Extension{"s37", FileFormat::SRecord},   Extension{"mot", FileFormat::SRecord},
};

struct Name {
    std::string_view text;
    FileFormat format;
};

// This table is read in both directions: formatByName maps text to format, and formatName maps
// format to text. Each of the three formats has exactly one entry, so formatName returns a
// non-empty name for each of them.
constexpr std::array names{
    Name{"bin", FileFormat::Raw},
    Name{"ihex", FileFormat::IntelHex},
    Name{"srec", FileFormat::SRecord},
};

constexpr std::size_t textExpansion = 8;

// Each char is cast to unsigned char before std::tolower, because passing a negative char value to
// it is undefined.
std::string lowerCase(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

} // namespace

// Only the text after the last slash or backslash is examined, so a dot in a directory name does
// not count. The extension starts after the last dot: "fw.s19.bak" is raw, "name." has an empty
// extension and is raw, and ".hex" on its own is Intel HEX.
FileFormat formatForPath(std::string_view path) {
    const auto nameStart = path.find_last_of("/\\");
    const std::string_view name =
        nameStart == std::string_view::npos ? path : path.substr(nameStart + 1);
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos) {
        return FileFormat::Raw;
    }
    const std::string extension = lowerCase(name.substr(dot + 1));
    for (const auto& e : extensions) {
        if (e.text == extension) {
            return e.format;
        }
    }
    return FileFormat::Raw;
}

std::optional<FileFormat> formatByName(std::string_view name) {
    const std::string lower = lowerCase(name);
    for (const auto& n : names) {
        if (n.text == lower) {
            return n.format;
        }
    }
    return std::nullopt;
}

std::string_view formatName(FileFormat format) {
    for (const auto& n : names) {
        if (n.format == format) {
            return n.text;
        }
    }
    return {};
}

std::size_t maxFileBytes(FileFormat format, std::size_t maxDataBytes) {
    // For example, a 1 MiB data limit allows raw files up to 1 MiB but text files up to 8 MiB.
    return format == FileFormat::Raw ? maxDataBytes : maxDataBytes * textExpansion;
}

// A text format's decoder applies maxBytes to the image it builds, not to the file. A raw file is
// its own image, so the limit applies to the file length instead.
DecodeResult decode(FileFormat format, std::span<const std::uint8_t> fileBytes,
                    std::size_t maxBytes) {
    switch (format) {
    case FileFormat::IntelHex:
        return intel_hex::decode(fileBytes, maxBytes);
    case FileFormat::SRecord:
        return srecord::decode(fileBytes, maxBytes);
    case FileFormat::Raw:
        break;
    }
    if (fileBytes.size() > maxBytes) {
        return DecodeResult{{}, DecodeError{DecodeFailure::BeyondLimit, 0}};
    }
    return DecodeResult{{fileBytes.begin(), fileBytes.end()}, std::nullopt};
}

std::vector<std::uint8_t> encode(FileFormat format, std::span<const std::uint8_t> bytes) {
    switch (format) {
    case FileFormat::IntelHex:
        return intel_hex::encode(bytes);
    case FileFormat::SRecord:
        return srecord::encode(bytes);
    case FileFormat::Raw:
        break;
    }
    // A raw file is the bytes themselves, copied unchanged.
    return {bytes.begin(), bytes.end()};
}

} // namespace korvanel::formats
