/*
 * Tracks the port, the programmer's state and the running operation for the status bar and the
 * operation log. portOpened, portFailed and the identification events update the shown state.
 * operationStarted fills a pending log entry with the current port and device, and
 * operationFinished completes it with the outcome and duration before adding it to the log. Every
 * change ends by calling the status listener, if one is set.
 */
#include "app/LinkMonitor.h"

#include <utility>

namespace korvanel {

LinkMonitor::LinkMonitor(const Scheduler& clock, std::function<TimeOfDay()> timeOfDay)
    : clock_(clock), timeOfDay_(std::move(timeOfDay)) {}

void LinkMonitor::setStatusListener(std::function<void()> listener) {
    listener_ = std::move(listener);
}

void LinkMonitor::changed() {
    if (listener_) {
        listener_();
    }
}

void LinkMonitor::portOpened(int com, std::string device) {
    com_ = com;
    device_ = std::move(device);
    status_.setPort(com_, device_);
    status_.setState(ProgrammerState::NotIdentified);
    changed();
}

void LinkMonitor::portFailed(int com, std::string device) {
    com_ = com;
    device_ = std::move(device);
    status_.setPort(com_, device_);
    status_.setState(ProgrammerState::PortClosed);
    changed();
}

void LinkMonitor::identified() {
    status_.setState(ProgrammerState::Identified);
    changed();
}

void LinkMonitor::notIdentified() {
    status_.setState(ProgrammerState::NotIdentified);
    changed();
}

void LinkMonitor::lost() {
    status_.setState(ProgrammerState::Lost);
    changed();
}

void LinkMonitor::operationStarted(OperationKind kind, std::string part, std::int32_t chipSize) {
    LogEntry entry;
    // Without a time-of-day source, the entry keeps a default start time.
    entry.started = timeOfDay_ ? timeOfDay_() : TimeOfDay{};
    entry.operation = kind;
    entry.part = std::move(part);
    // The port and device are copied now, so a later portOpened does not change the entry being
    // built.
    entry.com = com_;
    entry.device = device_;
    running_ = std::move(entry);
    startedAt_ = clock_.now();
    status_.operationStarted(chipSize, startedAt_);
    changed();
}

void LinkMonitor::progress(std::int32_t done) {
    status_.progress(done, clock_.now());
    changed();
}

void LinkMonitor::operationFinished(OperationOutcome outcome) {
    status_.operationEnded();
    // A finish with no matching start only ends the status; nothing is logged.
    if (running_) {
        running_->outcome = std::move(outcome);
        // The duration is measured on the scheduler's clock, from the time taken in
        // operationStarted.
        running_->duration = clock_.now() - startedAt_;
        log_.add(std::move(*running_));
        running_.reset();
    }
    changed();
}

} // namespace korvanel
