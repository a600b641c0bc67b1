// SPDX-License-Identifier: GPL-3.0-or-later
// The serial number state file on a real file system: found through links, locked, waited
// for, read with the white space editors leave, and replaced keeping its mode.
#include "cli/SerialNumbers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

using namespace korvanel;
using namespace korvanel::cli;

Q_DECLARE_METATYPE(std::optional<quint64>)

namespace {

constexpr Nanos second = 1'000'000'000;

// A second holder of the state's lock, as another run would hold it.
class OtherRun {
  public:
    explicit OtherRun(const std::string& lockFile)
        : fd_(::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
        QVERIFY(fd_ >= 0);
        QCOMPARE(::flock(fd_, LOCK_EX | LOCK_NB), 0);
    }
    ~OtherRun() { release(); }
    OtherRun(const OtherRun&) = delete;
    OtherRun& operator=(const OtherRun&) = delete;
    void release() {
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }

  private:
    int fd_;
};

// Time that passes only when the taker sleeps.
struct VirtualWait {
    Nanos now = 0;
    int notices = 0;
    std::string notice;
    std::function<void(Nanos)> atTime = [](Nanos) {};
    std::function<bool(Nanos)> stopAt = [](Nanos) { return false; };

    StateWait wait() {
        return {[this] { return now; },
                [this](std::chrono::milliseconds step) {
                    now += std::chrono::duration_cast<std::chrono::nanoseconds>(step).count();
                    atTime(now);
                },
                [this] { return stopAt(now); },
                [this](const std::string& text) {
                    ++notices;
                    notice = text;
                }};
    }
};

} // namespace

class CliSerialStateTest : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir dir_;
    mode_t umask_ = 0;

    std::string path(const char* name) const { return dir_.filePath(name).toStdString(); }

    static void write(const std::string& file, const QByteArray& text) {
        QFile out(QString::fromStdString(file));
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(text);
    }

    static QByteArray read(const std::string& file) {
        QFile in(QString::fromStdString(file));
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }

    static SerialOptions options(const std::string& state, int bytes = 4) {
        SerialOptions options;
        options.stateFile = state;
        options.bytes = bytes;
        return options;
    }

    static mode_t modeOf(const std::string& file) {
        struct stat status {};
        return ::lstat(file.c_str(), &status) == 0 ? status.st_mode : 0;
    }

  private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        umask_ = ::umask(022);
    }
    void cleanupTestCase() { ::umask(umask_); }
    void init() {
        QDir(dir_.path()).removeRecursively();
        QVERIFY(QDir().mkpath(dir_.path()));
    }

    // A number taken through any name of the state is gone for every other name, the links
    // stay links, and the file keeps the mode that lets its group take numbers; the lock
    // file, made beside the real file, gets that mode too.
    void linksLeadToOneState_data() {
        QTest::addColumn<QString>("link");   // the name given, made to lead to "real/serial"
        QTest::addColumn<QString>("target"); // what the link holds
        QTest::newRow("absolute link") << "line-serial"
                                       << "";
        QTest::newRow("relative link") << "line-serial"
                                       << "real/serial";
        QTest::newRow("link to a link") << "second"
                                        << "line-serial";
    }
    void linksLeadToOneState() {
        QFETCH(QString, link);
        QFETCH(QString, target);
        QVERIFY(QDir(dir_.path()).mkdir("real"));
        const std::string real = path("real/serial");
        write(real, "100\n");
        QCOMPARE(::chmod(real.c_str(), 0664), 0);
        QCOMPARE(::symlink(real.c_str(), path("line-serial").c_str()), 0);
        if (link == "second") {
            QCOMPARE(::symlink(target.toStdString().c_str(), path("second").c_str()), 0);
        } else if (!target.isEmpty()) {
            QVERIFY(QFile::remove(dir_.filePath(link)));
            QCOMPARE(::symlink(target.toStdString().c_str(), path("line-serial").c_str()), 0);
        }
        const std::string name = path(link.toUtf8().constData());

        QCOMPARE(takeSerial(options(name)).number, std::optional<std::uint64_t>(100));
        QCOMPARE(takeSerial(options(real)).number, std::optional<std::uint64_t>(101));
        QCOMPARE(takeSerial(options(name)).number, std::optional<std::uint64_t>(102));

        QCOMPARE(read(real), QByteArray("103\n"));
        QVERIFY(S_ISLNK(modeOf(name)));
        QCOMPARE(modeOf(real) & 07777, mode_t{0664});
        QCOMPARE(modeOf(real + ".lock") & 07777, mode_t{0664});
        QVERIFY(!QFile::exists(QString::fromStdString(name + ".lock")));
        QVERIFY(!QFile::exists(QString::fromStdString(real + ".new")));
    }

    // A lock taken through one name holds off a run that names the file through another.
    void twoNamesLockEachOther() {
        const std::string real = path("serial");
        write(real, "7\n");
        QCOMPARE(::symlink(real.c_str(), path("line-serial").c_str()), 0);
        OtherRun other(real + ".lock");
        SerialOptions through = options(path("line-serial"));
        through.waitSeconds = 0;
        const TakenSerial taken = takeSerial(through);
        QVERIFY(!taken.number);
        QVERIFY2(taken.error.find("--serial-wait") != std::string::npos, taken.error.c_str());
        QCOMPARE(read(real), QByteArray("7\n"));
    }

    // A rename would give the new number to one name and leave the old one under the other.
    void refusesAHardLinkedState() {
        const std::string real = path("serial");
        write(real, "7\n");
        QCOMPARE(::link(real.c_str(), path("other-name").c_str()), 0);
        const TakenSerial taken = takeSerial(options(path("other-name")));
        QVERIFY(!taken.number);
        QVERIFY2(taken.error.find("tvrde veze") != std::string::npos, taken.error.c_str());
        QCOMPARE(read(real), QByteArray("7\n"));
        QCOMPARE(read(path("other-name")), QByteArray("7\n"));
    }

    // While another run holds the state: told once after a second which file is waited for,
    // a stop ends the wait with no number, the lock that comes is used, and the wait ends
    // with an error once --serial-wait has passed.
    void waitsForAnotherRun_data() {
        QTest::addColumn<qint64>("releasedAt"); // ns; 0 for never
        QTest::addColumn<qint64>("stopAt");     // ns; 0 for never
        QTest::addColumn<int>("waitSeconds");
        QTest::addColumn<std::optional<quint64>>("number");
        QTest::addColumn<bool>("interrupted");
        QTest::addColumn<int>("notices");
        QTest::newRow("released at once")
            << qint64{1} << qint64{0} << 60 << std::optional<quint64>(5) << false << 0;
        QTest::newRow("released after 2.5 s")
            << qint64{5 * second / 2} << qint64{0} << 60 << std::optional<quint64>(5) << false << 1;
        QTest::newRow("stopped after 3 s")
            << qint64{0} << qint64{3 * second} << 60 << std::optional<quint64>() << true << 1;
        QTest::newRow("stop while the lock comes") << qint64{2 * second} << qint64{2 * second} << 60
                                                   << std::optional<quint64>() << true << 1;
        QTest::newRow("given up after --serial-wait")
            << qint64{0} << qint64{0} << 5 << std::optional<quint64>() << false << 1;
        QTest::newRow("no wait at all")
            << qint64{0} << qint64{0} << 0 << std::optional<quint64>() << false << 0;
    }
    void waitsForAnotherRun() {
        QFETCH(qint64, releasedAt);
        QFETCH(qint64, stopAt);
        QFETCH(int, waitSeconds);
        QFETCH(std::optional<quint64>, number);
        QFETCH(bool, interrupted);
        QFETCH(int, notices);
        const std::string state = path("serial");
        write(state, "5\n");
        OtherRun other(state + ".lock");
        VirtualWait clock;
        clock.atTime = [&](Nanos now) {
            if (releasedAt != 0 && now >= releasedAt) {
                other.release();
            }
        };
        clock.stopAt = [&](Nanos now) { return stopAt != 0 && now >= stopAt; };
        SerialOptions given = options(state);
        given.waitSeconds = waitSeconds;
        const TakenSerial taken = takeSerial(given, clock.wait());

        QCOMPARE(taken.number.has_value(), number.has_value());
        if (number) {
            QCOMPARE(*taken.number, *number);
        }
        QCOMPARE(taken.interrupted, interrupted);
        QCOMPARE(read(state), QByteArray(number ? "6\n" : "5\n"));
        QCOMPARE(clock.notices, notices);
        if (notices > 0) {
            QVERIFY2(clock.notice.find(state) != std::string::npos, clock.notice.c_str());
        }
        if (!number && !interrupted) {
            QCOMPARE(clock.now, Nanos{waitSeconds} * second);
            QVERIFY2(taken.error.find(std::to_string(waitSeconds) + " s") != std::string::npos,
                     taken.error.c_str());
        }
    }

    // White space of any kind around the number and a byte order mark before it are what
    // editors leave; anything else is refused with what was found. The largest number of
    // eight bytes is a number like any other, and the one after it is past every number.
    void readsTheNumberAsEditorsLeaveIt_data() {
        QTest::addColumn<QByteArray>("state");
        QTest::addColumn<int>("bytes");
        QTest::addColumn<std::optional<quint64>>("number");
        QTest::addColumn<QString>("error"); // a part of it, when refused
        const auto none = std::optional<quint64>();
        QTest::newRow("plain") << QByteArray("42") << 4 << std::optional<quint64>(42) << "";
        QTest::newRow("tab before")
            << QByteArray("\t42\n") << 4 << std::optional<quint64>(42) << "";
        QTest::newRow("blank line before")
            << QByteArray("\n\n42\n") << 4 << std::optional<quint64>(42) << "";
        QTest::newRow("byte order mark, CRLF") << QByteArray("\xEF\xBB\xBF"
                                                             "42\r\n")
                                               << 4 << std::optional<quint64>(42) << "";
        QTest::newRow("form feed and spaces after")
            << QByteArray("42 \f\v \n") << 4 << std::optional<quint64>(42) << "";
        QTest::newRow("largest of 8 bytes") << QByteArray("18446744073709551615\n") << 8
                                            << std::optional<quint64>(~quint64{0}) << "";
        QTest::newRow("past the largest")
            << QByteArray("18446744073709551616\n") << 8 << none << "ne staje u 8 B";
        QTest::newRow("two numbers") << QByteArray("42 43\n") << 4 << none << "nego \"42 43\"";
        QTest::newRow("a second line") << QByteArray("42\n43\n") << 4 << none << "nego \"42\"";
        QTest::newRow("negative") << QByteArray("-1") << 4 << none << "nego \"-1\"";
        QTest::newRow("plus sign") << QByteArray("+5") << 4 << none << "nego \"+5\"";
        QTest::newRow("hex") << QByteArray("0x10") << 4 << none << "nego \"0x10\"";
        QTest::newRow("control bytes shown safely")
            << QByteArray("4\x1b[2J") << 4 << none << "nego \"4?[2J\"";
        QTest::newRow("white space only")
            << QByteArray(" \n\t") << 4 << none << "ne sadrzi sledeci broj (ceo broj);";
    }
    void readsTheNumberAsEditorsLeaveIt() {
        QFETCH(QByteArray, state);
        QFETCH(int, bytes);
        QFETCH(std::optional<quint64>, number);
        QFETCH(QString, error);
        const std::string file = path("serial");
        write(file, state);
        const TakenSerial taken = takeSerial(options(file, bytes));
        QCOMPARE(taken.number.has_value(), number.has_value());
        if (number) {
            QCOMPARE(*taken.number, *number);
            return;
        }
        QVERIFY2(taken.error.find(error.toStdString()) != std::string::npos, taken.error.c_str());
        QCOMPARE(read(file), state);
    }

    // After the largest number the state holds one past it, which the next run refuses as
    // too large instead of as a broken file.
    void theLastNumberIsGivenOnce() {
        const std::string file = path("serial");
        write(file, "18446744073709551615");
        QCOMPARE(takeSerial(options(file, 8)).number,
                 std::optional<std::uint64_t>(~std::uint64_t{0}));
        QCOMPARE(read(file), QByteArray("18446744073709551616\n"));
        const TakenSerial next = takeSerial(options(file, 8));
        QVERIFY(!next.number);
        QVERIFY(next.tooLarge);
    }

    // The image's own bytes under the number, or none: past the image is padding, and an
    // erased place (0xFF) in the image is left for the number.
    void findsTheImageBytesUnderTheNumber_data() {
        QTest::addColumn<QByteArray>("image");
        QTest::addColumn<int>("address");
        QTest::addColumn<int>("bytes");
        QTest::addColumn<int>("first"); // -1 for no overlap
        QTest::addColumn<int>("last");
        const QByteArray sixteen = QByteArray::fromHex("000102030405060708090a0b0c0d0e0f");
        QTest::newRow("past the image") << sixteen << 16 << 4 << -1 << -1;
        QTest::newRow("inside") << sixteen << 4 << 4 << 4 << 7;
        QTest::newRow("over the end") << sixteen << 14 << 4 << 14 << 15;
        QTest::newRow("at the first byte") << sixteen << 0 << 1 << 0 << 0;
        QTest::newRow("erased place in the image")
            << QByteArray::fromHex("0102ffffffff0304") << 2 << 4 << -1 << -1;
        QTest::newRow("partly erased place")
            << QByteArray::fromHex("0102ffffff000304") << 2 << 4 << 2 << 5;
    }
    void findsTheImageBytesUnderTheNumber() {
        QFETCH(QByteArray, image);
        QFETCH(int, address);
        QFETCH(int, bytes);
        QFETCH(int, first);
        QFETCH(int, last);
        SerialOptions given = options("unused", bytes);
        given.address = address;
        const auto overlap =
            serialOverlap(given, std::span(reinterpret_cast<const std::uint8_t*>(image.constData()),
                                           static_cast<std::size_t>(image.size())));
        QCOMPARE(overlap.has_value(), first >= 0);
        if (overlap) {
            QCOMPARE(overlap->first, std::int64_t{first});
            QCOMPARE(overlap->last, std::int64_t{last});
        }
    }
};

QTEST_GUILESS_MAIN(CliSerialStateTest)
#include "cli_serial_state_test.moc"
