// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace korvanel::cli {

// Ctrl+C (SIGINT) and SIGTERM. The first asks the running command to end cleanly; a second one
// ends the program at once, as it would without the handlers, after beforeAbort (when given),
// which must be safe in a signal handler.
void installInterruptHandlers(void (*beforeAbort)() = nullptr);
// The signal that asked to end, or 0.
int pendingInterrupt();

} // namespace korvanel::cli
