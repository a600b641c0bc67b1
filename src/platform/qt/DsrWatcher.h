// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/qt/ModemLines.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

namespace korvanel {

// A thread that waits for DSR to change and then calls wake, so that a sleeping event loop
// looks at the line at once instead of on its next timer. Where the driver cannot tell of
// changes it looks at the line every pollInterval instead. It never touches the program's
// state: wake runs on the watcher's thread and must only wake the event loop.
//
// Given a way to write, it also sends a byte handed over ahead of the unit's readiness the
// moment it sees DSR high with the change count moved, without a hop through the event loop.
// The byte is claimed by exactly one side, the watcher or whoever takes it back, in one atomic
// step on the slot that holds it.
class DsrWatcher {
  public:
    static constexpr std::chrono::microseconds defaultPollInterval{1000};
    // Writes one byte to the port from any thread; false when it did not reach the driver.
    using Write = std::function<bool(std::uint8_t)>;

    struct Written {
        std::uint8_t byte;
        bool ok;                   // false: nothing reached the driver
        std::uint32_t countBefore; // the driver's DSR change count, taken before the write
        std::chrono::steady_clock::time_point at;
    };

    DsrWatcher(std::shared_ptr<ModemLines> lines, std::function<void()> wake,
               std::chrono::microseconds pollInterval = defaultPollInterval, Write write = {});
    // No wake or write runs once this returns.
    ~DsrWatcher();
    DsrWatcher(const DsrWatcher&) = delete;
    DsrWatcher& operator=(const DsrWatcher&) = delete;

    // True once the watcher has fallen back to looking at the line now and then.
    bool polling() const;
    // The level of DSR the program just read. A watcher whose driver accepts the wait for a
    // change but never ends it (seen with some USB adapters) misses the changes that the
    // program sees; after a few of those it falls back to polling.
    void levelSeen(bool level);

    // The byte to write once DSR is high and the driver's change count differs from
    // sinceCount; written at once, before this returns, when that is so already. False with no
    // way to write, or while an earlier byte is still held.
    bool handOver(std::uint8_t byte, std::uint32_t sinceCount);
    // The byte handed over, once its write has ended; told once.
    std::optional<Written> written();
    // Takes the byte back unless its write has begun, and waits for a write under way to end;
    // tells what written would have told.
    std::optional<Written> takeBack();

  private:
    struct State;
    std::shared_ptr<State> state_;
    std::thread thread_;
};

} // namespace korvanel
