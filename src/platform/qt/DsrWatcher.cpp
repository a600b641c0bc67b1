// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/DsrWatcher.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>

#if defined(__linux__)
#include <sys/prctl.h>
#endif

namespace korvanel {

namespace {

using Clock = std::chrono::steady_clock;

// Far longer than a working watcher takes to report a change, even on a busy machine.
constexpr std::chrono::milliseconds reportDeadline{50};
// Changes the watcher must have missed before it is taken to be deaf.
constexpr int missesBeforePolling = 2;
// How long closing waits for the thread to leave a wait that the driver would not end.
constexpr std::chrono::milliseconds stopDeadline{200};

// Linux lets a sleeping thread's timers run up to 50 us late by default, to save wake-ups. This
// thread sleeps only to notice a change the program is waiting for (in its polling, and in
// drivers that poll for TIOCMIWAIT), so its timers keep time as closely as they can.
void keepTimersExact() {
#if defined(__linux__)
    ::prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
#endif
}

} // namespace

struct DsrWatcher::State {
    std::shared_ptr<ModemLines> lines;
    std::function<void()> wake;
    std::chrono::microseconds pollInterval;

    std::mutex mutex;
    std::condition_variable changed;
    bool stop = false;
    bool exited = false;

    std::atomic<bool> polling{false};
    std::atomic<bool> pollingAsked{false};
    std::atomic<std::uint64_t> reports{0};

    // Looked at by the program's thread only.
    struct Unreported {
        std::uint64_t reportsThen;
        Clock::time_point seenAt;
    };
    std::optional<bool> lastLevel;
    std::optional<Unreported> unreported;
    int misses = 0;

    void report() {
        const std::lock_guard lock(mutex);
        if (!stop) {
            ++reports;
            wake();
        }
    }

    // Sleeps one poll interval; false once the watcher is to stop.
    bool pause() {
        std::unique_lock lock(mutex);
        return !changed.wait_for(lock, pollInterval, [this] { return stop; });
    }

    bool stopping() {
        const std::lock_guard lock(mutex);
        return stop;
    }

    void run();
    void poll();
};

void DsrWatcher::State::run() {
    keepTimersExact();
    while (!stopping() && !polling) {
        switch (lines->waitForDsrChange()) {
        case ModemLines::Wait::Changed:
            report();
            break;
        case ModemLines::Wait::Interrupted:
            if (pollingAsked) {
                polling = true;
            }
            break;
        case ModemLines::Wait::Unsupported:
            polling = true;
            break;
        }
    }
    if (polling) {
        poll();
    }
    const std::lock_guard lock(mutex);
    exited = true;
    changed.notify_all();
}

void DsrWatcher::State::poll() {
    std::optional<bool> level = lines->dsr();
    std::optional<std::uint32_t> count = lines->dsrChanges();
    // A port without modem lines has nothing to watch.
    while (level && pause()) {
        const std::optional<bool> nowLevel = lines->dsr();
        const std::optional<std::uint32_t> nowCount = lines->dsrChanges();
        if (nowLevel != level || nowCount != count) {
            report();
        }
        level = nowLevel;
        count = nowCount;
    }
}

DsrWatcher::DsrWatcher(std::shared_ptr<ModemLines> lines, std::function<void()> wake,
                       std::chrono::microseconds pollInterval)
    : state_(std::make_shared<State>()) {
    state_->lines = std::move(lines);
    state_->wake = std::move(wake);
    state_->pollInterval = pollInterval;
    thread_ = std::thread([state = state_] { state->run(); });
}

DsrWatcher::~DsrWatcher() {
    std::unique_lock lock(state_->mutex);
    state_->stop = true;
    const auto deadline = Clock::now() + stopDeadline;
    // Asked again and again: the signal that ends a wait may come just before the wait starts.
    while (!state_->exited && Clock::now() < deadline) {
        state_->lines->interruptWait();
        state_->changed.notify_all();
        state_->changed.wait_for(lock, std::chrono::milliseconds(1));
    }
    const bool exited = state_->exited;
    lock.unlock();
    // A driver that ignores the signal keeps the thread until the next change; it holds its
    // own share of the state and a descriptor of its own, and wakes no one any more.
    if (exited) {
        thread_.join();
    } else {
        thread_.detach();
    }
}

bool DsrWatcher::polling() const {
    return state_->polling;
}

void DsrWatcher::levelSeen(bool level) {
    State& s = *state_;
    const auto now = Clock::now();
    if (s.unreported && now - s.unreported->seenAt >= reportDeadline) {
        s.misses = s.reports == s.unreported->reportsThen ? s.misses + 1 : 0;
        s.unreported.reset();
        // Asked again after every further miss, in case the first request came too early.
        if (s.misses >= missesBeforePolling && !s.polling) {
            s.pollingAsked = true;
            s.lines->interruptWait();
        }
    }
    if (s.lastLevel && *s.lastLevel != level && !s.unreported) {
        s.unreported = State::Unreported{s.reports, now};
    }
    s.lastLevel = level;
}

} // namespace korvanel
