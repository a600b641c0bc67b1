#pragma once

#include "app/LinkStatus.h"
#include "app/OperationLog.h"
#include "platform/Scheduler.h"

#include <functional>
#include <optional>
#include <string>

namespace korvanel {

// Follows the port, the programmer and the operations, for the status bar and the log.
class LinkMonitor {
  public:
    // clock: for durations and time left; timeOfDay: when an operation began, for the log.
    LinkMonitor(const Scheduler& clock, std::function<TimeOfDay()> timeOfDay);

    const LinkStatus& status() const { return status_; }
    OperationLog& log() { return log_; }
    const OperationLog& log() const { return log_; }
    // Told whenever what the status bar shows may have changed.
    void setStatusListener(std::function<void()> listener);

    void portOpened(int com, std::string device);
    void portFailed(int com, std::string device);
    void identified();
    void notIdentified();
    void lost();

    void operationStarted(OperationKind kind, std::string part, std::int32_t chipSize);
    void progress(std::int32_t done);
    void operationFinished(OperationOutcome outcome);

  private:
    void changed();

    const Scheduler& clock_;
    std::function<TimeOfDay()> timeOfDay_;
    std::function<void()> listener_;
    LinkStatus status_;
    OperationLog log_;
    int com_ = 1;
    std::string device_;
    std::optional<LogEntry> running_;
    Nanos startedAt_ = 0;
};

} // namespace korvanel
