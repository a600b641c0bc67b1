// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string_view>

namespace korvanel {

// A value kept between runs, in the section "Properties" of the application's settings.
struct SettingKey {
    std::string_view name;
    std::string_view fallback; // when the store has none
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
} // namespace setting

} // namespace korvanel
