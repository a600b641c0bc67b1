// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/FormCommands.h"
#include "texts/TextKey.h"
#include "texts/WindowTexts.h"

#include <array>
#include <string_view>

namespace korvanel {

// Separators carry no key, icon or command; Push buttons run a FormCommands member; Group buttons
// pick a family and carry no command.
enum class ButtonStyle { Separator, Push, Group };

// Each entry's index is one more than its position in toolBar, so entry n sits at toolBar[n - 1].
struct ToolButton {
    int index; // 1 to 20
    std::string_view key;
    int icon; // 1 to 11 in the icon list, 0 for none
    ButtonStyle style;
    // Given as a member of WindowTexts, such as &WindowTexts::tipLoad, and left as {} for
    // separators.
    texts::WindowText toolTip;
    // The load and clear buttons have a tool tip but no description.
    texts::WindowText description;
    // What a push button runs, as its menu item does; null for the others.
    void (FormCommands::*command)();
};

namespace button {
inline constexpr int load = 2;
inline constexpr int save = 3;
inline constexpr int clear = 5;
// program, verify, blank and read are consecutive (9 to 12), and OperationRunner::stop walks that
// range to release them.
inline constexpr int program = 9;
inline constexpr int verify = 10;
inline constexpr int blank = 11;
inline constexpr int read = 12;
// For example, family 1 is button 17 and family 4 is button 20, the last entry in toolBar.
inline constexpr int firstFamily = 17; // family n has button n + 16
} // namespace button

// clang-format off
inline constexpr std::array<ToolButton, 20> toolBar{{
    {1, "", 0, ButtonStyle::Separator, {}, {}, nullptr},
    {2, "load file", 1, ButtonStyle::Push, &texts::WindowTexts::tipLoad, {}, &FormCommands::mnuLoad_Click},
    {3, "save file", 2, ButtonStyle::Push, &texts::WindowTexts::tipSave, &texts::WindowTexts::descSave, &FormCommands::mnuSave_Click},
    {4, "", 0, ButtonStyle::Separator, {}, {}, nullptr},
    {5, "clear", 3, ButtonStyle::Push, &texts::WindowTexts::tipClear, {}, &FormCommands::mnuClear_Click},
    {6, "", 0, ButtonStyle::Separator, {}, {}, nullptr},
    {7, "", 0, ButtonStyle::Separator, {}, {}, nullptr},
    {8, "", 0, ButtonStyle::Separator, {}, {}, nullptr},
    {9, "program", 4, ButtonStyle::Push, &texts::WindowTexts::tipProgram, &texts::WindowTexts::descProgram, &FormCommands::mnuProgram_Click},
    {10, "verify", 5, ButtonStyle::Push, &texts::WindowTexts::tipVerify, &texts::WindowTexts::descVerify, &FormCommands::mnuVerify_Click},
    {11, "blank", 6, ButtonStyle::Push, &texts::WindowTexts::tipBlank, &texts::WindowTexts::descBlank, &FormCommands::mnuBlank_Click},
    {12, "readch", 7, ButtonStyle::Push, &texts::WindowTexts::tipRead, &texts::WindowTexts::descRead, &FormCommands::mnuRead_Click},
    {13, "", 0, ButtonStyle::Separator, {}, {}, nullptr},
    {14, "", 0, ButtonStyle::Separator, {}, {}, nullptr},
    {15, "", 0, ButtonStyle::Separator, {}, {}, nullptr},
    {16, "", 0, ButtonStyle::Separator, {}, {}, nullptr},
    {17, "iic", 8, ButtonStyle::Group, &texts::WindowTexts::tipFamilyIic, {}, nullptr},
    {18, "mware", 9, ButtonStyle::Group, &texts::WindowTexts::tipFamilyMware, {}, nullptr},
    {19, "spi", 10, ButtonStyle::Group, &texts::WindowTexts::tipFamilySpi, {}, nullptr},
    {20, "ostali", 11, ButtonStyle::Group, &texts::WindowTexts::tipFamilyOther, {}, nullptr},
}};
// clang-format on

} // namespace korvanel
