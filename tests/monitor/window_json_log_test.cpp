// SPDX-License-Identifier: GPL-3.0-or-later
#include "Bytes.h"
#include "Rig.h"
#include "TestPrinting.h"
#include "buffer/formats/Checksums.h"
#include "cli/CliRig.h"
#include "monitor/JsonLogLine.h"
#include "monitor/LinkMonitor.h"
#include "platform/qt/QtBinaryFile.h"
#include "texts/SharedTexts.h"
#include "texts/WindowTexts.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>

using namespace korvanel;
using namespace korvanel::test;

using Args = std::vector<std::string>;
using Bytes = std::vector<std::uint8_t>;

namespace {

// 24C04 holds 512 bytes. A shorter image's imageCrc32 is summed padded to this size, and chipSize
// and bytesMoved report it.
constexpr int size24C04 = 512;

// Prints the CRC-32 from formats::checksums as eight upper-case hex digits, the form the JSON
// lines use. padded is passed through to checksums, and the chip size is given for imageCrc32.
QString crcText(const Bytes& bytes, std::size_t padded = 0) {
    char text[16];
    std::snprintf(text, sizeof text, "%08X", formats::checksums(bytes, padded).crc32);
    return text;
}

void writeFile(const std::string& path, const QByteArray& bytes) {
    QFile out(QString::fromStdString(path));
    QVERIFY(out.open(QIODevice::WriteOnly));
    QCOMPARE(out.write(bytes), bytes.size());
}

// Reads a JSON Lines file into one object per non-empty line, skipping the empty piece after the
// final newline. A missing file gives no lines. A line that does not parse is still kept, as an
// empty object with a warning, so line counts stay comparable.
std::vector<QJsonObject> jsonLines(const std::string& path) {
    QFile in(QString::fromStdString(path));
    std::vector<QJsonObject> lines;
    if (!in.open(QIODevice::ReadOnly)) {
        return lines;
    }
    for (const QByteArray& line : in.readAll().split('\n')) {
        if (!line.isEmpty()) {
            QJsonParseError error;
            lines.push_back(QJsonDocument::fromJson(line, &error).object());
            if (error.error != QJsonParseError::NoError) {
                qWarning() << "not JSON:" << line;
            }
        }
    }
    return lines;
}

// The window on real files, its log following the form and copied to the JSON log as main()
// wires them.
struct WindowRig {
    // Members are built in declaration order. The real file access therefore exists before the Rig
    // that takes its address, and the Rig's clock and link exist before the monitor that uses
    // them.
    QtBinaryFile realFiles;
    Rig rig{&realFiles};
    // The monitor reports a fixed time of day and asks the rig's link for each port's device name.
    LinkMonitor monitor{rig.clock,
                        [] {
                            return TimeOfDay{23, 41, 7};
                        },
                        [this](int port) { return rig.link.deviceName(port); }};

    // The form reports operations to the monitor. Every entry the log records becomes a JSON line
    // stamped by the rig's wall clock and is handed to the form to append. The programmer is
    // identified and 24C04 selected before any test runs an operation.
    WindowRig() {
        rig.form.setObserver(&monitor);
        monitor.log().setRecorder([this](const LogEntry& e) {
            rig.form.appendToJsonLog(jsonLogLine(e, &rig.wallClock));
        });
        rig.startIdentified();
        rig.select(1, 2); // 24C04
    }

    // The dialog's answer is queued before the menu click that asks for it. A click while a log is
    // on switches the log off, as the tests below do.
    void chooseJsonLog(const std::string& path) {
        rig.dialog.answers.push_back(FileChoice{path, "json"});
        rig.form.mnuJsonLog_Click();
    }
    void load(const std::string& path) {
        rig.dialog.answers.push_back(FileChoice{path, "image"});
        rig.form.mnuLoad_Click();
    }
};

} // namespace

class WindowJsonLogTest : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir dir_;
    // Each test's files live in one temporary folder, which is removed with the test object.
    std::string path(const char* name) const { return dir_.filePath(name).toStdString(); }

  private slots:
    // The lines of a programming with its verification and of a failed identification, as the
    // menu item switches the log on; a quote, a backslash and a tab in the file's name stay
    // what they are.
    void programmingAndFailedIdentification() {
        // The name holds a quote, a backslash and a tab, so the JSON "file" value must escape them
        // and still read back equal to the path.
        const std::string image = path("slika \"a\\b\"\t1.bin");
        const std::string log = path("window.jsonl");
        const Bytes bytes = pattern(300, 3);
        writeFile(image, QByteArray(reinterpret_cast<const char*>(bytes.data()), 300));
        WindowRig w;
        w.chooseJsonLog(log);
        // The log is chosen without an overwrite prompt, and the three lines written below
        // accumulate in it.
        QVERIFY((w.rig.dialog.shown.back().flags & dialog_flags::overwritePrompt) == 0);
        QCOMPARE(w.rig.view.jsonLogFile, log);
        QCOMPARE(w.rig.settings.properties()["JsonLog"], log);

        // Programming 300 bytes moves all 512 bytes of the chip and adds a program entry and a
        // verify entry. Switching the simulator off and reselecting the port makes identification
        // fail, which adds the third entry.
        w.load(image);
        w.rig.form.mnuProgram_Click();
        w.rig.simulator.setSwitchedOn(false);
        w.rig.form.selcom_Click(1);

        const auto lines = jsonLines(log);
        QCOMPARE(lines.size(), w.monitor.log().entries().size());
        QCOMPARE(lines.size(), std::size_t{3});
        // These keys are shared by every line; the failed identification's line drops part.
        const QJsonObject common{{"part", "24C04/LC04"},
                                 {"port", "simulator"},
                                 {"device", "simulator"},
                                 {"time", "2026-12-12T23:41:07.512+01:00"},
                                 {"host", "radionica"}};
        const auto with = [&](QJsonObject object) {
            for (auto it = common.begin(); it != common.end(); ++it) {
                object.insert(it.key(), it.value());
            }
            return object;
        };
        // Durations depend on the run, so they are removed here and only checked to be positive.
        const auto withoutDuration = [](QJsonObject object) {
            object.remove("durationMs");
            return object;
        };
        const QString file = QString::fromStdString(image);
        QCOMPARE(withoutDuration(lines[0]), with({{"command", "program"},
                                                  {"file", file},
                                                  {"fileCrc32", crcText(bytes)},
                                                  {"imageCrc32", crcText(bytes, size24C04)},
                                                  {"chipSize", size24C04},
                                                  {"bytesMoved", size24C04},
                                                  {"result", "ok"},
                                                  {"exitCode", 0},
                                                  {"verified", false},
                                                  {"message", "OK"}}));
        QCOMPARE(withoutDuration(lines[1]), with({{"command", "verify"},
                                                  {"file", file},
                                                  {"fileCrc32", crcText(bytes)},
                                                  {"imageCrc32", crcText(bytes, size24C04)},
                                                  {"chipSize", size24C04},
                                                  {"bytesMoved", size24C04},
                                                  {"result", "ok"},
                                                  {"exitCode", 0},
                                                  {"verified", true},
                                                  {"message", "OK"}}));
        QVERIFY(lines[0]["durationMs"].toInt() > 0);
        QVERIFY(lines[1]["durationMs"].toInt() > 0);
        // A failed identification has exit code 3, error "no-programmer" and zero duration. Its
        // message is the same text as the result field of the third entry in the plain log.
        QJsonObject failed =
            with({{"command", "identify"},
                  {"result", "error"},
                  {"error", "no-programmer"},
                  {"exitCode", 3},
                  {"durationMs", 0},
                  {"message", QString::fromStdString(logFields(w.monitor.log().entries()[2])[4])}});
        failed.remove("part");
        QCOMPARE(lines[2], failed);
        // An empty last failure text means the JSON log has no outstanding write error.
        QVERIFY(w.rig.view.jsonLogFailures.empty() || w.rig.view.jsonLogFailures.back().empty());

        // Off: the mark goes, and nothing more is written.
        w.rig.form.mnuJsonLog_Click();
        // Switching off clears both the shown file and the stored setting, and the blank check
        // afterwards adds no line.
        QCOMPARE(w.rig.view.jsonLogFile, std::string());
        QCOMPARE(w.rig.settings.properties()["JsonLog"], std::string());
        w.rig.form.mnuBlank_Click();
        QCOMPARE(jsonLines(log).size(), std::size_t{3});
    }

    // A line of the window and the command line's line for the same operation have the same
    // keys, and the same values for all but the moment, the duration and the words.
    void sameKeysAsCommandLine_data() {
        QTest::addColumn<Args>("cliArgs");
        QTest::addColumn<int>("entry"); // of the window's log after its command

        QTest::newRow("program") << Args{"--no-verify", "program"} << 0;
        QTest::newRow("verify, mismatch") << Args{"verify"} << 0;
        QTest::newRow("blank") << Args{"blank"} << 0;
    }
    // The command line reads the image from its in-memory file map, while the window reads the
    // same bytes from disk; the blank check takes no image. Only time, host, duration and message
    // may differ between the two lines.
    void sameKeysAsCommandLine() {
        QFETCH(Args, cliArgs);
        QFETCH(int, entry);
        const std::string image = path("same.bin");
        // Each row logs to a file named after its data tag, and the window logs to the same name
        // with ".window" added.
        const std::string cliLog = path(QTest::currentDataTag());
        const std::string windowLog = cliLog + ".window";
        const Bytes bytes = pattern(200, 3);
        writeFile(image, QByteArray(reinterpret_cast<const char*>(bytes.data()), 200));

        CliRig cli;
        cli.files.files[image] = bytes;
        Args args{"--port", "simulator", "--part", "24C04", "--log", cliLog};
        args.insert(args.end(), cliArgs.begin(), cliArgs.end());
        const bool takesFile = cliArgs.back() != "blank";
        if (takesFile) {
            args.push_back(image);
        }
        cli.run(args);

        WindowRig w;
        w.chooseJsonLog(windowLog);
        if (takesFile) {
            w.load(image);
        }
        const std::string& command = cliArgs.back();
        if (command == "program") {
            w.rig.form.mnuProgram_Click();
        } else if (command == "verify") {
            w.rig.form.mnuVerify_Click();
        } else {
            w.rig.form.mnuBlank_Click();
        }

        const auto cliLines = jsonLines(cliLog);
        const auto windowLines = jsonLines(windowLog);
        QCOMPARE(cliLines.size(), std::size_t{1});
        // entry picks the window line that matches the command line's single line.
        QVERIFY(windowLines.size() > static_cast<std::size_t>(entry));
        QJsonObject fromCli = cliLines.front();
        QJsonObject fromWindow = windowLines[static_cast<std::size_t>(entry)];
        QCOMPARE(fromWindow.keys(), fromCli.keys());
        for (const char* own : {"time", "host", "durationMs", "message"}) {
            fromCli.remove(own);
            fromWindow.remove(own);
        }
        QCOMPARE(fromWindow, fromCli);
    }

    // A file that cannot be written (its folder is a file) costs neither the log's entry nor
    // the operation: the status bar names the file and the reason once for each line lost,
    // and a file that works again clears it.
    void unwritableFileShowsAndOperationEnds() {
        // A path under a regular file cannot be created, and fails with ENOTDIR.
        const std::string image = path("failing.bin");
        writeFile(image, QByteArray(100, '\x5A'));
        writeFile(path("plain"), "not a folder");
        const std::string unwritable = path("plain") + "/window.jsonl";
        WindowRig w;
        w.chooseJsonLog(unwritable);
        w.load(image);
        // Failures from loading are cleared, so only those of the programming run are counted.
        w.rig.view.jsonLogFailures.clear();
        w.rig.form.mnuProgram_Click();

        // The operation still ends normally: the status is OK and the verify entry is in the log.
        QCOMPARE(w.rig.view.status, std::string(texts::window().statusOk));
        QCOMPARE(w.monitor.log().entries().size(), std::size_t{2});
        QCOMPARE(w.monitor.log().entries()[1].result.outcome, Outcome::Ok);
        const std::string shown =
            texts::window().jsonLogUnwritable(unwritable, std::strerror(ENOTDIR));
        // Programming and its verification each lose one line, so the same message shows twice.
        QCOMPARE(w.rig.view.jsonLogFailures, std::vector<std::string>(2, shown));

        w.rig.form.mnuJsonLog_Click();
        const std::string log = path("recovered.jsonl");
        // A log that can be written again clears the failure text with its next line.
        w.chooseJsonLog(log);
        w.rig.form.mnuBlank_Click();
        QCOMPARE(jsonLines(log).size(), std::size_t{1});
        QCOMPARE(w.rig.view.jsonLogFailures.back(), std::string());
    }

    // A FIFO nobody reads as the log never holds the window: the operation ends and the status
    // bar says what the file is.
    void aLogThatIsAFifoIsRefusedWithoutWaiting() {
        const std::string fifo = path("fifo.jsonl");
        // A FIFO with no reader: the blank check must still finish, and the failure names the file
        // as a pipe.
        QVERIFY(::mkfifo(fifo.c_str(), 0600) == 0);
        WindowRig w;
        w.chooseJsonLog(fifo);
        w.rig.form.mnuBlank_Click();
        QCOMPARE(w.rig.view.jsonLogFailures.back(),
                 texts::window().jsonLogUnwritable(fifo, texts::shared().fileIsPipe));
    }

    // Settings the user may not write keep neither switching on nor off: the log still follows
    // the choice for this run, and the status bar says it will not outlast it.
    void aChoiceTheSettingsCannotKeepHoldsForTheRunAndSaysSo() {
        const std::string log = path("unkept.jsonl");
        WindowRig w;
        // Saving settings is refused, yet the chosen log is still used for this run.
        w.rig.settings.refuseSaves = true;
        w.chooseJsonLog(log);
        QCOMPARE(w.rig.view.jsonLogFailures.back(),
                 std::string(texts::window().jsonLogChoiceNotStored));
        w.rig.form.mnuBlank_Click();
        QCOMPARE(jsonLines(log).size(), std::size_t{1});
        // The written line clears the failure text, so the settings notice must come back when
        // switching off also cannot be saved.
        QCOMPARE(w.rig.view.jsonLogFailures.back(), std::string());

        w.rig.form.mnuJsonLog_Click();
        QCOMPARE(w.rig.view.jsonLogFile, std::string());
        QCOMPARE(w.rig.view.jsonLogFailures.back(),
                 std::string(texts::window().jsonLogChoiceNotStored));
    }
};

QTEST_GUILESS_MAIN(WindowJsonLogTest)
#include "window_json_log_test.moc"
