// SPDX-License-Identifier: GPL-3.0-or-later
// Loading Intel HEX and S-record files with whatever they hold: the first byte picks the
// format, the rest is the file. A file is either refused with a line inside it, or gives an
// image within the bound that saves and loads back to the same bytes.
#include "buffer/formats/FileFormat.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

using namespace korvanel::formats;

namespace {

// Small, so that addresses past the bound are easy to reach.
constexpr std::size_t bound = 64 * 1024;

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

std::size_t lineCount(std::span<const std::uint8_t> file) {
    std::size_t lines = 1;
    for (std::size_t i = 0; i < file.size(); ++i) {
        if (file[i] == '\n' || (file[i] == '\r' && (i + 1 == file.size() || file[i + 1] != '\n'))) {
            ++lines;
        }
    }
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const FileFormat format = data[0] % 2 == 0 ? FileFormat::IntelHex : FileFormat::SRecord;
    const std::span<const std::uint8_t> file(data + 1, size - 1);
    const DecodeResult result = decode(format, file, bound);
    if (!result.ok()) {
        check(result.bytes.empty());
        // A missing end record is reported on the line after the last.
        check(result.error->line >= 1 && result.error->line <= lineCount(file) + 1);
        return 0;
    }
    check(result.bytes.size() <= bound);
    const DecodeResult again = decode(format, encode(format, result.bytes), bound);
    check(again.ok() && again.bytes == result.bytes);
    return 0;
}
