// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "operations/OperationKind.h"
#include "texts/UserTexts.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace korvanel::texts {

// What each operation is called where it shows, and the tool bar button that starts it.
struct OperationNames {
    OperationKind kind;
    std::string_view running;  // the window's status line while it runs
    std::string_view logged;   // the operation log
    std::string_view progress; // the command line's progress label
    std::string_view command;  // the command line's word for it, which the JSON logs name
    std::string_view outcome;  // the status bar's name for it when it ends
    int button;                // its tool bar button's index, which the tool bar takes from here
};

inline constexpr std::array operationNames{
    OperationNames{OperationKind::Programming, statusProgramming, logProgramming,
                   cliLabelProgramming, "program", outcomeProgramming, 9},
    OperationNames{OperationKind::Verification, statusVerifying, logVerification, cliLabelVerifying,
                   "verify", outcomeVerification, 10},
    OperationNames{OperationKind::BlankCheck, statusBlankCheck, logBlankCheck, cliLabelBlankCheck,
                   "blank", outcomeBlankCheck, 11},
    OperationNames{OperationKind::Reading, statusReading, logReading, cliLabelReading, "read",
                   outcomeReading, 12},
};

namespace detail {
constexpr bool eachKindInItsRow() {
    for (std::size_t i = 0; i < operationNames.size(); ++i) {
        if (static_cast<std::size_t>(operationNames[i].kind) != i) {
            return false;
        }
    }
    return true;
}
} // namespace detail

static_assert(operationNames.size() == operationKindCount, "every operation kind needs its names");
static_assert(detail::eachKindInItsRow(), "the names of each kind sit in the kind's row");

constexpr const OperationNames& namesOf(OperationKind kind) {
    return operationNames[static_cast<std::size_t>(kind)];
}

} // namespace korvanel::texts
