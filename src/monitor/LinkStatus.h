// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "operations/OperationResult.h"
#include "platform/Scheduler.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace korvanel {

enum class ProgrammerState { PortClosed, NotIdentified, Identified, Lost };

// "COM1: /dev/ttyUSB0"
std::string portStatusText(int com, std::string_view device);
std::string_view programmerStateText(ProgrammerState state);

// Minutes and seconds, "m:ss", a part of a second counted as a whole one.
std::string minutesText(Nanos duration);
// Seconds with one decimal below a minute ("4.2 s"), minutes and seconds above.
std::string durationText(Nanos duration);

// Below this much time of moving bytes, a pace says more about the start than about the line.
inline constexpr Nanos paceSampleMinimum = 500'000'000;
// The time the bytes still to move take at the pace of `moved` bytes in `elapsed`; none until
// paceSampleMinimum has passed with bytes moving.
std::optional<Nanos> estimateTimeLeft(std::int32_t toMove, std::int32_t moved, Nanos elapsed);
// "1234 / 32768 bajtova, preostalo 0:35"
std::string progressText(std::int32_t done, std::int32_t size, std::optional<Nanos> left);

// What else than the result itself decides what the status bar says of an operation's end.
struct OutcomeFacts {
    bool programmerLost = false;    // reported lost while the operation ran
    bool afterProgramming = false;  // the verification of a programming that sent all its bytes
    bool chipPartlyWritten = false; // a programming stopped after some of its bytes
    std::int32_t bufferLength = 0;
};
// "Citanje: OK", "Verifikacija: 255 razlika, prva na 0x0000", "Prekinuto"
std::string outcomeText(const OperationResult& result, const OutcomeFacts& facts);

// What the status bar shows about the link: the port, the programmer and the running operation.
class LinkStatus {
  public:
    void setPort(int com, std::string device);
    // cause: why the programmer is not identified, shown after the state; empty for none.
    void setState(ProgrammerState state, std::string cause = {}) {
        state_ = state;
        cause_ = std::move(cause);
    }
    ProgrammerState state() const { return state_; }

    void operationStarted(Nanos now);
    void progress(std::int32_t done, std::int32_t chipSize, Nanos now);
    void operationEnded();
    bool running() const { return running_; }
    // The last operation's outcome; cleared when the next one starts.
    void setOutcome(std::string outcome) { outcome_ = std::move(outcome); }
    const std::string& outcomeText() const { return outcome_; }
    // The line is kept silent for a unit cut off in an exchange.
    void setLineQuiet(bool quiet) { lineQuiet_ = quiet; }

    std::string portText() const { return portStatusText(com_, device_); }
    std::string stateText() const;
    // The quiet time's text while it runs; else empty when no operation runs or before it
    // knows the chip's size.
    std::string progressText() const;

  private:
    int com_ = 1;
    std::string device_;
    std::string outcome_;
    ProgrammerState state_ = ProgrammerState::PortClosed;
    std::string cause_;
    bool running_ = false;
    bool lineQuiet_ = false;
    std::int32_t size_ = 0;
    std::int32_t done_ = 0;
    // The first byte reported: the pace is measured from it, as the wait before it (an
    // identification, the unit getting ready) says nothing of the rest.
    std::int32_t firstDone_ = -1;
    Nanos firstAt_ = 0;
    Nanos last_ = 0;
};

} // namespace korvanel
