// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Interrupt.h"

#include <csignal>

namespace korvanel::cli {

namespace {

// A signal handler can only leave a mark; the command looks at it between two events.
volatile std::sig_atomic_t pending = 0;

extern "C" void onInterrupt(int signal) {
    pending = signal;
    std::signal(signal, SIG_DFL);
}

} // namespace

void installInterruptHandlers() {
    std::signal(SIGINT, onInterrupt);
    std::signal(SIGTERM, onInterrupt);
}

int pendingInterrupt() {
    return pending;
}

} // namespace korvanel::cli
