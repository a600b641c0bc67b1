// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace korvanel::formats {

struct Checksums {
    std::uint32_t crc32 = 0; // the common CRC-32 (zlib, PKZIP, Ethernet)
    std::uint16_t sum16 = 0; // the bytes added up, modulo 65536
};

// Over the bytes and then, when paddedSize is larger, over the 0xFF that fills them up to it,
// which is the image programming sends to a chip of that size.
Checksums checksums(std::span<const std::uint8_t> bytes, std::size_t paddedSize = 0);

// Eight hex digits, capitals, as checksum tools print a CRC-32 and every record of ours shows it.
std::string crc32Text(std::uint32_t crc);

} // namespace korvanel::formats
