// SPDX-License-Identifier: GPL-3.0-or-later
#include "Bytes.h"
#include "CliRig.h"
#include "TestPrinting.h"
#include "buffer/formats/Checksums.h"
#include "buffer/formats/FileFormat.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <csignal>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace korvanel;
using namespace korvanel::cli;
using namespace korvanel::test;

using Args = std::vector<std::string>;
using Bytes = std::vector<std::uint8_t>;
// Registers the string-vector alias with Qt's meta-type system so QTest data columns and QFETCH
// can carry whole argument lists per row.
Q_DECLARE_METATYPE(Args)

namespace {

// Device code under which the simulator keeps the 24C02's memory; the 24C04 test uses code 3 the
// same way.
constexpr std::uint8_t code24C02 = 2;
// Capacity of the 24C02 in bytes; the expected padding, progress counts and JSON sizes below are
// all derived from it.
constexpr int size24C02 = 256;

// Parses the console's standard output as one JSON object; on a parse error it returns an empty
// object, so later field lookups give undefined values and the comparisons fail instead of the
// test crashing.
QJsonObject jsonOf(const std::string& text) {
    QJsonParseError error{};
    const auto doc = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
    return error.error == QJsonParseError::NoError ? doc.object() : QJsonObject();
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Reads the CRC-32 from the checksums of the shared formats library, so the JSON test compares the
// tool's output with the same library routine and not a second implementation.
qint64 crcOf(const Bytes& bytes) {
    return formats::checksums(bytes).crc32;
}

// Turns raw bytes into a std::string so they can be compared with the rig's captured standard
// output, which is held as text.
std::string asText(const Bytes& bytes) {
    return {bytes.begin(), bytes.end()};
}

// Ends the run with a signal once the unit has been sent this many bytes: a moment inside
// a phase whatever its timing.
void interruptAfterBytes(CliRig& rig, std::size_t sent, int signal) {
    // Places one check every virtual millisecond from 1 ms up to just under 10 s; each check
    // compares the simulator's received byte count with the threshold, so the signal lands at the
    // first millisecond boundary after that count is reached, however fast each phase runs.
    for (Nanos at = nanosPerMilli; at < 10'000 * nanosPerMilli; at += nanosPerMilli) {
        // The lambdas capture the rig by reference, so the rig must outlive every scheduled check,
        // which holds because they run inside rig.run.
        rig.clock.schedule(at, [&rig, sent, signal] {
            // The signal == 0 guard makes only the first check that sees enough bytes set the
            // signal; later checks leave it alone.
            if (rig.signal == 0 && rig.simulator.bytesFromHost().size() >= sent) {
                rig.signal = signal;
            }
        });
    }
}

} // namespace

// Each private slot drives the command-line front end through a CliRig, which holds a simulated
// programmer, in-memory files, a captured console, settings and a virtual clock, and then checks
// exit codes, bytes sent to the unit, console text and JSON.
class CliCommandsTest : public QObject {
    Q_OBJECT

  private:
    // Outputs are checked against the real file system before a read; the bytes themselves
    // go to the rig's in-memory files.
    QTemporaryDir dir_;
    // Builds an absolute path inside the temporary directory; the name is only a key for the rig's
    // in-memory files unless a test creates the entry on disk itself, as the FIFO, link and port
    // tests do.
    std::string path(const char* name) const { return dir_.filePath(name).toStdString(); }

  private slots:
    // The identify command must send a single byte, print one confirmation line, leave the
    // settings untouched and close the port.
    void identifyAsksOnceAndChangesNoSetting() {
        CliRig rig;
        // Copies the settings before the run so the comparison afterwards can show that identify
        // wrote nothing to them.
        const auto before = rig.settings.values_;
        QCOMPARE(rig.run({"--port", "simulator", "--part", "24C02", "identify"}),
                 ExitCode::Success);
        // Exactly one byte, the ASCII 'V', is sent; any extra exchange would show up as more bytes
        // here.
        QCOMPARE(rig.simulator.bytesFromHost(), Bytes{0x56});
        QCOMPARE(rig.console.out_, std::string("Programer odgovara na portu simulator.\n"));
        QCOMPARE(rig.settings.values_, before);
        QVERIFY(!rig.simulator.dsr()); // the port was closed at the end
    }

    void readWritesTheWholeChip() {
        CliRig rig;
        // Fills the chip in advance so the file written by the read can be compared byte for byte
        // with a known image.
        rig.simulator.memory(code24C02) = pattern(size24C02);
        const std::string out = path("chip.bin");
        QCOMPARE(rig.run({"--port", "simulator", "--part", "24c02", "read", out}),
                 ExitCode::Success);
        QCOMPARE(rig.files.files[out], pattern(size24C02));
        // A read sends the same three-byte opening that starts every exchange here: 'V', the start
        // byte and the read's command byte.
        QCOMPARE(rig.simulator.bytesFromHost(), (Bytes{0x56, 0x11, 0x82}));
        QCOMPARE(rig.console.out_, "Procitano 256 bajtova iz cipa 24C02 u " + out + ".\n");
        // Not a terminal: one plain line per tenth and one at the end.
        QVERIFY2(rig.console.err_.starts_with("Citanje  26/256 B  10 %  "),
                 rig.console.err_.c_str());
        QVERIFY(contains(rig.console.err_, "\nCitanje  256/256 B  100 %  "));
        // Counts newlines on standard error: exactly ten, so one progress line too many or too few
        // fails the test.
        QCOMPARE(std::count(rig.console.err_.begin(), rig.console.err_.end(), '\n'), 10);
    }

    // A 24C02 read as a 24C04 holds its 256 bytes twice: standard error and the JSON say so,
    // and the file holds what was read.
    void aRepeatingReadHintsAtASmallerPart() {
        CliRig rig;
        // Builds 512 bytes by appending the 256-byte pattern to itself, so the first and second
        // halves of the 24C04 are equal, which is what the repeat detection reports.
        Bytes chip = pattern(size24C02);
        chip.insert(chip.end(), chip.begin(), chip.end());
        rig.simulator.memory(3) = chip; // the 24C04's device code
        const std::string out = path("twice.bin");
        QCOMPARE(rig.run({"--port", "simulator", "--part", "24C04", "--json", "read", out}),
                 ExitCode::Success);
        QCOMPARE(rig.files.files[out], chip);
        QVERIFY2(contains(rig.console.err_,
                          "Sadrzaj se ponavlja na svakih 256 bajtova: mozda je cip manji (24C02, "
                          "SDA2526-5, SDA3526-5, 85C82?).\n"),
                 rig.console.err_.c_str());
        // The JSON field gives the repeat period, 256 here, as a number a script can use.
        QCOMPARE(jsonOf(rig.console.out_)["repeatsEvery"].toInt(), size24C02);
    }

    // The extension picks the format, and --format overrides it for a name that does not tell.
    void textFormatsByExtensionOrByName() {
        CliRig rig;
        rig.simulator.memory(code24C02) = pattern(size24C02);
        const std::string hex = path("chip.hex");
        const std::string dat = path("chip.dat");
        QCOMPARE(rig.run({"--port", "simulator", "--part", "24C02", "read", hex}),
                 ExitCode::Success);
        QCOMPARE(
            rig.run({"--port", "simulator", "--part", "24C02", "--format", "srec", "read", dat}),
            ExitCode::Success);
        // The .hex name alone selects Intel HEX, so the file must equal the library's encoding of
        // the same pattern.
        QCOMPARE(rig.files.files[hex],
                 formats::encode(formats::FileFormat::IntelHex, pattern(size24C02)));
        QCOMPARE(rig.files.files[dat],
                 formats::encode(formats::FileFormat::SRecord, pattern(size24C02)));
        // With the format forced to S-record, verify decodes the .dat file and matches the chip.
        QCOMPARE(
            rig.run({"--port", "simulator", "--part", "24C02", "--format", "srec", "verify", dat}),
            ExitCode::Success);
        // Read as raw bytes, the S-record text is longer than the chip.
        QCOMPARE(rig.run({"--port", "simulator", "--part", "24C02", "verify", dat}),
                 ExitCode::BadInput);
    }

    // A 100-byte image is padded to the 256-byte chip with 0xFF, written, and then read back for
    // the verification.
    void programPadsTheChipAndVerifies() {
        CliRig rig;
        const std::string in = path("image.bin");
        rig.files.files[in] = pattern(100);
        QCOMPARE(rig.run({"--port", "simulator", "--part", "24C02", "program", in}),
                 ExitCode::Success);
        // The expected chip contents are the 100 image bytes followed by 156 bytes of 0xFF, 100 +
        // 156 = 256.
        const Bytes chip = concat({pattern(100), Bytes(156, 0xFF)});
        QCOMPARE(rig.simulator.memory(code24C02), chip);
        // Traffic: the three-byte program opening, all 256 padded bytes, then a start byte and the
        // read command byte that begin the read-back for verification.
        QCOMPARE(rig.simulator.bytesFromHost(), concat({{0x56, 0x11, 0x02}, chip, {0x11, 0x82}}));
        QCOMPARE(rig.console.out_, "Programiran cip 24C02 iz " + in + ", verifikacija OK.\n");
    }

    // The verification after programming reads and compares the whole chip: cells past the
    // image that ignore writes fail it, while a verify of the same file alone still passes.
    void programmingVerifiesTheWholeChip() {
        // Expected report: the image covers 0x00–0x7F, the padding asks for 0xFF from 0x80, but
        // those cells ignore writes and keep 0x00, so all 128 upper cells differ, the first at
        // 0x80.
        const std::string mismatch = "Greska u VERIFIKACIJI: prva razlika na adresi 0x0080 (128), "
                                     "ocekivano 0xFF, procitano 0x00; ukupno razlika: 128.\n";
        // Runs the same scenario once with plain text and once with --json, each on a fresh rig.
        for (const bool json : {false, true}) {
            CliRig rig;
            const std::string in = path("image.bin");
            rig.files.files[in] = pattern(128);
            // Starts the chip at all zeros so cells that ignore writes keep a value different from
            // the 0xFF padding.
            rig.simulator.memory(code24C02) = Bytes(size24C02, 0x00);
            // From address 0x80 on, the simulated chip drops every write, so only the image part
            // reaches memory.
            rig.simulator.config().ignoresWritesFrom = 0x80;
            Args args{"--port", "simulator", "--part", "24C02", "program", in};
            if (json) {
                args.push_back("--json");
            }

            QCOMPARE(rig.run(args), ExitCode::CheckFailed);

            // All 256 bytes are still sent, 128 image and 128 padding, followed by the
            // verification read's two bytes.
            QCOMPARE(rig.simulator.bytesFromHost(),
                     concat({{0x56, 0x11, 0x02}, pattern(128), Bytes(128, 0xFF), {0x11, 0x82}}));
            if (json) {
                const QJsonObject object = jsonOf(rig.console.out_);
                QCOMPARE(object["result"].toString(), QString("mismatch"));
                // The JSON exit code is 1, the numeric value that goes with ExitCode::CheckFailed
                // in these tests.
                QCOMPARE(object["exitCode"].toInt(), 1);
                QCOMPARE(object["firstAddress"].toInt(), 0x80);
                QCOMPARE(object["count"].toInt(), 128);
                QCOMPARE(object["expected"].toInt(), 0xFF);
                QCOMPARE(object["actual"].toInt(), 0x00);
                // bytesMoved counts the whole chip written, not only the image, while the
                // difference count stays at 128.
                QCOMPARE(object["bytesMoved"].toInt(), size24C02);
                QCOMPARE(object["chipSize"].toInt(), size24C02);
                QVERIFY(contains(rig.console.err_, mismatch));
            } else {
                // Without --json the difference report goes to standard output, and the progress
                // on standard error shows the verification reached 100 %.
                QCOMPARE(rig.console.out_, mismatch);
                QVERIFY(contains(rig.console.err_, "\nVerifikacija  256/256 B  100 %"));
            }

            // Clears standard output so the second run's text does not mix with the first run's.
            rig.console.out_.clear();
            // A plain verify compares only the file's 128 bytes, all of which landed in 0x00–0x7F,
            // so it passes even though the upper half differs.
            QCOMPARE(rig.run({"--port", "simulator", "--part", "24C02", "verify", in}),
                     ExitCode::Success);
        }
    }

    // A busy machine may hold the program up after it writes a byte for longer than the unit
    // takes the byte; the programming goes on all the same.
    void programmingSurvivesAHeldHost() {
        CliRig rig;
        const std::string in = path("image.bin");
        rig.files.files[in] = pattern(200);
        // Counts every byte the host writes, including the three opening bytes.
        int written = 0;
        // The hook runs after each host write; advancing the virtual clock there makes the host
        // fall behind the unit at chosen points.
        rig.simulator.setAfterHostWrite([&](std::uint8_t) {
            // After "V", the start byte and the command byte: data bytes 1, 100, 101 and 256.
            const int dataByte = ++written - 3;
            if (dataByte == 1 || dataByte == 100 || dataByte == 101 || dataByte == 256) {
                // A 10 ms stall on the virtual clock at each of those four points: the first data
                // byte, the pair 100 and 101 in the middle, and the last.
                rig.clock.advanceBy(10 * nanosPerMilli);
            }
        });

        QCOMPARE(rig.run({"--port", "simulator", "--part", "24C02", "--json", "program", in}),
                 ExitCode::Success);

        const Bytes chip = concat({pattern(200), Bytes(56, 0xFF)});
        // The traffic must be exactly what an unstalled run sends, so no byte was repeated or lost
        // around the stalls.
        QCOMPARE(rig.simulator.bytesFromHost(), concat({{0x56, 0x11, 0x02}, chip, {0x11, 0x82}}));
        QCOMPARE(rig.simulator.memory(code24C02), chip);
        QCOMPARE(jsonOf(rig.console.out_)["bytesMoved"].toInt(), size24C02);
    }

    void programWithoutVerification() {
        CliRig rig;
        const std::string in = path("image.bin");
        // A full 256-byte image needs no padding, so the data sent is exactly the file.
        rig.files.files[in] = pattern(256);
        QCOMPARE(rig.run({"--port", "simulator", "--part", "24C02", "program", in, "--no-verify",
                          "--quiet"}),
                 ExitCode::Success);
        // With --no-verify nothing follows the data: no start byte or read command for a
        // read-back.
        QCOMPARE(rig.simulator.bytesFromHost(), concat({{0x56, 0x11, 0x02}, pattern(256)}));
        // --quiet removes the summary line and, as the next check shows, the progress on standard
        // error too.
        QCOMPARE(rig.console.out_, std::string());
        QCOMPARE(rig.console.err_, std::string());
    }

    // A difference is an answer (exit 1) that names the first address, both bytes and the
    // count, on standard output or in the one JSON object.
    void differencesNameTheFirstAddressAndTheCount_data() {
        // Each row gives the command words, the exact text report, the JSON result key and the
        // byte the check expected at the first difference.
        QTest::addColumn<Args>("command");
        QTest::addColumn<std::string>("text");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("expected");
        // verify: the file holds 16 * 7 + 3 = 115 = 0x73 at address 16, the chip 0x00.
        QTest::newRow("verify") << Args{"verify", "image.bin"}
                                << std::string("Greska u VERIFIKACIJI: prva razlika na adresi "
                                               "0x0010 (16), ocekivano 0x73, procitano 0x00; "
                                               "ukupno razlika: 3.\n")
                                << QString("mismatch") << 0x73;
        // blank: the chip is all 0xFF except three zeros, so the first byte that is not 0xFF is at
        // 16 and the expected value is 0xFF itself.
        QTest::newRow("blank") << Args{"blank"}
                               << std::string("CHIP NIJE PRAZAN: prvi bajt razlicit od 0xFF na "
                                              "adresi 0x0010 (16), vrednost 0x00; ukupno takvih "
                                              "bajtova: 3.\n")
                               << QString("notBlank") << 0xFF;
    }
    void differencesNameTheFirstAddressAndTheCount() {
        QFETCH(Args, command);
        QFETCH(std::string, text);
        QFETCH(QString, result);
        QFETCH(int, expected);
        for (const bool json : {false, true}) {
            CliRig rig;
            const std::string in = path("image.bin");
            // The image starts as all 0xFF and gets three set bytes below, so both the verify and
            // the blank row find exactly three differing cells.
            rig.files.files[in] = Bytes(size24C02, 0xFF);
            for (const int at : {16, 17, 200}) {
                // Stores at * 7 + 3 at 16, 17 and 200: 115, 122 and 1403, which static_cast
                // truncates to the byte 0x7B.
                rig.files.files[in][at] = static_cast<std::uint8_t>(at * 7 + 3);
            }
            // The chip begins as a copy of the file and then gets zeros at the same three
            // addresses, giving three mismatches for verify and three non-0xFF bytes for blank.
            rig.simulator.memory(code24C02) = rig.files.files[in];
            for (const int at : {16, 17, 200}) {
                rig.simulator.memory(code24C02)[at] = 0x00;
            }
            Args args{"--port", "simulator", "--part", "24C02"};
            for (const auto& word : command) {
                // Replaces the placeholder word with the real temporary path; other words pass
                // unchanged.
                args.push_back(word == "image.bin" ? in : word);
            }
            if (json) {
                args.push_back("--json");
            }
            QCOMPARE(rig.run(args), ExitCode::CheckFailed);
            if (!json) {
                QCOMPARE(rig.console.out_, text);
                // The plain-text pass ends here; the JSON checks below apply only with --json.
                continue;
            }
            const QJsonObject object = jsonOf(rig.console.out_);
            QCOMPARE(object["result"].toString(), result);
            QCOMPARE(object["exitCode"].toInt(), 1);
            QCOMPARE(object["firstAddress"].toInt(), 16);
            QCOMPARE(object["count"].toInt(), 3);
            QCOMPARE(object["expected"].toInt(), expected);
            QCOMPARE(object["actual"].toInt(), 0);
            QCOMPARE(object["chipSize"].toInt(), size24C02);
            // In JSON mode the human-readable report still goes to standard error, so a script's
            // standard output stays one object.
            QVERIFY(contains(rig.console.err_, text));
        }
    }

    void blankAndVerifiedChipsPass() {
        CliRig rig;
        // With no state file the simulator's chip starts erased, so blank passes on a fresh rig.
        QCOMPARE(rig.run({"--port", "simulator", "--part", "24C02", "blank"}), ExitCode::Success);
        QCOMPARE(rig.console.out_, std::string("Cip 24C02 je prazan (svi bajtovi 0xFF).\n"));
        const std::string in = path("image.bin");
        // A 10-byte file of 0xFF matches the erased chip's first 10 bytes, so verify passes with a
        // file shorter than the chip.
        rig.files.files[in] = Bytes(10, 0xFF);
        QCOMPARE(rig.run({"--port", "simulator", "--part", "24C02", "verify", in}),
                 ExitCode::Success);
    }

    // A file the chip cannot hold is refused before the port is even opened.
    void fileLargerThanTheChipSendsNothing() {
        for (const char* command : {"program", "verify"}) {
            CliRig rig;
            const std::string in = path("image.bin");
            // One byte over capacity, 257 bytes, is enough to trigger the refusal.
            rig.files.files[in] = Bytes(size24C02 + 1, 0);
            QCOMPARE(rig.run({"--port", "simulator", "--part", "24C02", command, in}),
                     ExitCode::BadInput);
            QCOMPARE(rig.console.err_, "Fajl " + in + " veci je od cipa 24C02 (256 bajtova).\n");
            // The list of opened ports stays empty and no byte reaches the simulator, so the check
            // happens before any port access.
            QCOMPARE(rig.opened, std::vector<std::string>());
            QCOMPARE(rig.simulator.bytesFromHost(), Bytes{});
        }
    }

    // The unit off, answering wrongly, not at all, or falling silent: exit 3 with the
    // window's words and the port, no file written, nothing stored in the settings.
    void programmerFaults_data() {
        QTest::addColumn<int>("fault");
        QTest::addColumn<std::string>("message");
        // Each row gives a fault number for the switch below and the message standard error must
        // contain.
        QTest::newRow("switched off")
            << 0 << std::string("Programer NIJE UKLJUCEN ! (port simulator)");
        QTest::newRow("wrong reply")
            << 1 << std::string("Na portu se javlja nesto sto nije programer. (port simulator)");
        QTest::newRow("no reply") << 2 << std::string("Programer ne odgovara. (port simulator)");
        QTest::newRow("silent mid-read")
            << 3 << std::string("Programer nije u funkciji !\n\nMOGUCI RAZLOZI:\nNapajanje;\n");
    }
    void programmerFaults() {
        QFETCH(int, fault);
        QFETCH(std::string, message);
        CliRig rig;
        // Sets up the simulator for the chosen fault: switched off, a wrong one-byte
        // identification reply, an empty reply, or a unit that goes quiet after 100 of some unit
        // during the read.
        switch (fault) {
        case 0:
            rig.simulator.setSwitchedOn(false);
            break;
        case 1:
            rig.simulator.config().identReply = {0x42};
            break;
        case 2:
            rig.simulator.config().identReply = {};
            break;
        default:
            rig.simulator.config().silentAfter = 100;
        }
        const std::string out = path("chip.bin");
        // Pre-fills the output so the test can show that a failed read leaves an existing file as
        // it was.
        rig.files.files[out] = {1, 2, 3};
        const auto before = rig.settings.values_;
        QCOMPARE(rig.run({"--port", "simulator", "--part", "24C02", "read", out}),
                 ExitCode::Programmer);
        QVERIFY2(contains(rig.console.err_, message), rig.console.err_.c_str());
        QCOMPARE(rig.files.files[out], (Bytes{1, 2, 3}));
        QCOMPARE(rig.settings.values_, before);
    }

    // Ctrl+C in the middle of a read ends it through the stop path: nothing more is asked of
    // the unit, the port is closed once the cut-off unit has given up, the old file stays as
    // it was.
    void interruptEndsAReadCleanly() {
        CliRig rig;
        const std::string out = path("chip.bin");
        rig.files.files[out] = {1, 2, 3};
        // Raises SIGINT at 100 ms on the virtual clock, after the read has started on the large
        // 24LC256.
        rig.clock.schedule(100 * nanosPerMilli, [&] { rig.signal = SIGINT; });
        // Exit status is 128 plus the signal number, the shell's usual convention for a run ended
        // by a signal.
        QCOMPARE(
            toInt(rig.run({"--port", "simulator", "--part", "24LC256", "read", out, "--json"})),
            128 + SIGINT);
        QCOMPARE(rig.files.files[out], (Bytes{1, 2, 3}));
        // Only the read's opening bytes were sent; after the interrupt the host sent nothing more
        // to the unit.
        QCOMPARE(rig.simulator.bytesFromHost(), (Bytes{0x56, 0x11, 0x89}));
        QVERIFY(!rig.simulator.dsr());
        QCOMPARE(jsonOf(rig.console.out_)["result"].toString(), QString("stopped"));
        QVERIFY(contains(rig.console.err_, "Prekinuto: port je zatvoren"));
        // The run ends between 1000 and 1100 ms on the virtual clock, so the port closes well
        // after the 100 ms signal, once the unit has given up, and not long after that.
        QVERIFY(rig.clock.now() >= 1000 * nanosPerMilli);
        QVERIFY(rig.clock.now() < 1100 * nanosPerMilli);
    }

    // The next run on the port, started the moment an interrupted one has ended, finds a unit
    // that has given up on the cut-off exchange: nothing of it is written into the chip.
    void anInterruptedRunLeavesTheUnitToTheNextRun_data() {
        // interruptAt is when SIGINT arrives; readinessDelay holds back the unit's readiness after
        // the command so the first row can interrupt before the unit is ready.
        QTest::addColumn<Nanos>("interruptAt");
        QTest::addColumn<Nanos>("readinessDelay");
        QTest::newRow("start byte sent, unit not yet ready")
            << 20 * nanosPerMilli << 50 * nanosPerMilli;
        QTest::newRow("command byte on the line") << 4 * nanosPerMilli << Nanos{0};
        QTest::newRow("programming under way") << 100 * nanosPerMilli << Nanos{0};
    }

    void anInterruptedRunLeavesTheUnitToTheNextRun() {
        QFETCH(Nanos, interruptAt);
        QFETCH(Nanos, readinessDelay);
        CliRig rig;
        rig.simulator.config().commandDsrDelay = readinessDelay;
        const std::string in = path("image.bin");
        const std::string out = path("chip.bin");
        const Bytes image = pattern(size24C02);
        rig.files.files[in] = image;
        rig.clock.schedule(interruptAt, [&] { rig.signal = SIGINT; });
        QCOMPARE(toInt(rig.run({"--port", "simulator", "--part", "24C02", "program", in})),
                 128 + SIGINT);

        // Clears the signal left by the first run; otherwise the read would be interrupted at
        // once.
        rig.signal = 0;
        // The read is run on the same rig, so it talks to the same simulated unit right after the
        // interrupted program.
        QCOMPARE(rig.run({"--port", "simulator", "--part", "24C02", "read", out}),
                 ExitCode::Success);
        const Bytes& chip = rig.simulator.memory(code24C02);
        QCOMPARE(rig.files.files[out], chip);
        // The simulator starts erased, so every cell must be either untouched 0xFF or the image
        // byte at that same address; anything else is a byte from the cut-off exchange written in
        // the wrong place.
        for (std::size_t i = 0; i < chip.size(); ++i) {
            QVERIFY2(chip[i] == 0xFF || chip[i] == image[i],
                     ("foreign byte at " + std::to_string(i)).c_str());
        }
    }

    void interruptDuringProgrammingSkipsTheVerification() {
        CliRig rig;
        const std::string in = path("image.bin");
        rig.files.files[in] = pattern(256);
        // SIGTERM at 100 ms arrives while image bytes are still being sent.
        rig.clock.schedule(100 * nanosPerMilli, [&] { rig.signal = SIGTERM; });
        QCOMPARE(toInt(rig.run({"--port", "simulator", "--part", "24C02", "program", in})),
                 128 + SIGTERM);
        const Bytes sent = rig.simulator.bytesFromHost();
        // More than the three opening bytes but fewer than the whole image: the data was cut off,
        // and no verification bytes followed.
        QVERIFY(sent.size() > 3 && sent.size() < 3 + 256);
        QCOMPARE(Bytes(sent.begin(), sent.begin() + 3), (Bytes{0x56, 0x11, 0x02}));
        QVERIFY(contains(rig.console.err_, "cip je mozda delimicno programiran"));
    }

    // Files that cannot be read or written end with exit 4 and name the file; an output that
    // cannot be written is found before the chip is read.
    void fileErrors() {
        {
            // A missing input file is a file error, reported before the port is opened.
            CliRig rig;
            const std::string missing = path("missing.bin");
            QCOMPARE(rig.run({"--port", "simulator", "--part", "24C02", "verify", missing}),
                     ExitCode::FileError);
            QVERIFY(rig.console.err_.starts_with("Fajl " + missing + " ne moze da se procita: "));
            QCOMPARE(rig.opened, std::vector<std::string>());
        }
        // Each output entry gives a path that cannot be written and the reason expected in the
        // message, checked before the chip is read.
        std::vector<std::pair<std::string, std::string>> outputs{
            {path("no-such-folder/chip.bin"), "folder ne postoji"},
            {dir_.path().toStdString(), "to je folder"},
            {"", "prazno ime fajla"},
            {path(std::string(300, 'n').c_str()), "ime je predugacko"}};
#ifdef Q_OS_UNIX
        const std::string fifo = path("fifo");
        // EEXIST is accepted because the temporary directory lives as long as the test object, so
        // an entry made by an earlier call of this function stays.
        QVERIFY(::mkfifo(fifo.c_str(), 0600) == 0 || errno == EEXIST);
        outputs.emplace_back(fifo, "nije obican fajl");
        // A link to nothing has no file to replace.
        const std::string dangling = path("dangling.bin");
        QVERIFY(::symlink(path("nowhere/chip.bin").c_str(), dangling.c_str()) == 0 ||
                errno == EEXIST);
        outputs.emplace_back(dangling, "veza pokazuje na fajl koji ne postoji");
#endif
#ifdef Q_OS_LINUX
        // Open to root by its permissions, but /proc takes no new file.
        outputs.emplace_back("/proc/korvanel-chip.bin", "nema dozvole za upis");
#endif
        for (const auto& [out, reason] : outputs) {
            CliRig rig;
            // Every case fails with FileError and opens no port, so the output is checked before
            // the chip is touched.
            QCOMPARE(rig.run({"--port", "simulator", "--part", "24C02", "read", out}),
                     ExitCode::FileError);
            QCOMPARE(rig.console.err_, "Fajl " + out + " ne moze da se upise: " + reason + "\n");
            QCOMPARE(rig.opened, std::vector<std::string>());
        }
        {
            CliRig rig;
            const std::string out = path("chip.bin");
            // The in-memory file system refuses writes after 100 bytes, so the failure comes only
            // after the chip has been read.
            rig.files.diskFullAfter = 100;
            QCOMPARE(rig.run({"--port", "simulator", "--part", "24C02", "read", out}),
                     ExitCode::FileError);
            // Progress lines come first on standard error, so the comparison starts at the file
            // message.
            QCOMPARE(rig.console.err_.substr(rig.console.err_.find("Fajl")),
                     "Fajl " + out + " ne moze da se upise: No space left on device\n");
            // After the failed write no partial file is left under the output name.
            QVERIFY(rig.files.files.count(out) == 0);
        }
    }

    // A text file cut short at a line end is refused with its file and line before the port is
    // opened; a file without data is refused too.
    void brokenTextFilesSendNothing_data() {
        QTest::addColumn<std::string>("name");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<std::string>("reason");
        // Each row gives a file name whose extension selects the format, its contents and the
        // expected reason with its line number.
        QTest::newRow("S-record cut short")
            << std::string("cut.s19") << QByteArray("S0030000FC\nS10500101122B7\n")
            << std::string("red 3: nedostaje zapis o kraju fajla !");
        QTest::newRow("Intel HEX without data")
            << std::string("none.hex") << QByteArray(":00000001FF\n")
            << std::string("red 1: fajl nema nijedan zapis "
                           "sa podacima !");
    }
    void brokenTextFilesSendNothing() {
        QFETCH(std::string, name);
        QFETCH(QByteArray, file);
        QFETCH(std::string, reason);
        // Both commands that take an image must refuse the file the same way.
        for (const char* command : {"program", "verify"}) {
            CliRig rig;
            const std::string in = path(name.c_str());
            rig.files.files[in] = Bytes(file.begin(), file.end());
            QCOMPARE(rig.run({"--port", "simulator", "--part", "24C02", command, in}),
                     ExitCode::FileError);
            // Exact equality on standard error: nothing is printed before the error or after it.
            QCOMPARE(rig.console.err_, "Greska u fajlu " + in + "\n" + reason + "\n");
            QCOMPARE(rig.opened, std::vector<std::string>());
        }
    }

    // Output that standard output refuses (a full disk, a closed pipe) turns a success into
    // exit 4 with the reason on standard error; a failure keeps its own code.
    void standardOutputThatRefusesWrites_data() {
        QTest::addColumn<Args>("args");
        QTest::addColumn<int>("code");
        // Each row gives a command line and the exit code expected when writing to standard output
        // fails.
        QTest::newRow("parts") << Args{"parts"} << toInt(ExitCode::FileError);
        QTest::newRow("identify as JSON")
            << Args{"--port", "simulator", "--part", "24C02", "--json", "identify"}
            << toInt(ExitCode::FileError);
        // The blank check fails on a chip filled with the pattern, and its CheckFailed code is
        // kept although the report could not be printed.
        QTest::newRow("chip not blank") << Args{"--port", "simulator", "--part", "24C02", "blank"}
                                        << toInt(ExitCode::CheckFailed);
        // A usage error keeps BadInput even when its JSON cannot be written.
        QTest::newRow("usage error as JSON")
            << Args{"--json", "nonsense"} << toInt(ExitCode::BadInput);
    }
    void standardOutputThatRefusesWrites() {
        QFETCH(Args, args);
        QFETCH(int, code);
        CliRig rig;
        // Loads the chip so the blank row has a non-empty chip to fail on.
        rig.simulator.memory(code24C02) = pattern(size24C02);
        // Makes every write to standard output fail with this reason, which must then appear at
        // the end of standard error.
        rig.console.outFails = "No space left on device";
        QCOMPARE(toInt(rig.run(args)), code);
        QVERIFY2(rig.console.err_.ends_with(
                     "Greska pri pisanju na standardni izlaz: No space left on device\n"),
                 rig.console.err_.c_str());
    }

    // What a script reads from --json: whether a verification ran and matched, how long the
    // command took, and the CRC-32 of the image as sent or compared, or of the chip read.
    void jsonTellsWhatWasSentAndChecked_data() {
        // Each row gives the command words, the expected verified flag, the JSON key of the CRC
        // and the bytes that CRC must cover.
        QTest::addColumn<Args>("args");
        QTest::addColumn<bool>("verified");
        QTest::addColumn<QString>("crcKey");
        QTest::addColumn<Bytes>("crcOver");
        const Bytes image = pattern(100);
        const Bytes padded = concat({image, Bytes(156, 0xFF)});
        // program reports the CRC of the image as sent, padded to 256 bytes, not of the 100-byte
        // file.
        QTest::newRow("program") << Args{"program", "image.bin"} << true << "imageCrc32" << padded;
        QTest::newRow("program without verification")
            << Args{"program", "image.bin", "--no-verify"} << false << "imageCrc32" << padded;
        QTest::newRow("verify: the file's length")
            << Args{"verify", "image.bin"} << true << "imageCrc32" << image;
        // An empty file verifies against a whole erased chip, so its CRC covers 256 bytes of 0xFF.
        QTest::newRow("verify an empty file: the whole chip erased")
            << Args{"verify", "empty.bin"} << true << "imageCrc32" << Bytes(256, 0xFF);
        QTest::newRow("erase") << Args{"erase"} << true << "imageCrc32" << Bytes(256, 0xFF);
        QTest::newRow("read") << Args{"read", "chip.bin"} << false << "chipCrc32" << padded;
    }
    void jsonTellsWhatWasSentAndChecked() {
        QFETCH(Args, args);
        QFETCH(bool, verified);
        QFETCH(QString, crcKey);
        QFETCH(Bytes, crcOver);
        CliRig rig;
        // erase has no second word; the || stops after the first test, so args[1] is read only
        // when it exists.
        const bool erasedChip = args[0] == "erase" || args[1] == "empty.bin";
        // The chip is prepared so each command succeeds: erased for erase and the empty file, the
        // padded image otherwise.
        rig.simulator.memory(code24C02) =
            erasedChip ? Bytes(256, 0xFF) : concat({pattern(100), Bytes(156, 0xFF)});
        rig.files.files[path("image.bin")] = pattern(100);
        rig.files.files[path("empty.bin")] = {};
        // Swaps the bare name for the temporary path, only for rows that take a file.
        if (args.size() > 1) {
            args[1] = path(args[1].c_str());
        }
        Args line{"--port", "simulator", "--part", "24C02", "--json"};
        line.insert(line.end(), args.begin(), args.end());
        QCOMPARE(rig.run(line), ExitCode::Success);
        const QJsonObject result = jsonOf(rig.console.out_);
        QCOMPARE(result["result"].toString(), QString("ok"));
        QVERIFY(!result.contains("error") && !result.contains("phase"));
        // The CRC field is eight upper-case hex digits padded with zeros; a value of 0x1A2B would
        // be "00001A2B".
        QCOMPARE(result[crcKey].toString(),
                 QString::number(crcOf(crcOver), 16).rightJustified(8, '0').toUpper());
        // Only read leaves out the verified field; for read, toBool on the missing value gives
        // false, which matches the row.
        QCOMPARE(result.contains("verified"), args[0] != "read");
        QCOMPARE(result["verified"].toBool(), verified);
        // The virtual clock: the line's time, from the first byte to the last.
        const qint64 duration = result["durationMs"].toInteger();
        // durationMs must be positive and at most the virtual time elapsed in the whole run, in
        // milliseconds.
        QVERIFY(duration > 0 && duration <= rig.clock.now() / nanosPerMilli);
    }

    // An interrupt tells which phase it stopped: the programming, where the chip may hold
    // part of the image, or the verification after a whole programming.
    void interruptNamesThePhase_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("sentBytes");
        QTest::addColumn<QString>("phase");
        QTest::addColumn<std::string>("message");
        // Each row gives the command, how many bytes the unit must have received before SIGINT,
        // and the phase and message expected.
        QTest::newRow("programming") << "program" << 100 << "programming"
                                     << std::string("cip je mozda delimicno programiran");
        // 3 + 256 + 2 = 261 bytes: the opening, the whole padded image and the two bytes that
        // start the read-back, so the interrupt falls inside the verification.
        QTest::newRow("verification after programming")
            << "program" << 3 + 256 + 2 << "verification"
            << std::string("Prekinuto: programiranje je zavrseno, verifikacija je prekinuta; "
                           "port je zatvoren.\n");
        // erase takes no file, so the same thresholds test its writing phase and its check phase.
        QTest::newRow("erasing") << "erase" << 100 << "programming"
                                 << std::string("cip je mozda delimicno obrisan");
        QTest::newRow("check after erasing")
            << "erase" << 3 + 256 + 2 << "verification"
            << std::string("Prekinuto: brisanje je zavrseno, provera je prekinuta");
    }
    void interruptNamesThePhase() {
        QFETCH(QString, command);
        QFETCH(int, sentBytes);
        QFETCH(QString, phase);
        QFETCH(std::string, message);
        CliRig rig;
        const std::string in = path("image.bin");
        rig.files.files[in] = pattern(256);
        // Triggers on the bytes received rather than at a fixed time, so the signal lands in the
        // intended phase whatever the timing.
        interruptAfterBytes(rig, static_cast<std::size_t>(sentBytes), SIGINT);
        Args args{"--port", "simulator", "--part", "24C02", "--json", command.toStdString()};
        if (command == "program") {
            args.push_back(in);
        }
        QCOMPARE(toInt(rig.run(args)), 128 + SIGINT);
        QVERIFY2(contains(rig.console.err_, message), rig.console.err_.c_str());
        const QJsonObject result = jsonOf(rig.console.out_);
        QCOMPARE(result["error"].toString(), QString("interrupted"));
        QCOMPARE(result["phase"].toString(), phase);
        QCOMPARE(result["verified"].toBool(), false);
        // In the verification phase all 256 bytes were written but fewer were checked; in the
        // programming phase fewer were written and no verification field appears.
        if (phase == "verification") {
            QCOMPARE(result["bytesMoved"].toInt(), size24C02);
            QVERIFY(result["bytesVerified"].toInt() < size24C02);
        } else {
            QVERIFY(result["bytesMoved"].toInt() < size24C02);
            QVERIFY(!result.contains("bytesVerified"));
        }
    }

    // Erasing sends exactly what programming an empty buffer and its verification send, and
    // tells its own result.
    void eraseWritesTheWholeChipAndChecksIt() {
        CliRig rig;
        // Starts from a non-blank chip so the erase can be seen to change every cell.
        rig.simulator.memory(code24C02) = pattern(size24C02);
        QCOMPARE(rig.run({"--port", "simulator", "--part", "24C02", "erase"}), ExitCode::Success);
        const Bytes erased(size24C02, 0xFF);
        QCOMPARE(rig.simulator.memory(code24C02), erased);
        // Erase sends the program opening, 256 bytes of 0xFF and the read-back's two bytes, the
        // same traffic as programming an empty image with verification.
        QCOMPARE(rig.simulator.bytesFromHost(), concat({{0x56, 0x11, 0x02}, erased, {0x11, 0x82}}));
        QCOMPARE(rig.console.out_,
                 std::string("Cip 24C02 je obrisan, provera OK (svi bajtovi 0xFF).\n"));
        // Two progress labels show both phases ran, the write first and then the check.
        QVERIFY(rig.console.err_.starts_with("Brisanje  "));
        QVERIFY(contains(rig.console.err_, "\nProvera brisanja  "));

        CliRig stuck;
        stuck.simulator.memory(code24C02) = pattern(size24C02);
        // Cells from 200 on keep the pattern, so the check after erasing finds the first non-0xFF
        // byte at 200, 0xC8.
        stuck.simulator.config().ignoresWritesFrom = 200;
        QCOMPARE(stuck.run({"--port", "simulator", "--part", "24C02", "--json", "erase"}),
                 ExitCode::CheckFailed);
        const QJsonObject result = jsonOf(stuck.console.out_);
        QCOMPARE(result["error"].toString(), QString("not-blank"));
        QCOMPARE(result["phase"].toString(), QString("verification"));
        QCOMPARE(result["firstAddress"].toInt(), 200);
        QVERIFY2(
            stuck.console.err_.starts_with("Brisanje  ") &&
                contains(stuck.console.err_,
                         "BRISANJE NIJE USPELO: prvi bajt razlicit od 0xFF na adresi 0x00C8 (200)"),
            stuck.console.err_.c_str());
    }

    // Inputs refused before the port is opened, each exit 2 with the key bad-input: an empty
    // image (erase is for that) and data that lie past what any buffer holds.
    void badImagesSendNothing_data() {
        // Each row gives an input file and a fragment of the expected message.
        QTest::addColumn<std::string>("name");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<std::string>("message");
        QTest::newRow("empty image")
            << std::string("empty.bin") << QByteArray()
            << std::string("nema nijedan bajt; cip se brise komandom erase");
        // Only the "red 2: " prefix is checked, so the test pins the failing line without fixing
        // the wording after it.
        QTest::newRow("HEX data at 16 MiB")
            << std::string("far.hex") << QByteArray(":020000040100F9\n:0100000000FF\n:00000001FF\n")
            << std::string("red 2: ");
    }
    void badImagesSendNothing() {
        QFETCH(std::string, name);
        QFETCH(QByteArray, file);
        QFETCH(std::string, message);
        CliRig rig;
        const std::string in = path(name.c_str());
        rig.files.files[in] = Bytes(file.begin(), file.end());
        QCOMPARE(rig.run({"--port", "simulator", "--part", "24C02", "--json", "program", in}),
                 ExitCode::BadInput);
        QVERIFY2(contains(rig.console.err_, message), rig.console.err_.c_str());
        QCOMPARE(jsonOf(rig.console.out_)["error"].toString(), QString("bad-input"));
        QCOMPARE(rig.opened, std::vector<std::string>());
    }

    // "-" is standard input for program and verify and standard output for read, where
    // nothing but the chip's bytes goes.
    void standardStreamsAsTheFile() {
        CliRig rig;
        // The same standard input feeds both program and verify below.
        rig.console.in_ = pattern(100);
        QCOMPARE(rig.run({"--port", "simulator", "--part", "24C02", "program", "-"}),
                 ExitCode::Success);
        QCOMPARE(rig.run({"--port", "simulator", "--part", "24C02", "verify", "-"}),
                 ExitCode::Success);
        // Clears both streams so the read's output can be compared with the chip bytes alone.
        rig.console.out_.clear();
        rig.console.err_.clear();
        QCOMPARE(rig.run({"--port", "simulator", "--part", "24C02", "read", "-"}),
                 ExitCode::Success);
        const Bytes chip = concat({pattern(100), Bytes(156, 0xFF)});
        // With "-" the chip's raw bytes are the whole of standard output, and the summary line
        // moves to standard error.
        QCOMPARE(rig.console.out_, asText(chip));
        QVERIFY(rig.console.err_.ends_with("Procitano 256 bajtova iz cipa 24C02 u -.\n"));
        rig.console.out_.clear();
        // With --format ihex and -q, standard output holds only the Intel HEX text of the chip.
        QCOMPARE(rig.run({"--port", "simulator", "--part", "24C02", "-q", "--format", "ihex",
                          "read", "-"}),
                 ExitCode::Success);
        QCOMPARE(rig.console.out_, asText(formats::encode(formats::FileFormat::IntelHex, chip)));
        // No run here wrote a named file, so the in-memory file system stays empty.
        QVERIFY(rig.files.files.empty());

        // 300 bytes of standard input exceed the 256-byte chip, so verify refuses it as bad input.
        rig.console.in_ = pattern(300);
        QCOMPARE(rig.run({"--port", "simulator", "--part", "24C02", "verify", "-"}),
                 ExitCode::BadInput);
    }

    // A scan asks on every port the system lists and tells which answered.
    void scanFindsTheProgrammers() {
        CliRig rig;
        const std::string missing = path("ttyMissing");
        // Two listed ports: a device path that does not exist and the simulator, tried in that
        // order.
        rig.ports.resize(2);
        rig.ports[0].device = missing;
        rig.ports[1].device = simulatorDeviceName;
        QCOMPARE(rig.run({"scan"}), ExitCode::Success);
        // Both ports were tried, including the one that could not be opened.
        QCOMPARE(rig.opened, (std::vector<std::string>{missing, simulatorDeviceName}));
        QVERIFY2(contains(rig.console.out_, "simulator") &&
                     rig.console.out_.ends_with("Programer odgovara na 1 od 2 portova.\n"),
                 rig.console.out_.c_str());
        // Only the identification byte reaches the simulator during a scan, and its port is closed
        // afterwards.
        QCOMPARE(rig.simulator.bytesFromHost(), Bytes{0x56});
        QVERIFY(!rig.simulator.dsr());

        rig.console.out_.clear();
        QCOMPARE(rig.run({"scan", "--json"}), ExitCode::Success);
        const QJsonObject result = jsonOf(rig.console.out_);
        QCOMPARE(result["answered"].toArray(), QJsonArray{"simulator"});
        // The first port's entry records that it could not be opened, while the answered list
        // names only the simulator.
        QCOMPARE(result["ports"].toArray().at(0)["answer"].toString(), QString("not-opened"));

        CliRig none;
        none.simulator.setSwitchedOn(false);
        none.ports.resize(1);
        none.ports[0].device = simulatorDeviceName;
        // With no unit answering on any port, scan exits with the Programmer code.
        QCOMPARE(none.run({"scan"}), ExitCode::Programmer);
        QVERIFY(contains(none.console.out_, "ne odgovara"));
    }

    // Each failure to open a port has its own key: a device that is not there, or one that is
    // but cannot be opened.
    void portFailuresNameThemselves() {
        // Creates an ordinary file on disk so the second case names a device that exists but is
        // not a serial port.
        const std::string regular = path("not-a-port");
        QFile file(QString::fromStdString(regular));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // A missing path must give port-missing, an existing non-port path port-error.
        const std::vector<std::pair<std::string, QString>> cases{{path("ttyGone"), "port-missing"},
                                                                 {regular, "port-error"}};
        for (const auto& [device, key] : cases) {
            CliRig rig;
            QCOMPARE(rig.run({"--port", device, "--part", "24C02", "--json", "identify"}),
                     ExitCode::Programmer);
            QCOMPARE(jsonOf(rig.console.out_)["error"].toString(), key);
        }
    }

    // simulator:FILE keeps the chips of every code between runs; a broken file is refused.
    void simulatorStateLastsBetweenRuns() {
        const std::string state = path("chips.state");
        const std::string in = path("image.bin");
        MemoryFiles files;
        files.files[in] = pattern(100);
        // Each run gets a fresh rig seeded with the files from the last run, and its files are
        // copied back afterwards, so the state file passes from run to run while everything else
        // starts anew.
        const auto runWith = [&](const Args& args) {
            CliRig rig;
            rig.files.files = files.files;
            const ExitCode code = rig.run(args);
            files.files = rig.files.files;
            return code;
        };
        const std::string port = "simulator:" + state;
        QCOMPARE(runWith({"--port", port, "--part", "24C02", "blank"}), ExitCode::Success);
        // Programs the same image under two part names, so the state file must keep both devices'
        // memories apart.
        QCOMPARE(runWith({"--port", port, "--part", "24C02", "program", in}), ExitCode::Success);
        QCOMPARE(runWith({"--port", port, "--part", "24LC256", "program", in}), ExitCode::Success);
        QCOMPARE(runWith({"--port", port, "--part", "24C02", "verify", in}), ExitCode::Success);
        QCOMPARE(runWith({"--port", port, "--part", "24LC256", "verify", in}), ExitCode::Success);
        // The 24C02's programmed contents survived to this run, so the blank check now fails.
        QCOMPARE(runWith({"--port", port, "--part", "24C02", "blank"}), ExitCode::CheckFailed);
        // Without a file every run starts erased.
        QCOMPARE(runWith({"--port", "simulator", "--part", "24C02", "blank"}), ExitCode::Success);

        // Two unusable states: a single stray byte, and the real state file with its last byte
        // removed.
        for (auto broken : {Bytes{'x'}, [&] {
                                Bytes cut = files.files[state];
                                cut.pop_back();
                                return cut;
                            }()}) {
            CliRig rig;
            rig.files.files[state] = broken;
            QCOMPARE(rig.run({"--port", port, "--part", "24C02", "blank"}), ExitCode::FileError);
            QVERIFY2(rig.console.err_.starts_with("Fajl stanja simulatora " + state +
                                                  " nije upotrebljiv: "),
                     rig.console.err_.c_str());
            // A bad state file is refused before any port is opened, and the file is left
            // unchanged.
            QCOMPARE(rig.opened, std::vector<std::string>());
            QCOMPARE(rig.files.files[state], broken);
        }
    }

    void portThatCannotBeOpened() {
        CliRig rig;
        QCOMPARE(rig.run({"--port", "COM4", "--part", "24C02", "identify"}), ExitCode::Programmer);
        // A COMn name is mapped to the platform's device name for that number, and that mapped
        // name is what the rig tries to open.
        QCOMPARE(rig.opened, std::vector<std::string>{PortRouter::defaultDeviceName(4)});
        QVERIFY(rig.console.err_.starts_with("Port COM4 (" + PortRouter::defaultDeviceName(4) +
                                             ") ne moze da se otvori"));
    }

    void progressBarOnATerminal() {
        CliRig rig;
        // With a terminal the progress is redrawn in place with a carriage return and a bar
        // instead of separate lines.
        rig.console.terminal = true;
        // The 24C01 holds 128 bytes, so the bar runs from 0/128 to 128/128.
        QCOMPARE(rig.run({"--port", "simulator", "--part", "24C01", "blank"}), ExitCode::Success);
        QVERIFY(rig.console.err_.starts_with("\rProvera praznog cipa [........................] "
                                             "0/128 B  0 %"));
        QVERIFY2(contains(rig.console.err_, "] 128/128 B  100 %  "), rig.console.err_.c_str());
        // The last redraw shows zero time remaining and ends the line with a newline.
        QVERIFY(rig.console.err_.ends_with(" jos 0:00\n"));
    }
};

QTEST_GUILESS_MAIN(CliCommandsTest)
#include "cli_commands_test.moc"
