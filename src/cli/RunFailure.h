// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "texts/ExitCode.h"

#include <string>
#include <string_view>

namespace korvanel::cli {

// Why a chip command ends without success, as it is told: the message for the user, the exit
// code, and for the record its result ("error", "refused", ...) and its error key (ErrorKey.h).
struct RunFailure {
    ExitCode code;
    std::string message;
    const char* result;
    const char* error;
};

// The window's messages separate their lines with a carriage return alone.
std::string asTerminalLines(std::string_view message);

} // namespace korvanel::cli
