// SPDX-License-Identifier: GPL-3.0-or-later
#include "buffer/BufferComparison.h"

#include <algorithm>

namespace korvanel {

BufferComparison::BufferComparison(std::string name, std::vector<std::uint8_t> fileBytes)
    : name_(std::move(name)), file_(std::move(fileBytes)) {}

// Both sides are at most Buffer::maxBytes long, so every address fits 32 bits.
void BufferComparison::update(std::span<const std::uint8_t> buffer) {
    // The list is rebuilt from scratch on each call, and both loops push ascending indices. That
    // keeps differences_ sorted, which the binary searches in differs, next and previous need.
    differences_.clear();
    const std::size_t common = std::min(buffer.size(), file_.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (buffer[i] != file_[i]) {
            differences_.push_back(static_cast<std::uint32_t>(i));
        }
    }
    // Past the shorter side every address counts: a 10-byte buffer against an 8-byte file adds 8
    // and 9.
    for (std::size_t i = common; i < std::max(buffer.size(), file_.size()); ++i) {
        differences_.push_back(static_cast<std::uint32_t>(i));
    }
}

bool BufferComparison::differs(std::size_t address) const {
    // The comparator casts both sides to size_t, so it works whichever way round the size_t key
    // and the uint32 elements are passed.
    return std::binary_search(
        differences_.begin(), differences_.end(), address,
        [](auto a, auto b) { return static_cast<std::size_t>(a) < static_cast<std::size_t>(b); });
}

std::optional<std::uint8_t> BufferComparison::fileByte(std::size_t address) const {
    if (address >= file_.size()) {
        return std::nullopt;
    }
    return file_[address];
}

std::optional<std::size_t> BufferComparison::next(std::optional<std::size_t> address) const {
    if (differences_.empty()) {
        return std::nullopt;
    }
    if (!address) {
        return 0;
    }
    const auto after = std::upper_bound(
        differences_.begin(), differences_.end(), *address,
        [](std::size_t a, std::uint32_t b) { return a < static_cast<std::size_t>(b); });
    // With no difference above the address, the search wraps to position 0. Differences {3,7}:
    // address 5 gives position 1, and address 7 gives 0.
    return after == differences_.end() ? 0 : static_cast<std::size_t>(after - differences_.begin());
}

std::optional<std::size_t> BufferComparison::previous(std::optional<std::size_t> address) const {
    if (differences_.empty()) {
        return std::nullopt;
    }
    const std::size_t last = differences_.size() - 1;
    if (!address) {
        return last;
    }
    const auto atOrAfter = std::lower_bound(
        differences_.begin(), differences_.end(), *address,
        [](std::uint32_t a, std::size_t b) { return static_cast<std::size_t>(a) < b; });
    // lower_bound finds the first difference at or above the address, and the one before it lies
    // strictly below. With {3,7}, address 7 gives 0, and address 3 wraps to last (1).
    return atOrAfter == differences_.begin()
               ? last
               : static_cast<std::size_t>(atOrAfter - differences_.begin()) - 1;
}

} // namespace korvanel
