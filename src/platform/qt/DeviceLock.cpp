// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/DeviceLock.h"

#if !defined(_WIN32)
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

namespace korvanel {

// Windows only, never built: no Qt 6 for Windows where we build (README, "Windows").
#if defined(_WIN32)

// Windows opens a port for one handle only and has no links to follow.
std::string resolveDevice(const std::string& name) {
    return name;
}

DeviceLock::Outcome DeviceLock::acquire(const std::string&) {
    return Outcome::Locked;
}

void DeviceLock::release() {}

bool DeviceLock::lockedTerminal() const {
    return true;
}

PortInUse findHolder(const std::string& device) {
    return {device, std::nullopt, {}};
}

#else

namespace {

namespace fs = std::filesystem;

std::optional<long long> wholeNumber(const std::string& text) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    return std::stoll(text);
}

// The process that holds the flock on the device: /proc/locks is readable by every user, so
// this names a holder of another user too. A line reads "1: FLOCK ADVISORY WRITE 1234
// 00:1b:3 0 EOF", the last field before the range being the file system's device numbers in
// hex and the inode; a waiter's line has "->" where the kind goes.
std::optional<long long> lockingProcess(const std::string& device) {
    struct stat node {};
    if (::stat(device.c_str(), &node) != 0) {
        return std::nullopt;
    }
    std::ifstream locks("/proc/locks");
    std::string line;
    while (std::getline(locks, line)) {
        std::istringstream fields(line);
        std::string number, kind, advice, access, file;
        long long pid = 0;
        if (!(fields >> number >> kind >> advice >> access >> pid >> file) || kind != "FLOCK" ||
            pid <= 0) {
            continue;
        }
        unsigned int fsMajor = 0;
        unsigned int fsMinor = 0;
        unsigned long long inode = 0;
        if (std::sscanf(file.c_str(), "%x:%x:%llu", &fsMajor, &fsMinor, &inode) == 3 &&
            fsMajor == major(node.st_dev) && fsMinor == minor(node.st_dev) &&
            inode == node.st_ino) {
            return pid;
        }
    }
    return std::nullopt;
}

// A process with the device open, for a holder that keeps it by the driver's exclusive mode
// alone; only the processes whose descriptors this user may see are looked at.
std::optional<long long> openingProcess(const std::string& device) {
    std::error_code error;
    for (fs::directory_iterator process("/proc", error), end; !error && process != end;
         process.increment(error)) {
        const auto pid = wholeNumber(process->path().filename().string());
        if (!pid) {
            continue;
        }
        std::error_code unseen;
        for (fs::directory_iterator fd(process->path() / "fd", unseen); !unseen && fd != end;
             fd.increment(unseen)) {
            std::error_code gone;
            if (fs::read_symlink(fd->path(), gone) == device && !gone) {
                return pid;
            }
        }
    }
    return std::nullopt;
}

std::string commandName(long long pid) {
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

} // namespace

std::string resolveDevice(const std::string& name) {
    // Qt takes a bare name from /dev.
    const fs::path path = name.find('/') == std::string::npos ? "/dev/" + name : name;
    std::error_code error;
    const fs::path device = fs::canonical(path, error);
    return error ? path.string() : device.string();
}

DeviceLock::Outcome DeviceLock::acquire(const std::string& device) {
    release();
    // Without O_NONBLOCK a port that watches carrier would wait for it here.
    const int descriptor = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        error_ = errno;
        // The driver's exclusive mode turns away everyone but root.
        return error_ == EBUSY ? Outcome::Busy : Outcome::Failed;
    }
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        error_ = errno;
        ::close(descriptor);
        return error_ == EWOULDBLOCK ? Outcome::Busy : Outcome::Failed;
    }
    descriptor_ = descriptor;
    return Outcome::Locked;
}

void DeviceLock::release() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);
        descriptor_ = -1;
    }
}

bool DeviceLock::lockedTerminal() const {
    return descriptor_ >= 0 && ::isatty(descriptor_) == 1;
}

PortInUse findHolder(const std::string& device) {
    PortInUse busy{device, lockingProcess(device), {}};
    if (!busy.pid) {
        busy.pid = openingProcess(device);
    }
    if (busy.pid) {
        busy.processName = commandName(*busy.pid);
    }
    return busy;
}

#endif

} // namespace korvanel
