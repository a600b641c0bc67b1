// SPDX-License-Identifier: GPL-3.0-or-later
#include "monitor/LinkStatus.h"

#include "texts/NumberText.h"
#include "texts/WindowTexts.h"

#include <cstdio>

namespace korvanel {

namespace {

constexpr Nanos nanosPerSecond = 1'000'000'000;

// Writes at least four uppercase hex digits: 255 gives 0x00FF. Wider values grow, and sixteen
// bytes hold any 32-bit value.
std::string hexAddress(std::int32_t address) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(address));
    return text;
}

// Reading, and any value outside the enum, gets the reading name.
std::string_view outcomeName(OperationKind kind) {
    switch (kind) {
    case OperationKind::Programming:
        return texts::window().outcomeProgramming;
    case OperationKind::Verification:
        return texts::window().outcomeVerification;
    case OperationKind::BlankCheck:
        return texts::window().outcomeBlankCheck;
    case OperationKind::Reading:
        break;
    }
    return texts::window().outcomeReading;
}

// Only three reasons have their own words; every other reason falls to the generic refusal text.
std::string refusalText(const OperationResult& r, const OutcomeFacts& facts) {
    switch (r.reason) {
    case Reason::BufferTooLarge:
        return texts::window().outcomeTooLarge(facts.bufferLength, r.chipSize);
    case Reason::NoPart:
        return std::string(texts::window().outcomeNoPart);
    case Reason::DsrLow:
        return std::string(texts::window().outcomeUnitOff);
    case Reason::NotIdentified:
    case Reason::None:
    case Reason::UnitSilent:
    case Reason::UnitNotReady:
    case Reason::UserStop:
    case Reason::Busy:
        break;
    }
    return std::string(texts::window().outcomeRefused);
}

} // namespace

// Port 3 with device "ttyS2" gives "COM3: ttyS2".
std::string portStatusText(int com, std::string_view device) {
    return "COM" + std::to_string(com) + ": " + std::string(device);
}

std::string_view programmerStateText(ProgrammerState state) {
    switch (state) {
    case ProgrammerState::PortClosed:
        return texts::window().linkPortClosed;
    case ProgrammerState::NotIdentified:
        return texts::window().linkNotIdentified;
    case ProgrammerState::Identified:
        return texts::window().linkIdentified;
    case ProgrammerState::Lost:
        return texts::window().linkLost;
    }
    return {};
}

// Rounds up to whole seconds, so 1.2 s shows as 2 s. Zero or a negative duration shows as 0.
std::string minutesText(Nanos duration) {
    return minutesSeconds(duration <= 0 ? 0 : (duration + nanosPerSecond - 1) / nanosPerSecond);
}

// Rounds to the nearest tenth: 1.26 s gives 13 tenths, shown as "1.3" with the seconds word. From
// 600 tenths (59.95 s and up), the rounded-up minutes text is used instead.
std::string durationText(Nanos duration) {
    const Nanos tenth = nanosPerSecond / 10;
    const Nanos tenths = duration <= 0 ? 0 : (duration + tenth / 2) / tenth;
    if (tenths >= 600) {
        return minutesText(duration);
    }
    char text[32];
    std::snprintf(text, sizeof text, "%lld.%lld", static_cast<long long>(tenths / 10),
                  static_cast<long long>(tenths % 10));
    return text + std::string(texts::window().logSeconds);
}

// Extrapolates from the average time per byte so far: 512 of 2048 bytes after 2 s gives 3.90625 ms
// per byte × 1536 bytes = 6 s. There is no estimate before the first byte or without a size, and 0
// once done reaches size.
std::optional<Nanos> estimateTimeLeft(std::int32_t done, std::int32_t size, Nanos elapsed) {
    if (done <= 0 || size <= 0 || elapsed < 0) {
        return std::nullopt;
    }
    if (done >= size) {
        return 0;
    }
    const double perByte = static_cast<double>(elapsed) / done;
    return static_cast<Nanos>(perByte * (size - done));
}

std::string progressText(std::int32_t done, std::int32_t size, Nanos elapsed) {
    std::string text = std::to_string(done) + std::string(texts::window().progressOf) +
                       std::to_string(size) + std::string(texts::window().progressBytes);
    if (const auto left = estimateTimeLeft(done, size, elapsed)) {
        text += std::string(texts::window().progressLeft) + minutesText(*left);
    }
    return text;
}

// Ok, Mismatch and NotBlank return at once. For Stopped and Refused, a partly written chip
// outranks the refusal reason, which outranks the user's stop, which outranks the silent unit.
std::string outcomeText(const OperationResult& r, const OutcomeFacts& facts) {
    const std::string_view name = outcomeName(r.kind);
    switch (r.outcome) {
    case Outcome::Ok:
        // The window's programming always goes on to its verification: both passed.
        if (facts.afterProgramming) {
            return texts::window().outcome(texts::window().outcomeProgramming,
                                           texts::window().outcomeOk);
        }
        return texts::window().outcome(name, r.kind == OperationKind::BlankCheck
                                                 ? texts::window().outcomeBlank
                                                 : texts::window().outcomeOk);
    case Outcome::Mismatch:
        return texts::window().outcome(
            name, texts::window().outcomeMismatch(r.mismatchCount, hexAddress(r.firstAddress)));
    case Outcome::NotBlank:
        return texts::window().outcome(name,
                                       texts::window().outcomeNotBlank(hexAddress(r.firstAddress)));
    case Outcome::Stopped:
    case Outcome::Refused:
        break;
    }
    // Whatever ended it, the chip no longer holds what it held, nor yet what was sent.
    if (facts.chipPartlyWritten) {
        return std::string(texts::window().outcomePartlyWritten);
    }
    if (r.outcome == Outcome::Refused) {
        return texts::window().outcome(name, refusalText(r, facts));
    }
    if (r.reason == Reason::UserStop) {
        return std::string(texts::window().outcomeStopped);
    }
    // A silent unit that had been identified is a lost programmer.
    const bool lost = facts.programmerLost && r.reason == Reason::UnitSilent;
    return texts::window().outcome(name, lost ? texts::window().outcomeLost
                                              : texts::window().outcomeUnitSilent);
}

void LinkStatus::setPort(int com, std::string device) {
    com_ = com;
    device_ = std::move(device);
}

// Clears the last outcome and the counts. started_ and last_ both take the start time, so elapsed
// reads 0 until the first progress report.
void LinkStatus::operationStarted(Nanos now) {
    running_ = true;
    outcome_.clear();
    size_ = 0;
    done_ = 0;
    started_ = now;
    last_ = now;
}

// last_ is when the latest byte moved, so the time-left estimate measures elapsed time up to that
// byte, not up to the moment of display.
void LinkStatus::progress(std::int32_t done, std::int32_t chipSize, Nanos now) {
    done_ = done;
    size_ = chipSize;
    last_ = now;
}

// Keeps the outcome and counts; with running_ false, progressText shows nothing.
void LinkStatus::operationEnded() {
    running_ = false;
}

// The cause follows the state after a separator, and only when one is set.
std::string LinkStatus::stateText() const {
    std::string text(programmerStateText(state_));
    if (!cause_.empty()) {
        text += std::string(texts::window().causeSeparator) + cause_;
    }
    return text;
}

// The quiet-line notice outranks progress. Nothing is shown when no operation runs or its size is
// still unknown.
std::string LinkStatus::progressText() const {
    if (lineQuiet_) {
        return std::string(texts::window().linkQuiet);
    }
    return running_ && size_ > 0 ? korvanel::progressText(done_, size_, last_ - started_)
                                 : std::string();
}

} // namespace korvanel
