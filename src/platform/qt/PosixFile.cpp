// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/PosixFile.h"

// Windows only, never built: no Qt 6 for Windows where we build (README, "Windows").
#if defined(_WIN32)
#include <algorithm>

#include <windows.h>
#else
#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>
#endif

namespace korvanel::posix {

namespace {

// Windows only, never built: no Qt 6 for Windows where we build (README, "Windows").
#if defined(_WIN32)
constexpr const char* separators = "/\\";
#else
constexpr const char* separators = "/";
#endif

} // namespace

// Cuts at the last separator: "logs/run.txt" gives "logs", "/run.txt" gives "/" and "run.txt"
// gives ".".
std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of(separators);
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Windows only, never built: no Qt 6 for Windows where we build (README, "Windows").
#if defined(_WIN32)

std::wstring widePath(const std::string& path) {
    const auto size = static_cast<int>(path.size());
    // The first call only counts the UTF-16 units; the size is given in bytes, so no terminating
    // null is converted or counted.
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, path.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, path.data(), size, wide.data(), length);
    return wide;
}

namespace {

bool writeEvery(HANDLE file, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        // WriteFile takes a DWORD count, so a larger span goes out in pieces; a write of 0 bytes
        // counts as failure, or the loop would never end.
        const auto chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), MAXDWORD));
        DWORD written = 0;
        if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) {
            return false;
        }
        bytes = bytes.subspan(written);
    }
    return true;
}

} // namespace

Descriptor::~Descriptor() {
    if (valid()) {
        ::CloseHandle(fd_);
    }
}

bool Descriptor::valid() const {
    return fd_ != INVALID_HANDLE_VALUE && fd_ != nullptr;
}

bool Descriptor::close() {
    const HANDLE file = fd_;
    // The handle is marked invalid before the close, so the destructor never closes it a second
    // time, even when CloseHandle fails.
    fd_ = INVALID_HANDLE_VALUE;
    return ::CloseHandle(file) != 0;
}

int replaceFrom(Descriptor& file, const std::string& temporary, const std::string& target,
                std::span<const std::uint8_t> bytes) {
    if (writeEvery(file.get(), bytes) && ::FlushFileBuffers(file.get()) && file.close() &&
        ::MoveFileExW(widePath(temporary).c_str(), widePath(target).c_str(),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return 0;
    }
    // Read before DeleteFileW, which may overwrite the last error.
    const DWORD error = ::GetLastError();
    ::DeleteFileW(widePath(temporary).c_str());
    return static_cast<int>(error);
}

// MOVEFILE_WRITE_THROUGH has the rename on the disk before replaceFrom returns.
int syncFolder(const std::string&) {
    return 0;
}

#else

namespace {

bool writeEvery(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        // A write may take fewer bytes than asked; the span moves past those taken, and a write
        // cut short by a signal is tried again.
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return true;
}

} // namespace

Descriptor::~Descriptor() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

bool Descriptor::valid() const {
    return fd_ >= 0;
}

bool Descriptor::close() {
    const int fd = fd_;
    // Marked closed first, so the destructor never closes the number again, even after a failed
    // close.
    fd_ = -1;
    return ::close(fd) == 0;
}

int replaceFrom(Descriptor& file, const std::string& temporary, const std::string& target,
                std::span<const std::uint8_t> bytes) {
    // The && order keeps each step from running unless the one before succeeded: the rename
    // happens only once fsync and close have gone through.
    if (writeEvery(file.get(), bytes) && ::fsync(file.get()) == 0 && file.close() &&
        ::rename(temporary.c_str(), target.c_str()) == 0) {
        return 0;
    }
    // Taken before unlink, which may change errno.
    const int error = errno;
    ::unlink(temporary.c_str());
    return error;
}

int syncFolder(const std::string& folder) {
    const Descriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!directory.valid() || ::fsync(directory.get()) != 0) {
        // errno is read for the return value before the destructor's close can change it.
        return errno;
    }
    return 0;
}

#endif

} // namespace korvanel::posix
