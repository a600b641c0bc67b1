// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string_view>

// The word that goes with a count, one function per language, as each language's grammar
// chooses it.
namespace korvanel::texts {

// Serbian has three forms: one for 1, 21, 31 (not 11), few for 2-4, 22-24 (not 12-14), many for
// the rest: "1 razlika", "3 razlike", "12 razlika", "22 razlike".
constexpr std::string_view serbianPlural(std::int64_t count, std::string_view one,
                                         std::string_view few, std::string_view many) {
    const std::int64_t ones = count % 10;
    const std::int64_t tens = count % 100;
    if (ones == 1 && tens != 11) {
        return one;
    }
    return ones >= 2 && ones <= 4 && (tens < 12 || tens > 14) ? few : many;
}

// English has two: "1 difference", "0 differences", "3 differences".
constexpr std::string_view englishPlural(std::int64_t count, std::string_view one,
                                         std::string_view other) {
    return count == 1 ? one : other;
}

} // namespace korvanel::texts
