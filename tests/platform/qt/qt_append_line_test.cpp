// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/AppendLine.h"
#include "texts/SharedTexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

using korvanel::appendLineToFile;
namespace texts = korvanel::texts;

namespace {

constexpr std::string_view line = "{\"result\":\"ok\",\"exitCode\":0}\n";

void writeRaw(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray readRaw(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// Appends in a child process whose files may grow to at most fileSizeLimit bytes, as a disk
// that fills up would let them, with SIGXFSZ ignored so that a write past the limit fails
// instead of killing it. The limit binds root too, and this process keeps its own. The child's
// reason, or "child failed".
std::string appendInChildWithLimit(const std::string& path, rlim_t fileSizeLimit) {
    int channel[2];
    if (::pipe(channel) != 0) {
        return "pipe failed";
    }
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = fileSizeLimit;
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            ::_exit(2);
        }
        const std::string reason = appendLineToFile(path, line);
        const bool sent = ::write(channel[1], reason.data(), reason.size()) ==
                          static_cast<ssize_t>(reason.size());
        ::_exit(sent ? 0 : 3);
    }
    ::close(channel[1]);
    std::string reason;
    char chunk[256];
    for (ssize_t got; (got = ::read(channel[0], chunk, sizeof chunk)) > 0;) {
        reason.append(chunk, static_cast<std::size_t>(got));
    }
    ::close(channel[0]);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        return "child failed";
    }
    return reason;
}

} // namespace

class TestAppendLine : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;

    QString path(const QString& name) const { return dir_->filePath(name); }

  private slots:
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
    }

    // Every line starts on a line of its own, also after a fragment a writer left behind.
    void aLineStartsOnALineOfItsOwn_data() {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        const QByteArray added(line.data(), static_cast<qsizetype>(line.size()));
        QTest::newRow("new log") << false << QByteArray() << added;
        QTest::newRow("empty log") << true << QByteArray() << added;
        QTest::newRow("whole lines") << true << QByteArray("{}\n") << "{}\n" + added;
        QTest::newRow("a fragment at the end")
            << true << QByteArray("{\"res") << "{\"res\n" + added;
    }
    void aLineStartsOnALineOfItsOwn() {
        QFETCH(bool, exists);
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        const QString log = path("line.log");
        if (exists) {
            writeRaw(log, before);
        }
        QCOMPARE(appendLineToFile(log.toStdString(), line), std::string());
        QCOMPARE(readRaw(log), after);
    }

    // A link to the log is the user's: it stays a link and the line lands in the file.
    void aLinkToALogIsFollowed() {
        QVERIFY(QDir(dir_->path()).mkpath("real"));
        writeRaw(path("real/line.log"), "{}\n");
        QVERIFY(QFile::link("real/line.log", path("link.log")));
        QCOMPARE(appendLineToFile(path("link.log").toStdString(), line), std::string());
        QCOMPARE(readRaw(path("real/line.log")), "{}\n" + QByteArray(line.data()));
        QVERIFY(QFileInfo(path("link.log")).isSymLink());
    }

    // The disk takes part of the line, or none of it: nothing of it stays, the reason is given,
    // and the next line follows the last whole one directly.
    void aLineCutShortLeavesNothing_data() {
        QTest::addColumn<int>("room");
        QTest::newRow("part of the line fits") << 7;
        QTest::newRow("no room at all") << 0;
    }
    void aLineCutShortLeavesNothing() {
        QFETCH(int, room);
        const QByteArray whole = "{\"serial\":1}\n";
        const QString log = path("line.log");
        writeRaw(log, whole);

        const std::string reason =
            appendInChildWithLimit(log.toStdString(), static_cast<rlim_t>(whole.size() + room));
        QVERIFY(!reason.empty());
        QVERIFY2(reason != "child failed", reason.c_str());
        QCOMPARE(readRaw(log), whole);

        QCOMPARE(appendLineToFile(log.toStdString(), line), std::string());
        QCOMPARE(readRaw(log), whole + QByteArray(line.data()));
    }

    // A FIFO with no reader would hold the program in open for good, and a device or a folder
    // never keeps a record: each is refused at once, in the user's words, and gets nothing.
    void refusesWhatIsNotARegularFile_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        const QString pipe = QString::fromUtf8(texts::shared().fileIsPipe);
        QTest::newRow("FIFO without a reader") << "fifo" << pipe;
        QTest::newRow("FIFO with a reader") << "read fifo" << pipe;
        QTest::newRow("link to a FIFO") << "link" << pipe;
        QTest::newRow("device") << "/dev/null" << QString::fromUtf8(texts::shared().fileIsDevice);
        QTest::newRow("folder") << "folder" << QString::fromUtf8(texts::shared().fileIsFolder);
    }
    void refusesWhatIsNotARegularFile() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        const QByteArray fifo = path("fifo").toLocal8Bit();
        QVERIFY(::mkfifo(fifo.constData(), 0600) == 0);
        QVERIFY(QDir(dir_->path()).mkpath("folder"));
        QVERIFY(QFile::link("fifo", path("link")));
        const int reader = ::open(fifo.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        QVERIFY(reader >= 0);
        if (kind != "read fifo") {
            ::close(reader);
        }
        const QString log =
            kind.startsWith(u'/') ? kind : path(kind == "read fifo" ? "fifo" : kind);

        QCOMPARE(appendLineToFile(log.toStdString(), line), reason.toStdString());
        if (kind == "read fifo") {
            char got = 0;
            const ssize_t read = ::read(reader, &got, 1);
            ::close(reader);
            QCOMPARE(read, ssize_t{0});
        }
    }
};

QTEST_GUILESS_MAIN(TestAppendLine)
#include "qt_append_line_test.moc"
