// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Scheduler.h"

#include <QJsonValue>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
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
    // The number may replace bytes the image itself gives.
    bool overwrite = false;
    // How long a run waits for another that holds the state file, before it gives up.
    int waitSeconds = 60;
};

inline constexpr int maxSerialBytes = 8;
inline constexpr int defaultSerialWaitSeconds = 60;

// The bytes of number in the chip, or none when it does not fit in bytes of that format:
// le and be below 256^N, bcd 2N decimal digits (the first byte holds the highest two), ascii N
// decimal digits, padded with zeros.
std::optional<std::vector<std::uint8_t>> encodeSerial(std::uint64_t number, int bytes,
                                                      SerialFormat format);

// The image's own bytes the number would replace, [first, last], or none: bytes past the image
// are the chip's padding, and a place the image leaves erased (0xFF) is left for the number.
struct SerialOverlap {
    std::int64_t first = 0;
    std::int64_t last = 0;
};
std::optional<SerialOverlap> serialOverlap(const SerialOptions& options,
                                           std::span<const std::uint8_t> image);

// How a run waits while another holds the state file: the time it goes by, a short sleep,
// whether the user asked to end the run, and one notice for the user once the wait is long.
// Left empty: the steady clock, a real sleep, never asked, nothing told.
struct StateWait {
    std::function<Nanos()> now;
    std::function<void(std::chrono::milliseconds)> sleep;
    std::function<bool()> stopRequested;
    std::function<void(const std::string&)> notice;
};

// A number taken from the state file, or why none was.
struct TakenSerial {
    std::optional<std::uint64_t> number;
    std::string error;
    bool tooLarge = false;    // the next number does not fit: nothing was taken
    bool interrupted = false; // the user ended the run before a number was taken
};

// Takes the next number from the state file and stores the one after it, under a lock on
// "<state>.lock" so that every process sharing the file gets a number of its own. A state
// named through symbolic links is the file they lead to, which keeps its mode and owner. The
// new state is on the disk (written beside, synced, renamed, folder synced) before the number
// is handed out: a crash after this loses the number, and never gives it twice. While no signal
// can end the program, taking is told the number just before the new state replaces the old,
// and told none when that then fails, so that whatever ends the program later can name it.
TakenSerial takeSerial(const SerialOptions& options, const StateWait& wait = {},
                       const std::function<void(std::optional<std::uint64_t>)>& taking = {});

// A number in JSON, exact up to 2^53; a larger one as its decimal digits.
QJsonValue serialJson(std::uint64_t number);

} // namespace korvanel::cli
