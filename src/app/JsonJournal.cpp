// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/JsonJournal.h"

#include "settings/SettingKeys.h"

#include <utility>

namespace korvanel {

JsonJournal::JsonJournal(BinaryFile& files, SettingsStore& settings)
    : files_(files), settings_(settings) {}

// A relative name would follow the current folder, which is not the user's choice; it is
// taken from where the program started.
void JsonJournal::load() {
    const std::string stored = setting::jsonLog.read(settings_);
    path_ = stored.empty() ? stored : files_.absolutePath(stored);
}

bool JsonJournal::setPath(std::string path) {
    path_ = path.empty() ? std::move(path) : files_.absolutePath(path);
    stored_ = setting::jsonLog.write(settings_, path_);
    return stored_;
}

std::string JsonJournal::append(std::string_view line) {
    if (path_.empty()) {
        return {};
    }
    return files_.appendLine(path_, line);
}

} // namespace korvanel
