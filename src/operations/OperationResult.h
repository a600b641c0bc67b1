// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "operations/OperationKind.h"

#include <cstdint>

namespace korvanel {

enum class Outcome { Ok, Mismatch, NotBlank, Stopped, Refused };

// Why an operation stopped or was refused.
enum class Reason {
    None,
    UnitSilent,     // the watchdog found no byte moving
    UnitNotReady,   // the watchdog found the unit never ready for the command
    UserStop,       // stopped by the user
    NoPart,         // no part selected
    NotIdentified,  // the programmer could not be identified
    DsrLow,         // the unit is not ready at the start
    BufferTooLarge, // the buffer is larger than the chip
    Busy,           // another command is running
};

// What a finished operation reports. Addresses are zero-based chip addresses.
struct OperationResult {
    OperationKind kind = OperationKind::Verification;
    Outcome outcome = Outcome::Ok;
    Reason reason = Reason::None;
    std::int32_t firstAddress = -1; // first mismatch, or first byte that is not erased
    std::uint8_t expected = 0;      // at firstAddress
    std::uint8_t actual = 0;        // at firstAddress
    std::int32_t mismatchCount = 0;
    std::int32_t bytesMoved = 0;
    std::int32_t chipSize = 0;

    bool ok() const { return outcome == Outcome::Ok; }
};

} // namespace korvanel
