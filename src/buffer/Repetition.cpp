// SPDX-License-Identifier: GPL-3.0-or-later
#include "buffer/Repetition.h"

#include <algorithm>

namespace korvanel {

namespace {

// The caller passes only blocks that divide the size, so each comparison at `at` stays inside
// bytes. Every later block is compared with the first.
bool repeats(std::span<const std::uint8_t> bytes, std::size_t block) {
    const auto first = bytes.first(block);
    for (std::size_t at = block; at < bytes.size(); at += block) {
        if (!std::equal(first.begin(), first.end(),
                        bytes.begin() + static_cast<std::ptrdiff_t>(at))) {
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<std::size_t> repeatingBlock(std::span<const std::uint8_t> bytes) {
    // The blocks tried are 1, 2, 4 and so on, always below the full size. A 2048-byte read holding
    // a 512-byte image four times fails up to 256 and is found at 512.
    for (std::size_t block = 1; block < bytes.size(); block *= 2) {
        if (bytes.size() % block != 0 || !repeats(bytes, block)) {
            continue;
        }
        // The smallest block that repeats is uniform only when the whole is.
        const auto first = bytes.first(block);
        // Block 1 is always uniform, so a buffer of one value stops at the first block that
        // repeats, with no answer.
        if (std::all_of(first.begin(), first.end(),
                        [&](std::uint8_t b) { return b == first[0]; })) {
            return std::nullopt;
        }
        return block;
    }
    return std::nullopt;
}

} // namespace korvanel
