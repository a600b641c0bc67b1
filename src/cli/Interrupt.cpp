// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Interrupt.h"

#include <csignal>

namespace korvanel::cli {

namespace {

// A signal handler can only leave a mark; the command looks at it between two events.
volatile std::sig_atomic_t pending = 0;
void (*volatile atAbort)() = nullptr;

extern "C" void onRepeat(int signal) {
    if (atAbort != nullptr) {
        atAbort();
    }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

extern "C" void onInterrupt(int signal) {
    pending = signal;
    std::signal(signal, onRepeat);
}

} // namespace

void installInterruptHandlers(void (*beforeAbort)()) {
    atAbort = beforeAbort;
    std::signal(SIGINT, onInterrupt);
    std::signal(SIGTERM, onInterrupt);
}

int pendingInterrupt() {
    return pending;
}

} // namespace korvanel::cli
