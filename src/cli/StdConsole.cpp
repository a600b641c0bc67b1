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
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace korvanel::cli {

namespace {

// True once standard input has something (or its end) to read; false after a short wait.
bool inputWaiting() {
// Windows only, never built: no Qt 6 for Windows where we build (README, "Windows").
#ifdef _WIN32
    return true;
#else
    constexpr int stepMs = 100;
    pollfd input{STDIN_FILENO, POLLIN, 0};
    return ::poll(&input, 1, stepMs) != 0;
#endif
}

long readInput(char* c) {
// Windows only, never built: no Qt 6 for Windows where we build (README, "Windows").
#ifdef _WIN32
    return _read(0, c, 1);
#else
    return static_cast<long>(::read(STDIN_FILENO, c, 1));
#endif
}

} // namespace

#ifdef _WIN32
bool reserveStandardStreams() {
    return false;
}
#else
bool reserveStandardStreams() {
    bool outClosed = false;
    for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (::fcntl(stream, F_GETFD) != -1 || errno != EBADF) {
            continue;
        }
        // The lowest free number is the one just found closed.
        const int opened = ::open("/dev/null", stream == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != stream) {
            ::close(opened);
        }
        outClosed = outClosed || stream == STDOUT_FILENO;
    }
    return outClosed;
}
#endif

StdConsole::StdConsole(bool outClosed) : outError_(outClosed ? EBADF : 0) {}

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

// Waits in short steps, so a Ctrl+C at the prompt ends the wait without a line typed.
std::optional<std::string> StdConsole::readLine(const std::function<bool()>& giveUp) {
    std::string line;
    for (;;) {
        if (giveUp()) {
            return std::nullopt;
        }
        if (!inputWaiting()) {
            continue;
        }
        char c = 0;
        const auto got = readInput(&c);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return line.empty() ? std::nullopt : std::optional<std::string>(line);
        }
        if (c == '\n') {
            return line;
        }
        line += c;
    }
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
