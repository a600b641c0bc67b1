// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "hexview/HexSource.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>
#include <span>
#include <vector>

namespace korvanel::test {

// A buffer that lengthens with 0xFF when written past its end, refuses to grow past its bound
// and refuses everything while locked; it tells its listener of each change, as the buffer
// document does. Its marks of changed bytes are set by hand; undo and redo have their own tests
// on the buffer editor.
class FakeHexSource final : public HexSource {
  public:
    std::vector<std::uint8_t> data;
    std::size_t chip = 0;
    bool locked = false;
    std::set<std::size_t> marks;
    std::size_t bound = 16 * 1024 * 1024;
    std::function<void()> notify = [] {};

    std::span<const std::uint8_t> bytes() const override { return data; }
    std::size_t chipSize() const override { return chip; }
    bool readOnly() const override { return locked; }

    bool overwrite(std::size_t address, std::uint8_t value) override {
        return fill(address, 1, value);
    }
    bool fill(std::size_t address, std::size_t count, std::uint8_t value) override {
        return write(address, std::vector<std::uint8_t>(count, value));
    }
    bool write(std::size_t address, std::span<const std::uint8_t> bytes) override {
        if (locked || bytes.empty() || address >= bound || bytes.size() > bound - address) {
            return false;
        }
        if (address + bytes.size() > data.size()) {
            data.resize(address + bytes.size(), 0xFF);
        }
        std::copy(bytes.begin(), bytes.end(), data.begin() + static_cast<std::ptrdiff_t>(address));
        notify();
        return true;
    }
    bool undo() override { return false; }
    bool redo() override { return false; }
    bool canUndo() const override { return false; }
    bool canRedo() const override { return false; }
    bool changed(std::size_t address) const override { return marks.contains(address); }
    std::size_t changedCount() const override { return marks.size(); }

    void replace(std::vector<std::uint8_t> bytes) {
        data = std::move(bytes);
        notify();
    }
};

// Byte i holds i, counting on from 0 after 0xFF.
inline std::vector<std::uint8_t> ascending(std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<std::uint8_t>(i);
    }
    return bytes;
}

} // namespace korvanel::test
