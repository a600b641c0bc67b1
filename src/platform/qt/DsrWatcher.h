// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/qt/ModemLines.h"

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace korvanel {

// A thread that waits for DSR to change and then calls wake, so that a sleeping event loop
// looks at the line at once instead of on its next timer. Where the driver cannot tell of
// changes it looks at the line every pollInterval instead. It never touches the program's
// state: wake runs on the watcher's thread and must only wake the event loop.
class DsrWatcher {
  public:
    static constexpr std::chrono::microseconds defaultPollInterval{1000};

    DsrWatcher(std::shared_ptr<ModemLines> lines, std::function<void()> wake,
               std::chrono::microseconds pollInterval = defaultPollInterval);
    // No wake runs once this returns.
    ~DsrWatcher();
    DsrWatcher(const DsrWatcher&) = delete;
    DsrWatcher& operator=(const DsrWatcher&) = delete;

    // True once the watcher has fallen back to looking at the line now and then.
    bool polling() const;
    // The level of DSR the program just read. A watcher whose driver accepts the wait for a
    // change but never ends it (seen with some USB adapters) misses the changes that the
    // program sees; after a few of those it falls back to polling.
    void levelSeen(bool level);

  private:
    struct State;
    std::shared_ptr<State> state_;
    std::thread thread_;
};

} // namespace korvanel
