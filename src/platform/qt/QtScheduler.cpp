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
            runDue();
        });
        return;
    }
#endif
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] { runDue(); });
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
    const Nanos due = now() + std::max<Nanos>(delay, 0);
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
    if (queue_.empty()) {
        disarm();
        return;
    }
    const Nanos remaining = std::max<Nanos>(queue_.begin()->first.first - now(), 0);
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

void QtScheduler::disarm() {
#if defined(Q_OS_LINUX)
    if (timerFd_ >= 0) {
        const itimerspec never{};
        ::timerfd_settime(timerFd_, 0, &never, nullptr);
        return;
    }
#endif
    timer_.stop();
}

} // namespace korvanel
