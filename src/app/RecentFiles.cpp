// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/RecentFiles.h"

#include "buffer/FileContent.h"
#include "settings/SettingKeys.h"

#include <algorithm>

namespace korvanel {

namespace {

// Keys count from 1, so list index 0 is stored under the key for position 1.
std::string keyOf(std::size_t i) {
    return settings::recentFileKey(i + 1);
}

} // namespace

// ASCII bytes pass one at a time. A lead byte from 0x80 to 0xC1 or from 0xF5 up fails at once. For
// example, C3 A9 gives 0x03, then (0x03 << 6) | 0x29 = 0xE9, which is at least 0x80 and so passes.
bool settingsCanHold(const std::string& path) {
    std::size_t i = 0;
    while (i < path.size()) {
        const auto lead = static_cast<unsigned char>(path[i]);
        std::size_t length = 0;
        char32_t code = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1Fu;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0Fu;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07u;
        } else {
            return false;
        }
        // A sequence cut off by the end of the string fails.
        if (i + length > path.size()) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(path[i + k]);
            if ((next & 0xC0u) != 0x80u) {
                return false;
            }
            code = (code << 6) | (next & 0x3Fu);
        }
        // Overlong forms, surrogates and code points past Unicode's end do not survive either.
        constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        // smallest is indexed by the sequence length, 2 to 4. For example, E0 80 80 decodes to 0,
        // which is below 0x800, so it is rejected as overlong.
        if (code < smallest[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
            return false;
        }
        i += length;
    }
    return true;
}

std::string folderOf(const std::string& path) {
    const auto start = fileNameStart(path);
    if (start == 0) {
        return {};
    }
    // If the name starts at 3 in "C:\a.bin", path[1] is ':', so the separator is kept and the
    // result is "C:\". For "dir/x" the name starts at 4, giving "dir".
    const bool root = start == 1 || path[start - 2] == ':';
    return path.substr(0, root ? start : start - 1);
}

void RecentFiles::load() {
    paths_.clear();
    for (std::size_t i = 0; i < capacity; ++i) {
        std::string path = settings_.get(std::string(settings::application),
                                         std::string(settings::recentFiles), keyOf(i), "");
        // Empty and repeated entries are skipped, so the list can come out shorter than capacity.
        // Loading never counts as a change.
        if (!path.empty() && std::find(paths_.begin(), paths_.end(), path) == paths_.end()) {
            paths_.push_back(std::move(path));
        }
    }
    changed_ = false;
    const auto place = [this](const SettingKey& key) { return key.read(settings_); };
    lastFolder_ = place(setting::lastFolder);
    lastFile_ = place(setting::lastFile);
    loadFilter_ = place(setting::loadFilter);
    placesChanged_ = false;
}

void RecentFiles::chosen(const std::string& path) {
    const std::string folder = folderOf(path);
    if (!folder.empty() && folder != lastFolder_) {
        lastFolder_ = folder;
        placesChanged_ = true;
    }
}

void RecentFiles::setLoadFilter(const std::string& filter) {
    if (!filter.empty() && filter != loadFilter_) {
        loadFilter_ = filter;
        placesChanged_ = true;
    }
}

void RecentFiles::add(const std::string& path) {
    chosen(path);
    if (path != lastFile_) {
        lastFile_ = path;
        placesChanged_ = true;
    }
    // A path that is already first leaves the list, and changed_, as they are.
    if (!paths_.empty() && paths_.front() == path) {
        return;
    }
    // Erasing before inserting keeps each path once. A full list of five plus a new path grows to
    // six, and resize drops the oldest.
    std::erase(paths_, path);
    paths_.insert(paths_.begin(), path);
    if (paths_.size() > capacity) {
        paths_.resize(capacity);
    }
    changed_ = true;
}

void RecentFiles::remove(const std::string& path) {
    if (std::erase(paths_, path) > 0) {
        changed_ = true;
    }
}

// Every key of the list is written, the unused ones empty, so a shorter list leaves nothing
// stale behind.
bool RecentFiles::save() {
    const std::string application(settings::application);
    bool saved = true;
    if (changed_) {
        for (std::size_t i = 0; i < capacity; ++i) {
            // The call comes before && saved, so every key is still written after one fails.
            // changed_ stays set on failure, so a later save tries again.
            saved = settings_.save(application, std::string(settings::recentFiles), keyOf(i),
                                   i < paths_.size() ? paths_[i] : std::string()) &&
                    saved;
        }
        changed_ = !saved;
    }
    if (placesChanged_) {
        bool placesSaved = true;
        for (const auto& [key, value] : {std::pair{setting::lastFolder, &lastFolder_},
                                         std::pair{setting::lastFile, &lastFile_},
                                         std::pair{setting::loadFilter, &loadFilter_}}) {
            // Same pattern: each place is written even after a failure, and any failure keeps
            // placesChanged_ set.
            placesSaved = key.write(settings_, *value) && placesSaved;
        }
        placesChanged_ = !placesSaved;
        saved = saved && placesSaved;
    }
    return saved;
}

} // namespace korvanel
