// SPDX-License-Identifier: GPL-3.0-or-later
#include "Bytes.h"
#include "platform/qt/QtBinaryFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

using korvanel::QtBinaryFile;
using korvanel::test::pattern;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Returns true only when the file opens for writing, replacing any old content, and one write call
// takes every byte; a short write gives false, which the full-disk test may ignore.
bool writeRaw(const QString& path, const Bytes& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) &&
           file.write(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
}

// An unopenable or missing file reads as empty, so checking for absence needs a separate
// QFile::exists.
Bytes readRaw(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray data = file.readAll();
    return Bytes(data.begin(), data.end());
}

// Writes in a child process whose largest file is fileSizeLimit bytes, as a full disk would
// allow, with SIGXFSZ ignored so that the write fails with EFBIG instead of killing it. The
// limit binds root as well, and the test process itself keeps its own limit.
korvanel::FileWriteResult writeInChildWithLimit(const std::string& path, const Bytes& bytes,
                                                rlim_t fileSizeLimit) {
    // The pipe is made before the fork so that the child inherits the write end and can send back
    // its report.
    int channel[2];
    if (::pipe(channel) != 0) {
        return {false, "pipe failed"};
    }
    // Flushing stdio before the fork keeps output that is still buffered from being written twice,
    // once by each process.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        // With SIGXFSZ ignored, a write that would grow a file past the limit returns EFBIG rather
        // than ending the child.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        // Only the soft limit is lowered, and it stays under the hard limit read just before, so
        // no privilege is needed. With a limit of 4095 and 4096 bytes to write, only the last byte
        // fails.
        limit.rlim_cur = fileSizeLimit;
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            ::_exit(2);
        }
        // The writer is created inside the child, so only its writes run under the lowered limit.
        QtBinaryFile files;
        const auto result = files.writeAll(path, bytes);
        // Report format: the first character is '1' or '0' for ok, and the rest is the error text.
        // A success with no error is just "1".
        const std::string report = (result.ok ? "1" : "0") + result.error;
        // A short write to the pipe gives exit code 3. _exit skips the atexit handlers and stdio
        // flushes that the child shares with the copied parent state.
        const bool sent = ::write(channel[1], report.data(), report.size()) ==
                          static_cast<ssize_t>(report.size());
        ::_exit(sent ? 0 : 3);
    }
    ::close(channel[1]);
    // The parent has closed its own write end, so read sees end-of-file once the child's end
    // closes at exit; if the parent kept that end open, the loop would never end.
    std::string report;
    char chunk[256];
    for (ssize_t got; (got = ::read(channel[0], chunk, sizeof chunk)) > 0;) {
        report.append(chunk, static_cast<std::size_t>(got));
    }
    ::close(channel[0]);
    // A failed fork, a child killed by a signal, any non-zero exit code or an empty report all
    // collapse into "child failed". A real write error therefore can never be confused with a
    // broken harness.
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0 || report.empty()) {
        return {false, "child failed"};
    }
    // Splits the report: the first character becomes ok and the rest becomes the error text, so
    // "1" gives ok with an empty error.
    return {report[0] == '1', report.substr(1)};
}

// A small file system of its own, so that running out of room is real. Needs the right to
// mount, which a test may not have.
class SmallDisk {
  public:
    // For 64 KiB the option string is "size=64k". mounted_ is false when the directory cannot be
    // made or the mount call fails, and only then does error_ hold the strerror text.
    SmallDisk(const QString& mountPoint, int kibibytes) : mountPoint_(mountPoint.toStdString()) {
        const std::string options = "size=" + std::to_string(kibibytes) + "k";
        mounted_ = QDir().mkpath(mountPoint) &&
                   ::mount("tmpfs", mountPoint_.c_str(), "tmpfs", 0, options.c_str()) == 0;
        error_ = mounted_ ? std::string() : std::strerror(errno);
    }
    // The lazy detach unmount succeeds even while something still holds the mount busy, and
    // QTemporaryDir removes the empty mount point later.
    ~SmallDisk() {
        if (mounted_) {
            ::umount2(mountPoint_.c_str(), MNT_DETACH);
        }
    }
    // Copying is forbidden so that exactly one object owns the mount and unmounts it.
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& error() const { return error_; }

  private:
    std::string mountPoint_;
    std::string error_;
    bool mounted_ = false;
};

// lstat does not follow links, so a symlink reports "link" rather than its target's kind. The
// returned strings match the kinds used by the write-refusal rows, so they compare directly.
QString fileType(const QString& path) {
    struct stat info {};
    if (::lstat(path.toLocal8Bit().constData(), &info) != 0) {
        return "missing";
    }
    switch (info.st_mode & S_IFMT) {
    case S_IFREG:
        return "file";
    case S_IFDIR:
        return "directory";
    case S_IFIFO:
        return "fifo";
    case S_IFCHR:
        return "character device";
    case S_IFLNK:
        return "link";
    default:
        return "other";
    }
}

// The error must be non-empty and must not be the text strerror gives for a number it does not
// know, so it must come from a real errno.
void verifyOsReason(const std::string& error) {
    QVERIFY(!error.empty());
    QVERIFY2(error.find("Unknown error") == std::string::npos, error.c_str());
}

} // namespace

// One QtBinaryFile serves every test, while dir_ is replaced before each one.
class TestQtBinaryFile : public QObject {
    Q_OBJECT

  private slots:
    void init();

    void readsAFileInAReadOnlyDirectory();
    void readOfAMissingFileFailsWithoutCreatingIt();
    void readOfADirectoryFails();
    void readRefusesAFileLongerThanTheLimit_data();
    void readRefusesAFileLongerThanTheLimit();
    void writeReplacesTheContentExactly_data();
    void writeReplacesTheContentExactly();
    void writeIntoAMissingDirectoryFailsAndCreatesNothing();
    void writeCutShortLeavesTheOldFileUntouched_data();
    void writeCutShortLeavesTheOldFileUntouched();
    void writeOntoAFullDiskLeavesTheOldFileUntouched_data();
    void writeOntoAFullDiskLeavesTheOldFileUntouched();
    void readRefusesAnythingButARegularFile_data();
    void readRefusesAnythingButARegularFile();
    void writeRefusesATargetThatIsNotARegularFile_data();
    void writeRefusesATargetThatIsNotARegularFile();
    void writeThroughALinkReplacesTheFileItPointsTo();
    void writeKeepsThePermissionsOfTheFileItReplaces();
    void aRelativeNameIsTakenFromTheCurrentFolder();
    void onlyAnExistingFileThisUserMayNotWriteIsReadOnly();

  private:
    std::unique_ptr<QTemporaryDir> dir_;
    QtBinaryFile files_;
};

// QtTest runs init before every test function and every data row. Reassigning the unique_ptr
// deletes the previous temporary directory.
void TestQtBinaryFile::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

// The folder is left read and execute only, so nothing can be created beside the file. Write
// access is given back before the assertions, so that cleanup can still delete the folder when a
// check returns early.
void TestQtBinaryFile::readsAFileInAReadOnlyDirectory() {
    const QString sub = dir_->filePath("locked");
    QVERIFY(QDir().mkdir(sub));
    const QString path = sub + "/chip.bin";
    const Bytes content = pattern(300);
    QVERIFY(writeRaw(path, content));
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    QVERIFY(QFile::setPermissions(sub, QFile::ReadOwner | QFile::ExeOwner));

    const auto result = files_.readAll(path.toStdString(), 1024);
    QFile::setPermissions(sub, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY2(result.ok, result.error.c_str());
    QVERIFY(!result.tooLarge);
    QCOMPARE(result.bytes, content);
}

// The expected text is the reader's exact wording. The file must still be absent afterwards, which
// rules out opening with create.
void TestQtBinaryFile::readOfAMissingFileFailsWithoutCreatingIt() {
    const QString path = dir_->filePath("missing.bin");
    const auto result = files_.readAll(path.toStdString(), 1024);
    QVERIFY(!result.ok);
    QVERIFY(!result.tooLarge);
    QCOMPARE(result.error, std::string("fajl ne postoji"));
    QVERIFY(!QFile::exists(path));
}

// The temporary directory itself is passed as the path.
void TestQtBinaryFile::readOfADirectoryFails() {
    const auto result = files_.readAll(dir_->path().toStdString(), 1024);
    QVERIFY(!result.ok);
    QCOMPARE(result.error, std::string("to je folder"));
}

// The limit is inclusive: 32768 bytes against a limit of 32768 passes, while 32769 sets tooLarge.
// An empty file passes even with a limit of 0.
void TestQtBinaryFile::readRefusesAFileLongerThanTheLimit_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("limit");
    QTest::addColumn<bool>("tooLarge");
    QTest::newRow("empty file") << 0 << 0 << false;
    QTest::newRow("exactly the limit") << 32768 << 32768 << false;
    QTest::newRow("one byte over") << 32769 << 32768 << true;
    QTest::newRow("far over") << 65536 << 16 << true;
}

// A refused file also gives ok false and no bytes at all, not a truncated prefix.
void TestQtBinaryFile::readRefusesAFileLongerThanTheLimit() {
    QFETCH(int, size);
    QFETCH(int, limit);
    QFETCH(bool, tooLarge);
    const QString path = dir_->filePath("chip.bin");
    const Bytes content = pattern(static_cast<std::size_t>(size));
    QVERIFY(writeRaw(path, content));

    const auto result = files_.readAll(path.toStdString(), static_cast<std::size_t>(limit));
    QCOMPARE(result.tooLarge, tooLarge);
    QCOMPARE(result.ok, !tooLarge);
    QCOMPARE(result.bytes, tooLarge ? Bytes{} : content);
}

// The rows cover a new file, shrinking from 4096 to 256 bytes so the stale tail must go, growing
// from 16 bytes, and emptying to 0 bytes.
void TestQtBinaryFile::writeReplacesTheContentExactly_data() {
    QTest::addColumn<bool>("oldExists");
    QTest::addColumn<int>("oldSize");
    QTest::addColumn<int>("newSize");
    QTest::newRow("new file") << false << 0 << 256;
    QTest::newRow("longer old file") << true << 4096 << 256;
    QTest::newRow("shorter old file") << true << 16 << 256;
    QTest::newRow("emptied") << true << 256 << 0;
}

// The directory listing must hold only chip.bin, so no other regular file may be left behind
// beside the target.
void TestQtBinaryFile::writeReplacesTheContentExactly() {
    QFETCH(bool, oldExists);
    QFETCH(int, oldSize);
    QFETCH(int, newSize);
    const QString path = dir_->filePath("chip.bin");
    if (oldExists) {
        QVERIFY(writeRaw(path, Bytes(static_cast<std::size_t>(oldSize), 0xEE)));
    }
    const Bytes content = pattern(static_cast<std::size_t>(newSize));

    const auto result = files_.writeAll(path.toStdString(), content);
    QVERIFY2(result.ok, result.error.c_str());
    QCOMPARE(readRaw(path), content);
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files), QStringList{"chip.bin"});
}

// Nothing may be created, not even the missing folder.
void TestQtBinaryFile::writeIntoAMissingDirectoryFailsAndCreatesNothing() {
    const QString path = dir_->filePath("gone/chip.bin");
    const auto result = files_.writeAll(path.toStdString(), pattern(16));
    QVERIFY(!result.ok);
    QCOMPARE(result.error, std::string("folder ne postoji"));
    QVERIFY(QDir(dir_->path()).isEmpty());
}

// Most limits sit one byte under the new size, so the write fails on its very last byte; for
// example, 16384 bytes with a limit of 16383. The last row fails after 1024 bytes, and the old
// 100-byte file is under every limit.
void TestQtBinaryFile::writeCutShortLeavesTheOldFileUntouched_data() {
    QTest::addColumn<int>("newSize");
    QTest::addColumn<int>("limit");
    // Around the 16 KiB that a buffered writer may hold back until the final flush.
    QTest::newRow("4 KiB") << 4096 << 4095;
    QTest::newRow("16 KiB less one") << 16383 << 16382;
    QTest::newRow("16 KiB") << 16384 << 16383;
    QTest::newRow("16 KiB and one") << 16385 << 16384;
    QTest::newRow("64 KiB, last byte") << 65536 << 65535;
    QTest::newRow("64 KiB, early") << 65536 << 1024;
}

// Running out of room at any point must not cost the user the file that was there.
void TestQtBinaryFile::writeCutShortLeavesTheOldFileUntouched() {
    // The test expects a failure carrying a real OS reason, the old 100 bytes unchanged, and no
    // other file left, hidden ones included.
    QFETCH(int, newSize);
    QFETCH(int, limit);
    const QString path = dir_->filePath("chip.bin");
    const Bytes old = pattern(100);
    QVERIFY(writeRaw(path, old));

    const auto result =
        writeInChildWithLimit(path.toStdString(), Bytes(static_cast<std::size_t>(newSize), 0x5A),
                              static_cast<rlim_t>(limit));
    QVERIFY(!result.ok);
    verifyOsReason(result.error);
    QCOMPARE(readRaw(path), old);
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"chip.bin"});
}

void TestQtBinaryFile::writeOntoAFullDiskLeavesTheOldFileUntouched_data() {
    QTest::addColumn<int>("freeBytes");
    QTest::addColumn<int>("newSize");
    // freeBytes is the room left once the old file and the filler are in place. At 8192 free, 4096
    // bytes fit but 16383 do not.
    QTest::addColumn<bool>("fits");
    QTest::newRow("4 KiB onto a full disk") << 0 << 4096 << false;
    QTest::newRow("16 KiB less one") << 8192 << 16383 << false;
    QTest::newRow("16 KiB") << 8192 << 16384 << false;
    QTest::newRow("16 KiB and one") << 8192 << 16385 << false;
    QTest::newRow("64 KiB") << 8192 << 65536 << false;
    QTest::newRow("4 KiB that fits") << 8192 << 4096 << true;
}

void TestQtBinaryFile::writeOntoAFullDiskLeavesTheOldFileUntouched() {
    QFETCH(int, freeBytes);
    QFETCH(int, newSize);
    QFETCH(bool, fits);
    const QString mountPoint = dir_->filePath("disk");
    constexpr int diskKiB = 64;
    SmallDisk disk(mountPoint, diskKiB);
    // The test is skipped rather than failed where mounting is not allowed.
    if (!disk.mounted()) {
        QSKIP(("cannot mount a small tmpfs here: " + disk.error()).c_str());
    }
    const QString path = mountPoint + "/chip.bin";
    const Bytes old = pattern(4096);
    QVERIFY(writeRaw(path, old));
    // For 8192 free bytes the filler is 65536 - 4096 - 8192 = 53248 bytes; for 0 free it is 61440.
    const int filler = diskKiB * 1024 - 4096 - freeBytes;
    // A filler write that stops short of its size means the disk is already full, as meant.
    writeRaw(mountPoint + "/filler", Bytes(static_cast<std::size_t>(filler), 0));

    const Bytes content = pattern(static_cast<std::size_t>(newSize));
    const auto result = files_.writeAll(path.toStdString(), content);
    QCOMPARE(result.ok, fits);
    if (fits) {
        QCOMPARE(readRaw(path), content);
    } else {
        verifyOsReason(result.error);
        QCOMPARE(readRaw(path), old);
    }
    // Whether or not the write fitted, only the old file and the filler may remain on the small
    // disk.
    QCOMPARE(QDir(mountPoint).entryList(QDir::Files | QDir::Hidden),
             (QStringList{"chip.bin", "filler"}));
}

// Relative rows are joined to the temporary directory, so "." means the directory itself. The
// /proc rows report a size of 0 although reading them gives content.
void TestQtBinaryFile::readRefusesAnythingButARegularFile_data() {
    QTest::addColumn<QString>("path");
    QTest::newRow("FIFO without a writer") << "fifo";
    QTest::newRow("directory") << ".";
    QTest::newRow("/dev/zero") << "/dev/zero";
    QTest::newRow("/dev/urandom") << "/dev/urandom";
    QTest::newRow("/dev/null") << "/dev/null";
    QTest::newRow("/proc file of size 0") << "/proc/self/status";
    QTest::newRow("/proc directory") << "/proc/self";
}

// Their sizes read as 0 or say nothing of what reading gives, and a FIFO without a writer would
// block the window until someone writes into it.
void TestQtBinaryFile::readRefusesAnythingButARegularFile() {
    QFETCH(QString, path);
    // Every row makes the FIFO, even when it is not used, and the fresh directory from init keeps
    // mkfifo from colliding.
    QVERIFY(::mkfifo(dir_->filePath("fifo").toLocal8Bit().constData(), 0600) == 0);
    const QString full = path.startsWith(u'/') ? path : dir_->filePath(path);

    // The result must be marked notRegularFile, not tooLarge, with no bytes and an OS reason.
    const auto result = files_.readAll(full.toStdString(), 1024);
    QVERIFY(!result.ok);
    QVERIFY(result.notRegularFile);
    QVERIFY(!result.tooLarge);
    QVERIFY(result.bytes.empty());
    verifyOsReason(result.error);
}

void TestQtBinaryFile::writeRefusesATargetThatIsNotARegularFile_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("FIFO") << "fifo";
    QTest::newRow("directory") << "directory";
    QTest::newRow("device node") << "character device";
    QTest::newRow("link to a FIFO") << "link";
}

void TestQtBinaryFile::writeRefusesATargetThatIsNotARegularFile() {
    QFETCH(QString, kind);
    const QString path = dir_->filePath("target");
    const QByteArray name = path.toLocal8Bit();
    if (kind == "fifo") {
        QVERIFY(::mkfifo(name.constData(), 0600) == 0);
    } else if (kind == "directory") {
        QVERIFY(QDir().mkdir(path));
    } else if (kind == "character device") {
        // The null device's numbers: harmless should the test ever write into it.
        if (::mknod(name.constData(), S_IFCHR | 0600, makedev(1, 3)) != 0) {
            QSKIP("cannot make a device node here");
        }
    } else {
        QVERIFY(::mkfifo(dir_->filePath("fifo").toLocal8Bit().constData(), 0600) == 0);
        // The relative link "fifo" resolves inside the same directory.
        QVERIFY(::symlink("fifo", name.constData()) == 0);
    }

    const auto result = files_.writeAll(path.toStdString(), pattern(64));
    QVERIFY(!result.ok);
    QVERIFY(result.notRegularFile);
    verifyOsReason(result.error);
    QCOMPARE(fileType(path), kind);
    // No dot-named file may be left behind next to the refused target.
    for (const QString& entry : QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden)) {
        QVERIFY2(!entry.startsWith(u'.'), qPrintable(entry));
    }
}

// The link is the user's: it must stay a link, and the file it points to, in another
// directory, gets the new bytes.
void TestQtBinaryFile::writeThroughALinkReplacesTheFileItPointsTo() {
    QVERIFY(QDir().mkdir(dir_->filePath("real")));
    QVERIFY(QDir().mkdir(dir_->filePath("links")));
    const QString real = dir_->filePath("real/chip.bin");
    const QString link = dir_->filePath("links/chip.bin");
    QVERIFY(writeRaw(real, pattern(300)));
    // The link target is relative to the links folder, so it reaches into real through "..".
    QVERIFY(::symlink("../real/chip.bin", link.toLocal8Bit().constData()) == 0);

    const Bytes content(20, 0x33);
    const auto result = files_.writeAll(link.toStdString(), content);
    QVERIFY2(result.ok, result.error.c_str());
    QCOMPARE(fileType(link), QString("link"));
    QCOMPARE(readRaw(real), content);
    QCOMPARE(QDir(dir_->filePath("real")).entryList(QDir::Files | QDir::Hidden),
             QStringList{"chip.bin"});
    // System is added so that any special file or broken link left in the folder would be listed
    // too.
    QCOMPARE(QDir(dir_->filePath("links"))
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System),
             QStringList{"chip.bin"});
}

// The new file takes the old one's place, so it must not come with other permissions.
void TestQtBinaryFile::writeKeepsThePermissionsOfTheFileItReplaces() {
    const QString path = dir_->filePath("chip.bin");
    QVERIFY(writeRaw(path, pattern(10)));
    // The comparison masks with 07777, so the setuid, setgid and sticky bits must match as well.
    QVERIFY(::chmod(path.toLocal8Bit().constData(), 0640) == 0);

    QVERIFY(files_.writeAll(path.toStdString(), pattern(20)).ok);
    struct stat info {};
    QVERIFY(::stat(path.toLocal8Bit().constData(), &info) == 0);
    QCOMPARE(info.st_mode & 07777, 0640u);
}

// The recent files keep a path that leads to the same file from any folder.
void TestQtBinaryFile::aRelativeNameIsTakenFromTheCurrentFolder() {
    const QString before = QDir::currentPath();
    // The current folder is restored before any comparison, so a failure cannot leave later tests
    // in the temporary folder.
    QVERIFY(QDir::setCurrent(dir_->path()));
    const std::string inside = files_.absolutePath("sub/../chip.bin");
    QVERIFY(QDir::setCurrent(before));
    // "sub" does not exist, yet "sub/../chip.bin" still resolves to chip.bin, so ".." is collapsed
    // without looking on disk. The canonical path is compared because the temporary directory may
    // lie under a link.
    QCOMPARE(inside, QDir(dir_->path()).canonicalPath().toStdString() + "/chip.bin");
    // An absolute path comes back unchanged, with its ".." still in it.
    QCOMPARE(files_.absolutePath("/d/../chip.bin"), std::string("/d/../chip.bin"));
}

void TestQtBinaryFile::onlyAnExistingFileThisUserMayNotWriteIsReadOnly() {
    const QString path = dir_->filePath("chip.bin");
    // A missing file is not read-only, and neither is one the user may write.
    QVERIFY(!files_.readOnly(path.toStdString()));
    QVERIFY(writeRaw(path, pattern(3)));
    QVERIFY(!files_.readOnly(path.toStdString()));
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
    // Root may write it all the same, as the save would.
    QCOMPARE(files_.readOnly(path.toStdString()), ::geteuid() != 0);
}

QTEST_GUILESS_MAIN(TestQtBinaryFile)
#include "qt_binary_file_test.moc"
