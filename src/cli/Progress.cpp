// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Progress.h"

#include "texts/CliTexts.h"
#include "texts/NumberText.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace korvanel::cli {

namespace {

constexpr Nanos nanosPerSecond = 1'000'000'000;
// Often enough that rate and time left look alive, rarely enough to cost nothing.
constexpr Nanos redrawInterval = 250 * nanosPerMilli;
constexpr std::size_t barWidth = 24;
// A bar of fewer cells says nothing the percentage does not.
constexpr std::size_t shortestBar = 8;

int percentOf(std::int32_t done, std::int32_t total) {
    return total > 0 ? static_cast<int>(static_cast<std::int64_t>(done) * 100 / total) : 0;
}

} // namespace

Progress::Progress(Console& console, Style style, std::function<Nanos()> now)
    : console_(console), style_(style), now_(std::move(now)) {}

std::string Progress::statusText(std::int32_t done, std::int32_t total, Nanos elapsed) {
    std::string text = std::to_string(done) + "/" + std::to_string(total) + " B  " +
                       std::to_string(percentOf(done, total)) + " %";
    if (elapsed <= 0 || done <= 0) {
        return text + std::string(texts::cli().cliRateUnknown);
    }
    const auto rate =
        static_cast<std::int64_t>(static_cast<double>(done) * static_cast<double>(nanosPerSecond) /
                                  static_cast<double>(elapsed));
    const std::int64_t remaining = total - done;
    // Rounded up: "0:00" only when nothing is left.
    const std::int64_t secondsLeft =
        (remaining * elapsed + static_cast<std::int64_t>(done) * nanosPerSecond - 1) /
        (static_cast<std::int64_t>(done) * nanosPerSecond);
    return text + "  " + std::to_string(rate) + " B/s  " + std::string(texts::cli().cliTimeLeft) +
           minutesSeconds(secondsLeft);
}

void Progress::start(std::string label, std::int32_t total) {
    label_ = std::move(label);
    total_ = total;
    done_ = 0;
    startTime_ = now_();
    lastDraw_ = startTime_;
    lastPercent_ = -1;
    lastTenth_ = 0;
    lastWidth_ = 0;
    running_ = true;
    current_ = style_;
    maxWidth_ = 0;
    if (style_ == Style::Bar) {
        const int columns = console_.errColumns();
        if (columns > 0 && columns < narrowestBar) {
            current_ = Style::Lines;
        } else if (columns > 0) {
            // The last column stays free: a terminal that has written it may wrap already.
            maxWidth_ = static_cast<std::size_t>(columns - 1);
        }
    }
    cells_ = barCells();
    if (current_ == Style::Bar) {
        draw(0);
    }
}

void Progress::update(std::int32_t done) {
    if (!running_ || current_ == Style::Off || done == done_) {
        return;
    }
    done_ = done;
    if (current_ == Style::Lines) {
        const int tenth = percentOf(done, total_) / 10;
        if (tenth > lastTenth_ && tenth < 10) {
            lastTenth_ = tenth;
            console_.err(label_ + "  " + statusText(done, total_, now_() - startTime_) + "\n");
        }
        return;
    }
    const Nanos now = now_();
    if (percentOf(done, total_) != lastPercent_ || now - lastDraw_ >= redrawInterval) {
        lastDraw_ = now;
        draw(done);
    }
}

void Progress::finish() {
    if (!running_) {
        return;
    }
    running_ = false;
    if (current_ == Style::Off) {
        return;
    }
    if (current_ == Style::Bar) {
        draw(done_);
        console_.err("\n");
        return;
    }
    console_.err(label_ + "  " + statusText(done_, total_, now_() - startTime_) + "\n");
}

// The bar keeps its length through the transfer; room is left for the longest status it is
// likely to show, a rate as many digits as the chip's size and the time left in minutes.
std::size_t Progress::barCells() const {
    if (maxWidth_ == 0) {
        return barWidth;
    }
    constexpr std::size_t slack = 2;
    const std::size_t status = statusText(total_, total_, nanosPerSecond).size() + slack;
    const std::size_t frame = label_.size() + 4 + status; // " [", "] "
    const std::size_t cells = maxWidth_ > frame ? std::min(barWidth, maxWidth_ - frame) : 0;
    return cells >= shortestBar ? cells : 0;
}

std::string Progress::barLine(std::int32_t done) const {
    const int percent = percentOf(done, total_);
    const std::string status = statusText(done, total_, now_() - startTime_);
    std::string line;
    if (cells_ != 0) {
        const std::size_t filled = static_cast<std::size_t>(percent) * cells_ / 100;
        line = label_ + " [" + std::string(filled, '#') + std::string(cells_ - filled, '.') + "] " +
               status;
    } else {
        line = label_ + " " + status;
    }
    if (maxWidth_ != 0 && line.size() > maxWidth_) {
        line.resize(maxWidth_);
    }
    return line;
}

void Progress::draw(std::int32_t done) {
    lastPercent_ = percentOf(done, total_);
    std::string line = barLine(done);
    const std::size_t width = line.size();
    // A shorter line must not leave the tail of the longer one before it.
    if (width < lastWidth_) {
        line.append(lastWidth_ - width, ' ');
    }
    lastWidth_ = width;
    console_.err("\r" + line);
}

} // namespace korvanel::cli
