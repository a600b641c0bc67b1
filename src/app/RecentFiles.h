// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/SettingsStore.h"

#include <string>
#include <vector>

namespace korvanel {

// The folder part of a path, without its last separator unless nothing else is left ("/",
// "C:\"); empty for a bare name.
std::string folderOf(const std::string& path);

// True when the settings, which keep text, can hold the name byte for byte: valid UTF-8.
bool settingsCanHold(const std::string& path);

// The files the user loaded or saved last, newest first, and where the file dialogs pick up.
// They outlast the run in the settings store (the list in section "RecentFiles", keys "File1"
// to "File5"; the dialogs' places under their keys in SettingKeys.h), written with the other
// settings when the program ends and only when they changed.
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

    // The folder last chosen in, by a dialog or by a file loaded or saved; empty before any.
    const std::string& lastFolder() const { return lastFolder_; }
    // The file last loaded or saved, which the save dialog offers again; empty before any.
    const std::string& lastFile() const { return lastFile_; }
    // The description of the filter a file was last chosen under in the load dialog.
    const std::string& loadFilter() const { return loadFilter_; }
    // A file chosen in a dialog, whether or not it then loads or saves.
    void chosen(const std::string& path);
    void setLoadFilter(const std::string& filter);

  private:
    SettingsStore& settings_;
    std::vector<std::string> paths_;
    bool changed_ = false;
    std::string lastFolder_;
    std::string lastFile_;
    std::string loadFilter_;
    bool placesChanged_ = false;
};

} // namespace korvanel
