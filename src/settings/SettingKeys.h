// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/SettingsStore.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// Every value the program keeps between runs: its application name, sections, keys and the
// value each takes while the store has none. The window, the command line and the port setup
// all read and write through these.
namespace korvanel {

namespace settings {
inline constexpr std::string_view application = "Korvanel";
inline constexpr std::string_view properties = "Properties";
// The device each COM number leads to, under comKey(n); none stored: the system's default.
inline constexpr std::string_view ports = "Ports";
// The recent files, newest first, under recentFileKey(1) and on.
inline constexpr std::string_view recentFiles = "RecentFiles";

// COM1 to COM4: the numbers the window's port menu offers and the port setup maps.
inline constexpr int comCount = 4;

inline std::string comKey(int com) {
    return "COM" + std::to_string(com);
}
inline std::string recentFileKey(std::size_t number) {
    return "File" + std::to_string(number);
}
} // namespace settings

// A value in the section "Properties".
struct SettingKey {
    std::string_view name;
    std::string_view fallback; // when the store has none

    std::string read(const SettingsStore& store) const {
        return store.get(std::string(settings::application), std::string(settings::properties),
                         std::string(name), std::string(fallback));
    }
    bool write(SettingsStore& store, const std::string& text) const {
        return store.save(std::string(settings::application), std::string(settings::properties),
                          std::string(name), text);
    }
};

namespace setting {
inline constexpr SettingKey family{"Family", "1"};
// Index 1 to 4: the selected position of each family's list.
inline constexpr std::array<SettingKey, 5> selDev{
    {{"", ""}, {"SelDev1", "2"}, {"SelDev2", "1"}, {"SelDev3", "2"}, {"SelDev4", "0"}}};
inline constexpr SettingKey suffix{"Sufiks_x", "0"};
inline constexpr SettingKey commPort{"CommPort", "2"};
// Where the file dialogs pick up: the folder last chosen in, the filter a file was last loaded
// under (by its description) and the file last loaded or saved. Empty until the first use.
inline constexpr SettingKey lastFolder{"LastFolder", ""};
inline constexpr SettingKey loadFilter{"LoadFilter", ""};
inline constexpr SettingKey lastFile{"LastFile", ""};
// The hex view's frame as "left,top,width,height"; empty until it was first placed.
inline constexpr SettingKey hexView{"HexView", ""};
// The file every entry of the window's log is appended to as a JSON line; empty: none.
inline constexpr SettingKey jsonLog{"JsonLog", ""};
// The language of the window and the command line, "sr" or "en"; empty: the system's.
inline constexpr SettingKey language{"Language", ""};
} // namespace setting

} // namespace korvanel
