// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SelectionMemory.h"

#include "settings/SettingKeys.h"
#include "texts/NumberText.h"

#include <cstddef>
#include <string>

namespace korvanel {

// A stored value that is not usable never stops the start: an unknown family falls back to
// the first, an unknown position leaves its list without a selected part. Each number is
// checked whole, so a huge one never wraps onto a valid value.
void SelectionMemory::restore(PartSelection& selection) const {
    const auto family = parseWholeNumber(setting::family.read(settings_));
    selection.setFamily(1);
    if (family && *family >= 1 && *family <= familyCount) {
        selection.setFamily(static_cast<int>(*family));
    }
    for (int f = 1; f <= familyCount; ++f) {
        const auto position =
            parseWholeNumber(setting::selDev[static_cast<std::size_t>(f)].read(settings_));
        selection.setPosition(f, position.value_or(-1));
    }
    selection.setSuffixChecked(parseWholeNumber(setting::suffix.read(settings_)) == 1);
}

void SelectionMemory::save(const PartSelection& selection) {
    for (int f = 1; f <= familyCount; ++f) {
        setting::selDev[static_cast<std::size_t>(f)].write(settings_,
                                                           std::to_string(selection.position(f)));
    }
    setting::family.write(settings_, std::to_string(selection.family()));
    setting::suffix.write(settings_, selection.suffixChecked() ? "1" : "0");
}

} // namespace korvanel
