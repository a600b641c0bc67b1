// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/QtBinaryFile.h"

#include "texts/SharedTexts.h"

#include <QDir>
#include <QFileInfo>
#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <system_error>

#if defined(Q_OS_UNIX)
#include "platform/qt/PosixFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(Q_OS_LINUX)
#include <linux/magic.h>
#include <sys/vfs.h>
#endif

#include <cerrno>
#include <climits>
#include <cstdlib>
#else
#include <QFile>
#include <QSaveFile>
#endif

namespace korvanel {

namespace {

// Kept for callers that show the reason as it is; they may test the flag and say it their way.
std::string notRegularText() {
    return std::string(texts::shared().fileNotRegular);
}

} // namespace

std::string QtBinaryFile::absolutePath(const std::string& path) const {
    const QFileInfo info(QString::fromStdString(path));
    if (path.empty() || info.isAbsolute()) {
        return path;
    }
    return QDir::cleanPath(info.absoluteFilePath()).toStdString();
}

#if defined(Q_OS_UNIX)

using posix::Descriptor;

namespace {

// The user's words for the causes met every day; the system's for the rest.
std::string systemText(int error) {
    switch (error) {
    case ENOENT:
        return std::string(texts::shared().fileMissing);
    case EACCES:
    case EPERM:
        return std::string(texts::shared().fileAccessDenied);
    case EBUSY:
    case ETXTBSY:
        return std::string(texts::shared().fileBusy);
    case EISDIR:
        return std::string(texts::shared().fileIsFolder);
    case ENOTDIR:
        return std::string(texts::shared().fileFolderMissing);
    default:
        return std::generic_category().message(error);
    }
}

// Files of /proc and /sys report a size of 0 or of a page whatever they hold, and some never end.
bool onKernelFileSystem(int fd) {
#if defined(Q_OS_LINUX)
    struct statfs fs {};
    if (::fstatfs(fd, &fs) != 0) {
        return false;
    }
    return fs.f_type == PROC_SUPER_MAGIC || fs.f_type == SYSFS_MAGIC;
#else
    Q_UNUSED(fd);
    return false;
#endif
}

FileReadResult notRegular(int error = 0) {
    FileReadResult result;
    result.notRegularFile = true;
    result.error = error != 0 ? systemText(error) : notRegularText();
    return result;
}

FileReadResult readFailure(int error) {
    FileReadResult result;
    result.error = systemText(error);
    return result;
}

FileWriteResult writeFailure(int error) {
    FileWriteResult result;
    // A save makes its file in the target's folder: a name missing there is the folder.
    result.error =
        error == ENOENT ? std::string(texts::shared().fileFolderMissing) : systemText(error);
    return result;
}

// The temporary file of the save under way, where a signal handler can find it without taking
// a lock or memory.
char unfinishedName[PATH_MAX];
std::atomic<bool> unfinishedKnown{false};
static_assert(std::atomic<bool>::is_always_lock_free);

class UnfinishedSave {
  public:
    explicit UnfinishedSave(const std::string& temporary) {
        if (temporary.size() < sizeof unfinishedName) {
            std::memcpy(unfinishedName, temporary.c_str(), temporary.size() + 1);
            unfinishedKnown = true;
        }
    }
    // Once renamed, the temporary name is gone and removing it again does nothing.
    ~UnfinishedSave() { unfinishedKnown = false; }
    UnfinishedSave(const UnfinishedSave&) = delete;
    UnfinishedSave& operator=(const UnfinishedSave&) = delete;
};

mode_t newFileMode() {
    // The umask can only be read by setting it; nothing else runs between the two calls on the
    // one thread that touches files.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

} // namespace

void QtBinaryFile::discardUnfinishedSave() noexcept {
    if (unfinishedKnown) {
        ::unlink(unfinishedName);
    }
}

bool QtBinaryFile::readOnly(const std::string& path) const {
    struct stat existing {};
    if (::stat(path.c_str(), &existing) != 0) {
        return false;
    }
    return ::access(path.c_str(), W_OK) != 0 && (errno == EACCES || errno == EPERM);
}

FileReadResult QtBinaryFile::readAll(const std::string& path, std::size_t maxBytes) {
    // Looked at before opening: opening a device can have effects of its own (a terminal
    // raises its modem lines), and a FIFO is never opened in a way that waits for a writer.
    struct stat before {};
    if (::stat(path.c_str(), &before) != 0) {
        return readFailure(errno);
    }
    if (S_ISDIR(before.st_mode)) {
        return notRegular(EISDIR);
    }
    if (!S_ISREG(before.st_mode)) {
        return notRegular();
    }
    Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.valid()) {
        return readFailure(errno);
    }
    // The name may have been pointed elsewhere since the look above.
    struct stat opened {};
    if (::fstat(file.get(), &opened) != 0) {
        return readFailure(errno);
    }
    if (!S_ISREG(opened.st_mode) || onKernelFileSystem(file.get())) {
        return notRegular();
    }
    FileReadResult result;
    if (static_cast<std::uint64_t>(opened.st_size) > maxBytes) {
        result.tooLarge = true;
        return result;
    }
    // Read to the end rather than trusting the size, which may change while the file is read;
    // one byte past the limit is enough to know the file grew too large.
    const std::size_t limit = maxBytes + 1;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(opened.st_size) + 1);
    std::size_t filled = 0;
    while (filled < limit) {
        if (filled == bytes.size()) {
            bytes.resize(std::min(limit, 2 * bytes.size()));
        }
        const ssize_t got = ::read(file.get(), bytes.data() + filled, bytes.size() - filled);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return readFailure(errno);
        }
        if (got == 0) {
            break;
        }
        filled += static_cast<std::size_t>(got);
    }
    if (filled > maxBytes) {
        result.tooLarge = true;
        return result;
    }
    bytes.resize(filled);
    result.bytes = std::move(bytes);
    result.ok = true;
    return result;
}

FileWriteResult QtBinaryFile::writeAll(const std::string& path,
                                       std::span<const std::uint8_t> bytes) {
    // A link stays a link: the file it points to is the one replaced, and the new file is
    // made in that file's directory so that the rename stays on one file system.
    std::string target = path;
    struct stat link {};
    if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        char resolved[PATH_MAX];
        if (::realpath(path.c_str(), resolved) == nullptr) {
            return writeFailure(errno);
        }
        target = resolved;
    }

    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (!exists && errno != ENOENT) {
        return writeFailure(errno);
    }
    if (exists && !S_ISREG(existing.st_mode)) {
        FileWriteResult result;
        result.notRegularFile = true;
        result.error = S_ISDIR(existing.st_mode) ? systemText(EISDIR) : notRegularText();
        return result;
    }

    const std::string directory = posix::folderOf(target);
    std::string temporary = directory + "/.korvanel-XXXXXX";
    Descriptor file(::mkstemp(temporary.data()));
    if (!file.valid()) {
        return writeFailure(errno);
    }
    const UnfinishedSave unfinished(temporary);
    const auto discard = [&temporary](int error) {
        ::unlink(temporary.c_str());
        return writeFailure(error);
    };
    const mode_t mode = exists ? static_cast<mode_t>(existing.st_mode & 07777) : newFileMode();
    if (::fchmod(file.get(), mode) != 0) {
        return discard(errno);
    }
    if (const int error = posix::replaceFrom(file, temporary, target, bytes); error != 0) {
        return writeFailure(error);
    }
    // The rename itself reaches the disk with the directory; a failure here leaves the new
    // file in place, so it is not reported.
    posix::syncFolder(directory);
    FileWriteResult result;
    result.ok = true;
    return result;
}

#else

// QSaveFile keeps its temporary file to itself.
void QtBinaryFile::discardUnfinishedSave() noexcept {}

bool QtBinaryFile::readOnly(const std::string& path) const {
    const QFileInfo info(QString::fromStdString(path));
    return info.exists() && !info.isWritable();
}

FileReadResult QtBinaryFile::readAll(const std::string& path, std::size_t maxBytes) {
    FileReadResult result;
    const QString name = QString::fromStdString(path);
    const QFileInfo info(name);
    if (info.exists() && !info.isFile()) {
        result.notRegularFile = true;
        result.error = notRegularText();
        return result;
    }
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = file.errorString().toStdString();
        return result;
    }
    const qint64 size = file.size();
    if (static_cast<std::uint64_t>(size) > maxBytes) {
        result.tooLarge = true;
        return result;
    }
    const QByteArray data = file.read(size);
    if (data.size() != size) {
        result.error = file.errorString().toStdString();
        return result;
    }
    const auto* first = reinterpret_cast<const std::uint8_t*>(data.constData());
    result.bytes.assign(first, first + data.size());
    result.ok = true;
    return result;
}

FileWriteResult QtBinaryFile::writeAll(const std::string& path,
                                       std::span<const std::uint8_t> bytes) {
    FileWriteResult result;
    const QString name = QString::fromStdString(path);
    const QFileInfo info(name);
    if (info.exists() && !info.isFile()) {
        result.notRegularFile = true;
        result.error = notRegularText();
        return result;
    }
    // Unbuffered, so that a write the disk refuses fails here and not in a flush inside
    // commit(), which would still put the incomplete file in place.
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        result.error = file.errorString().toStdString();
        return result;
    }
    const auto size = static_cast<qint64>(bytes.size());
    if (file.write(reinterpret_cast<const char*>(bytes.data()), size) != size) {
        result.error = file.errorString().toStdString();
        file.cancelWriting();
        return result;
    }
    if (!file.commit()) {
        result.error = file.errorString().toStdString();
        return result;
    }
    result.ok = true;
    return result;
}

#endif

} // namespace korvanel
