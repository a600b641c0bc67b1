// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Console.h"

#include <cerrno>
#include <cstdio>
#include <system_error>

// Windows only, never built: no Qt 6 for Windows where we build (README, "Windows").
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace korvanel::cli {

void StdConsole::out(std::string_view text) {
    // After the first refusal the rest would be a torn result; nothing more is tried.
    if (outError_ != 0) {
        return;
    }
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
        std::fflush(stdout) != 0) {
        outError_ = errno != 0 ? errno : EIO;
    }
}

std::string StdConsole::outFailure() const {
    return outError_ != 0 ? std::generic_category().message(outError_) : std::string();
}

void StdConsole::err(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

bool StdConsole::errIsTerminal() const {
// Windows only, never built: no Qt 6 for Windows where we build (README, "Windows").
#ifdef _WIN32
    return _isatty(_fileno(stderr)) != 0;
#else
    return ::isatty(STDERR_FILENO) != 0;
#endif
}

} // namespace korvanel::cli
