// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/AppendLine.h"

#include "platform/qt/PosixFile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace korvanel {

std::string appendLineToFile(const std::string& path, std::string_view line) {
    posix::Descriptor file(::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644));
    if (!file.valid()) {
        return std::strerror(errno);
    }
    // A short write would leave half a line for the next one to join; it is reported, never
    // completed by a second write.
    ssize_t wrote = -1;
    do {
        wrote = ::write(file.get(), line.data(), line.size());
    } while (wrote < 0 && errno == EINTR);
    if (wrote < 0) {
        return std::strerror(errno);
    }
    if (static_cast<std::size_t>(wrote) != line.size()) {
        return std::strerror(ENOSPC);
    }
    if (::fsync(file.get()) != 0 || !file.close()) {
        return std::strerror(errno);
    }
    return {};
}

} // namespace korvanel
