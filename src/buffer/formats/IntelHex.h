// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "buffer/formats/FileFormat.h"

namespace korvanel::formats::intel_hex {

DecodeResult decode(std::span<const std::uint8_t> fileBytes, std::size_t maxBytes);
// 16 data bytes a record, an extended linear address record before each 64 KiB page past the
// first, and the end-of-file record.
std::vector<std::uint8_t> encode(std::span<const std::uint8_t> bytes);

} // namespace korvanel::formats::intel_hex
