// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/EventPump.h"

#include <functional>
#include <utility>

namespace korvanel::cli {

// Every wait on the unit pumps events, so that is where an interrupt is noticed: the first
// pump after it asks the session to stop, and the wait ends at its next look, the way the
// window's stop command ends it.
class InterruptiblePump final : public EventPump {
  public:
    InterruptiblePump(EventPump& inner, std::function<int()> interrupted)
        : inner_(inner), interrupted_(std::move(interrupted)) {}

    void onInterrupt(std::function<void()> stop) { stop_ = std::move(stop); }

    void pumpEvents() override {
        inner_.pumpEvents();
        checkInterrupt();
    }
    void pumpEventsWithin(std::chrono::microseconds latency) override {
        inner_.pumpEventsWithin(latency);
        checkInterrupt();
    }

  private:
    void checkInterrupt() {
        if (stop_ && interrupted_() != 0) {
            stop_();
        }
    }

    EventPump& inner_;
    std::function<int()> interrupted_;
    std::function<void()> stop_;
};

} // namespace korvanel::cli
