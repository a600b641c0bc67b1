// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/EventPump.h"

#include <QTimer>

#include <chrono>
#include <functional>

namespace korvanel {

class QtEventPump final : public EventPump {
  public:
    // Where nothing tells of a change the waiting code looks for, it is seen this late at most.
    // Each expiry costs a wake-up while the timer runs through a wait, so it is not shorter.
    static constexpr std::chrono::milliseconds defaultLongestSleep{10};

    // inputWaiting tells whether the caller has work waiting (received bytes, typically); the
    // pump then returns at once instead of waiting for the next event.
    explicit QtEventPump(std::function<bool()> inputWaiting,
                         std::chrono::milliseconds longestSleep = defaultLongestSleep);
    QtEventPump(const QtEventPump&) = delete;
    QtEventPump& operator=(const QtEventPump&) = delete;

    void pumpEvents() override;
    // Sleeps through the latency without looking at anything, then handles what came meanwhile:
    // the window waits that long at most, and bytes arriving one by one cost one wake-up.
    void pumpEventsWithin(std::chrono::microseconds latency) override;

  private:
    std::function<bool()> inputWaiting_;
    QTimer sleepLimit_;
};

} // namespace korvanel
