// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/PortChoice.h"
#include "cli/RunFailure.h"
#include "link/ProgrammerSession.h"

#include <optional>

namespace korvanel::cli {

// A port that did not open, told with what the system knows of it: the process that holds it,
// the permission it lacks, a device that is not there. openFailure: the session's report of the
// failed open, when it made one.
RunFailure portOpenFailure(ProgrammerSession& session, const PortTarget& port,
                           const std::optional<SessionReport>& openFailure);

// What the unit's answer to the identification means for the run; none when it is the unit.
std::optional<RunFailure> unitAnswerFailure(SessionEvent answer, const PortTarget& port);

} // namespace korvanel::cli
