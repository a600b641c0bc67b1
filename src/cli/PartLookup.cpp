// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/PartLookup.h"

#include <algorithm>
#include <cctype>

namespace korvanel::cli {

namespace {

// Each byte goes through unsigned char so that bytes above 127 reach toupper as valid values.
std::string upper(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return result;
}

// Levenshtein distance, for the short names of the catalogue only.
std::size_t editDistance(std::string_view a, std::string_view b) {
    // One row of the table is kept. diagonal holds the previous row's value at j - 1 before it is
    // overwritten, so each cell takes the cheapest of a deletion, an insertion or a substitution.
    // "24C04" against "24C08" gives 1.
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) {
        row[j] = j;
    }
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] =
                std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// Names within two edits of the typed name count as near.
constexpr std::size_t nearMiss = 2;

// A part is added once even when several of its aliases match, and the predicate sees each alias
// upper-cased, so matching ignores case.
template <class Predicate> std::vector<const DeviceEntry*> partsWhere(Predicate matches) {
    std::vector<const DeviceEntry*> found;
    for (const DeviceEntry& part : catalogue) {
        const auto aliases = partAliases(part);
        if (std::any_of(aliases.begin(), aliases.end(),
                        [&](const std::string& alias) { return matches(upper(alias)); })) {
            found.push_back(&part);
        }
    }
    return found;
}

} // namespace

// For "24C04/LC04", digits is 2, so the aliases are the full name, "24C04" and "24" + "LC04" =
// "24LC04". A name like "AB(C)D" also gives "ABD" and "ABCD".
std::vector<std::string> partAliases(const DeviceEntry& part) {
    const std::string name(part.name);
    std::vector<std::string> aliases{name};
    if (const auto slash = name.find('/'); slash != std::string::npos) {
        // "24C04/LC04": the second chip keeps the first one's leading digits.
        const std::string first = name.substr(0, slash);
        const std::string second = name.substr(slash + 1);
        const auto digits = first.find_first_not_of("0123456789");
        aliases.push_back(first);
        aliases.push_back(first.substr(0, digits) + second);
    }
    const auto open = name.find('(');
    const auto close = name.find(')');
    if (open != std::string::npos && close != std::string::npos && open < close) {
        const std::string before = name.substr(0, open);
        const std::string after = name.substr(close + 1);
        aliases.push_back(before + after);
        aliases.push_back(before + name.substr(open + 1, close - open - 1) + after);
    }
    return aliases;
}

PartLookup lookUpPart(std::string_view name) {
    const std::string wanted = upper(name);
    auto exact = partsWhere([&](const std::string& alias) { return alias == wanted; });
    // An ordering code names the part and then its grade and package ("24LC256-I/P"): the
    // longest name before a '-' or '/' that is a part's own stands for it.
    for (auto cut = wanted.find_last_of("-/"); exact.empty() && cut != std::string::npos && cut > 0;
         cut = wanted.find_last_of("-/", cut - 1)) {
        // For "24LC256-I/P" the cuts try "24LC256-I" and then "24LC256". cut > 0 keeps a leading
        // separator from yielding an empty name.
        const std::string ordered = wanted.substr(0, cut);
        exact = partsWhere([&](const std::string& alias) { return alias == ordered; });
    }
    // Exact matches win. Several exact matches, or several containing ones, set the third value to
    // true.
    if (exact.size() == 1) {
        return {exact.front(), {}, false};
    }
    if (exact.size() > 1) {
        return {nullptr, exact, true};
    }
    auto containing = partsWhere(
        [&](const std::string& alias) { return alias.find(wanted) != std::string::npos; });
    if (!containing.empty()) {
        return {nullptr, containing, containing.size() > 1};
    }
    // Only when no alias contains the wanted text are names compared by edit distance.
    auto near = partsWhere(
        [&](const std::string& alias) { return editDistance(alias, wanted) <= nearMiss; });
    // When nothing is even near, the whole catalogue is offered.
    if (near.empty()) {
        for (const DeviceEntry& part : catalogue) {
            near.push_back(&part);
        }
    }
    return {nullptr, near, false};
}

// An empty list gives an empty string.
std::string joinNames(const std::vector<const DeviceEntry*>& parts) {
    std::string text;
    for (const DeviceEntry* part : parts) {
        if (!text.empty()) {
            text += ", ";
        }
        text += part->name;
    }
    return text;
}

} // namespace korvanel::cli
