// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/SettingsStore.h"

#include <string>
#include <vector>

namespace korvanel {

// The files the user loaded or saved last, newest first. They outlast the run in the settings
// store (section "RecentFiles", keys "File1" to "File5"), written with the other settings when
// the program ends and only when the list changed.
class RecentFiles {
  public:
    static constexpr std::size_t capacity = 5;

    explicit RecentFiles(SettingsStore& settings) : settings_(settings) {}

    void load();
    bool save();

    const std::vector<std::string>& paths() const { return paths_; }
    // Puts path first, dropping an older entry of the same path and the oldest past five.
    void add(const std::string& path);
    // For a file that no longer opens.
    void remove(const std::string& path);

  private:
    SettingsStore& settings_;
    std::vector<std::string> paths_;
    bool changed_ = false;
};

} // namespace korvanel
