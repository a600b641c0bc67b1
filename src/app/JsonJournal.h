// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/OperationLog.h"
#include "platform/BinaryFile.h"
#include "platform/SettingsStore.h"
#include "platform/WallClock.h"

#include <string>

namespace korvanel {

// One entry of the log as one line of compact JSON, its end included, with the keys and the
// spellings of values of the command line's log, so one tool reads both. clock: for "time"
// and "host", which are left out without one.
std::string jsonLogLine(const LogEntry& entry, const WallClock* clock);

// The file every entry of the log is appended to, as the settings keep it between runs.
class JsonJournal {
  public:
    JsonJournal(BinaryFile& files, SettingsStore& settings, const WallClock* clock);

    // Takes the file the settings name.
    void load();
    // Empty while no file is set.
    const std::string& path() const { return path_; }
    // Appends to path from now on, none when empty, also after the next start.
    void setPath(std::string path);
    // Empty when the line was written or no file is set, else the system's reason.
    std::string append(const LogEntry& entry);

  private:
    BinaryFile& files_;
    SettingsStore& settings_;
    const WallClock* clock_;
    std::string path_;
};

} // namespace korvanel
