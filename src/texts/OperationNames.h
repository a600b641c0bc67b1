// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "operations/OperationKind.h"
#include "texts/CliTexts.h"
#include "texts/TextKey.h"
#include "texts/WindowTexts.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace korvanel::texts {

// What each operation is called where it shows.
struct OperationNames {
    OperationKind kind;
    WindowText running;       // the window's status line while it runs
    WindowText logged;        // the operation log
    CliText progress;         // the command line's progress label
    std::string_view command; // the command line's word for it, which the JSON logs name
};

inline constexpr std::array operationNames{
    OperationNames{OperationKind::Programming, &WindowTexts::statusProgramming,
                   &WindowTexts::logProgramming, &CliTexts::cliLabelProgramming, "program"},
    OperationNames{OperationKind::Verification, &WindowTexts::statusVerifying,
                   &WindowTexts::logVerification, &CliTexts::cliLabelVerifying, "verify"},
    OperationNames{OperationKind::BlankCheck, &WindowTexts::statusBlankCheck,
                   &WindowTexts::logBlankCheck, &CliTexts::cliLabelBlankCheck, "blank"},
    OperationNames{OperationKind::Reading, &WindowTexts::statusReading, &WindowTexts::logReading,
                   &CliTexts::cliLabelReading, "read"},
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
