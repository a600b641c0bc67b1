// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace korvanel {

// The data buffer: bytes addressed from 1 to len().
class Buffer {
  public:
    // Far above the largest chip, so any dump of a part loads, yet a stray multi-gigabyte
    // file cannot exhaust memory.
    static constexpr std::size_t maxBytes = 16 * 1024 * 1024;

    std::int32_t len() const { return static_cast<std::int32_t>(bytes_.size()); }
    bool empty() const { return bytes_.empty(); }
    std::uint8_t at(std::int32_t addr) const { return bytes_[static_cast<std::size_t>(addr - 1)]; }
    std::span<const std::uint8_t> bytes() const { return bytes_; }

    void replace(std::vector<std::uint8_t> bytes) { bytes_ = std::move(bytes); }
    void clear() { bytes_ = {}; }
    // Zero-based; grows the buffer when the range runs past its end. The caller checks the
    // range against maxBytes.
    void fill(std::size_t offset, std::size_t count, std::uint8_t value) {
        if (offset + count > bytes_.size()) {
            bytes_.resize(offset + count);
        }
        std::fill_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset), count, value);
    }
    // Zero-based: the bytes at offset, then the buffer cut or lengthened with 0xFF to length.
    // The caller checks offset against len() and length against maxBytes.
    void write(std::size_t offset, std::span<const std::uint8_t> bytes, std::size_t length) {
        bytes_.resize(std::max(bytes_.size(), offset + bytes.size()), 0xFF);
        std::copy(bytes.begin(), bytes.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(offset));
        bytes_.resize(length, 0xFF);
    }

  private:
    std::vector<std::uint8_t> bytes_;
};

} // namespace korvanel
