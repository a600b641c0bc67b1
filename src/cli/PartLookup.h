// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/Catalogue.h"

#include <string>
#include <string_view>
#include <vector>

namespace korvanel::cli {

// The names a part answers to: its catalogue name and the single chips that name stands for,
// "24C04/LC04" for "24C04" and "24LC04", "SDA(E)2506" for "SDA2506" and "SDAE2506".
std::vector<std::string> partAliases(const DeviceEntry& part);

struct PartLookup {
    const DeviceEntry* part = nullptr;
    // When nothing matched: the parts the user may have meant, in catalogue order.
    std::vector<const DeviceEntry*> candidates;
    // More than one part starts with or contains the name given.
    bool ambiguous = false;
};

// Case does not count. Only a whole name or alias selects a part: a chip is never written as
// a different part because of a guess.
PartLookup lookUpPart(std::string_view name);

std::string joinNames(const std::vector<const DeviceEntry*>& parts);

} // namespace korvanel::cli
