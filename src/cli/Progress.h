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
// The bar is cut to the terminal's width, since a line that wraps can no longer be redrawn;
// a terminal too narrow for a useful bar gets the plain lines.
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

    // Narrower than this, a terminal gets plain lines instead of the bar.
    static constexpr int narrowestBar = 40;

  private:
    void draw(std::int32_t done);
    std::string barLine(std::int32_t done) const;
    std::size_t barCells() const;

    Console& console_;
    Style style_;
    Style current_ = Style::Off; // the style of the transfer under way
    std::size_t maxWidth_ = 0;   // the longest line that does not wrap; 0 for no limit
    std::size_t cells_ = 0;      // the bar's length; 0 for a line without a bar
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
