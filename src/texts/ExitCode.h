// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace korvanel {

// What a script learns from the command line's end, and the window's JSON log from each
// operation's; the values are documented in --help, the README and the manual page, so they
// never change.
enum class ExitCode : int {
    Success = 0,
    CheckFailed = 1, // verify mismatch or chip not blank
    BadInput = 2,    // usage or bad input
    Programmer = 3,  // programmer not found, not answering or lost
    FileError = 4,
};

inline int toInt(ExitCode code) {
    return static_cast<int>(code);
}

// 128 plus the signal's number, as shells report it; SIGINT when none is known.
inline ExitCode interruptedBy(int signal) {
    constexpr int signalExitBase = 128;
    constexpr int sigint = 2;
    return static_cast<ExitCode>(signalExitBase + (signal != 0 ? signal : sigint));
}

} // namespace korvanel
