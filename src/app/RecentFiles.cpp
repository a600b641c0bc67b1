// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/RecentFiles.h"

#include "app/UserTexts.h"

#include <algorithm>

namespace korvanel {

namespace {

constexpr const char* section = "RecentFiles";

std::string keyOf(std::size_t i) {
    return "File" + std::to_string(i + 1);
}

} // namespace

void RecentFiles::load() {
    paths_.clear();
    for (std::size_t i = 0; i < capacity; ++i) {
        std::string path =
            settings_.get(std::string(texts::applicationName), section, keyOf(i), "");
        if (!path.empty() && std::find(paths_.begin(), paths_.end(), path) == paths_.end()) {
            paths_.push_back(std::move(path));
        }
    }
    changed_ = false;
}

void RecentFiles::add(const std::string& path) {
    if (!paths_.empty() && paths_.front() == path) {
        return;
    }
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

// Every key is written, the unused ones empty, so a shorter list leaves nothing stale behind.
bool RecentFiles::save() {
    if (!changed_) {
        return true;
    }
    bool saved = true;
    for (std::size_t i = 0; i < capacity; ++i) {
        saved = settings_.save(std::string(texts::applicationName), section, keyOf(i),
                               i < paths_.size() ? paths_[i] : std::string()) &&
                saved;
    }
    changed_ = !saved;
    return saved;
}

} // namespace korvanel
