// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace korvanel::posix {

// Windows only, never built: no Qt 6 for Windows where we build (README, "Windows").
#if defined(_WIN32)
// A HANDLE, named without windows.h and all it defines.
using NativeFile = void*;
// The UTF-16 name the system's calls take for a UTF-8 path.
std::wstring widePath(const std::string& path);
#else
using NativeFile = int;
#endif

// Closes on every way out of a scope, so an early return never keeps a file or a lock.
class Descriptor {
  public:
    explicit Descriptor(NativeFile fd) : fd_(fd) {}
    ~Descriptor();
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    NativeFile get() const { return fd_; }
    bool valid() const;
    // Closes now: the close of a file just written can be where a full disk shows.
    bool close();

  private:
    NativeFile fd_;
};

// The folder that holds path: "." for a bare name, "/" for a name at the root.
std::string folderOf(const std::string& path);

// Puts bytes in place of target in one step, and only once they are on the disk: writes them
// all to file (opened on temporary, in target's folder so that the rename stays on one file
// system), flushes it to the disk, closes it and renames it over target. Every step is checked,
// as a disk that fills up may refuse the data at any of them. 0 when done; otherwise the
// system's code (std::system_category: errno, or GetLastError on Windows) of the step that
// failed, with temporary removed.
int replaceFrom(Descriptor& file, const std::string& temporary, const std::string& target,
                std::span<const std::uint8_t> bytes);

// Flushes folder to the disk, which a rename in it needs to outlast a crash. 0 or the system's
// code.
int syncFolder(const std::string& folder);

} // namespace korvanel::posix
