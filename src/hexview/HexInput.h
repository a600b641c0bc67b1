// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// What the user types into the hex view's fields, and the search over the buffer.
namespace korvanel::hex_input {

// Hex digits, with or without "0x" in front.
std::optional<std::size_t> parseAddress(const QString& text);
// One byte in hex, with or without "0x" in front.
std::optional<std::uint8_t> parseByte(const QString& text);
// Bytes in hex: "3F A0 01", "3fa001", "3F 0 1" (a lone digit is one byte); none for empty text
// or a group with an odd number of digits.
std::optional<std::vector<std::uint8_t>> parseHexBytes(const QString& text);
// The characters as bytes; none for empty text or a character outside Latin-1.
std::optional<std::vector<std::uint8_t>> textBytes(const QString& text);

// The first place at or after `from` where needle starts, wrapping round to the start.
std::optional<std::size_t> findBytes(std::span<const std::uint8_t> haystack,
                                     std::span<const std::uint8_t> needle, std::size_t from);

} // namespace korvanel::hex_input
