// SPDX-License-Identifier: GPL-3.0-or-later
#include "VirtualClock.h"

#include <algorithm>
#include <stdexcept>

namespace korvanel::test {

Scheduler::Id VirtualClock::schedule(Nanos delay, std::function<void()> callback) {
    // Ids only grow, so each (time, id) key is unique, and events due at the same time run in the
    // order they were scheduled.
    const Id id = ++lastId_;
    const Nanos at = now_ + delay;
    queue_.emplace(Key{at, id}, std::move(callback));
    times_.emplace(id, at);
    return id;
}

// times_ maps an id back to its time so the queue key can be rebuilt; an unknown id, or one whose
// event has already run, is ignored.
void VirtualClock::cancel(Id id) {
    const auto it = times_.find(id);
    if (it == times_.end()) {
        return;
    }
    queue_.erase(Key{it->second, id});
    times_.erase(it);
}

bool VirtualClock::runDue() {
    if (queue_.empty()) {
        return false;
    }
    const Nanos at = queue_.begin()->first.first;
    // Time only moves forward: an event scheduled in the past runs without moving now_ back.
    if (at > now_) {
        now_ = at;
    }
    // The earliest entry is read again on each pass, because a callback may schedule or cancel
    // events; one scheduled with zero delay runs in this same call.
    while (!queue_.empty() && queue_.begin()->first.first <= now_) {
        // The node leaves the queue and times_ before its callback runs, so a callback that
        // cancels its own id does nothing.
        auto node = queue_.extract(queue_.begin());
        times_.erase(node.key().second);
        node.mapped()();
    }
    return true;
}

void VirtualClock::advanceBy(Nanos delay) {
    const Nanos target = now_ + delay;
    while (!queue_.empty() && queue_.begin()->first.first <= target) {
        runDue();
    }
    // Time ends at the target even when no event fell inside the delay.
    now_ = target;
}

void FakePump::pumpEvents() {
    ++calls_;
    if (clock_.runDue()) {
        idleInARow_ = 0;
    } else if (++idleInARow_ > 1'000'000) {
        throw std::logic_error("a wait loop pumps with nothing left to happen");
    }
}

void FakePump::pumpEventsWithin(std::chrono::microseconds latency) {
    longestLatency_ = std::max(longestLatency_, latency);
    if (!honoursLatency_ || latency <= std::chrono::microseconds::zero()) {
        pumpEvents();
        return;
    }
    ++calls_;
    idleInARow_ = 0;
    clock_.advanceBy(std::chrono::duration_cast<std::chrono::nanoseconds>(latency).count());
}

void FakeTimer::setEnabled(bool enabled) {
    if (pending_) {
        clock_.cancel(*pending_);
        pending_.reset();
    }
    if (enabled) {
        arm();
    }
}

void FakeTimer::arm() {
    // The next period is armed before the handler runs, so a handler that disables the timer
    // cancels that new event and the ticks stop.
    pending_ = clock_.schedule(static_cast<Nanos>(interval_) * nanosPerMilli, [this] {
        arm();
        if (handler_) {
            handler_();
        }
    });
}

} // namespace korvanel::test
