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

// The hand-over slot in one word, so that the claim compares the very byte and count that
// were checked: the byte (bits 0 to 7), its phase (8 to 15) and the count it waits to see
// move (32 to 63).
enum class Phase : std::uint64_t { Empty, Pending, Writing, Written, Failed };

constexpr std::uint64_t slotOf(Phase phase, std::uint8_t byte = 0, std::uint32_t since = 0) {
    return static_cast<std::uint64_t>(since) << 32 | static_cast<std::uint64_t>(phase) << 8 | byte;
}
constexpr Phase phaseOf(std::uint64_t slot) {
    return static_cast<Phase>(slot >> 8 & 0xFF);
}
constexpr std::uint8_t byteOf(std::uint64_t slot) {
    return static_cast<std::uint8_t>(slot & 0xFF);
}
constexpr std::uint32_t sinceOf(std::uint64_t slot) {
    return static_cast<std::uint32_t>(slot >> 32);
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

    Write write;
    std::atomic<std::uint64_t> slot{slotOf(Phase::Empty)};
    // Set by the side that wrote the byte before the slot says so.
    std::uint32_t countBefore = 0;
    Clock::time_point writtenAt{};

    // Looked at by the program's thread only.
    struct Unreported {
        std::uint64_t reportsThen;
        Clock::time_point seenAt;
    };
    std::optional<bool> lastLevel;
    std::optional<Unreported> unreported;
    int misses = 0;

    // A change that leaves a byte still waiting for the unit is of no use to the program,
    // which waits for the watcher to write it: it sleeps on.
    void report() {
        const std::lock_guard lock(mutex);
        if (!stop) {
            ++reports;
            if (phaseOf(slot.load(std::memory_order_relaxed)) != Phase::Pending) {
                wake();
            }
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
    void handleChange();
    void sendIfReady();
};

// A wait for a change counts from its own start, so a change that comes while the last one is
// handled would end no wait: it is looked for before the next wait begins.
void DsrWatcher::State::handleChange() {
    std::optional<std::uint32_t> count;
    do {
        count = lines->dsrChanges();
        sendIfReady();
        report();
    } while (count && lines->dsrChanges() != count);
}

// Runs on either thread. A byte taken back or replaced after the look at the lines is never
// written: the claim exchanges the very slot value that was looked at. The lock keeps a write
// from starting once the watcher is told to stop, and stopping waits for one under way.
void DsrWatcher::State::sendIfReady() {
    std::uint64_t seen = slot.load(std::memory_order_acquire);
    if (phaseOf(seen) != Phase::Pending) {
        return;
    }
    const std::optional<bool> level = lines->dsr();
    const std::optional<std::uint32_t> count = lines->dsrChanges();
    if (!level || !*level || !count || *count == sinceOf(seen)) {
        return;
    }
    const std::lock_guard lock(mutex);
    if (stop || !slot.compare_exchange_strong(seen, slotOf(Phase::Writing, byteOf(seen)))) {
        return;
    }
    countBefore = *count;
    writtenAt = Clock::now();
    const bool ok = write(byteOf(seen));
    slot.store(slotOf(ok ? Phase::Written : Phase::Failed, byteOf(seen)),
               std::memory_order_release);
    slot.notify_all();
}

void DsrWatcher::State::run() {
    keepTimersExact();
    while (!stopping() && !polling) {
        switch (lines->waitForDsrChange()) {
        case ModemLines::Wait::Changed:
            handleChange();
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
        // At every look, not only at a change: the ask may have come before the first look.
        sendIfReady();
        if (nowLevel != level || nowCount != count) {
            report();
        }
        level = nowLevel;
        count = nowCount;
    }
}

DsrWatcher::DsrWatcher(std::shared_ptr<ModemLines> lines, std::function<void()> wake,
                       std::chrono::microseconds pollInterval, Write write)
    : state_(std::make_shared<State>()) {
    state_->lines = std::move(lines);
    state_->wake = std::move(wake);
    state_->pollInterval = pollInterval;
    state_->write = std::move(write);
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

bool DsrWatcher::handOver(std::uint8_t byte, std::uint32_t sinceCount) {
    State& s = *state_;
    std::uint64_t empty = slotOf(Phase::Empty);
    if (!s.write ||
        !s.slot.compare_exchange_strong(empty, slotOf(Phase::Pending, byte, sinceCount))) {
        return false;
    }
    // The unit may have asked already, and no change is left to wake the watcher.
    s.sendIfReady();
    return true;
}

std::optional<DsrWatcher::Written> DsrWatcher::written() {
    State& s = *state_;
    const std::uint64_t seen = s.slot.load(std::memory_order_acquire);
    const Phase phase = phaseOf(seen);
    if (phase != Phase::Written && phase != Phase::Failed) {
        return std::nullopt;
    }
    const Written w{byteOf(seen), phase == Phase::Written, s.countBefore, s.writtenAt};
    s.slot.store(slotOf(Phase::Empty), std::memory_order_relaxed);
    return w;
}

std::optional<DsrWatcher::Written> DsrWatcher::takeBack() {
    State& s = *state_;
    std::uint64_t seen = s.slot.load(std::memory_order_acquire);
    for (;;) {
        switch (phaseOf(seen)) {
        case Phase::Pending:
            if (s.slot.compare_exchange_weak(seen, slotOf(Phase::Empty))) {
                return std::nullopt;
            }
            break;
        case Phase::Writing:
            s.slot.wait(seen, std::memory_order_acquire);
            seen = s.slot.load(std::memory_order_acquire);
            break;
        default:
            return written();
        }
    }
}

} // namespace korvanel
