// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/Catalogue.h"

#include <algorithm>
#include <cstddef>

namespace korvanel {

namespace {

// Family by family from 1 to familyCount, each list from position 0 without a gap: familyParts
// and findPart count on it.
constexpr bool inListOrder() {
    int family = 0;
    int next = 0;
    for (const auto& part : catalogue) {
        if (part.family == family + 1 && part.position == 0) {
            family = part.family;
        } else if (part.family != family || part.position != next) {
            return false;
        }
        next = part.position + 1;
    }
    return family == familyCount;
}

constexpr bool namesUnique() {
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        for (std::size_t j = i + 1; j < catalogue.size(); ++j) {
            if (catalogue[i].name == catalogue[j].name) {
                return false;
            }
        }
    }
    return true;
}

// A power of two from the smallest chip to the largest the unit's addresses reach.
constexpr bool sizesFit() {
    for (const auto& part : catalogue) {
        if (part.size < 32 || part.size > 32768 || (part.size & (part.size - 1)) != 0) {
            return false;
        }
    }
    return true;
}

// The unit takes a code in seven bits.
constexpr bool codesFit() {
    for (const auto& part : catalogue) {
        if (part.code >= 128 || (part.suffixCode != noSuffixCode && part.suffixCode >= 128)) {
            return false;
        }
    }
    return true;
}

} // namespace

// The table is checked once, here, rather than in every file that includes it.
static_assert(inListOrder(), "the catalogue's lists are out of order");
static_assert(namesUnique(), "two parts of the catalogue share a name");
static_assert(sizesFit(), "a part's size is no power of two from 32 to 32768");
static_assert(codesFit(), "a device code does not fit in seven bits");

std::span<const DeviceEntry> familyParts(int family) {
    const auto first = std::find_if(catalogue.begin(), catalogue.end(),
                                    [family](const DeviceEntry& e) { return e.family == family; });
    const auto last = std::find_if(first, catalogue.end(),
                                   [family](const DeviceEntry& e) { return e.family != family; });
    return {first, last};
}

const DeviceEntry* findPart(int family, int position) {
    const auto parts = familyParts(family);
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
    if (suffixChecked && part->suffixCode != noSuffixCode) {
        return part->suffixCode;
    }
    return part->code;
}

} // namespace korvanel
