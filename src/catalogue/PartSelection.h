// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/Catalogue.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace korvanel {

// The user's choice of part: the family in front, the selected position of each family's
// list and the X suffix of the 93xx family.
class PartSelection {
  public:
    int family() const { return curFamily_; }
    // Outside 1 to 4 nothing changes: no family button exists for it.
    void setFamily(int family);

    // -1 when the family's list has no selected part.
    int position(int family) const;
    // A position the list lacks selects nothing.
    void setPosition(int family, std::int64_t position);

    bool suffixChecked() const { return suffixChecked_; }
    void setSuffixChecked(bool checked) { suffixChecked_ = checked; }

    // The selected part of the family in front; none when its list has no selection.
    const DeviceEntry* part() const { return findPart(curFamily_, position(curFamily_)); }
    std::optional<std::uint8_t> deviceCode() const;
    std::string name() const;
    // The MDA2062 is the selected part of the fourth family.
    bool mdaSelected() const { return position(4) == 0; }
    Package package() const {
        return curFamily_ == 4 && mdaSelected() ? Package::Dip14 : Package::Dip8;
    }

  private:
    int curFamily_ = 1;
    std::array<std::int16_t, familyCount + 1> positions_{-1, -1, -1, -1, -1}; // index 1 to 4
    bool suffixChecked_ = false;
};

} // namespace korvanel
