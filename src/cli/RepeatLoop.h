// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/Arguments.h"
#include "cli/ChipJob.h"
#include "texts/ExitCode.h"

namespace korvanel::cli {

struct CliEnvironment;

// Programs chip after chip until the user answers "q" or the input ends, then tells how many
// passed and failed. Success only when every chip passed; otherwise the first failure's code.
ExitCode runRepeatLoop(const ChipJob& job, const Arguments& arguments, CliEnvironment& env);

} // namespace korvanel::cli
