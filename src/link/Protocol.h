// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstdint>

// The programmer unit's side of the line, as host and simulator both speak it.
namespace korvanel::protocol {

inline constexpr std::uint8_t identify = 0x56;      // "V"
inline constexpr std::uint8_t identifyReply = 0x16; // the only answer a working unit gives
inline constexpr std::uint8_t start = 0x11;         // opens every operation
// Added to the device code when the unit is to send the chip back.
inline constexpr std::uint8_t readFlag = 0x80;
// The MDA2062's device code, sent as its command byte when programming.
inline constexpr std::uint8_t mdaCommand = 0;
// Written where a buffer shorter than the chip leaves no byte to send.
inline constexpr std::uint8_t padding = 0xFF;
inline constexpr std::uint8_t erased = 0xFF;

// One byte on the line: ten bits (start, eight data, stop) at 9600 baud.
inline constexpr std::chrono::nanoseconds byteTime{1'041'667};

// The watchdog's period: a wait gives up after two ticks without a sign of life.
inline constexpr std::chrono::milliseconds tick{150};

} // namespace korvanel::protocol
