// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestPrinting.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#ifdef Q_OS_UNIX
#include "platform/qt/QtSerialLink.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#endif

namespace {

// Generous: a 128-byte part takes well under a second at line speed.
constexpr int finishWithinMs = 20'000;

} // namespace

// The real program, with the built-in simulator on the real clock, as a script would run it.
class CliExecutableTest : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir dir_;

    QProcessEnvironment environment() const {
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", dir_.filePath("config"));
        env.insert("HOME", dir_.path());
        // The messages compared are Serbian, whatever the system's language.
        env.insert("LC_ALL", "C.UTF-8");
        return env;
    }

    void start(QProcess& process, const QStringList& args) const {
        process.setProcessEnvironment(environment());
        process.setWorkingDirectory(dir_.path());
        process.start(KORVANEL_CLI, args);
        QVERIFY(process.waitForStarted());
    }

  private slots:
    void readsProgramsAndVerifiesASmallPart() {
        const QString image = dir_.filePath("image.bin");
        QFile file(image);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("\x01\x02\x03", 3));
        file.close();

        QProcess program;
        start(program, {"--port", "simulator", "--part", "24C01", "--json", "program", image});
        QVERIFY(program.waitForFinished(finishWithinMs));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        const auto result = QJsonDocument::fromJson(program.readAllStandardOutput()).object();
        QCOMPARE(result["result"].toString(), QString("ok"));
        QCOMPARE(result["bytesMoved"].toInt(), 128); // the verification reads the whole chip

        QProcess read;
        start(read, {"--port", "simulator", "--part", "24C01", "read", "chip.bin"});
        QVERIFY(read.waitForFinished(finishWithinMs));
        QCOMPARE(read.exitCode(), 0);
        QFile chip(dir_.filePath("chip.bin"));
        QVERIFY(chip.open(QIODevice::ReadOnly));
        QCOMPARE(chip.readAll(), QByteArray(128, '\xFF')); // every run has a new simulator
        // Not a terminal: plain progress lines.
        QVERIFY(read.readAllStandardError().contains("Citanje  128/128 B  100 %"));

        // The window's settings are read, never written.
        QVERIFY(!QDir(dir_.filePath("config")).exists());
    }

#ifdef Q_OS_UNIX
    // Made real: a script programs in one run and checks in the next through a simulator
    // kept in a file, and pipes an image in and the chip out through "-".
    void aScriptRunAcrossProcesses() {
        QProcess shell;
        shell.setProcessEnvironment(environment());
        shell.setWorkingDirectory(dir_.path());
        shell.start("/bin/sh",
                    {"-c",
                     "printf 'abc' | \"$1\" --port simulator:chips.state --part 24C01 "
                     "-q program - || exit 10\n"
                     "\"$1\" --port simulator:chips.state --part 24C01 read - || exit 11\n"
                     "\"$1\" --port simulator:chips.state --part 24C01 -q blank >/dev/null\n"
                     "echo \" blank:$?\"",
                     "sh", KORVANEL_CLI});
        QVERIFY(shell.waitForFinished(finishWithinMs));
        QVERIFY2(shell.exitCode() == 0, shell.readAllStandardError().constData());
        QCOMPARE(shell.readAllStandardOutput(),
                 QByteArray("abc") + QByteArray(125, '\xFF') + " blank:1\n");
    }

    void interruptEndsALongReadWithoutAFile() {
        QProcess read;
        start(read, {"--port", "simulator", "--part", "24LC256", "read", "big.bin"});
        // Once the first progress line shows the read under way, whenever that is.
        read.setReadChannel(QProcess::StandardError);
        QVERIFY(read.waitForReadyRead(finishWithinMs));
        QVERIFY(read.state() == QProcess::Running);
        ::kill(static_cast<pid_t>(read.processId()), SIGINT);
        QVERIFY(read.waitForFinished(finishWithinMs));
        QCOMPARE(read.exitStatus(), QProcess::NormalExit);
        QCOMPARE(read.exitCode(), 128 + SIGINT);
        QVERIFY(!QFile::exists(dir_.filePath("big.bin")));
        QVERIFY(read.readAllStandardError().contains("Prekinuto"));
    }

    // A name is bytes: one that is not UTF-8 is read to and verified from as given.
    void fileNamesKeepTheirBytes() {
        QProcess shell;
        shell.setProcessEnvironment(environment());
        shell.setWorkingDirectory(dir_.path());
        shell.start("/bin/sh", {"-c",
                                "name=$(printf 'chip\\377.bin')\n"
                                "\"$1\" --port simulator --part 24C01 --quiet read \"$name\" &&\n"
                                "\"$1\" --port simulator --part 24C01 verify \"$name\"",
                                "sh", KORVANEL_CLI});
        QVERIFY(shell.waitForFinished(finishWithinMs));
        QVERIFY2(shell.exitCode() == 0, shell.readAllStandardError().constData());
        QCOMPARE(shell.readAllStandardOutput(),
                 QByteArray("Verifikacija OK: cip 24C01 = chip\xFF.bin.\n"));
        const QByteArray file = QFile::encodeName(dir_.path()) + "/chip\xFF.bin";
        QVERIFY(::unlink(file.constData()) == 0);
    }

    // A result that never reaches standard output is an error, as in coreutils: a full disk,
    // or a pipe that is full and does not wait for its reader.
    void fullStandardOutputIsAnError() {
        QProcess parts;
        parts.setStandardOutputFile("/dev/full");
        start(parts, {"parts"});
        QVERIFY(parts.waitForFinished(finishWithinMs));
        QCOMPARE(parts.exitStatus(), QProcess::NormalExit);
        QCOMPARE(parts.exitCode(), 4);
        QCOMPARE(parts.readAllStandardError(),
                 QByteArray("Greska pri pisanju na standardni izlaz: No space left on device\n"));

        int pipe[2];
        QVERIFY(::pipe(pipe) == 0);
        QVERIFY(::fcntl(pipe[1], F_SETFL, O_NONBLOCK) == 0);
        const char chunk[512] = {};
        while (::write(pipe[1], chunk, sizeof chunk) > 0) {
        }
        QProcess identify;
        const int full = pipe[1];
        identify.setChildProcessModifier([full] { ::dup2(full, STDOUT_FILENO); });
        start(identify, {"--port", "simulator", "--part", "24C01", "--json", "identify"});
        QVERIFY(identify.waitForFinished(finishWithinMs));
        ::close(pipe[0]);
        ::close(pipe[1]);
        QCOMPARE(identify.exitCode(), 4);
        QVERIFY(identify.readAllStandardError().endsWith(
            "Greska pri pisanju na standardni izlaz: Resource temporarily unavailable\n"));
    }

    // Made real: a programmer the test holds open, reached by another of its names, is busy,
    // named with its holder as the window names it; a script tells it from a missing one.
    void aPortInUseIsNamedWithItsHolder() {
        const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
        QVERIFY(master >= 0 && ::grantpt(master) == 0 && ::unlockpt(master) == 0);
        const QString node = ::ptsname(master);
        const QString byId = dir_.filePath("usb-Korvanel_Programmer-if00");
        QVERIFY(QFile::link(node, byId));
        korvanel::QtSerialLink holder(node.toStdString());
        QVERIFY2(holder.setPortOpen(true), holder.errorText().c_str());
        std::ifstream comm("/proc/self/comm");
        std::string command;
        std::getline(comm, command);
        const QString busy = "Port " + node + " je zauzet (proces " + QString::number(::getpid()) +
                             ", " + QString::fromStdString(command) + ")";

        QProcess identify;
        start(identify, {"--port", byId, "--part", "24C01", "--json", "identify"});
        QVERIFY(identify.waitForFinished(finishWithinMs));
        QCOMPARE(identify.exitCode(), 3);
        QCOMPARE(QString::fromUtf8(identify.readAllStandardError()), busy + "\n");
        const auto result = QJsonDocument::fromJson(identify.readAllStandardOutput()).object();
        QCOMPARE(result["result"].toString(), QString("error"));
        QCOMPARE(result["error"].toString(), QString("port-busy"));
        QCOMPARE(result["message"].toString(), busy);
        ::close(master);
    }

    // Made real: a user without the right to open a device node is told why and how to get it.
    void permissionDeniedGivesTheDialoutHint() {
        if (::geteuid() != 0 || !QFile::exists("/usr/sbin/runuser")) {
            QSKIP("needs root to run the program as another user");
        }
        // nobody cannot start a program below a folder closed to it, as a clone under a 0700
        // folder is: it runs a copy from a folder of its own, where the device node waits too.
        QTemporaryDir scratch(QDir::tempPath() + "/korvanel-nobody-XXXXXX");
        QVERIFY(scratch.isValid());
        QVERIFY(::chmod(QFile::encodeName(scratch.path()).constData(), 0755) == 0);
        const QString program = scratch.filePath("korvanel-cli");
        QVERIFY(QFile::copy(KORVANEL_CLI, program));
        QVERIFY(::chmod(QFile::encodeName(program).constData(), 0755) == 0);
        if (QProcess::execute("/usr/sbin/runuser", {"-u", "nobody", "--", "test", "-x", program}) !=
            0) {
            QSKIP(qPrintable("nobody cannot reach " + program + ": a folder above it is closed"));
        }

        const QString device = scratch.filePath("ttyLocked");
        QFile node(device);
        QVERIFY(node.open(QIODevice::WriteOnly));
        node.close();
        QVERIFY(::chmod(QFile::encodeName(device).constData(), 0600) == 0);

        QProcess process;
        process.setProcessEnvironment(environment());
        process.setWorkingDirectory(scratch.path());
        process.start("/usr/sbin/runuser", {"-u", "nobody", "--", program, "--port", device,
                                            "--part", "24C01", "identify"});
        QVERIFY(process.waitForFinished(finishWithinMs));
        const QByteArray err = process.readAllStandardError();
        QVERIFY2(process.exitCode() == 3, err.constData());
        QVERIFY2(
            err.contains("ne moze da se otvori: pristup " + device.toUtf8() + " nije dozvoljen"),
            err.constData());
        QVERIFY2(err.contains("sudo usermod -aG dialout $USER"), err.constData());
    }
#endif
};

QTEST_GUILESS_MAIN(CliExecutableTest)
#include "cli_executable_test.moc"
