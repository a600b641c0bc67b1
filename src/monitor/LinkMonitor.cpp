// SPDX-License-Identifier: GPL-3.0-or-later
#include "monitor/LinkMonitor.h"

#include "link/Protocol.h"
#include "texts/WindowTexts.h"

#include <chrono>
#include <utility>

namespace korvanel {

namespace {

// Some of the programming's bytes reached the chip, and not all.
bool cutMidway(const OperationResult& r) {
    return r.kind == OperationKind::Programming && r.outcome == Outcome::Stopped &&
           r.bytesMoved > 0;
}

} // namespace

LinkMonitor::LinkMonitor(const Scheduler& clock, std::function<TimeOfDay()> timeOfDay,
                         DeviceName deviceOf)
    : clock_(clock), timeOfDay_(std::move(timeOfDay)), deviceOf_(std::move(deviceOf)) {}

std::string identificationCause(const SessionReport& report) {
    switch (report.event) {
    case SessionEvent::DsrLow:
        return std::string(texts::window().identDsrLow);
    case SessionEvent::WrongReply:
        return texts::window().identWrongReply(report.reply.value_or(0), protocol::identifyReply);
    default:
        return texts::window().identNoReply(
            std::chrono::duration_cast<std::chrono::milliseconds>(2 * protocol::tick).count());
    }
}

void LinkMonitor::setStatusListener(std::function<void()> listener) {
    listener_ = std::move(listener);
}

void LinkMonitor::changed() {
    if (listener_) {
        listener_();
    }
}

void LinkMonitor::sessionReported(const SessionReport& report) {
    switch (report.event) {
    case SessionEvent::Opened:
    case SessionEvent::OpenFailed:
        com_ = report.port;
        device_ = deviceOf_ ? deviceOf_(com_) : std::string();
        status_.setPort(com_, device_);
        status_.setState(report.event == SessionEvent::Opened ? ProgrammerState::NotIdentified
                                                              : ProgrammerState::PortClosed);
        break;
    case SessionEvent::Identified:
        status_.setState(ProgrammerState::Identified);
        break;
    case SessionEvent::NotOpen:
        status_.setState(ProgrammerState::PortClosed);
        markEnd();
        break;
    case SessionEvent::DsrLow:
    case SessionEvent::WrongReply:
    case SessionEvent::NoReply: {
        // The identification in front of an operation failed: it ends here, before the
        // message that says why.
        markEnd();
        // A stop leaves the unit unjudged; the stopped operation logs itself.
        if (report.stopped) {
            status_.setState(ProgrammerState::NotIdentified);
            break;
        }
        std::string cause = identificationCause(report);
        status_.setState(ProgrammerState::NotIdentified, cause);
        LogEntry entry = newEntry({});
        entry.failedIdentification = std::move(cause);
        log_.add(std::move(entry));
        break;
    }
    case SessionEvent::Lost:
        status_.setState(ProgrammerState::Lost);
        if (running_) {
            running_->programmerLost = true;
        }
        break;
    }
    changed();
}

LogEntry LinkMonitor::newEntry(std::string part) const {
    LogEntry entry;
    entry.started = timeOfDay_ ? timeOfDay_() : TimeOfDay{};
    entry.part = std::move(part);
    entry.com = com_;
    entry.device = device_;
    return entry;
}

void LinkMonitor::operationStarted(OperationKind kind, const std::string& part) {
    running_ = newEntry(part);
    running_->result.kind = kind;
    startedAt_ = clock_.now();
    endedAt_.reset();
    programming_ = kind == OperationKind::Verification ? lastProgramming_ : std::nullopt;
    lastProgramming_.reset();
    shownPercent_ = -1;
    status_.operationStarted(startedAt_);
    changed();
}

// Every byte moved comes here; the listener (a status bar's texts and labels) hears of it only
// when the share done changes, about a hundred times an operation.
void LinkMonitor::bytesMoved(std::int32_t done, std::int32_t chipSize) {
    status_.progress(done, chipSize, clock_.now());
    const int percent =
        chipSize > 0 ? static_cast<int>(static_cast<std::int64_t>(done) * 100 / chipSize) : 0;
    if (percent != shownPercent_) {
        shownPercent_ = percent;
        changed();
    }
}

void LinkMonitor::operationFinished(const OperationResult& result) {
    // A command refused because another runs changes nothing; the running one goes on.
    if (result.reason == Reason::Busy) {
        return;
    }
    showOutcome(result);
    LogEntry entry = running_ ? std::move(*running_) : newEntry({});
    entry.result = result;
    entry.duration = running_ ? endedAt_.value_or(clock_.now()) - startedAt_ : 0;
    // A CRC-32 stands for bytes that all went to the chip or came from it.
    if (result.outcome == Outcome::Stopped || result.outcome == Outcome::Refused) {
        entry.data.crc32.reset();
    }
    running_.reset();
    programming_.reset();
    // Only a programming that went through to its end, or that the watchdog cut off, goes on to
    // its verification.
    if (result.kind == OperationKind::Programming &&
        (result.ok() ||
         (result.outcome == Outcome::Stopped && result.reason != Reason::UserStop))) {
        lastProgramming_ = result;
    }
    log_.add(std::move(entry));
    changed();
}

void LinkMonitor::operationData(const OperationData& data) {
    if (running_) {
        running_->data = data;
    }
}

void LinkMonitor::operationEnded(const OperationResult& result) {
    if (result.reason == Reason::Busy) {
        return;
    }
    markEnd();
    showOutcome(result);
    changed();
}

void LinkMonitor::operationCutOff() {
    markEnd();
    status_.operationEnded();
    changed();
}

void LinkMonitor::markEnd() {
    if (running_ && !endedAt_) {
        endedAt_ = clock_.now();
    }
}

void LinkMonitor::showOutcome(const OperationResult& result) {
    OutcomeFacts facts;
    if (running_) {
        facts.programmerLost = running_->programmerLost;
        facts.bufferLength = running_->data.bufferLength;
    }
    if (programming_) {
        facts.afterProgramming = programming_->ok();
    }
    facts.chipPartlyWritten = cutMidway(result) || (programming_ && cutMidway(*programming_));
    status_.operationEnded();
    status_.setOutcome(outcomeText(result, facts));
}

void LinkMonitor::lineKeptQuiet(bool quiet) {
    status_.setLineQuiet(quiet);
    changed();
}

} // namespace korvanel
