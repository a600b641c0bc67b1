// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Interrupt.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <vector>

// Windows only, never built: no Qt 6 for Windows where we build (README, "Windows").
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#endif

namespace korvanel::cli {

namespace {

// A signal handler can only leave a mark; the command looks at it between two events.
volatile std::sig_atomic_t pending = 0;
void (*volatile atAbort)() = nullptr;
std::atomic<int> holding{0};
std::atomic<int> deferred{0};
std::atomic<int> settled{-1};

// Made whole before it is armed; the handler only reads it and fills the line it owns.
struct ArmedRecord {
    UnrecordedRun run;
    std::int64_t armedAtMs = 0;
    std::vector<char> line;
};
ArmedRecord record;
std::atomic<bool> armed{false};

constexpr int signalExitBase = 128;

std::int64_t monotonicMs() {
// Windows only, never built: no Qt 6 for Windows where we build (README, "Windows").
#ifdef _WIN32
    return static_cast<std::int64_t>(GetTickCount64());
#else
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    constexpr std::int64_t msPerSecond = 1000;
    constexpr std::int64_t nanosPerMs = 1'000'000;
    return now.tv_sec * msPerSecond + now.tv_nsec / nanosPerMs;
#endif
}

// Digits of a non-negative number at out, with no help from anything a handler may not call.
char* putNumber(char* out, std::int64_t value) {
    char digits[24];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0 && count < static_cast<int>(sizeof digits));
    while (count > 0) {
        *out++ = digits[--count];
    }
    return out;
}

char* putText(char* out, const char* text, std::size_t size) {
    std::memcpy(out, text, size);
    return out + size;
}

void writeAll(int fd, const char* text, std::size_t size) {
    while (size > 0) {
// Windows only, never built: no Qt 6 for Windows where we build (README, "Windows").
#ifdef _WIN32
        const long wrote = _write(fd, text, static_cast<unsigned>(size));
#else
        const long wrote = static_cast<long>(::write(fd, text, size));
#endif
        if (wrote <= 0) {
            return;
        }
        text += wrote;
        size -= static_cast<std::size_t>(wrote);
    }
}

// One write on the log opened to append, as every record is written; a log that does not end
// with a line break gets one first, so the line stands alone.
void appendRecordLine(const std::string& path, char* line, std::size_t size) {
// Windows only, never built: no Qt 6 for Windows where we build (README, "Windows").
#ifdef _WIN32
    const int fd = _open(path.c_str(), _O_WRONLY | _O_APPEND | _O_CREAT | _O_BINARY, 0644);
    if (fd >= 0) {
        writeAll(fd, line + 1, size - 1);
        _close(fd);
    }
#else
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0) {
        return;
    }
    struct stat status {};
    char last = '\n';
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
        if (status.st_size > 0 && ::pread(fd, &last, 1, status.st_size - 1) != 1) {
            last = '\n';
        }
        const std::size_t skip = last == '\n' ? 1 : 0;
        if (::write(fd, line + skip, size - skip) > 0) {
            (void)::fsync(fd);
        }
    }
    ::close(fd);
#endif
}

void writeArmedRecord(int signal) {
    if (!armed.exchange(false)) {
        return;
    }
    const UnrecordedRun& run = record.run;
    if (run.logFile) {
        constexpr char duration[] = ",\"durationMs\":";
        constexpr char exitCode[] = ",\"exitCode\":";
        char* out = record.line.data();
        *out++ = '\n';
        out = putText(out, run.jsonWithoutEnd.data(), run.jsonWithoutEnd.size());
        out = putText(out, duration, sizeof duration - 1);
        out = putNumber(out, run.elapsedMs + monotonicMs() - record.armedAtMs);
        out = putText(out, exitCode, sizeof exitCode - 1);
        out = putNumber(out, signalExitBase + signal);
        out = putText(out, "}\n", 2);
        appendRecordLine(*run.logFile, record.line.data(),
                         static_cast<std::size_t>(out - record.line.data()));
    }
    writeAll(2, run.message.data(), run.message.size());
}

void endAtOnce(int signal) {
    writeArmedRecord(signal);
    if (const int code = settled.load(); code >= 0) {
        std::_Exit(code);
    }
    if (atAbort != nullptr) {
        atAbort();
    }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

extern "C" void onRepeat(int signal) {
    if (holding.load() > 0) {
        deferred = signal;
        return;
    }
    endAtOnce(signal);
}

void handle(int signal, void (*handler)(int)) {
// Windows only, never built: no Qt 6 for Windows where we build (README, "Windows").
#ifdef _WIN32
    std::signal(signal, handler);
#else
    // Either signal waits while the other's handler runs: two that come together are a first
    // and a second, never two firsts.
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaddset(&action.sa_mask, SIGINT);
    sigaddset(&action.sa_mask, SIGTERM);
    action.sa_flags = SA_RESTART;
    ::sigaction(signal, &action, nullptr);
#endif
}

extern "C" void onInterrupt(int signal) {
    pending = signal;
    handle(SIGINT, onRepeat);
    handle(SIGTERM, onRepeat);
}

} // namespace

void installInterruptHandlers(void (*beforeAbort)()) {
    atAbort = beforeAbort;
    handle(SIGINT, onInterrupt);
    handle(SIGTERM, onInterrupt);
// Windows only, never built: no Qt 6 for Windows where we build (README, "Windows").
#ifndef _WIN32
    // These end the program at once as they always did, but no longer without the record of
    // a serial number taken; one the program was told to ignore stays ignored.
    for (const int signal : {SIGHUP, SIGQUIT, SIGPIPE}) {
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
            handle(signal, onRepeat);
        }
    }
#endif
}

int pendingInterrupt() {
    return pending;
}

HeldSignals::HeldSignals() {
    ++holding;
}

HeldSignals::~HeldSignals() {
    if (--holding == 0) {
        if (const int signal = deferred.exchange(0); signal != 0) {
            endAtOnce(signal);
        }
    }
}

void armRecord(UnrecordedRun run) {
    const HeldSignals held;
    armed = false;
    constexpr std::size_t tail = 64;
    record.line.assign(run.jsonWithoutEnd.size() + tail, '\0');
    record.run = std::move(run);
    record.armedAtMs = monotonicMs();
    armed = true;
}

void disarmRecord() {
    armed = false;
}

void settleExitCode(int code) {
    armed = false;
    settled = code;
}

void unsettleExitCode() {
    settled = -1;
}

} // namespace korvanel::cli
