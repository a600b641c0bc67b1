// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "operations/OperationResult.h"

#include <cstdint>

namespace korvanel {

// What an operation shows while it runs and how it ends, in the words of its caller. Each call
// comes at the moment the user sees it; a front end without a window may ignore most.
class OperationDisplay {
  public:
    virtual ~OperationDisplay() = default;

    // The operation's button goes down (true) or up (false).
    virtual void pressButton(OperationKind kind, bool pressed) = 0;
    // The command is under way on the unit: the running status text, then one pump.
    virtual void showRunning(OperationKind kind) = 0;
    // The percentage shown; called only when it changes, and always for the first display.
    virtual void showPercent(int percent) = 0;
    // Bytes moved against the chip's size, for every byte: no strings.
    virtual void bytesMoved(std::int32_t done, std::int32_t chipSize) {
        (void)done;
        (void)chipSize;
    }
    // The empty buffer's programming ran past the chip: the percentage text clears.
    virtual void clearPercentText() = 0;
    // Refused before anything was sent: the unit not ready, or the buffer larger than the chip.
    virtual void refused(const OperationResult& result) = 0;
    // The programming data are all out (Ok) or were cut off by the watchdog (Stopped); the
    // verification follows.
    virtual void programmingSent(const OperationResult& result) = 0;
    // The operation's own end, after the unit has sent the chip.
    virtual void finished(const OperationResult& result) = 0;
};

} // namespace korvanel
