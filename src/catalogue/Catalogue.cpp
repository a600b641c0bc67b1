// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/Catalogue.h"

#include <algorithm>
#include <cstddef>

namespace korvanel {

// This relies on the catalogue being grouped by family, which inListOrder asserts. For a family
// with no entries, first and last are both end(), giving an empty span.
std::span<const DeviceEntry> familyParts(int family) {
    const auto first = std::find_if(catalogue.begin(), catalogue.end(),
                                    [family](const DeviceEntry& e) { return e.family == family; });
    const auto last = std::find_if(first, catalogue.end(),
                                   [family](const DeviceEntry& e) { return e.family != family; });
    return {first, last};
}

const DeviceEntry* findPart(int family, int position) {
    const auto parts = familyParts(family);
    // A position of -1 (nothing selected) or one past the family's list returns null.
    if (position < 0 || position >= static_cast<int>(parts.size())) {
        return nullptr;
    }
    return &parts[static_cast<std::size_t>(position)];
}

std::optional<std::uint8_t> DeviceCode(int family, int position, bool suffixChecked) {
    const DeviceEntry* part = findPart(family, position);
    if (part == nullptr) {
        return std::nullopt;
    }
    // For parts without a suffix code, suffixChecked is ignored. 93C06/LC06 gives 42 with the
    // suffix and 10 without.
    if (suffixChecked && part->suffixCode != noSuffixCode) {
        return part->suffixCode;
    }
    return part->code;
}

} // namespace korvanel
