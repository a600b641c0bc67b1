// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/ModemLines.h"

#include <QtGlobal>

// Windows only, never built: no Qt 6 for Windows where we build (README, "Windows").
#if defined(Q_OS_WIN)
#include <qt_windows.h>
#else
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>
#if defined(Q_OS_LINUX)
#include <linux/serial.h>
#endif

#include <atomic>
#include <cerrno>
#include <csignal>
#include <mutex>
#include <optional>
#include <pthread.h>
#endif

namespace korvanel {

// Windows only, never built: no Qt 6 for Windows where we build (README, "Windows").
#if defined(Q_OS_WIN)

namespace {

// Qt keeps a WaitCommEvent of its own pending on the port's handle for received bytes, and a
// handle takes one such wait at a time (a second SetCommMask would end Qt's), so DSR is
// looked at by level.
class WindowsModemLines final : public ModemLines {
  public:
    explicit WindowsModemLines(HANDLE port) : port_(port) {}

    std::optional<bool> dsr() override {
        DWORD status = 0;
        if (!::GetCommModemStatus(port_, &status)) {
            return std::nullopt;
        }
        return (status & MS_DSR_ON) != 0;
    }
    std::optional<std::uint32_t> dsrChanges() override { return std::nullopt; }
    Wait waitForDsrChange() override { return Wait::Unsupported; }
    void interruptWait() override {}

  private:
    HANDLE port_;
};

} // namespace

std::unique_ptr<ModemLines> systemModemLines(const std::string&, long long descriptor) {
    return std::make_unique<WindowsModemLines>(reinterpret_cast<HANDLE>(descriptor));
}

void setLowLatency(long long) {}

#else

namespace {

// Sent to the thread waiting in TIOCMIWAIT, whose only way out is a change or a signal. The
// handler does nothing: the signal is there to make the call fail with EINTR.
int wakeSignal() {
    return SIGRTMIN + 4;
}

void installWakeHandler() {
    static std::once_flag installed;
    std::call_once(installed, [] {
        struct sigaction action {};
        action.sa_handler = [](int) {};
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0; // no SA_RESTART: the wait must end
        ::sigaction(wakeSignal(), &action, nullptr);
    });
}

// Works on a descriptor of its own, so that a wait the signal could not end (a driver that
// ignores signals there) keeps no descriptor of the port's busy once the port is closed.
class TerminalModemLines final : public ModemLines {
  public:
    explicit TerminalModemLines(int fd) : fd_(fd) { installWakeHandler(); }
    ~TerminalModemLines() override { ::close(fd_); }
    TerminalModemLines(const TerminalModemLines&) = delete;
    TerminalModemLines& operator=(const TerminalModemLines&) = delete;

    std::optional<bool> dsr() override {
        int lines = 0;
        if (::ioctl(fd_, TIOCMGET, &lines) != 0) {
            return std::nullopt;
        }
        return (lines & TIOCM_DSR) != 0;
    }

    std::optional<std::uint32_t> dsrChanges() override {
#if defined(Q_OS_LINUX)
        serial_icounter_struct counters{};
        if (::ioctl(fd_, TIOCGICOUNT, &counters) != 0) {
            return std::nullopt;
        }
        return static_cast<std::uint32_t>(counters.dsr);
#else
        return std::nullopt;
#endif
    }

    Wait waitForDsrChange() override {
#if defined(TIOCMIWAIT)
        {
            const std::lock_guard lock(mutex_);
            if (interrupted_) {
                interrupted_ = false;
                return Wait::Interrupted;
            }
            waiter_ = ::pthread_self();
        }
        const int result = ::ioctl(fd_, TIOCMIWAIT, static_cast<unsigned long>(TIOCM_DSR));
        const int error = errno;
        const std::lock_guard lock(mutex_);
        waiter_.reset();
        if (interrupted_) {
            interrupted_ = false;
            return Wait::Interrupted;
        }
        if (result == 0) {
            return Wait::Changed;
        }
        return error == EINTR ? Wait::Changed : Wait::Unsupported;
#else
        return Wait::Unsupported;
#endif
    }

    void interruptWait() override {
        const std::lock_guard lock(mutex_);
        interrupted_ = true;
        if (waiter_) {
            ::pthread_kill(*waiter_, wakeSignal());
        }
    }

  private:
    int fd_;
    std::mutex mutex_;
    std::optional<pthread_t> waiter_;
    bool interrupted_ = false;
};

} // namespace

// The device is opened once more rather than its descriptor duplicated: a duplicate shares
// the open file with the port, and tools that stand in for a driver (an LD_PRELOAD modem-line
// shim on a pseudo-terminal) know the device by what was opened. The port is opened for
// exclusive use, which the second open would be refused by, so that is lifted around it.
std::unique_ptr<ModemLines> systemModemLines(const std::string& deviceName, long long descriptor) {
    const int port = static_cast<int>(descriptor);
    const bool lifted = ::ioctl(port, TIOCNXCL) == 0;
    const int own = ::open(deviceName.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    const int error = errno;
    if (lifted) {
        ::ioctl(port, TIOCEXCL);
    }
    if (own < 0) {
        errno = error;
        return nullptr;
    }
    return std::make_unique<TerminalModemLines>(own);
}

void setLowLatency(long long descriptor) {
#if defined(Q_OS_LINUX)
    const int fd = static_cast<int>(descriptor);
    serial_struct serial{};
    if (::ioctl(fd, TIOCGSERIAL, &serial) != 0) {
        return;
    }
    serial.flags |= ASYNC_LOW_LATENCY;
    ::ioctl(fd, TIOCSSERIAL, &serial);
#else
    Q_UNUSED(descriptor);
#endif
}

#endif

} // namespace korvanel
