// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace korvanel::posix {

// Closes on every way out of a scope, so an early return never keeps a file or a lock.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor();
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closes now: the close of a file just written can be where a full disk shows.
    bool close();

  private:
    int fd_;
};

// The folder that holds path: "." for a bare name, "/" for a name at the root.
std::string folderOf(const std::string& path);

// Puts bytes in place of target in one step, and only once they are on the disk: writes them
// all to file (opened on temporary, in target's folder so that the rename stays on one file
// system), flushes it to the disk, closes it and renames it over target. Every step is checked,
// as a disk that fills up may refuse the data at any of them. 0 when done; otherwise the errno
// of the step that failed, with temporary removed.
int replaceFrom(Descriptor& file, const std::string& temporary, const std::string& target,
                std::span<const std::uint8_t> bytes);

// Flushes folder to the disk, which a rename in it needs to outlast a crash. 0 or the errno.
int syncFolder(const std::string& folder);

} // namespace korvanel::posix
