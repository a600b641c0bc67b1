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

Transfer::Step Transfer::stepAfter(std::int32_t addr) const {
    const auto& buffer = c_.buffer.buffer();
    const std::int32_t bufLen = buffer.len();
    ++addr;
    if (addr > bufLen) {
        return {addr, addr > ChipSize ? std::nullopt : std::optional(protocol::padding)};
    }
    if (c_.deviceCode == protocol::mdaCommand && isMdaSkippedAddress(addr)) {
        ++addr;
    }
    // Skipping can step past the end of a 33- or 65-byte buffer: pad there.
    return {addr, addr <= bufLen ? buffer.at(addr) : protocol::padding};
}

void Transfer::sent(const Step& step, std::optional<std::uint32_t> dsrCountBefore) {
    c_.session.activity();
    Addr = step.addr;
    dsrCountBeforeLastByte_ = dsrCountBefore;
    ShowProgress(Addr);
}

void Transfer::handOverAhead(std::optional<Step>& handed) {
    while (!handed && dsrCountBeforeLastByte_) {
        const Step step = stepAfter(Addr);
        if (!step.byte || !c_.session.handOverData(*step.byte, *dsrCountBeforeLastByte_)) {
            return;
        }
        handed = step;
        if (const auto countBefore = c_.session.handedDataWritten()) {
            sent(step, countBefore);
            handed.reset();
        }
    }
}

void Transfer::takeBack(std::optional<Step>& handed) {
    if (!handed) {
        return;
    }
    if (const auto countBefore = c_.session.takeBackData()) {
        sent(*handed, countBefore);
    }
    handed.reset();
}

// Where the link takes the next byte ahead, it writes it the moment the unit asks, and this
// loop only counts it afterwards; otherwise, or should the link not have written it by the
// time the loop sees the unit ready, the loop writes it itself.
void Transfer::send() {
    auto& link = c_.session.link();
    std::optional<Step> handed;
    for (;;) {
        if (c_.session.stopRequested()) {
            takeBack(handed);
            return;
        }
        if (handed) {
            if (const auto countBefore = c_.session.handedDataWritten()) {
                sent(*handed, countBefore);
                handed.reset();
            } else if (readyForData()) {
                takeBack(handed);
            }
        }
        if (!handed && readyForData()) {
            const Step step = stepAfter(Addr);
            c_.session.activity();
            Addr = step.addr;
            if (!step.byte) {
                if (c_.buffer.buffer().len() == 0) {
                    c_.display.clearPercentText();
                }
                return;
            }
            // Counted before the write: a program held up after it for longer than the unit
            // takes the byte would count the unit's fall and rise as already past, and wait for
            // ever for a readiness that has come.
            const auto dsrCount = link.dsrChangeCount();
            c_.session.sendData(*step.byte);
            sent(step, dsrCount);
        }
        handOverAhead(handed);
        c_.session.pumpEvents();
        if (!c_.session.waitGoesOn()) {
            takeBack(handed);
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
