// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/Protocol.h"
#include "platform/Timer.h"

#include <QTimer>

namespace korvanel {

class QtTimer final : public Timer {
  public:
    QtTimer();
    QtTimer(const QtTimer&) = delete;
    QtTimer& operator=(const QtTimer&) = delete;

    void setInterval(int milliseconds) override;
    int interval() const override { return interval_; }
    void setEnabled(bool enabled) override;
    bool enabled() const override { return enabled_; }
    // The timeout slot copies the handler before calling it, so a handler may set a new one during
    // its own tick.
    void setTickHandler(std::function<void()> handler) override { handler_ = std::move(handler); }

  private:
    void restart();

    QTimer timer_;
    std::function<void()> handler_;
    // Counted in milliseconds; setInterval while disabled only stores the value.
    int interval_ = static_cast<int>(protocol::tick.count()); // the window's timer as designed
    // Nothing ticks until setEnabled(true).
    bool enabled_ = false;
};

} // namespace korvanel
