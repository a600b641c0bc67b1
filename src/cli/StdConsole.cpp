// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Console.h"

#include <cerrno>
#include <cstdio>
#include <system_error>

// Windows only, never built: no Qt 6 for Windows where we build (README, "Windows").
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace korvanel::cli {

void StdConsole::out(std::string_view text) {
    // After the first refusal the rest would be a torn result; nothing more is tried.
    if (outError_ != 0) {
        return;
    }
// Windows only, never built: no Qt 6 for Windows where we build (README, "Windows").
#ifdef _WIN32
    // A chip's bytes on standard output stay as they are.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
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

int StdConsole::errColumns() const {
// Windows only, never built: no Qt 6 for Windows where we build (README, "Windows").
#ifdef _WIN32
    return 0;
#else
    winsize size{};
    if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) != 0) {
        return 0;
    }
    return size.ws_col;
#endif
}

FileReadResult StdConsole::readIn(std::size_t maxBytes) {
// Windows only, never built: no Qt 6 for Windows where we build (README, "Windows").
#ifdef _WIN32
    _setmode(_fileno(stdin), _O_BINARY);
#endif
    FileReadResult result;
    char chunk[65536];
    errno = 0;
    for (;;) {
        const std::size_t got = std::fread(chunk, 1, sizeof chunk, stdin);
        result.bytes.insert(result.bytes.end(), chunk, chunk + got);
        if (result.bytes.size() > maxBytes) {
            result.bytes.clear();
            result.tooLarge = true;
            return result;
        }
        if (got < sizeof chunk) {
            break;
        }
    }
    if (std::ferror(stdin) != 0) {
        result.bytes.clear();
        result.error = std::generic_category().message(errno != 0 ? errno : EIO);
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace korvanel::cli
