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

RecentFiles::RecentFiles(SettingsStore& settings) : settings_(settings) {
    for (std::size_t i = 0; i < capacity; ++i) {
        std::string path =
            settings_.get(std::string(texts::applicationName), section, keyOf(i), "");
        if (!path.empty() && std::find(paths_.begin(), paths_.end(), path) == paths_.end()) {
            paths_.push_back(std::move(path));
        }
    }
}

void RecentFiles::add(const std::string& path) {
    std::erase(paths_, path);
    paths_.insert(paths_.begin(), path);
    if (paths_.size() > capacity) {
        paths_.resize(capacity);
    }
    store();
}

void RecentFiles::remove(const std::string& path) {
    if (std::erase(paths_, path) > 0) {
        store();
    }
}

// Every key is written, the unused ones empty, so a shorter list leaves nothing stale behind.
void RecentFiles::store() {
    for (std::size_t i = 0; i < capacity; ++i) {
        settings_.save(std::string(texts::applicationName), section, keyOf(i),
                       i < paths_.size() ? paths_[i] : std::string());
    }
}

} // namespace korvanel
