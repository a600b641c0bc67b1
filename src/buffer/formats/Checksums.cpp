// SPDX-License-Identifier: GPL-3.0-or-later
#include "buffer/formats/Checksums.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <numeric>

#include <zlib.h>

namespace korvanel::formats {

namespace {

std::uint32_t crcUpdate(std::uint32_t crc, std::span<const std::uint8_t> bytes) {
    // zlib's running CRC-32: starting from 0 gives the checksum of the span alone, and passing the
    // previous value extends it.
    return static_cast<std::uint32_t>(crc32_z(crc, bytes.data(), bytes.size()));
}

} // namespace

Checksums checksums(std::span<const std::uint8_t> bytes, std::size_t paddedSize) {
    std::uint32_t crc = crcUpdate(0, bytes);
    std::uint64_t sum = std::accumulate(bytes.begin(), bytes.end(), std::uint64_t{0});
    // Bytes up to paddedSize count as erased 0xFF in both the CRC and the sum. They are fed from a
    // fixed 4096-byte block, so no padding is ever allocated.
    if (paddedSize > bytes.size()) {
        static constexpr auto erased = [] {
            std::array<std::uint8_t, 4096> block{};
            block.fill(0xFF);
            return block;
        }();
        for (std::size_t left = paddedSize - bytes.size(); left > 0;) {
            const std::size_t n = std::min(left, erased.size());
            crc = crcUpdate(crc, std::span(erased).first(n));
            left -= n;
        }
        // For bytes 01 02 padded to 4, the sum is 3 + 2 × 0xFF = 513, which is 0x201.
        sum += std::uint64_t{0xFF} * (paddedSize - bytes.size());
    }
    // The sum builds up in 64 bits and is cut to its low 16 bits only here.
    return Checksums{crc, static_cast<std::uint16_t>(sum & 0xFFFF)};
}

std::string crc32Text(std::uint32_t crc) {
    char text[16];
    // Eight uppercase hex digits, zero-padded: 0x1A gives "0000001A".
    std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(crc));
    return text;
}

} // namespace korvanel::formats
