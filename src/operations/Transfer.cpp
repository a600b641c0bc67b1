// SPDX-License-Identifier: GPL-3.0-or-later
#include "operations/Transfer.h"

#include "link/Protocol.h"

#include <algorithm>
#include <chrono>

namespace korvanel {

Transfer::Transfer(OperationContext& context, OperationKind kind) : c_(context), kind_(kind) {}

OperationResult Transfer::result(Outcome outcome, Reason reason) const {
    OperationResult r;
    r.kind = kind_;
    r.outcome = outcome;
    r.reason = reason;
    r.bytesMoved = Addr;
    r.chipSize = ChipSize;
    return r;
}

OperationResult Transfer::endedEarly(Reason watchdogReason) {
    if (c_.session.stopRequested()) {
        c_.session.stopWatchdog();
        return result(Outcome::Stopped, Reason::UserStop);
    }
    return result(Outcome::Stopped, watchdogReason);
}

bool Transfer::identified() {
    if (!c_.session.progOk()) {
        if (c_.identify) {
            return c_.identify();
        }
        c_.session.CheckProgrammer();
    }
    return c_.session.progOk();
}

// The wait runs only while the timer does, and it is normally stopped between operations: a
// low DSR then costs one pump and the start finds out the rest.
void Transfer::waitForReadiness() {
    auto& link = c_.session.link();
    while (!link.dsrHolding()) {
        c_.session.pumpEvents();
        if (!c_.session.waitGoesOn()) {
            break;
        }
    }
    c_.session.activity();
    ChipSize = c_.part.size;
}

bool Transfer::start(std::uint8_t cmdByte) {
    c_.session.link().beginExchange();
    Addr = 0;
    return c_.session.StartOperation(cmdByte) && c_.session.waitGoesOn();
}

namespace {

// The chip's bytes come one per byte time. Waiting for a few at a time costs nothing overall, as
// long as the wait never outlasts the bytes still to come, and saves a wake-up for each byte.
constexpr std::int32_t bytesPerWakeUp = 8;

} // namespace

bool Transfer::receive(const std::function<bool(std::uint8_t)>& handleByte,
                       std::optional<std::int32_t> lastWanted) {
    auto& link = c_.session.link();
    const std::int32_t last = std::min(lastWanted.value_or(ChipSize), ChipSize);
    for (;;) {
        if (c_.session.stopRequested()) {
            return false;
        }
        while (link.inBufferCount() > 0) {
            c_.session.activity();
            ++Addr;
            if (!handleByte(link.input().value_or(0)) || Addr == ChipSize) {
                return true;
            }
            ShowProgress(Addr);
            if (c_.session.stopRequested()) {
                return false;
            }
        }
        const auto comingBytes = std::clamp(last - Addr, 1, bytesPerWakeUp);
        c_.session.pumpEventsWithin(std::chrono::duration_cast<std::chrono::microseconds>(
            comingBytes * protocol::byteTime));
        if (!c_.session.waitGoesOn()) {
            return false;
        }
    }
}

bool Transfer::readyForData() const {
    const auto& link = c_.session.link();
    if (!link.dsrHolding() || link.outBufferCount() != 0) {
        return false;
    }
    if (!dsrCountBeforeLastByte_) {
        return true;
    }
    const auto count = link.dsrChangeCount();
    return !count || *count != *dsrCountBeforeLastByte_;
}

void Transfer::send() {
    auto& link = c_.session.link();
    const auto& buffer = c_.buffer.buffer();
    const std::int32_t bufLen = buffer.len();
    const bool leavesOutMdaBytes = c_.deviceCode == protocol::mdaCommand;
    for (;;) {
        if (c_.session.stopRequested()) {
            return;
        }
        if (readyForData()) {
            c_.session.activity();
            ++Addr;
            std::uint8_t byte = protocol::padding;
            if (bufLen == 0) {
                if (Addr > ChipSize) {
                    c_.display.clearPercentText();
                    return;
                }
            } else if (Addr <= bufLen) {
                if (leavesOutMdaBytes && isMdaSkippedAddress(Addr)) {
                    ++Addr;
                }
                // Skipping can step past the end of a 33- or 65-byte buffer: pad there.
                byte = Addr <= bufLen ? buffer.at(Addr) : protocol::padding;
            } else if (Addr > ChipSize) {
                return;
            }
            // Counted before the write: a program held up after it for longer than the unit
            // takes the byte would count the unit's fall and rise as already past, and wait for
            // ever for a readiness that has come.
            const auto dsrCount = link.dsrChangeCount();
            c_.session.sendData(byte);
            dsrCountBeforeLastByte_ = dsrCount;
            ShowProgress(Addr);
        }
        c_.session.pumpEvents();
        if (!c_.session.waitGoesOn()) {
            return;
        }
    }
}

void Transfer::ShowProgress(std::int32_t n) {
    const int percent = static_cast<int>(static_cast<std::int64_t>(n) * 100 / ChipSize);
    c_.display.bytesMoved(n, ChipSize);
    if (percent != shownPercent_) {
        shownPercent_ = percent;
        c_.display.showPercent(percent);
    }
}

} // namespace korvanel
