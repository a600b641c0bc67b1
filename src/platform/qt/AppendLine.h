// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace korvanel {

// Adds one line to a log that many processes may share: the whole line in one write, the
// writers taking turns under a lock, so lines of several writers never tear into each other,
// and synced before it returns. A line the disk takes only part of is taken back whole, and a
// log left ending in a fragment gets a newline before the line. The file is created 0644 less
// the umask; a name that leads to anything but a regular file (a FIFO, a device, a folder) is
// refused, without waiting for a FIFO's reader. Empty on success, else the reason.
std::string appendLineToFile(const std::string& path, std::string_view line);

} // namespace korvanel
