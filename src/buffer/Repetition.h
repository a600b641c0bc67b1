// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace korvanel {

// The length of the block that bytes repeat, whole, from start to end: the smallest power of
// two shorter than bytes that does. None when no such block exists, or when the block is one
// value over and over (an erased or empty chip repeats every byte, which says nothing of its
// size). A chip read as a larger part of its family shows this way: a 24C04 read as a 24C16
// holds its 512 bytes four times.
std::optional<std::size_t> repeatingBlock(std::span<const std::uint8_t> bytes);

} // namespace korvanel
