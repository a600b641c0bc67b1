// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/FileNames.h"

#include "texts/CliTexts.h"

#include <QtGlobal>

#if defined(Q_OS_UNIX)
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <system_error>
#else
#include <QFileInfo>
#endif

namespace korvanel::cli {

namespace {

// Windows only, never built: no Qt 6 for Windows where we build (README, "Windows").
#if defined(Q_OS_WIN)
constexpr const char* separators = "/\\";
#else
constexpr const char* separators = "/";
#endif

} // namespace

std::string baseName(const std::string& path) {
    const auto slash = path.find_last_of(separators);
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

#if defined(Q_OS_UNIX)

namespace {

std::string directoryOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file is written beside its final name and then renamed, so its folder must take a new
// entry.
std::string folderProblem(const std::string& folder) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        return std::string(texts::cli().cliReasonNotADirectory);
    }
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        return std::string(texts::cli().cliReasonNotWritable);
    }
    // The permissions do not tell everything: root passes them, and a kernel file system such
    // as /proc or a read-only mount takes no new file whatever they say. Only a file made
    // there does.
    std::string probe = folder + "/.korvanel-probe-XXXXXX";
    const int fd = ::mkstemp(probe.data());
    if (fd < 0) {
        return errno == EACCES || errno == EPERM || errno == EROFS || errno == ENOENT
                   ? std::string(texts::cli().cliReasonNotWritable)
                   : std::generic_category().message(errno);
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return {};
}

} // namespace

std::string outputProblem(const std::string& path) {
    if (path.empty()) {
        return std::string(texts::cli().cliReasonEmptyName);
    }
    struct stat entry {};
    if (::lstat(path.c_str(), &entry) != 0) {
        if (errno == ENAMETOOLONG) {
            return std::string(texts::cli().cliReasonNameTooLong);
        }
        if (errno != ENOENT && errno != ENOTDIR) {
            return std::generic_category().message(errno);
        }
        // A new file: whether its folder is there and takes it decides.
        return folderProblem(directoryOf(path));
    }
    std::string target = path;
    struct stat file = entry;
    if (S_ISLNK(entry.st_mode)) {
        // The file a link points to is the one replaced; a link to nothing has no file to
        // replace and no folder to write in.
        char resolved[PATH_MAX];
        if (::stat(path.c_str(), &file) != 0 || ::realpath(path.c_str(), resolved) == nullptr) {
            return errno == ENOENT ? std::string(texts::cli().cliReasonDanglingLink)
                                   : std::generic_category().message(errno);
        }
        target = resolved;
    }
    if (S_ISDIR(file.st_mode)) {
        return std::string(texts::cli().cliReasonIsADirectory);
    }
    if (!S_ISREG(file.st_mode)) {
        // A pipe or a device would not be replaced by the finished file.
        return std::string(texts::cli().cliReasonNotRegular);
    }
    if (::access(target.c_str(), W_OK) != 0) {
        return std::string(texts::cli().cliReasonNotWritable);
    }
    return folderProblem(directoryOf(target));
}

#else

std::string outputProblem(const std::string& path) {
    if (path.empty()) {
        return std::string(texts::cli().cliReasonEmptyName);
    }
    const QFileInfo file(QString::fromStdString(path));
    const QFileInfo folder(file.absolutePath());
    if (file.isSymLink() && !file.exists()) {
        return std::string(texts::cli().cliReasonDanglingLink);
    }
    if (file.isDir()) {
        return std::string(texts::cli().cliReasonIsADirectory);
    }
    if (file.exists() && !file.isFile()) {
        return std::string(texts::cli().cliReasonNotRegular);
    }
    if (!folder.isDir()) {
        return std::string(texts::cli().cliReasonNotADirectory);
    }
    if (!folder.isWritable() || (file.exists() && !file.isWritable())) {
        return std::string(texts::cli().cliReasonNotWritable);
    }
    return {};
}

#endif

} // namespace korvanel::cli
