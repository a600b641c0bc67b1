// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Scheduler.h"

#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QTimer>

#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>

namespace korvanel {

// Keeps the pending callbacks in order of their time and one timer set for the earliest, so
// callbacks due at the same time run in the order they were scheduled. On Linux the timer
// counts nanoseconds (a timerfd); elsewhere Qt's timers count whole milliseconds and a
// callback may run up to one late.
class QtScheduler final : public Scheduler {
  public:
    QtScheduler();
    ~QtScheduler() override;
    QtScheduler(const QtScheduler&) = delete;
    QtScheduler& operator=(const QtScheduler&) = delete;

    Nanos now() const override { return clock_.nsecsElapsed(); }
    Id schedule(Nanos delay, std::function<void()> callback) override;
    void cancel(Id id) override;

  private:
    using Key = std::pair<Nanos, Id>; // due time, then order of scheduling

    void runDue();
    void arm();

    QElapsedTimer clock_;
    int timerFd_ = -1;
    std::unique_ptr<QSocketNotifier> timerFdNotifier_;
    QTimer timer_;
    std::map<Key, std::function<void()>> queue_;
    std::unordered_map<Id, Nanos> dueTimes_;
    Id lastId_ = 0;
    std::optional<Nanos> armedFor_; // the due time the timer is set for, until it goes off
};

} // namespace korvanel
