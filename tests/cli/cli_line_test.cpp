// SPDX-License-Identifier: GPL-3.0-or-later
#include "Bytes.h"
#include "CliRig.h"
#include "TestPrinting.h"
#include "TextFiles.h"
#include "cli/SerialNumbers.h"
#include "texts/CliTexts.h"
#include "texts/SharedTexts.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

#include <sys/stat.h>

using namespace korvanel;
using namespace korvanel::cli;
using namespace korvanel::test;

using Args = std::vector<std::string>;
using Bytes = std::vector<std::uint8_t>;
// Registers the test's own types with Qt's meta-type system so that Args, ExitCode and
// SerialFormat can be columns of the data tables that addColumn declares and QFETCH reads back.
Q_DECLARE_METATYPE(Args)
Q_DECLARE_METATYPE(korvanel::ExitCode)
Q_DECLARE_METATYPE(korvanel::cli::SerialFormat)

namespace {

// The value handed to the simulator's memory() to read back what the tests' 24C02 holds.
constexpr std::uint8_t code24C02 = 2;
// The chip's size in bytes: a shorter image is padded with 0xFF up to it, and a number at 255 that
// is two bytes long ends at 257, past it.
constexpr int size24C02 = 256;

// Substring test on the rig's captured console text, so a message can be checked inside whatever
// surrounds it.
bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

} // namespace

// The production line through the command line's library: serial numbers patched into the
// image and never given twice, the shared log, and chip after chip at a prompt.
class CliLineTest : public QObject {
    Q_OBJECT

  private:
    // Holds the image, state and log files of every test; their paths are rebuilt by init before
    // each test.
    QTemporaryDir dir_;
    std::string image_;
    std::string state_;
    // Reset by init because two tests point it at a log that cannot be opened.
    std::string log_;

    std::string path(const char* name) const { return dir_.filePath(name).toStdString(); }

    // The lines of the log the current test wrote, read back as JSON objects.
    std::vector<QJsonObject> logLines() const { return jsonLines(log_); }

    // Extra options go between the common ones and the command, e.g. {"--repeat"} gives --port
    // simulator --part 24C02 --log <log> --repeat program <image>.
    Args program(const Args& extra) const {
        Args args{"--port", "simulator", "--part", "24C02", "--log", log_};
        args.insert(args.end(), extra.begin(), extra.end());
        args.insert(args.end(), {"program", image_});
        return args;
    }

  private slots:
    // Each test starts with no state file and no log, so numbers and log lines come only from that
    // test; the "state file missing" row depends on this removal.
    void init() {
        image_ = path("image.bin");
        state_ = path("serial.txt");
        log_ = path("line.log");
        QFile::remove(QString::fromStdString(state_));
        QFile::remove(QString::fromStdString(log_));
    }

    // Worked cases: 0x123456 little-endian in 4 bytes is 56 34 12 00, BCD 1234 in 3 bytes is 00 12
    // 34, and ASCII 42 in 5 bytes is the digits 0 0 0 4 2, 30 30 30 34 32.
    void encodesEachFormat_data() {
        QTest::addColumn<quint64>("number");
        QTest::addColumn<int>("bytes");
        QTest::addColumn<SerialFormat>("format");
        QTest::addColumn<QByteArray>("expected"); // hex; empty when it does not fit

        QTest::newRow("le") << quint64{0x123456} << 4 << SerialFormat::LittleEndian
                            << QByteArray("56341200");
        QTest::newRow("be") << quint64{0x123456} << 4 << SerialFormat::BigEndian
                            << QByteArray("00123456");
        QTest::newRow("le, largest of 2 bytes")
            << quint64{65535} << 2 << SerialFormat::LittleEndian << QByteArray("ffff");
        // 65536 needs a third byte, so two bytes cannot hold it and nothing is encoded.
        QTest::newRow("le, one past 2 bytes")
            << quint64{65536} << 2 << SerialFormat::LittleEndian << QByteArray();
        QTest::newRow("be, largest of 8 bytes")
            << ~quint64{0} << 8 << SerialFormat::BigEndian << QByteArray("ffffffffffffffff");
        QTest::newRow("bcd, highest digits first")
            << quint64{1234} << 3 << SerialFormat::Bcd << QByteArray("001234");
        // 123 has three digits and is padded on the left with a zero nibble to fill four.
        QTest::newRow("bcd, odd digit count")
            << quint64{123} << 2 << SerialFormat::Bcd << QByteArray("0123");
        QTest::newRow("bcd, largest of 2 bytes")
            << quint64{9999} << 2 << SerialFormat::Bcd << QByteArray("9999");
        // 10000 has five digits, one more than the four that two BCD bytes hold.
        QTest::newRow("bcd, one past 2 bytes")
            << quint64{10000} << 2 << SerialFormat::Bcd << QByteArray();
        QTest::newRow("ascii, zero padded")
            << quint64{42} << 5 << SerialFormat::Ascii << QByteArray("3030303432");
        // ASCII gives one digit per byte, so the four digits of 1000 do not fit in three.
        QTest::newRow("ascii, one past 3 digits")
            << quint64{1000} << 3 << SerialFormat::Ascii << QByteArray();
    }
    // An empty expected value means encodeSerial must return nothing; otherwise its bytes must
    // match the hex exactly.
    void encodesEachFormat() {
        QFETCH(quint64, number);
        QFETCH(int, bytes);
        QFETCH(SerialFormat, format);
        QFETCH(QByteArray, expected);
        const auto encoded = encodeSerial(number, bytes, format);
        if (expected.isEmpty()) {
            QVERIFY(!encoded);
            return;
        }
        QVERIFY(encoded);
        // Compared as hex text so a failure prints readable digits rather than raw bytes.
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(encoded->data()),
                            static_cast<qsizetype>(encoded->size()))
                     .toHex(),
                 expected);
    }

    // Every line option must appear in the help's standard output together with the name of its
    // argument.
    void helpNamesTheLineOptions() {
        CliRig rig;
        QCOMPARE(rig.run({"--help"}), ExitCode::Success);
        for (const char* option :
             {"--log FAJL", "--serial-at ADR", "--serial-bytes N",
              "--serial-format le|be|bcd|ascii", "--serial-file STANJE", "--repeat"}) {
            QVERIFY2(contains(rig.console.out_, option), option);
        }
    }

    void refusesBadSerialOptions_data() {
        QTest::addColumn<Args>("args");
        QTest::addColumn<QString>("message");
        const Args tail{"program", "x.bin"};
        // Puts --part 24C02 before the row's options and "program x.bin" after them, so only the
        // options differ between rows.
        auto with = [&](Args head) {
            head.insert(head.begin(), {"--part", "24C02"});
            head.insert(head.end(), tail.begin(), tail.end());
            return head;
        };
        QTest::newRow("no state file") << with({"--serial-at", "0"}) << "--serial-file";
        QTest::newRow("no address") << with({"--serial-file", "s"}) << "--serial-at";
        QTest::newRow("bytes alone") << with({"--serial-bytes", "2"}) << "--serial-at";
        QTest::newRow("address not a number")
            << with({"--serial-at", "0xZZ", "--serial-file", "s"}) << "0xZZ";
        // A count of 9 is refused with the allowed range in the message, matching the 8-byte
        // largest case encoded above.
        QTest::newRow("nine bytes")
            << with({"--serial-at", "0", "--serial-bytes", "9", "--serial-file", "s"})
            << "od 1 do 8";
        QTest::newRow("unknown format")
            << with({"--serial-at", "0", "--serial-format", "hex", "--serial-file", "s"})
            << "le, be, bcd i ascii";
        // A serial number is refused on a verify, and --repeat on a read, even though both options
        // are well formed.
        QTest::newRow("serial on a verify")
            << Args{"--part", "24C02", "--serial-at", "0", "--serial-file", "s", "verify", "x"}
            << "--serial-at";
        QTest::newRow("repeat on a read")
            << Args{"--part", "24C02", "--repeat", "read", "x"} << "--repeat";
    }
    // Every row ends with BadInput and the named option or value on standard error, and rig.opened
    // stays empty, so no port was opened.
    void refusesBadSerialOptions() {
        QFETCH(Args, args);
        QFETCH(QString, message);
        CliRig rig;
        QCOMPARE(rig.run(args), ExitCode::BadInput);
        QVERIFY2(contains(rig.console.err_, message.toStdString()), rig.console.err_.c_str());
        QVERIFY(rig.opened.empty());
    }

    // The number lands past a shorter image, which is padded with 0xFF up to it; the next
    // number is stored, and the JSON and the log name this one.
    void patchesTheNumberAndLogsIt() {
        // The 16-byte image stops before 0x20, so the number lands in the padding.
        CliRig rig;
        rig.files.files[image_] = pattern(16, 3);
        writeText(state_, "1000\n");
        QCOMPARE(rig.run(program({"--json", "--serial-at", "0x20", "--serial-bytes", "3",
                                  "--serial-format", "be", "--serial-file", state_})),
                 ExitCode::Success);

        // 1000 is 0x0003E8, written big-endian in 3 bytes as 00 03 E8 at 0x20 to 0x22, after the
        // image and its 0xFF padding.
        Bytes chip = pattern(16, 3);
        chip.resize(size24C02, 0xFF);
        chip[0x20] = 0x00;
        chip[0x21] = 0x03;
        chip[0x22] = 0xE8;
        QCOMPARE(rig.simulator.memory(code24C02), chip);
        // The state now holds the next number, 1001, followed by a line break.
        QCOMPARE(readText(state_), QByteArray("1001\n"));
        QCOMPARE(rig.files.files[image_], pattern(16, 3)); // the file itself is left alone

        // With --json the whole standard output is one JSON document, which names the number used.
        const auto json = QJsonDocument::fromJson(QByteArray::fromStdString(rig.console.out_));
        QCOMPARE(json["serial"].toInteger(), 1000);
        const auto lines = logLines();
        QCOMPARE(lines.size(), std::size_t{1});
        const QJsonObject& line = lines[0];
        QCOMPARE(line["serial"].toInteger(), 1000);
        QCOMPARE(line["result"].toString(), QString("ok"));
        QCOMPARE(line["command"].toString(), QString("program"));
        QCOMPARE(line["part"].toString(), QString("24C02"));
        QCOMPARE(line["port"].toString(), QString("simulator"));
        QCOMPARE(line["device"].toString(), QString("simulator"));
        QCOMPARE(line["file"].toString(), QString::fromStdString(image_));
        QCOMPARE(line["fileCrc32"].toString(), QString("191F3D9F")); // zlib's crc32 of the file
        QCOMPARE(line["exitCode"].toInt(), 0);
        // Only required to be positive, since the real duration varies from run to run.
        QVERIFY(line["durationMs"].toInteger() > 0);
        QVERIFY(!line["host"].toString().isEmpty());
        // Local time with milliseconds, ending in Z or an offset such as +02:00.
        QVERIFY2(QRegularExpression(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}(Z|[+-]\d\d:\d\d)$)")
                     .match(line["time"].toString())
                     .hasMatch(),
                 qPrintable(line["time"].toString()));
    }

    // A number is spent when its programming starts, never twice, and a failed chip still
    // uses it up; a failure the log names with its first mismatch.
    void logsAFailedChipWithItsNumber() {
        CliRig rig;
        rig.files.files[image_] = pattern(8, 3);
        // A state with no line break is still read; it is stored back as "8\n".
        writeText(state_, "7");
        // With ignoresWritesFrom set to 4, verification finds its first difference at address 4,
        // which the log line must report as firstAddress.
        rig.simulator.config().ignoresWritesFrom = 4;
        // The number's two bytes at 0 overlap the 8-byte image, and --serial-overwrite is given
        // with them.
        QCOMPARE(rig.run(program({"--serial-at", "0", "--serial-bytes", "2", "--serial-overwrite",
                                  "--serial-file", state_})),
                 ExitCode::CheckFailed);
        // The failed chip still used up 7, so the next chip gets 8.
        QCOMPARE(readText(state_), QByteArray("8\n"));
        const auto lines = logLines();
        QCOMPARE(lines.size(), std::size_t{1});
        QCOMPARE(lines[0]["serial"].toInteger(), 7);
        QCOMPARE(lines[0]["result"].toString(), QString("mismatch"));
        QCOMPARE(lines[0]["firstAddress"].toInt(), 4);
    }

    // Nothing reaches the chip and the state keeps its number.
    void refusesBeforeTheChipIsWritten_data() {
        QTest::addColumn<QByteArray>("state");
        QTest::addColumn<Args>("serial");
        QTest::addColumn<ExitCode>("code");
        QTest::addColumn<QString>("message");
        // 256 is one more than a single byte holds.
        QTest::newRow("number too large for one byte")
            << QByteArray("256\n") << Args{"--serial-at", "0", "--serial-bytes", "1"}
            << ExitCode::BadInput << "ne staje u 1 B";
        // 12345 has five digits, and ASCII in 4 bytes holds four.
        QTest::newRow("too many digits for ascii")
            << QByteArray("12345")
            << Args{"--serial-at", "0", "--serial-bytes", "4", "--serial-format", "ascii"}
            << ExitCode::BadInput << "ne staje u 4 B";
        // Two bytes from 255 end at 257, one past the 256-byte chip.
        QTest::newRow("past the chip's end")
            << QByteArray("1") << Args{"--serial-at", "255", "--serial-bytes", "2"}
            << ExitCode::BadInput << "izlazi van cipa 24C02";
        // An address near the top of the signed 64-bit range, where adding the number's length
        // could overflow; it must still be reported as past the chip.
        QTest::newRow("far past the chip's end")
            << QByteArray("1") << Args{"--serial-at", "0x7FFFFFFFFFFFFFFF"} << ExitCode::BadInput
            << "izlazi van cipa 24C02";
        QTest::newRow("state is not a number")
            << QByteArray("sledeci\n") << Args{"--serial-at", "0"} << ExitCode::FileError
            << "ne sadrzi sledeci broj";
        // An empty state means no state file is written at all (see the check before writeText
        // below).
        QTest::newRow("state file missing") << QByteArray() << Args{"--serial-at", "0"}
                                            << ExitCode::FileError << "ne moze da se procita";
    }
    void refusesBeforeTheChipIsWritten() {
        QFETCH(QByteArray, state);
        QFETCH(Args, serial);
        QFETCH(ExitCode, code);
        QFETCH(QString, message);
        CliRig rig;
        rig.files.files[image_] = pattern(8, 3);
        if (!state.isEmpty()) {
            writeText(state_, state);
        }
        // The row's serial options are completed with the overwrite flag and this test's state
        // file.
        serial.insert(serial.end(), {"--serial-overwrite", "--serial-file", state_});
        QCOMPARE(rig.run(program(serial)), code);
        QVERIFY2(contains(rig.console.err_, message.toStdString()), rig.console.err_.c_str());
        // The chip still holds nothing but 0xFF, so nothing was written to it.
        QCOMPARE(rig.simulator.memory(code24C02), Bytes(size24C02, 0xFF));
        // At most identified, never started: no start byte of an operation.
        const Bytes sent = rig.simulator.bytesFromHost();
        QVERIFY(sent.empty() || sent == Bytes{0x56});
        // The state is exactly what the row wrote, so no number was taken.
        QCOMPARE(readText(state_), state);
        const auto lines = logLines();
        QCOMPARE(lines.size(), std::size_t{1});
        // A refused run still leaves one log line, marked with the "serial" error and carrying no
        // serial number, since none was spent.
        QCOMPARE(lines[0]["error"].toString(), QString("serial"));
        QVERIFY(!lines[0].contains("serial"));
    }

    // A log that cannot be written fails the command before the unit is asked anything.
    void anUnwritableLogFailsTheCommand() {
        CliRig rig;
        // The folder does not exist, so the log cannot be created there.
        log_ = path("no-such-folder/line.log");
        QCOMPARE(rig.run({"--port", "simulator", "--part", "24C02", "--log", log_, "blank"}),
                 ExitCode::FileError);
        QVERIFY2(contains(rig.console.err_, "Dnevnik " + log_ + " ne moze da se otvori"),
                 rig.console.err_.c_str());
        // The simulator received no byte at all, so the log is checked before the unit is
        // contacted.
        QCOMPARE(rig.simulator.bytesFromHost(), Bytes());
    }

    // A FIFO nobody reads as the log ends the run at once, and standard error says what it is.
    void aLogThatIsAFifoIsRefusedWithoutWaiting() {
        CliRig rig;
        log_ = path("fifo.log");
        // Nothing ever opens the FIFO for reading, so a blocking open would hang this test.
        QVERIFY(::mkfifo(log_.c_str(), 0600) == 0);
        QCOMPARE(rig.run({"--port", "simulator", "--part", "24C02", "--log", log_, "blank"}),
                 ExitCode::FileError);
        // The expected message is built from the program's own texts, so the check follows their
        // wording.
        QVERIFY2(contains(rig.console.err_,
                          texts::cli().cliLogRefused(log_, texts::shared().fileIsPipe)),
                 rig.console.err_.c_str());
    }

    // Chip after chip until "q" or the input's end; a failed chip spends its number, the
    // summary names every chip, and only a line of good chips ends with 0.
    void repeatsUntilTold_data() {
        // The answers the console gives at successive prompts; after the last one the input is at
        // its end.
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<int>("failingChip"); // from 1; 0 for none
        QTest::addColumn<int>("chips");
        QTest::addColumn<ExitCode>("code");
        // An empty answer asks for another chip and "q" stops: chip, prompt, chip, prompt, two
        // chips. In the third row the uppercase "Q" ends the line as well.
        QTest::newRow("q ends") << QStringList{"", "q"} << 0 << 2 << ExitCode::Success;
        QTest::newRow("end of input ends like q")
            << QStringList{"", ""} << 0 << 3 << ExitCode::Success;
        QTest::newRow("a failed chip in between")
            << QStringList{"", "", "Q"} << 2 << 3 << ExitCode::CheckFailed;
    }
    void repeatsUntilTold() {
        QFETCH(QStringList, answers);
        QFETCH(int, failingChip);
        QFETCH(int, chips);
        QFETCH(ExitCode, code);
        CliRig rig;
        rig.files.files[image_] = pattern(8, 3);
        writeText(state_, "41\n");
        for (const QString& answer : answers) {
            rig.console.answers.push_back(answer.toStdString());
        }
        // beforeAnswer runs just before each prompt is answered; prompt n comes after chip n, so
        // prompts + 1 names the chip about to be programmed, and only that chip is made to fail.
        int prompts = 0;
        rig.console.beforeAnswer = [&] {
            ++prompts;
            rig.simulator.config().ignoresWritesFrom =
                prompts + 1 == failingChip ? std::optional<int>(0) : std::nullopt;
        };
        QCOMPARE(rig.run(program({"--repeat", "--serial-at", "0x10", "--serial-format", "bcd",
                                  "--serial-file", state_})),
                 code);

        // One prompt follows every chip, the last one included, so the prompts equal the chips.
        QCOMPARE(prompts, chips);
        QCOMPARE(QString::fromStdString(rig.console.err_)
                     .count("Umetnite sledeci cip i pritisnite Enter (q za kraj)\n"),
                 chips);
        // Each chip took one number from 41, so the state holds 41 plus the chip count.
        QCOMPARE(readText(state_), QByteArray::number(41 + chips) + "\n");
        const auto lines = logLines();
        QCOMPARE(static_cast<int>(lines.size()), chips);
        for (int i = 0; i < chips; ++i) {
            // Numbers are consecutive from 41 in chip order, the failed chip's number included.
            QCOMPARE(lines[i]["serial"].toInteger(), 41 + i);
            QCOMPARE(lines[i]["result"].toString(),
                     QString(i + 1 == failingChip ? "mismatch" : "ok"));
            const bool passed = i + 1 != failingChip;
            QVERIFY2(contains(rig.console.out_, "  cip " + std::to_string(i + 1) + ": " +
                                                    (passed ? "ispravan" : "NEISPRAVAN") +
                                                    ", serijski broj " + std::to_string(41 + i)),
                     rig.console.out_.c_str());
        }
        const int failed = failingChip != 0 ? 1 : 0;
        QVERIFY2(contains(rig.console.out_, "Ukupno cipova: " + std::to_string(chips) +
                                                ", ispravnih: " + std::to_string(chips - failed) +
                                                ", neispravnih: " + std::to_string(failed) + "."),
                 rig.console.out_.c_str());
        // The last chip, in BCD after the image's 0xFF.
        QCOMPARE(rig.simulator.memory(code24C02)[0x0F], std::uint8_t{0xFF});
        // Byte 0x13 holds the last number's two lowest decimal digits as BCD; with three chips the
        // last number is 43, stored as 0x43.
        QCOMPARE(rig.simulator.memory(code24C02)[0x13],
                 static_cast<std::uint8_t>(((41 + chips - 1) / 10) << 4 | (41 + chips - 1) % 10));
    }

    // A Ctrl+C while the line waits for the next chip ends it as a signal ends a command.
    void aSignalAtThePromptEndsTheLine() {
        // The answer lets the line go on, but before it is given rig.signal is set to 2.
        CliRig rig;
        rig.files.files[image_] = pattern(8, 3);
        rig.console.answers = {""};
        rig.console.beforeAnswer = [&] { rig.signal = 2; };
        // 130 is 128 plus 2, the code a shell reports for a program ended by signal 2.
        QCOMPARE(rig.run(program({"--repeat", "--json"})), static_cast<ExitCode>(130));
        // The first line of output is the chip's JSON; the summary is the document after the first
        // line break.
        const QJsonObject summary =
            QJsonDocument::fromJson(
                QByteArray::fromStdString(rig.console.out_.substr(rig.console.out_.find("\n") + 1)))
                .object();
        QCOMPARE(summary["passed"].toInt(), 1);
        QCOMPARE(summary["failed"].toInt(), 0);
        QCOMPARE(summary["exitCode"].toInt(), 130);
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(CliLineTest)
#include "cli_line_test.moc"
