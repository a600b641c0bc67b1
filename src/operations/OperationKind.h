// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

namespace korvanel {

enum class OperationKind { Programming, Verification, BlankCheck, Reading };

// Tables indexed by the kind check their size against this; a new kind goes before Reading's
// place at the end or moves this count with it.
inline constexpr std::size_t operationKindCount =
    static_cast<std::size_t>(OperationKind::Reading) + 1;

} // namespace korvanel
