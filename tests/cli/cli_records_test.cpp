// SPDX-License-Identifier: GPL-3.0-or-later
#include "Bytes.h"
#include "CliRig.h"
#include "TestPrinting.h"
#include "TextFiles.h"
#include "buffer/formats/Checksums.h"
#include "cli/SimulatorState.h"
#include "texts/ErrorKey.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace korvanel;
using namespace korvanel::cli;
using namespace korvanel::test;

using Args = std::vector<std::string>;
using Bytes = std::vector<std::uint8_t>;
Q_DECLARE_METATYPE(Args)
Q_DECLARE_METATYPE(korvanel::ExitCode)

namespace {

constexpr std::uint8_t code24C02 = 2;
constexpr int size24C02 = 256;

QJsonObject jsonOf(const std::string& text) {
    return QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

QString crcText(const Bytes& bytes) {
    return QString::fromStdString(formats::crc32Text(formats::checksums(bytes).crc32));
}

// Runs fn on the virtual clock once the unit has been sent this many bytes.
void onceSent(CliRig& rig, std::size_t sent, std::function<void()> fn) {
    auto done = std::make_shared<bool>(false);
    for (Nanos at = nanosPerMilli; at < 10'000 * nanosPerMilli; at += nanosPerMilli) {
        rig.clock.schedule(at, [&rig, sent, fn, done] {
            if (!*done && rig.simulator.bytesFromHost().size() >= sent) {
                *done = true;
                fn();
            }
        });
    }
}

} // namespace

// What a chip command records (its JSON, its log line) agrees with the chip it left and with
// the status the process ends with.
class CliRecordsTest : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir dir_;
    std::string path(const char* name) const { return dir_.filePath(name).toStdString(); }

  private slots:
    // The image's CRC-32 is of the bytes the chip got, serial number and padding included;
    // the file's stays the file's.
    void imageCrcIsOfTheBytesSent() {
        CliRig rig;
        const std::string image = path("image.bin");
        const std::string state = path("serial.txt");
        rig.files.files[image] = pattern(100);
        writeText(state, "41\n");
        QCOMPARE(rig.run({"--port", "simulator", "--part", "24C02", "--json", "--serial-at", "0x10",
                          "--serial-overwrite", "--serial-file", state, "program", image}),
                 ExitCode::Success);
        const QJsonObject result = jsonOf(rig.console.out_);
        QCOMPARE(result["serial"].toInteger(), 41);
        QCOMPARE(result["imageCrc32"].toString(), crcText(rig.simulator.memory(code24C02)));
        QCOMPARE(result["fileCrc32"].toString(), crcText(pattern(100)));
    }

    // A unit that falls silent while it is being programmed: the record says the programming
    // was cut short, with the bytes sent, not that the unit refused before anything was written.
    void programmingCutShortIsRecordedAsLost() {
        CliRig rig;
        const std::string image = path("image.bin");
        rig.files.files[image] = pattern(200);
        rig.simulator.config().silentAfter = 40;
        QCOMPARE(rig.run({"--port", "simulator", "--part", "24C02", "--json", "program", image}),
                 ExitCode::Programmer);
        const QJsonObject result = jsonOf(rig.console.out_);
        QCOMPARE(result["result"].toString(), QString("lost"));
        QCOMPARE(result["error"].toString(), QString("programmer-lost"));
        QCOMPARE(result["phase"].toString(), QString("programming"));
        QCOMPARE(result["verified"].toBool(), false);
        const int sent = result["bytesMoved"].toInt();
        QVERIFY2(sent >= 40 && sent < size24C02, QByteArray::number(sent));
        QVERIFY(!result.contains("bytesVerified"));
        QVERIFY2(contains(rig.console.err_, "cip je delimicno programiran"),
                 rig.console.err_.c_str());
    }

    // A step that fails after the operation ended (the simulator's state not saved, the chip's
    // bytes refused by standard output) fails the run, and the log line says so.
    void logLineCarriesTheProcessExitCode_data() {
        QTest::addColumn<bool>("stateUnsaved");
        QTest::newRow("simulator state not saved") << true;
        QTest::newRow("standard output refuses the chip") << false;
    }
    void logLineCarriesTheProcessExitCode() {
        QFETCH(bool, stateUnsaved);
        CliRig rig;
        const std::string log = path(QTest::currentDataTag());
        Args args{"--part", "24C02", "--log", log};
        if (stateUnsaved) {
            rig.files.diskFullAfter = 0;
            const std::string state = path("unsaved.state");
            args.insert(args.end(), {"--port", "simulator:" + state, "blank"});
        } else {
            onceSent(rig, 1, [&rig] { rig.console.outFails = "No space left on device"; });
            args.insert(args.end(), {"--port", "simulator", "read", "-"});
        }
        const ExitCode code = rig.run(args);
        QCOMPARE(code, ExitCode::FileError);
        const auto lines = jsonLines(log);
        QCOMPARE(lines.size(), std::size_t{1});
        QCOMPARE(lines[0]["exitCode"].toInt(), toInt(code));
        QCOMPARE(lines[0]["error"].toString(), QString(error_key::fileError));
    }

    // A log that cannot take the record is found before the port is opened, without blocking
    // on a pipe: nothing reaches the unit, and the run ends as a log failure. (A missing folder:
    // cli_line_test.)
    void unusableLogRefusesTheRunFirst_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a folder") << "folder";
        QTest::newRow("a pipe with no reader") << "fifo";
    }
    void unusableLogRefusesTheRunFirst() {
        QFETCH(QString, kind);
        const std::string log = path(("log-" + kind).toLatin1().constData());
        if (kind == "folder") {
            QVERIFY(QDir().mkpath(QString::fromStdString(log)));
        } else {
            QCOMPARE(::mkfifo(log.c_str(), 0600), 0);
        }
        CliRig rig;
        const std::string image = path("image.bin");
        rig.files.files[image] = pattern(100);
        QCOMPARE(rig.run({"--port", "simulator", "--part", "24C02", "--json", "--log", log,
                          "program", image}),
                 ExitCode::FileError);
        QCOMPARE(rig.simulator.bytesFromHost(), Bytes());
        QCOMPARE(rig.opened, std::vector<std::string>());
        const QJsonObject result = jsonOf(rig.console.out_);
        QCOMPARE(result["error"].toString(), QString("log"));
        QCOMPARE(result["exitCode"].toInt(), toInt(ExitCode::FileError));
        QVERIFY2(contains(rig.console.err_, "Dnevnik " + log + " ne moze da se otvori"),
                 rig.console.err_.c_str());
    }

    // A log that fails only once the chip is programmed fails the run, but the line's
    // summary still counts the chip as good.
    void logFailingLateIsNoBadChip() {
        CliRig rig;
        const std::string image = path("late.bin");
        const std::string log = path("late.log");
        rig.files.files[image] = pattern(100);
        onceSent(rig, 50, [log] {
            QFile::remove(QString::fromStdString(log));
            QDir().mkpath(QString::fromStdString(log));
        });
        QCOMPARE(rig.run({"--port", "simulator", "--part", "24C02", "--log", log, "--repeat",
                          "program", image}),
                 ExitCode::FileError);
        QVERIFY2(contains(rig.console.err_, "Upis u dnevnik " + log + " nije uspeo"),
                 rig.console.err_.c_str());
        QVERIFY2(contains(rig.console.out_, "cip 1: ispravan"), rig.console.out_.c_str());
    }

    // A verification of a file counts the bytes it compared, not the one that ended it.
    void verifyCountsTheBytesCompared() {
        CliRig rig;
        const std::string image = path("short.bin");
        rig.files.files[image] = pattern(100);
        rig.simulator.memory(code24C02) = concat({pattern(100), Bytes(156, 0xFF)});
        QCOMPARE(rig.run({"--port", "simulator", "--part", "24C02", "--json", "verify", image}),
                 ExitCode::Success);
        QCOMPARE(jsonOf(rig.console.out_)["bytesMoved"].toInt(), 100);
    }

    // Every error key the program can give, and every exit status, is in the manual.
    void manualNamesEveryErrorKeyAndExitStatus() {
        const QByteArray manual = readText(KORVANEL_MANUAL);
        QVERIFY(!manual.isEmpty());
        for (const char* key : error_key::all) {
            QVERIFY2(manual.contains(".B " + QByteArray(key) + "\n"), key);
        }
        const QByteArray statuses = manual.mid(manual.indexOf(".SH EXIT STATUS"));
        for (const ExitCode code : {ExitCode::Success, ExitCode::CheckFailed, ExitCode::BadInput,
                                    ExitCode::Programmer, ExitCode::FileError}) {
            const QByteArray entry = ".B " + QByteArray::number(toInt(code)) + "\n";
            QVERIFY2(statuses.contains(entry), entry.constData());
        }
    }

    // Every field a chip command writes into its JSON or its log line is in the manual.
    void manualNamesEveryField() {
        const QByteArray manual = readText(KORVANEL_MANUAL);
        const std::string image = path("fields.bin");
        const std::string state = path("fields-serial.txt");
        const std::string log = path("fields.log");
        writeText(state, "7\n");
        QSet<QString> keys;
        for (const Args& args : {Args{"--serial-at", "0", "--serial-overwrite", "--serial-file",
                                      state, "program", image},
                                 Args{"verify", image}, Args{"read", path("fields-read.bin")}}) {
            CliRig rig;
            rig.files.files[image] = pattern(100);
            rig.simulator.config().ignoresWritesFrom = 50;
            Args line{"--port", "simulator", "--part", "24C02", "--json", "--log", log};
            line.insert(line.end(), args.begin(), args.end());
            rig.run(line);
            for (const QString& key : jsonOf(rig.console.out_).keys()) {
                keys.insert(key);
            }
        }
        for (const QJsonObject& line : jsonLines(log)) {
            for (const QString& key : line.keys()) {
                keys.insert(key);
            }
        }
        QVERIFY(keys.contains("firstAddress") && keys.contains("serial") && keys.contains("host"));
        // In bold, alone or in a list of them.
        for (const QString& key : keys) {
            const QRegularExpression bold("^\\.(B|BR|RB) (.* )?\"?" + key + "\\b",
                                          QRegularExpression::MultilineOption);
            QVERIFY2(bold.match(QString::fromUtf8(manual)).hasMatch(), qPrintable(key));
        }
    }

    // A run on "simulator:FILE" holds the file for its whole length: a second run at the same
    // time is refused as a busy port, and a file damaged since it was saved is refused.
    void simulatorStateIsHeldAndChecked() {
        const std::string state = path("held.state");
        const std::string port = "simulator:" + state;
        const std::string image = path("image.bin");
        MemoryFiles files;
        files.files[image] = pattern(100);
        {
            CliRig rig;
            rig.files.files = files.files;
            QCOMPARE(rig.run({"--port", port, "--part", "24C02", "program", image}),
                     ExitCode::Success);
            files.files = rig.files.files;
        }
        {
            const SimulatorStateLock other(state);
            QCOMPARE(other.status(), SimulatorStateLock::Status::Locked);
            CliRig rig;
            rig.files.files = files.files;
            QCOMPARE(rig.run({"--port", port, "--part", "24C02", "--json", "blank"}),
                     ExitCode::Programmer);
            QCOMPARE(jsonOf(rig.console.out_)["error"].toString(), QString("port-busy"));
            QCOMPARE(rig.files.files[state], files.files[state]);
            QCOMPARE(rig.opened, std::vector<std::string>());
        }
        // One byte of the chip changed: the file still has its form, but not its checksum.
        CliRig rig;
        rig.files.files = files.files;
        rig.files.files[state][40] ^= 0x01;
        QCOMPARE(rig.run({"--port", port, "--part", "24C02", "verify", image}),
                 ExitCode::FileError);
        QVERIFY2(contains(rig.console.err_, "fajl je ostecen"), rig.console.err_.c_str());
    }

    // A file saved before the checksum was kept is still read.
    void simulatorStateWithoutChecksumIsRead() {
        const std::string state = path("old.state");
        Bytes old{'k', 'o', 'r', 'v', 'a', 'n', 'e', 'l',  '-',       's', 'i', 'm', 'u',
                  'l', 'a', 't', 'o', 'r', ' ', '1', '\n', code24C02, 0,   1,   0,   0};
        const Bytes chip = concat({pattern(100), Bytes(156, 0xFF)});
        old.insert(old.end(), chip.begin(), chip.end());
        CliRig rig;
        rig.files.files[state] = old;
        rig.files.files[path("image.bin")] = pattern(100);
        QCOMPARE(rig.run({"--port", "simulator:" + state, "--part", "24C02", "verify",
                          path("image.bin")}),
                 ExitCode::Success);
    }

    // Another korvanel-cli that was just stopped holds the port only for its quiet time: the
    // run waits for it. Any other holder is named at once.
    void portHeldByAStoppedRun_data() {
        QTest::addColumn<QString>("process");
        QTest::addColumn<int>("heldMs");
        QTest::addColumn<ExitCode>("code");
        QTest::newRow("korvanel-cli in its quiet time")
            << "korvanel-cli" << 900 << ExitCode::Success;
        QTest::newRow("korvanel-cli that keeps it")
            << "korvanel-cli" << 60'000 << ExitCode::Programmer;
        QTest::newRow("another program") << "minicom" << 900 << ExitCode::Programmer;
    }
    void portHeldByAStoppedRun() {
        QFETCH(QString, process);
        QFETCH(int, heldMs);
        QFETCH(ExitCode, code);
        CliRig rig;
        rig.pumpsHonourLatency = true;
        rig.holder = PortInUse{"simulator", 4242, process.toStdString()};
        rig.heldUntil = heldMs * nanosPerMilli;
        QCOMPARE(rig.run({"--port", "simulator", "--part", "24C02", "--json", "identify"}), code);
        if (code != ExitCode::Success) {
            QCOMPARE(jsonOf(rig.console.out_)["error"].toString(), QString("port-busy"));
            // Not waited out beyond the quiet time and its margin.
            QVERIFY(rig.clock.now() < 2000 * nanosPerMilli);
        }
    }

    // scan names who holds a busy port, as identify does.
    void scanNamesTheHolder() {
        CliRig rig;
        SerialPortInfo port;
        port.device = "/dev/ttyUSB0";
        rig.ports = {port};
        rig.holder = PortInUse{"/dev/ttyUSB0", 4242, "minicom"};
        rig.heldUntil = 60'000 * nanosPerMilli;
        rig.run({"scan"});
        QVERIFY2(contains(rig.console.out_, "(proces 4242, minicom)"), rig.console.out_.c_str());
        rig.console.out_.clear();
        rig.run({"--json", "scan"});
        const QJsonObject busy = jsonOf(rig.console.out_)["ports"].toArray()[0].toObject();
        QCOMPARE(busy["holderPid"].toInteger(), 4242);
        QCOMPARE(busy["holderProcess"].toString(), QString("minicom"));
    }

    // --json asks for one JSON object whatever the command; --help and --version too.
    void helpAndVersionAsJson_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("key");
        QTest::newRow("help") << "--help"
                              << "help";
        QTest::newRow("version") << "--version"
                                 << "version";
    }
    void helpAndVersionAsJson() {
        QFETCH(QString, option);
        QFETCH(QString, key);
        CliRig rig;
        QCOMPARE(rig.run({"--json", option.toStdString()}), ExitCode::Success);
        const QJsonObject result = jsonOf(rig.console.out_);
        QCOMPARE(result["result"].toString(), QString("ok"));
        QVERIFY(!result[key].toString().isEmpty());
    }

    // A standard output closed from the start is found before the chip is read.
    void closedStandardOutputRefusesReadFirst() {
        CliRig rig;
        rig.console.outFails = "Bad file descriptor";
        QCOMPARE(rig.run({"--port", "simulator", "--part", "24C02", "read", "-"}),
                 ExitCode::FileError);
        QCOMPARE(rig.simulator.bytesFromHost(), Bytes());
        QVERIFY2(contains(rig.console.err_, "Standardni izlaz je zatvoren; cip nije procitan."),
                 rig.console.err_.c_str());
    }
};

QTEST_GUILESS_MAIN(CliRecordsTest)
#include "cli_records_test.moc"
