// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/PartSelection.h"

namespace korvanel {

// A family outside 1 to familyCount is ignored, so curFamily_ keeps its last valid value and stays
// usable as an index into positions_.
void PartSelection::setFamily(int family) {
    if (family >= 1 && family <= familyCount) {
        curFamily_ = family;
    }
}

// Range-checked first, so a bad family answers -1 (nothing selected) and never reads outside
// positions_.
int PartSelection::position(int family) const {
    if (family < 1 || family > familyCount) {
        return -1;
    }
    // positions_ holds familyCount + 1 slots and slot 0 is never used, so the family number is the
    // index without subtracting one.
    return positions_[static_cast<std::size_t>(family)];
}

void PartSelection::setPosition(int family, std::int64_t position) {
    if (family < 1 || family > familyCount) {
        return;
    }
    // Checked as a whole number: a huge one must not wrap onto a real position.
    const bool valid = position >= 0 && position < std::ssize(familyParts(family));
    // The int16_t cast runs only after the range test, so out-of-range input such as -5, or the
    // list's own size, stores -1 instead of a truncated value.
    positions_[static_cast<std::size_t>(family)] =
        valid ? static_cast<std::int16_t>(position) : std::int16_t{-1};
}

std::optional<std::uint8_t> PartSelection::deviceCode() const {
    return DeviceCode(curFamily_, position(curFamily_), suffixChecked_);
}

std::string PartSelection::name() const {
    const DeviceEntry* selected = part();
    // No selected part gives an empty name, not a null pointer.
    return selected != nullptr ? std::string(selected->name) : std::string();
}

} // namespace korvanel
