// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "buffer/BufferDocument.h"
#include "catalogue/Catalogue.h"
#include "link/ProgrammerSession.h"
#include "operations/OperationDisplay.h"
#include "operations/OperationResult.h"

#include <cstdint>
#include <functional>

namespace korvanel {

// Everything one chip operation works with.
struct OperationContext {
    ProgrammerSession& session;
    BufferDocument& buffer;
    const DeviceEntry& part; // the selected part, taken once when the operation begins
    std::uint8_t deviceCode; // with the X suffix where it applies
    OperationDisplay& display;
    // Identifies the programmer when the session has not; false when that failed and the user
    // has been told. Without one, the session's own identification runs.
    std::function<bool()> identify;
    // Off: the programming ends once its data are out, without the verification.
    bool verifyAfterProgramming = true;
};

// Each runs to its end, pumping events while it waits. Programming goes on to the verification
// and returns its result; a refused or stopped programming, or one told not to verify, returns
// its own. That verification compares the whole chip with what the programming wrote (the
// buffer, then 0xFF); a Verification on its own compares the buffer's length only, or the whole
// chip with 0xFF for an empty buffer.
OperationResult Programming(OperationContext& context);
OperationResult Verification(OperationContext& context);
OperationResult BlankCheck(OperationContext& context);
OperationResult Reading(OperationContext& context);

} // namespace korvanel
