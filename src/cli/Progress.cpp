// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Progress.h"

#include "texts/NumberText.h"
#include "texts/UserTexts.h"

#include <utility>

namespace korvanel::cli {

namespace {

constexpr Nanos nanosPerSecond = 1'000'000'000;
// Often enough that rate and time left look alive, rarely enough to cost nothing.
constexpr Nanos redrawInterval = 250 * nanosPerMilli;
constexpr int barWidth = 24;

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
        return text + std::string(texts::cliRateUnknown);
    }
    const auto rate =
        static_cast<std::int64_t>(static_cast<double>(done) * static_cast<double>(nanosPerSecond) /
                                  static_cast<double>(elapsed));
    const std::int64_t remaining = total - done;
    // Rounded up: "0:00" only when nothing is left.
    const std::int64_t secondsLeft =
        (remaining * elapsed + static_cast<std::int64_t>(done) * nanosPerSecond - 1) /
        (static_cast<std::int64_t>(done) * nanosPerSecond);
    return text + "  " + std::to_string(rate) + " B/s  " + std::string(texts::cliTimeLeft) +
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
    if (style_ == Style::Bar) {
        draw(0);
    }
}

void Progress::update(std::int32_t done) {
    if (!running_ || style_ == Style::Off || done == done_) {
        return;
    }
    done_ = done;
    if (style_ == Style::Lines) {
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
    if (style_ == Style::Off) {
        return;
    }
    if (style_ == Style::Bar) {
        draw(done_);
        console_.err("\n");
        return;
    }
    console_.err(label_ + "  " + statusText(done_, total_, now_() - startTime_) + "\n");
}

void Progress::draw(std::int32_t done) {
    const int percent = percentOf(done, total_);
    lastPercent_ = percent;
    const int filled = percent * barWidth / 100;
    std::string line = label_ + " [" + std::string(static_cast<std::size_t>(filled), '#') +
                       std::string(static_cast<std::size_t>(barWidth - filled), '.') + "] " +
                       statusText(done, total_, now_() - startTime_);
    const std::size_t width = line.size();
    // A shorter line must not leave the tail of the longer one before it.
    if (width < lastWidth_) {
        line.append(lastWidth_ - width, ' ');
    }
    lastWidth_ = width;
    console_.err("\r" + line);
}

} // namespace korvanel::cli
