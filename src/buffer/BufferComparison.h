// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace korvanel {

// The buffer held against the bytes of a file, such as a known-good dump: every address where
// the two differ, including the addresses only one of them reaches. The file's bytes stay;
// the differences are taken again whenever the buffer changes.
class BufferComparison {
  public:
    BufferComparison(std::string name, std::vector<std::uint8_t> fileBytes);

    const std::string& name() const { return name_; }
    std::span<const std::uint8_t> fileBytes() const { return file_; }

    void update(std::span<const std::uint8_t> buffer);

    // The differing addresses, lowest first.
    const std::vector<std::uint32_t>& differences() const { return differences_; }
    bool differs(std::size_t address) const;
    // None past the file's end.
    std::optional<std::uint8_t> fileByte(std::size_t address) const;

    // Positions in differences(): the first one after address (from the start when there is
    // no address), and the last one before it (from the end); both wrap round, as a search
    // does. None when nothing differs.
    std::optional<std::size_t> next(std::optional<std::size_t> address) const;
    std::optional<std::size_t> previous(std::optional<std::size_t> address) const;

  private:
    std::string name_;
    std::vector<std::uint8_t> file_;
    std::vector<std::uint32_t> differences_;
};

} // namespace korvanel
