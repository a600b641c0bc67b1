// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace korvanel::cli {

// Adds one line to a log that many processes may share: the whole line in one write on a
// descriptor opened for appending, so lines of a gang's instances never tear into each other,
// and synced before the command ends. Empty on success, else the system's reason.
std::string appendJournalLine(const std::string& path, const std::string& line);

} // namespace korvanel::cli
