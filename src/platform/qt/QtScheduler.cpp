// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/QtScheduler.h"

#include <QtGlobal>

#include <algorithm>
#include <limits>

#if defined(Q_OS_LINUX)
#include <sys/timerfd.h>
#include <unistd.h>

#include <cstdint>
#endif

namespace korvanel {

QtScheduler::QtScheduler() {
    clock_.start();
#if defined(Q_OS_LINUX)
    // The same clock as QElapsedTimer's, so the due times compare as they are.
    timerFd_ = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (timerFd_ >= 0) {
        timerFdNotifier_ = std::make_unique<QSocketNotifier>(timerFd_, QSocketNotifier::Read);
        QObject::connect(timerFdNotifier_.get(), &QSocketNotifier::activated, [this] {
            std::uint64_t expirations = 0;
            [[maybe_unused]] const auto got = ::read(timerFd_, &expirations, sizeof expirations);
            armedFor_.reset();
            runDue();
        });
        return;
    }
#endif
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        armedFor_.reset();
        runDue();
    });
}

QtScheduler::~QtScheduler() {
    timerFdNotifier_.reset();
#if defined(Q_OS_LINUX)
    if (timerFd_ >= 0) {
        ::close(timerFd_);
    }
#endif
}

Scheduler::Id QtScheduler::schedule(Nanos delay, std::function<void()> callback) {
    const Id id = ++lastId_;
    // An overdue callback keeps its own time: a chain of callbacks each due one step after the
    // last, held up together, then catches up within one run instead of one per wake-up.
    const Nanos due = now() + delay;
    queue_.emplace(Key{due, id}, std::move(callback));
    dueTimes_.emplace(id, due);
    if (queue_.begin()->first.second == id) {
        arm();
    }
    return id;
}

void QtScheduler::cancel(Id id) {
    const auto found = dueTimes_.find(id);
    if (found == dueTimes_.end()) {
        return;
    }
    queue_.erase(Key{found->second, id});
    dueTimes_.erase(found);
    arm();
}

void QtScheduler::runDue() {
    // Only what was due on entry: a callback that schedules another at once must not keep
    // this loop, and with it the event loop, going for ever.
    const Nanos limit = now();
    // Callbacks may schedule, cancel or pump events (and so come back here), so the queue is
    // looked at afresh after each one, each leaves the queue before it runs, and the timer is
    // set for the rest first, so that those still run while a callback waits in a nested loop.
    while (!queue_.empty() && queue_.begin()->first.first <= limit) {
        auto node = queue_.extract(queue_.begin());
        dueTimes_.erase(node.key().second);
        arm();
        node.mapped()();
    }
    arm();
}

void QtScheduler::arm() {
    // A timer that goes off by then will do, and one that goes off with nothing left to run is
    // left to: going off early runs nothing and sets it again. A stream of callbacks each due
    // after the last, catching up after a hold-up, so sets it about once instead of twice
    // per callback.
    if (queue_.empty()) {
        return;
    }
    const Nanos due = queue_.begin()->first.first;
    if (armedFor_ && *armedFor_ <= due) {
        return;
    }
    armedFor_ = due;
    const Nanos remaining = std::max<Nanos>(due - now(), 0);
#if defined(Q_OS_LINUX)
    if (timerFd_ >= 0) {
        // A time of zero would disarm the timer instead of firing it at once.
        const Nanos wait = std::max<Nanos>(remaining, 1);
        itimerspec when{};
        when.it_value.tv_sec = static_cast<time_t>(wait / 1'000'000'000);
        when.it_value.tv_nsec = static_cast<long>(wait % 1'000'000'000);
        ::timerfd_settime(timerFd_, 0, &when, nullptr);
        return;
    }
#endif
    // Qt timers count whole milliseconds; rounding up keeps every callback after its time.
    const Nanos milliseconds = (remaining + nanosPerMilli - 1) / nanosPerMilli;
    timer_.start(static_cast<int>(std::min<Nanos>(milliseconds, std::numeric_limits<int>::max())));
}

} // namespace korvanel
