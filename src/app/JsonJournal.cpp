// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/JsonJournal.h"

#include "settings/SettingKeys.h"

#include <utility>

namespace korvanel {

JsonJournal::JsonJournal(BinaryFile& files, SettingsStore& settings)
    : files_(files), settings_(settings) {}

void JsonJournal::load() {
    path_ = setting::jsonLog.read(settings_);
}

bool JsonJournal::setPath(std::string path) {
    path_ = std::move(path);
    return setting::jsonLog.write(settings_, path_);
}

std::string JsonJournal::append(std::string_view line) {
    if (path_.empty()) {
        return {};
    }
    return files_.appendLine(path_, line);
}

} // namespace korvanel
