// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>

namespace korvanel {

// Lets waiting code keep the window, the timer and the line alive: handles every pending
// event, running its handlers inside the call, then returns.
class EventPump {
  public:
    virtual ~EventPump() = default;
    virtual void pumpEvents() = 0;
    // As pumpEvents, for a caller that needs nothing sooner than latency from now: a pump may
    // let that much pass first, so that what arrives meanwhile is handled in one wake-up
    // instead of one each.
    virtual void pumpEventsWithin(std::chrono::microseconds latency) {
        static_cast<void>(latency);
        pumpEvents();
    }
};

} // namespace korvanel
