// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace korvanel {

// What the hex view needs from the buffer: its bytes, the selected chip's size, whether it may
// be edited now, and the two edits. Whoever implements it tells the view of every change
// (HexWindow::sourceChanged), so the view never polls.
class HexSource {
  public:
    virtual ~HexSource() = default;

    virtual std::span<const std::uint8_t> bytes() const = 0;
    // The size of the selected part; 0 when none is selected.
    virtual std::size_t chipSize() const = 0;
    // True while an operation runs: the buffer must not change under it.
    virtual bool readOnly() const = 0;

    // An address at or past the end lengthens the buffer with 0xFF up to it, the value a chip
    // holds where programming sent no data. False when refused (read-only, or past the bound).
    virtual bool overwrite(std::size_t address, std::uint8_t value) = 0;
    virtual bool fill(std::size_t address, std::size_t count, std::uint8_t value) = 0;
};

} // namespace korvanel
