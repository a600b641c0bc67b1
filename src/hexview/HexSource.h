// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace korvanel {

// What the hex view needs from the buffer: its bytes, the selected chip's size, whether it may
// be edited now, the edits with their undo and redo, and the bytes changed since the last
// load, read or save. Whoever implements it tells the view of every change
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
    virtual bool write(std::size_t address, std::span<const std::uint8_t> bytes) = 0;

    // Back to the last load, read or save, never further; false when refused or nothing is
    // left.
    virtual bool undo() = 0;
    virtual bool redo() = 0;
    virtual bool canUndo() const = 0;
    virtual bool canRedo() const = 0;

    // Changed since the last load, read or save.
    virtual bool changed(std::size_t address) const = 0;
    virtual std::size_t changedCount() const = 0;
};

} // namespace korvanel
