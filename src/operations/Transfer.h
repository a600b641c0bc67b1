// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "operations/Operations.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace korvanel {

// One exchange of chip data with the unit: the byte counter, the chip's size, the loops that
// move the bytes and the progress they show.
class Transfer {
  public:
    Transfer(OperationContext& context, OperationKind kind);

    std::int32_t Addr = 0;     // bytes moved, counted from 1
    std::int32_t ChipSize = 0; // of the part, taken once per operation

    OperationResult result(Outcome outcome, Reason reason = Reason::None) const;
    // The result of a wait that ended early: the watchdog's reason, or the user's stop, for
    // which the watchdog is stopped here as the watchdog stops itself.
    OperationResult endedEarly(Reason watchdogReason);

    // The identification the operation needs; false when the programmer is not identified.
    bool identified();
    // The short wait for readiness of the reading operations, then the chip's size.
    void waitForReadiness();
    // A new exchange, the start byte, the readiness and the command byte; false when the
    // watchdog or a stop ended the wait first.
    bool start(std::uint8_t cmdByte);
    // Hands each received byte to handleByte, with Addr counting it, until the chip's last
    // byte or until handleByte wants no more (true), or until the wait ends (false). lastWanted,
    // where handleByte will want no more after that byte, keeps the waits from outlasting it.
    bool receive(const std::function<bool(std::uint8_t)>& handleByte,
                 std::optional<std::int32_t> lastWanted = std::nullopt);
    // Sends the buffer, padded to the chip, one byte per readiness of the unit. Ends at the
    // readiness after the last byte, or when the wait ends.
    void send();

    void ShowProgress(std::int32_t n);

  private:
    // One step of the send loop: the byte it moves and the count it moves Addr to; no byte
    // where the step ends the data instead.
    struct Step {
        std::int32_t addr;
        std::optional<std::uint8_t> byte;
    };

    // Readiness for the next data byte: DSR high, the output queue empty and, where the port
    // counts DSR changes, a change since just before the last byte was written.
    bool readyForData() const;
    Step stepAfter(std::int32_t addr) const;
    // The byte of step is on the line; dsrCountBefore was taken before its write.
    void sent(const Step& step, std::optional<std::uint32_t> dsrCountBefore);
    // Hands the next bytes to a link that writes them at the unit's readiness, as long as each
    // goes out at once; what is left handed over, if anything, goes to handed.
    void handOverAhead(std::optional<Step>& handed);
    // Ends a hand-over: a byte written meanwhile is counted, one still waiting never leaves.
    void takeBack(std::optional<Step>& handed);

    OperationContext& c_;
    OperationKind kind_;
    int shownPercent_ = -1;
    std::optional<std::uint32_t> dsrCountBeforeLastByte_;
};

} // namespace korvanel
