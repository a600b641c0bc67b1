// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/Protocol.h"
#include "operations/Operations.h"
#include "operations/Transfer.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace korvanel {

namespace {

std::uint8_t readCommand(const OperationContext& c) {
    return static_cast<std::uint8_t>(c.deviceCode + protocol::readFlag);
}

bool bufferLargerThanChip(const OperationContext& c, std::int32_t chipSize) {
    const std::int32_t len = c.buffer.buffer().len();
    return len > 0 && len > chipSize;
}

// The MDA2062's two left-out bytes never count as a difference.
bool leftOut(const OperationContext& c, std::int32_t addr) {
    return c.deviceCode == protocol::mdaCommand && isMdaSkippedAddress(addr);
}

// Pressed button, command with the read flag, start and running status, for the operations
// in which the unit sends the chip back; false when the wait ended before the unit was ready.
bool startChipRead(OperationContext& c, Transfer& t, OperationKind kind) {
    c.display.pressButton(kind, true);
    if (!t.start(readCommand(c))) {
        return false;
    }
    c.display.showRunning(kind);
    return true;
}

// Reading and the blank check up to the chip's first byte: the unit identified and ready, and
// the read started. The result when the operation ended before that.
std::optional<OperationResult> startWholeChipRead(OperationContext& c, Transfer& t,
                                                  OperationKind kind) {
    if (!t.identified()) {
        return t.result(Outcome::Refused, Reason::NotIdentified);
    }
    t.waitForReadiness();
    if (c.session.stopRequested()) {
        return t.endedEarly(Reason::UserStop);
    }
    if (!startChipRead(c, t, kind)) {
        return t.endedEarly(Reason::UnitNotReady);
    }
    return std::nullopt;
}

// Records a difference at the current address.
void noteDifference(OperationResult& r, std::int32_t addr, std::uint8_t expected,
                    std::uint8_t actual) {
    if (r.mismatchCount++ == 0) {
        r.firstAddress = addr - 1;
        r.expected = expected;
        r.actual = actual;
    }
}

} // namespace

OperationResult Reading(OperationContext& c) {
    Transfer t(c, OperationKind::Reading);
    if (auto ended = startWholeChipRead(c, t, OperationKind::Reading)) {
        return *ended;
    }
    // The chip's bytes replace the buffer only once all have come: a stopped read leaves the
    // user's data and its name as they were.
    std::vector<std::uint8_t> chip(static_cast<std::size_t>(t.ChipSize), 0);
    const bool complete = t.receive([&](std::uint8_t byte) {
        chip[static_cast<std::size_t>(t.Addr - 1)] = byte;
        return true;
    });
    if (!complete) {
        return t.endedEarly(Reason::UnitSilent);
    }
    c.buffer.takeFromChip(std::move(chip));
    c.session.stopWatchdog();
    const auto r = t.result(Outcome::Ok);
    c.display.finished(r);
    return r;
}

OperationResult BlankCheck(OperationContext& c) {
    Transfer t(c, OperationKind::BlankCheck);
    if (auto ended = startWholeChipRead(c, t, OperationKind::BlankCheck)) {
        return *ended;
    }
    OperationResult found;
    // Every byte is read even after the first that is not blank.
    const bool complete = t.receive([&](std::uint8_t byte) {
        if (byte != protocol::erased && !leftOut(c, t.Addr)) {
            noteDifference(found, t.Addr, protocol::erased, byte);
        }
        return true;
    });
    if (!complete) {
        return t.endedEarly(Reason::UnitSilent);
    }
    c.session.stopWatchdog();
    auto r = found;
    r.kind = OperationKind::BlankCheck;
    r.outcome = found.mismatchCount == 0 ? Outcome::Ok : Outcome::NotBlank;
    r.bytesMoved = t.Addr;
    r.chipSize = t.ChipSize;
    c.display.finished(r);
    return r;
}

namespace {

// How far a verification compares: a user who verifies a file against the start of a chip
// means the file's length; after programming, every byte the programming wrote counts.
enum class Extent { Buffer, WholeChip };

OperationResult verify(OperationContext& c, Extent extent) {
    Transfer t(c, OperationKind::Verification);
    if (!t.identified()) {
        return t.result(Outcome::Refused, Reason::NotIdentified);
    }
    // A stop that came as the programming ended leaves the verification out.
    if (c.session.stopRequested()) {
        return t.endedEarly(Reason::UserStop);
    }
    c.session.activity();
    c.session.armWatchdog();
    while (!c.session.link().dsrHolding()) {
        if (!c.session.waitGoesOn()) {
            return t.endedEarly(Reason::UnitNotReady);
        }
        c.session.pumpEvents();
    }
    c.session.activity();
    t.ChipSize = c.part.size;
    if (bufferLargerThanChip(c, t.ChipSize)) {
        c.session.stopWatchdog();
        const auto r = t.result(Outcome::Refused, Reason::BufferTooLarge);
        c.display.refused(r);
        return r;
    }
    if (!startChipRead(c, t, OperationKind::Verification)) {
        return t.endedEarly(Reason::UnitNotReady);
    }

    OperationResult found;
    const auto& buffer = c.buffer.buffer();
    const std::int32_t bufLen = buffer.len();
    // Past the buffer the chip is to hold the programming's padding; an empty buffer is
    // compared with an erased chip, the same byte.
    static_assert(protocol::padding == protocol::erased);
    const std::int32_t compared = extent == Extent::WholeChip || bufLen == 0 ? t.ChipSize : bufLen;
    const auto compare = [&](std::uint8_t byte) {
        // The first byte past the compared ones only ends the comparison.
        if (t.Addr > compared) {
            return false;
        }
        const std::uint8_t expected = t.Addr <= bufLen ? buffer.at(t.Addr) : protocol::padding;
        if (expected != byte && !leftOut(c, t.Addr)) {
            noteDifference(found, t.Addr, expected, byte);
        }
        return true;
    };
    const bool complete = t.receive(compare, compared + 1);
    if (!complete) {
        return t.endedEarly(Reason::UnitSilent);
    }
    c.session.stopWatchdog();
    auto r = found;
    r.kind = OperationKind::Verification;
    r.outcome = found.mismatchCount == 0 ? Outcome::Ok : Outcome::Mismatch;
    // The bytes compared; the one that only ended the comparison is not among them.
    r.bytesMoved = std::min(t.Addr, compared);
    r.chipSize = t.ChipSize;
    c.display.finished(r);
    return r;
}

} // namespace

OperationResult Verification(OperationContext& c) {
    return verify(c, Extent::Buffer);
}

OperationResult Programming(OperationContext& c) {
    Transfer t(c, OperationKind::Programming);
    if (!t.identified()) {
        return t.result(Outcome::Refused, Reason::NotIdentified);
    }
    if (!c.session.link().dsrHolding()) {
        const auto r = t.result(Outcome::Refused, Reason::DsrLow);
        c.display.refused(r);
        return r;
    }
    t.ChipSize = c.part.size;
    if (bufferLargerThanChip(c, t.ChipSize)) {
        const auto r = t.result(Outcome::Refused, Reason::BufferTooLarge);
        c.display.refused(r);
        return r;
    }
    c.display.pressButton(OperationKind::Programming, true);
    const bool started = t.start(c.deviceCode);
    if (c.session.stopRequested()) {
        return t.endedEarly(Reason::UserStop);
    }
    c.display.showRunning(OperationKind::Programming);
    if (!started || !c.session.waitGoesOn()) {
        return t.endedEarly(Reason::UnitNotReady);
    }
    t.send();
    // A watchdog stop still ends the programming normally and the verification shows what
    // the chip now holds; a user's stop ends here.
    if (c.session.stopRequested()) {
        return t.endedEarly(Reason::UserStop);
    }
    const bool sentAll = c.session.waitGoesOn();
    if (sentAll) {
        c.session.exchangeComplete();
    }
    const auto sent = t.result(sentAll ? Outcome::Ok : Outcome::Stopped,
                               sentAll ? Reason::None : Reason::UnitNotReady);
    c.display.programmingSent(sent);
    if (!c.verifyAfterProgramming) {
        return sent;
    }
    return verify(c, Extent::WholeChip);
}

} // namespace korvanel
