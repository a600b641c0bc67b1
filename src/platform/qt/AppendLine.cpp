// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/AppendLine.h"

#include "platform/qt/PosixFile.h"
#include "texts/SharedTexts.h"

#include <cerrno>
#include <system_error>

// Windows only, never built: no Qt 6 for Windows where we build (README, "Windows").
#if defined(_WIN32)
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace korvanel {

namespace {

std::string systemText(int error) {
    return std::system_category().message(error);
}

// A line cut short leaves nothing behind, but the cause the system gave for the shortfall is
// lost with it: a disk that took part of a line is full.
std::string cutShortText() {
    return std::generic_category().message(ENOSPC);
}

} // namespace

// Windows only, never built: no Qt 6 for Windows where we build (README, "Windows").
#if defined(_WIN32)

namespace {

OVERLAPPED at(LONGLONG offset) {
    OVERLAPPED position{};
    position.Offset = static_cast<DWORD>(offset);
    position.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return position;
}

} // namespace

// Opened for writing anywhere rather than with FILE_APPEND_DATA alone, which cannot take back a
// line cut short; the lock keeps the end still, so the line still goes after the last one.
std::string appendLineToFile(const std::string& path, std::string_view line) {
    const std::wstring name = posix::widePath(path);
    const DWORD attributes = ::GetFileAttributesW(name.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return std::string(texts::shared().fileIsFolder);
    }
    posix::Descriptor file(::CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                         nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
        return systemText(static_cast<int>(::GetLastError()));
    }
    switch (::GetFileType(file.get())) {
    case FILE_TYPE_DISK:
        break;
    case FILE_TYPE_PIPE:
        return std::string(texts::shared().fileIsPipe);
    case FILE_TYPE_CHAR:
        return std::string(texts::shared().fileIsDevice);
    default:
        return std::string(texts::shared().fileNotRegular);
    }
    OVERLAPPED whole = at(0);
    LARGE_INTEGER size{};
    if (!::LockFileEx(file.get(), LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole) ||
        !::GetFileSizeEx(file.get(), &size)) {
        return systemText(static_cast<int>(::GetLastError()));
    }
    std::string text;
    if (size.QuadPart > 0) {
        OVERLAPPED before = at(size.QuadPart - 1);
        char last = '\n';
        DWORD got = 0;
        ::ReadFile(file.get(), &last, 1, &got, &before);
        if (got == 1 && last != '\n') {
            text = "\n";
        }
    }
    text += line;
    OVERLAPPED atEnd = at(size.QuadPart);
    DWORD wrote = 0;
    const bool written =
        ::WriteFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &wrote, &atEnd) != 0;
    if (!written || wrote != text.size()) {
        const DWORD error = written ? 0 : ::GetLastError();
        FILE_END_OF_FILE_INFO end{};
        end.EndOfFile = size;
        ::SetFileInformationByHandle(file.get(), FileEndOfFileInfo, &end, sizeof end);
        return error != 0 ? systemText(static_cast<int>(error)) : cutShortText();
    }
    if (!::FlushFileBuffers(file.get()) || !file.close()) {
        return systemText(static_cast<int>(::GetLastError()));
    }
    return {};
}

#else

namespace {

// The user's words for a log that is not a file to add lines to.
std::string notRegularText(mode_t mode) {
    if (S_ISDIR(mode)) {
        return std::string(texts::shared().fileIsFolder);
    }
    if (S_ISFIFO(mode)) {
        return std::string(texts::shared().fileIsPipe);
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return std::string(texts::shared().fileIsDevice);
    }
    return std::string(texts::shared().fileNotRegular);
}

// Opened for reading too, to see how the log ends; a log this user may add to but not read is
// still written, its end unseen.
int openLog(const std::string& path, bool& readable) {
    // Never waits: a FIFO made under the name since it was looked at opens at once or fails.
    constexpr int flags = O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = ::open(path.c_str(), O_RDWR | flags, 0644);
    readable = fd >= 0;
    if (fd < 0 && errno == EACCES) {
        fd = ::open(path.c_str(), O_WRONLY | flags, 0644);
    }
    return fd;
}

bool endsWithoutNewline(int fd, off_t size) {
    char last = '\n';
    return size > 0 && ::pread(fd, &last, 1, size - 1) == 1 && last != '\n';
}

} // namespace

std::string appendLineToFile(const std::string& path, std::string_view line) {
    // Looked at before opening: a FIFO waits for a reader, and opening a device can have effects
    // of its own (a serial port raises its modem lines).
    struct stat named {};
    if (::stat(path.c_str(), &named) == 0 && !S_ISREG(named.st_mode)) {
        return notRegularText(named.st_mode);
    }
    bool readable = false;
    posix::Descriptor file(openLog(path, readable));
    struct stat opened {};
    if (!file.valid() || ::fstat(file.get(), &opened) != 0) {
        return systemText(errno);
    }
    if (!S_ISREG(opened.st_mode)) {
        return notRegularText(opened.st_mode);
    }
    // Writers take turns, so that a line cut short is taken back before anyone adds after it. A
    // file system that cannot lock still gets the line, as it did before writers took turns.
    while (::flock(file.get(), LOCK_EX) != 0 && errno == EINTR) {
    }
    const off_t size = ::lseek(file.get(), 0, SEEK_END);
    if (size < 0) {
        return systemText(errno);
    }
    // A line left unfinished by a writer that was not this one stays, but ends before this one.
    std::string text = readable && endsWithoutNewline(file.get(), size) ? "\n" : "";
    text += line;
    ssize_t wrote = -1;
    do {
        wrote = ::write(file.get(), text.data(), text.size());
    } while (wrote < 0 && errno == EINTR);
    if (wrote < 0 || static_cast<std::size_t>(wrote) != text.size()) {
        const std::string reason = wrote < 0 ? systemText(errno) : cutShortText();
        // Never completed by a second write: on a file-size limit that would raise SIGXFSZ.
        if (::ftruncate(file.get(), size) != 0) {
            return systemText(errno);
        }
        return reason;
    }
    if (::fsync(file.get()) != 0 || !file.close()) {
        return systemText(errno);
    }
    return {};
}

#endif

} // namespace korvanel
