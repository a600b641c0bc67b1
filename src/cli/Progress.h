// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/Console.h"
#include "platform/Scheduler.h"

#include <cstdint>
#include <functional>
#include <string>

namespace korvanel::cli {

// How far a transfer has come, on standard error: a bar that redraws itself on one line for a
// person at a terminal, a plain line every tenth for a log file, nothing when asked for quiet.
class Progress {
  public:
    enum class Style { Bar, Lines, Off };

    Progress(Console& console, Style style, std::function<Nanos()> now);

    void start(std::string label, std::int32_t total);
    void update(std::int32_t done);
    // Ends the bar's line; a transfer that stopped early keeps what it reached.
    void finish();

    // "16384/32768 B  50 %  960 B/s  jos 0:17", from the bytes done in the time since start.
    static std::string statusText(std::int32_t done, std::int32_t total, Nanos elapsed);

  private:
    void draw(std::int32_t done);

    Console& console_;
    Style style_;
    std::function<Nanos()> now_;
    std::string label_;
    std::int32_t total_ = 0;
    std::int32_t done_ = 0;
    Nanos startTime_ = 0;
    Nanos lastDraw_ = 0;
    int lastPercent_ = -1;
    int lastTenth_ = 0;
    std::size_t lastWidth_ = 0;
    bool running_ = false;
};

} // namespace korvanel::cli
