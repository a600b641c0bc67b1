// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace korvanel {

// Adds one line to a log that many processes may share: the whole line in one write on a
// descriptor opened for appending, so lines of several writers never tear into each other,
// and synced before it returns. The file is created 0644 less the umask. Empty on success,
// else the system's reason.
std::string appendLineToFile(const std::string& path, std::string_view line);

} // namespace korvanel
