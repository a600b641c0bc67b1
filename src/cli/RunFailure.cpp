// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/RunFailure.h"

#include <algorithm>

namespace korvanel::cli {

// Every carriage return becomes a newline, so a "\r\n" pair becomes two newlines.
std::string asTerminalLines(std::string_view message) {
    std::string text(message);
    std::replace(text.begin(), text.end(), '\r', '\n');
    return text;
}

} // namespace korvanel::cli
