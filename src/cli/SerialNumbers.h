// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonValue>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace korvanel::cli {

enum class SerialFormat { LittleEndian, BigEndian, Bcd, Ascii };

std::optional<SerialFormat> serialFormatByName(const std::string& name);

// Where each chip's number goes and where the next one is kept.
struct SerialOptions {
    std::int64_t address = 0;
    int bytes = 4;
    SerialFormat format = SerialFormat::LittleEndian;
    std::string stateFile;
};

inline constexpr int maxSerialBytes = 8;

// The bytes of number in the chip, or none when it does not fit in bytes of that format:
// le and be below 256^N, bcd 2N decimal digits (the first byte holds the highest two), ascii N
// decimal digits, padded with zeros.
std::optional<std::vector<std::uint8_t>> encodeSerial(std::uint64_t number, int bytes,
                                                      SerialFormat format);

// A number taken from the state file, or why none was.
struct TakenSerial {
    std::optional<std::uint64_t> number;
    std::string error;
    bool tooLarge = false; // the next number does not fit: nothing was taken
};

// Takes the next number from the state file and stores the one after it, under an flock on
// "<state>.lock" so that every process sharing the file gets a number of its own. The new
// state is on the disk (written beside, synced, renamed, folder synced) before the number is
// handed out: a crash after this loses the number, and never gives it twice.
TakenSerial takeSerial(const SerialOptions& options);

// A number in JSON, exact up to 2^53; a larger one as its decimal digits.
QJsonValue serialJson(std::uint64_t number);

} // namespace korvanel::cli
