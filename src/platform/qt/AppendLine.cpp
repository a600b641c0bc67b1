// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/AppendLine.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace korvanel {

std::string appendLineToFile(const std::string& path, std::string_view line) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        return std::strerror(errno);
    }
    // A short write would leave half a line for the next one to join; it is reported, never
    // completed by a second write.
    ssize_t wrote = -1;
    do {
        wrote = ::write(fd, line.data(), line.size());
    } while (wrote < 0 && errno == EINTR);
    std::string error;
    if (wrote < 0) {
        error = std::strerror(errno);
    } else if (static_cast<std::size_t>(wrote) != line.size()) {
        error = std::strerror(ENOSPC);
    } else if (::fsync(fd) != 0) {
        error = std::strerror(errno);
    }
    if (::close(fd) != 0 && error.empty()) {
        error = std::strerror(errno);
    }
    return error;
}

} // namespace korvanel
