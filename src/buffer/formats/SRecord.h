// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "buffer/formats/FileFormat.h"

namespace korvanel::formats::srecord {

DecodeResult decode(std::span<const std::uint8_t> fileBytes, std::size_t maxBytes);
// An S0 header, 16 data bytes a record in S1, S2 or S3 as the highest address needs, and the
// matching S9, S8 or S7 termination.
std::vector<std::uint8_t> encode(std::span<const std::uint8_t> bytes);

} // namespace korvanel::formats::srecord
