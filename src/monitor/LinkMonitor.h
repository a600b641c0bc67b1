// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/FormObserver.h"
#include "monitor/LinkStatus.h"
#include "monitor/OperationLog.h"
#include "platform/Scheduler.h"

#include <functional>
#include <optional>
#include <string>

namespace korvanel {

// Why an identification failed (DsrLow, WrongReply, NoReply), as the status bar and the log
// tell it.
std::string identificationCause(const SessionReport& report);

// Follows what the form reports about the port, the programmer and the operations, for the
// status bar and the log.
class LinkMonitor final : public FormObserver {
  public:
    using DeviceName = std::function<std::string(int port)>;

    // clock: for durations and time left; timeOfDay: when an operation began, for the log;
    // deviceOf: the device a COM number maps to.
    LinkMonitor(const Scheduler& clock, std::function<TimeOfDay()> timeOfDay, DeviceName deviceOf);

    const LinkStatus& status() const { return status_; }
    OperationLog& log() { return log_; }
    const OperationLog& log() const { return log_; }
    // Told whenever what the status bar shows may have changed.
    void setStatusListener(std::function<void()> listener);

    void sessionReported(const SessionReport& report) override;
    void operationStarted(OperationKind kind, const std::string& part) override;
    void programmingSent(const OperationResult& result) override;
    void bytesMoved(std::int32_t done, std::int32_t chipSize) override;
    void operationFinished(const OperationResult& result) override;
    void lineKeptQuiet(bool quiet) override;
    void operationData(const OperationData& data) override;
    void operationEnded(const OperationResult& result) override;
    void operationCutOff() override;

  private:
    void changed();
    LogEntry newEntry(std::string part) const;
    // The running operation's duration ends now, unless it has ended before.
    void markEnd();
    void showOutcome(const OperationResult& result);

    const Scheduler& clock_;
    std::function<TimeOfDay()> timeOfDay_;
    DeviceName deviceOf_;
    std::function<void()> listener_;
    LinkStatus status_;
    OperationLog log_;
    int com_ = 0;
    std::string device_;
    std::optional<LogEntry> running_;
    Nanos startedAt_ = 0;
    std::optional<Nanos> endedAt_;
    // How the programming before the running verification ended; none when none came before.
    std::optional<OperationResult> programming_;
    int shownPercent_ = -1; // of the running operation, last told to the listener
};

} // namespace korvanel
