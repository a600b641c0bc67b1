// SPDX-License-Identifier: GPL-3.0-or-later
#include "PseudoTerminal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

namespace korvanel::test {

// If opening, granting or unlocking fails, terminalName_ stays empty and valid() is false. A
// master that was opened stays open until closeMaster or destruction.
PseudoTerminal::PseudoTerminal(Reads reads) {
    const int flags = O_RDWR | O_NOCTTY | (reads == Reads::NonBlocking ? O_NONBLOCK : 0);
    master_ = ::posix_openpt(flags);
    if (master_ >= 0 && ::grantpt(master_) == 0 && ::unlockpt(master_) == 0) {
        terminalName_ = ::ptsname(master_);
    }
}

PseudoTerminal::~PseudoTerminal() {
    closeMaster();
}

// Resetting to -1 makes a second call, and the destructor after it, skip the close.
void PseudoTerminal::closeMaster() {
    if (master_ >= 0) {
        ::close(master_);
        master_ = -1;
    }
}

} // namespace korvanel::test
