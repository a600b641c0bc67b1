// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korvanel {

struct FileReadResult {
    bool ok = false;
    bool tooLarge = false;
    // The path names a directory, a FIFO, a device or a file of a kernel file system such as
    // /proc, whose size says nothing about what reading it gives; nothing was read.
    bool notRegularFile = false;
    std::vector<std::uint8_t> bytes;
    std::string error; // the platform's description of the failure
};

struct FileWriteResult {
    bool ok = false;
    std::string error;
    // The target exists and is not a regular file (a directory, a FIFO, a device); it is left
    // as it was.
    bool notRegularFile = false;
};

// Whole-file access to buffer files: raw bytes, no header.
class BinaryFile {
  public:
    virtual ~BinaryFile() = default;
    // Opens for reading only, never creates a file and never blocks. A file longer than
    // maxBytes is refused with tooLarge set, and anything but a regular file with
    // notRegularFile set.
    virtual FileReadResult readAll(const std::string& path, std::size_t maxBytes) = 0;
    // Replaces the file only once every byte is written and on the disk; on failure the old
    // file stays whole. A symbolic link stays a link and the file it points to is replaced.
    virtual FileWriteResult writeAll(const std::string& path,
                                     std::span<const std::uint8_t> bytes) = 0;
    // The path from the root, a relative one taken from the folder the program runs in; as
    // given where the platform cannot tell.
    virtual std::string absolutePath(const std::string& path) const { return path; }
    // The file exists and this user may not write it, as the system's access check tells
    // (which lets root write anything). writeAll would still replace such a file when its
    // folder is writable.
    virtual bool readOnly([[maybe_unused]] const std::string& path) const { return false; }
    // Adds the line, its end included, to the end of the file, which it creates when missing:
    // in one write on a file opened for appending and synced, so programs sharing the file
    // never tear each other's lines. Empty on success, else the system's reason.
    virtual std::string appendLine([[maybe_unused]] const std::string& path,
                                   [[maybe_unused]] std::string_view line) {
        return std::strerror(ENOSYS);
    }
};

} // namespace korvanel
