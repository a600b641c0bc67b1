// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/BinaryFile.h"
#include "platform/SettingsStore.h"

#include <string>
#include <string_view>

namespace korvanel {

// The file every entry of the log is appended to as a line of JSON, as the settings keep it
// between runs.
class JsonJournal {
  public:
    JsonJournal(BinaryFile& files, SettingsStore& settings);

    // Takes the file the settings name.
    void load();
    // Empty while no file is set.
    const std::string& path() const { return path_; }
    // Appends to path (made absolute) from now on, none when empty, also after the next start;
    // false when the settings could not keep it, so that it holds for this run alone.
    bool setPath(std::string path);
    // False from a choice the settings could not keep until one they keep.
    bool stored() const { return stored_; }
    // Empty when the line was written or no file is set, else the system's reason.
    std::string append(std::string_view line);

  private:
    BinaryFile& files_;
    SettingsStore& settings_;
    std::string path_;
    bool stored_ = true;
};

} // namespace korvanel
