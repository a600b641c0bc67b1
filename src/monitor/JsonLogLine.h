// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "monitor/OperationLog.h"
#include "platform/WallClock.h"

#include <string>

namespace korvanel {

// One entry of the log as one line of compact JSON, its end included, with the keys and the
// spellings of values of the command line's log, so one tool reads both. clock: for "time"
// and "host", which are left out without one.
std::string jsonLogLine(const LogEntry& entry, const WallClock* clock);

} // namespace korvanel
