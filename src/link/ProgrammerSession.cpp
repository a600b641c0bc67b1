// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/ProgrammerSession.h"

#include "link/Protocol.h"

#include <chrono>
#include <utility>

namespace korvanel {

namespace {

SessionListener silentListener;

// A cut-off unit may take up to the watchdog's two ticks to become ready for its next byte, and
// gives up half a second after that; a tenth of a second more is the margin.
constexpr auto quietTime =
    2 * protocol::tick + std::chrono::milliseconds(500) + std::chrono::milliseconds(100);
constexpr int quietTicks =
    static_cast<int>((quietTime + protocol::tick - std::chrono::milliseconds(1)) / protocol::tick);

} // namespace

ProgrammerSession::ProgrammerSession(SerialLink& link, Timer& timer, EventPump& pump)
    : link_(link), timer_(timer), pump_(pump), listener_(&silentListener) {
    timer_.setInterval(static_cast<int>(protocol::tick.count()));
    timer_.setTickHandler([this] { watchdogTick(); });
}

ProgrammerSession::~ProgrammerSession() {
    timer_.setTickHandler({});
}

void ProgrammerSession::setListener(SessionListener* listener) {
    listener_ = listener != nullptr ? listener : &silentListener;
}

void ProgrammerSession::report(SessionEvent event, std::string reason) {
    listener_->reported({event, link_.commPort(), std::move(reason)});
}

bool ProgrammerSession::OpenPort(int port) {
    bool failed = false;
    if (link_.portOpen()) {
        failed |= !link_.setPortOpen(false);
    }
    progOk_ = false;
    failed |= !link_.setCommPort(port);
    failed |= !link_.setPortOpen(true);
    if (failed) {
        listener_->reported({SessionEvent::OpenFailed, port, link_.errorText()});
        return false;
    }
    report(SessionEvent::Opened);
    return true;
}

SessionEvent ProgrammerSession::CheckProgrammer() {
    progOk_ = false;
    if (!link_.portOpen()) {
        report(SessionEvent::NotOpen);
        return SessionEvent::NotOpen;
    }
    if (!link_.dsrHolding()) {
        report(SessionEvent::DsrLow);
        return SessionEvent::DsrLow;
    }
    listener_->waiting(true);
    if (!keepLineQuiet(true)) {
        listener_->waiting(false);
        listener_->reported({SessionEvent::NoReply, link_.commPort(), {}, std::nullopt, true});
        return SessionEvent::NoReply;
    }
    link_.beginExchange();
    link_.output(protocol::identify);
    stale_ = false;
    armWatchdog();
    SessionReport outcome{SessionEvent::NoReply, link_.commPort(), {}};
    while (waitGoesOn()) {
        if (link_.inBufferCount() > 0) {
            // Only the first byte counts: stopping the timer ends the wait whatever it was.
            timer_.setEnabled(false);
            stale_ = false;
            const auto reply = link_.input().value_or(0);
            progOk_ = reply == protocol::identifyReply;
            if (progOk_) {
                outcome.event = SessionEvent::Identified;
            } else {
                outcome.event = SessionEvent::WrongReply;
                outcome.reply = reply;
            }
            break;
        }
        pump_.pumpEvents();
    }
    listener_->waiting(false);
    outcome.stopped = outcome.event == SessionEvent::NoReply && stopRequested();
    listener_->reported(outcome);
    return outcome.event;
}

void ProgrammerSession::moveToNextPort(int portCount) {
    if (link_.portOpen()) {
        link_.setPortOpen(false);
    }
    link_.setCommPort(link_.commPort() % portCount + 1);
}

bool ProgrammerSession::StartOperation(std::uint8_t cmdByte) {
    if (!keepLineQuiet(true)) {
        return false;
    }
    link_.output(protocol::start);
    exchangeOpen_ = true;
    listener_->operationStarting(cmdByte);
    armWatchdog();
    stale_ = false;
    // Stale is not cleared while waiting: the unit has two ticks to become ready.
    while (!(link_.dsrHolding() && link_.outBufferCount() == 0)) {
        pump_.pumpEvents();
        if (!waitGoesOn()) {
            return false;
        }
    }
    link_.output(cmdByte);
    stale_ = false;
    return true;
}

std::optional<std::uint32_t> ProgrammerSession::handedDataWritten() {
    if (writtenBeforeTimeout_) {
        return std::exchange(writtenBeforeTimeout_, std::nullopt);
    }
    return link_.handedByteWritten();
}

std::optional<std::uint32_t> ProgrammerSession::takeBackData() {
    if (writtenBeforeTimeout_) {
        return std::exchange(writtenBeforeTimeout_, std::nullopt);
    }
    return link_.takeBackHandedByte();
}

void ProgrammerSession::armWatchdog() {
    timer_.setEnabled(true);
}

void ProgrammerSession::stopWatchdog() {
    timer_.setEnabled(false);
    endExchange(stopRequested());
}

void ProgrammerSession::clearStop() {
    endExchange(stopRequested());
    stopRequested_.store(false);
}

void ProgrammerSession::endExchange(bool cutOff) {
    if (!exchangeOpen_) {
        return;
    }
    exchangeOpen_ = false;
    if (cutOff) {
        cutOff_ = true;
        cutOffAt_ = clock_ != nullptr ? clock_->now() : 0;
    }
}

bool ProgrammerSession::lineGone() const {
    return !link_.portOpen() || link_.portLost();
}

bool ProgrammerSession::quietTimePassed() const {
    return clock_ != nullptr &&
           clock_->now() - cutOffAt_ >=
               std::chrono::duration_cast<std::chrono::nanoseconds>(quietTime).count();
}

bool ProgrammerSession::keepLineQuiet(bool stoppable) {
    // An exchange still open was left by an operation that found no fault in it, unless a
    // stop is pending.
    endExchange(stopRequested());
    if (!cutOff_ || quietTimePassed()) {
        cutOff_ = false;
        return true;
    }
    // A port closed or lost reaches no unit: nothing to keep quiet for now. The wait is still
    // owed to whatever the port reaches once it is open again.
    if (lineGone()) {
        return true;
    }
    if (stoppable && stopRequested()) {
        return false;
    }
    listener_->keepingLineQuiet(true);
    quietTicksLeft_ = quietTicks;
    armWatchdog();
    while (timer_.enabled() && !(stoppable && stopRequested()) && !lineGone()) {
        pump_.pumpEvents();
    }
    const bool quietEnough = quietTicksLeft_ == 0;
    quietTicksLeft_ = 0;
    timer_.setEnabled(false);
    cutOff_ = !quietEnough;
    listener_->keepingLineQuiet(false);
    return quietEnough || (lineGone() && !(stoppable && stopRequested()));
}

void ProgrammerSession::watchdogTick() {
    if (quietTicksLeft_ > 0) {
        if (--quietTicksLeft_ == 0 || quietTimePassed()) {
            quietTicksLeft_ = 0;
            timer_.setEnabled(false);
        }
        return;
    }
    if (!stale_) {
        stale_ = true;
        return;
    }
    // Before anything is shown: a unit that rises now gets no byte from a host that gave up.
    if (const auto written = link_.takeBackHandedByte()) {
        writtenBeforeTimeout_ = written;
    }
    timer_.setEnabled(false);
    endExchange(true);
    const bool identified = progOk_;
    listener_->timedOut(identified);
    if (identified) {
        progOk_ = false;
        report(SessionEvent::Lost);
        listener_->programmerLost();
    }
}

} // namespace korvanel
