// SPDX-License-Identifier: GPL-3.0-or-later
#include "Bytes.h"
#include "CliRig.h"
#include "TestPrinting.h"
#include "buffer/formats/FileFormat.h"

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
Q_DECLARE_METATYPE(Args)

namespace {

constexpr std::uint8_t code24C02 = 2;
constexpr int size24C02 = 256;

QJsonObject jsonOf(const std::string& text) {
    QJsonParseError error{};
    const auto doc = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
    return error.error == QJsonParseError::NoError ? doc.object() : QJsonObject();
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

} // namespace

class CliCommandsTest : public QObject {
    Q_OBJECT

  private:
    // Outputs are checked against the real file system before a read; the bytes themselves
    // go to the rig's in-memory files.
    QTemporaryDir dir_;
    std::string path(const char* name) const { return dir_.filePath(name).toStdString(); }

  private slots:
    void identifyAsksOnceAndChangesNoSetting() {
        CliRig rig;
        const auto before = rig.settings.values_;
        QCOMPARE(rig.run({"--port", "simulator", "--part", "24C02", "identify"}),
                 ExitCode::Success);
        QCOMPARE(rig.simulator.bytesFromHost(), Bytes{0x56});
        QCOMPARE(rig.console.out_, std::string("Programer odgovara na portu simulator.\n"));
        QCOMPARE(rig.settings.values_, before);
        QVERIFY(!rig.simulator.dsr()); // the port was closed at the end
    }

    void readWritesTheWholeChip() {
        CliRig rig;
        rig.simulator.memory(code24C02) = pattern(size24C02);
        const std::string out = path("chip.bin");
        QCOMPARE(rig.run({"--port", "simulator", "--part", "24c02", "read", out}),
                 ExitCode::Success);
        QCOMPARE(rig.files.files[out], pattern(size24C02));
        QCOMPARE(rig.simulator.bytesFromHost(), (Bytes{0x56, 0x11, 0x82}));
        QCOMPARE(rig.console.out_, "Procitano 256 bajtova iz cipa 24C02 u " + out + ".\n");
        // Not a terminal: one plain line per tenth and one at the end.
        QVERIFY2(rig.console.err_.starts_with("Citanje  26/256 B  10 %  "),
                 rig.console.err_.c_str());
        QVERIFY(contains(rig.console.err_, "\nCitanje  256/256 B  100 %  "));
        QCOMPARE(std::count(rig.console.err_.begin(), rig.console.err_.end(), '\n'), 10);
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
        QCOMPARE(rig.files.files[hex],
                 formats::encode(formats::FileFormat::IntelHex, pattern(size24C02)));
        QCOMPARE(rig.files.files[dat],
                 formats::encode(formats::FileFormat::SRecord, pattern(size24C02)));
        QCOMPARE(
            rig.run({"--port", "simulator", "--part", "24C02", "--format", "srec", "verify", dat}),
            ExitCode::Success);
        // Read as raw bytes, the S-record text is longer than the chip.
        QCOMPARE(rig.run({"--port", "simulator", "--part", "24C02", "verify", dat}),
                 ExitCode::BadInput);
    }

    void programPadsTheChipAndVerifies() {
        CliRig rig;
        const std::string in = path("image.bin");
        rig.files.files[in] = pattern(100);
        QCOMPARE(rig.run({"--port", "simulator", "--part", "24C02", "program", in}),
                 ExitCode::Success);
        const Bytes chip = concat({pattern(100), Bytes(156, 0xFF)});
        QCOMPARE(rig.simulator.memory(code24C02), chip);
        QCOMPARE(rig.simulator.bytesFromHost(), concat({{0x56, 0x11, 0x02}, chip, {0x11, 0x82}}));
        QCOMPARE(rig.console.out_, "Programiran cip 24C02 iz " + in + ", verifikacija OK.\n");
    }

    // The verification after programming reads and compares the whole chip: cells past the
    // image that ignore writes fail it, while a verify of the same file alone still passes.
    void programmingVerifiesTheWholeChip() {
        const std::string mismatch = "Greska u VERIFIKACIJI: prva razlika na adresi 0x0080 (128), "
                                     "ocekivano 0xFF, procitano 0x00; ukupno razlika: 128.\n";
        for (const bool json : {false, true}) {
            CliRig rig;
            const std::string in = path("image.bin");
            rig.files.files[in] = pattern(128);
            rig.simulator.memory(code24C02) = Bytes(size24C02, 0x00);
            rig.simulator.config().ignoresWritesFrom = 0x80;
            Args args{"--port", "simulator", "--part", "24C02", "program", in};
            if (json) {
                args.push_back("--json");
            }

            QCOMPARE(rig.run(args), ExitCode::CheckFailed);

            QCOMPARE(rig.simulator.bytesFromHost(),
                     concat({{0x56, 0x11, 0x02}, pattern(128), Bytes(128, 0xFF), {0x11, 0x82}}));
            if (json) {
                const QJsonObject object = jsonOf(rig.console.out_);
                QCOMPARE(object["result"].toString(), QString("mismatch"));
                QCOMPARE(object["exitCode"].toInt(), 1);
                QCOMPARE(object["firstAddress"].toInt(), 0x80);
                QCOMPARE(object["count"].toInt(), 128);
                QCOMPARE(object["expected"].toInt(), 0xFF);
                QCOMPARE(object["actual"].toInt(), 0x00);
                QCOMPARE(object["bytesMoved"].toInt(), size24C02);
                QCOMPARE(object["chipSize"].toInt(), size24C02);
                QVERIFY(contains(rig.console.err_, mismatch));
            } else {
                QCOMPARE(rig.console.out_, mismatch);
                QVERIFY(contains(rig.console.err_, "\nVerifikacija  256/256 B  100 %"));
            }

            rig.console.out_.clear();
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
        int written = 0;
        rig.simulator.setAfterHostWrite([&](std::uint8_t) {
            // After "V", the start byte and the command byte: data bytes 1, 100, 101 and 256.
            const int dataByte = ++written - 3;
            if (dataByte == 1 || dataByte == 100 || dataByte == 101 || dataByte == 256) {
                rig.clock.advanceBy(10 * nanosPerMilli);
            }
        });

        QCOMPARE(rig.run({"--port", "simulator", "--part", "24C02", "--json", "program", in}),
                 ExitCode::Success);

        const Bytes chip = concat({pattern(200), Bytes(56, 0xFF)});
        QCOMPARE(rig.simulator.bytesFromHost(), concat({{0x56, 0x11, 0x02}, chip, {0x11, 0x82}}));
        QCOMPARE(rig.simulator.memory(code24C02), chip);
        QCOMPARE(jsonOf(rig.console.out_)["bytesMoved"].toInt(), size24C02);
    }

    void programWithoutVerification() {
        CliRig rig;
        const std::string in = path("image.bin");
        rig.files.files[in] = pattern(256);
        QCOMPARE(rig.run({"--port", "simulator", "--part", "24C02", "program", in, "--no-verify",
                          "--quiet"}),
                 ExitCode::Success);
        QCOMPARE(rig.simulator.bytesFromHost(), concat({{0x56, 0x11, 0x02}, pattern(256)}));
        QCOMPARE(rig.console.out_, std::string());
        QCOMPARE(rig.console.err_, std::string());
    }

    // A difference is an answer (exit 1) that names the first address, both bytes and the
    // count, on standard output or in the one JSON object.
    void differencesNameTheFirstAddressAndTheCount_data() {
        QTest::addColumn<Args>("command");
        QTest::addColumn<std::string>("text");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("expected");
        QTest::newRow("verify") << Args{"verify", "image.bin"}
                                << std::string("Greska u VERIFIKACIJI: prva razlika na adresi "
                                               "0x0010 (16), ocekivano 0x73, procitano 0x00; "
                                               "ukupno razlika: 3.\n")
                                << QString("mismatch") << 0x73;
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
            rig.files.files[in] = Bytes(size24C02, 0xFF);
            for (const int at : {16, 17, 200}) {
                rig.files.files[in][at] = static_cast<std::uint8_t>(at * 7 + 3);
            }
            rig.simulator.memory(code24C02) = rig.files.files[in];
            for (const int at : {16, 17, 200}) {
                rig.simulator.memory(code24C02)[at] = 0x00;
            }
            Args args{"--port", "simulator", "--part", "24C02"};
            for (const auto& word : command) {
                args.push_back(word == "image.bin" ? in : word);
            }
            if (json) {
                args.push_back("--json");
            }
            QCOMPARE(rig.run(args), ExitCode::CheckFailed);
            if (!json) {
                QCOMPARE(rig.console.out_, text);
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
            QVERIFY(contains(rig.console.err_, text));
        }
    }

    void blankAndVerifiedChipsPass() {
        CliRig rig;
        QCOMPARE(rig.run({"--port", "simulator", "--part", "24C02", "blank"}), ExitCode::Success);
        QCOMPARE(rig.console.out_, std::string("Cip 24C02 je prazan (svi bajtovi 0xFF).\n"));
        const std::string in = path("image.bin");
        rig.files.files[in] = Bytes(10, 0xFF);
        QCOMPARE(rig.run({"--port", "simulator", "--part", "24C02", "verify", in}),
                 ExitCode::Success);
    }

    // A file the chip cannot hold is refused before the port is even opened.
    void fileLargerThanTheChipSendsNothing() {
        for (const char* command : {"program", "verify"}) {
            CliRig rig;
            const std::string in = path("image.bin");
            rig.files.files[in] = Bytes(size24C02 + 1, 0);
            QCOMPARE(rig.run({"--port", "simulator", "--part", "24C02", command, in}),
                     ExitCode::BadInput);
            QCOMPARE(rig.console.err_, "Fajl " + in + " veci je od cipa 24C02 (256 bajtova).\n");
            QCOMPARE(rig.opened, std::vector<std::string>());
            QCOMPARE(rig.simulator.bytesFromHost(), Bytes{});
        }
    }

    // The unit off, answering wrongly, not at all, or falling silent: exit 3 with the
    // window's words and the port, no file written, nothing stored in the settings.
    void programmerFaults_data() {
        QTest::addColumn<int>("fault");
        QTest::addColumn<std::string>("message");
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
        rig.clock.schedule(100 * nanosPerMilli, [&] { rig.signal = SIGINT; });
        QCOMPARE(
            toInt(rig.run({"--port", "simulator", "--part", "24LC256", "read", out, "--json"})),
            128 + SIGINT);
        QCOMPARE(rig.files.files[out], (Bytes{1, 2, 3}));
        QCOMPARE(rig.simulator.bytesFromHost(), (Bytes{0x56, 0x11, 0x89}));
        QVERIFY(!rig.simulator.dsr());
        QCOMPARE(jsonOf(rig.console.out_)["result"].toString(), QString("stopped"));
        QVERIFY(contains(rig.console.err_, "Prekinuto: port je zatvoren"));
        QVERIFY(rig.clock.now() >= 1000 * nanosPerMilli);
        QVERIFY(rig.clock.now() < 1100 * nanosPerMilli);
    }

    // The next run on the port, started the moment an interrupted one has ended, finds a unit
    // that has given up on the cut-off exchange: nothing of it is written into the chip.
    void anInterruptedRunLeavesTheUnitToTheNextRun_data() {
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

        rig.signal = 0;
        QCOMPARE(rig.run({"--port", "simulator", "--part", "24C02", "read", out}),
                 ExitCode::Success);
        const Bytes& chip = rig.simulator.memory(code24C02);
        QCOMPARE(rig.files.files[out], chip);
        for (std::size_t i = 0; i < chip.size(); ++i) {
            QVERIFY2(chip[i] == 0xFF || chip[i] == image[i],
                     ("foreign byte at " + std::to_string(i)).c_str());
        }
    }

    void interruptDuringProgrammingSkipsTheVerification() {
        CliRig rig;
        const std::string in = path("image.bin");
        rig.files.files[in] = pattern(256);
        rig.clock.schedule(100 * nanosPerMilli, [&] { rig.signal = SIGTERM; });
        QCOMPARE(toInt(rig.run({"--port", "simulator", "--part", "24C02", "program", in})),
                 128 + SIGTERM);
        const Bytes sent = rig.simulator.bytesFromHost();
        QVERIFY(sent.size() > 3 && sent.size() < 3 + 256);
        QCOMPARE(Bytes(sent.begin(), sent.begin() + 3), (Bytes{0x56, 0x11, 0x02}));
        QVERIFY(contains(rig.console.err_, "cip je mozda delimicno programiran"));
    }

    // Files that cannot be read or written end with exit 4 and name the file; an output that
    // cannot be written is found before the chip is read.
    void fileErrors() {
        {
            CliRig rig;
            const std::string missing = path("missing.bin");
            QCOMPARE(rig.run({"--port", "simulator", "--part", "24C02", "verify", missing}),
                     ExitCode::FileError);
            QVERIFY(rig.console.err_.starts_with("Fajl " + missing + " ne moze da se procita: "));
            QCOMPARE(rig.opened, std::vector<std::string>());
        }
        std::vector<std::pair<std::string, std::string>> outputs{
            {path("no-such-folder/chip.bin"), "folder ne postoji"},
            {dir_.path().toStdString(), "to je folder"},
            {"", "prazno ime fajla"},
            {path(std::string(300, 'n').c_str()), "ime je predugacko"}};
#ifdef Q_OS_UNIX
        const std::string fifo = path("fifo");
        QVERIFY(::mkfifo(fifo.c_str(), 0600) == 0 || errno == EEXIST);
        outputs.emplace_back(fifo, "nije obican fajl");
        // A link to nothing has no file to replace.
        const std::string dangling = path("dangling.bin");
        QVERIFY(::symlink(path("nowhere/chip.bin").c_str(), dangling.c_str()) == 0 ||
                errno == EEXIST);
        outputs.emplace_back(dangling, "veza pokazuje na fajl koji ne postoji");
#endif
        for (const auto& [out, reason] : outputs) {
            CliRig rig;
            QCOMPARE(rig.run({"--port", "simulator", "--part", "24C02", "read", out}),
                     ExitCode::FileError);
            QCOMPARE(rig.console.err_, "Fajl " + out + " ne moze da se upise: " + reason + "\n");
            QCOMPARE(rig.opened, std::vector<std::string>());
        }
        {
            CliRig rig;
            const std::string out = path("chip.bin");
            rig.files.diskFullAfter = 100;
            QCOMPARE(rig.run({"--port", "simulator", "--part", "24C02", "read", out}),
                     ExitCode::FileError);
            QCOMPARE(rig.console.err_.substr(rig.console.err_.find("Fajl")),
                     "Fajl " + out + " ne moze da se upise: No space left on device\n");
            QVERIFY(rig.files.files.count(out) == 0);
        }
    }

    // A text file cut short at a line end is refused with its file and line before the port is
    // opened; a file without data is refused too.
    void brokenTextFilesSendNothing_data() {
        QTest::addColumn<std::string>("name");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<std::string>("reason");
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
        for (const char* command : {"program", "verify"}) {
            CliRig rig;
            const std::string in = path(name.c_str());
            rig.files.files[in] = Bytes(file.begin(), file.end());
            QCOMPARE(rig.run({"--port", "simulator", "--part", "24C02", command, in}),
                     ExitCode::FileError);
            QCOMPARE(rig.console.err_, "Greska u fajlu " + in + "\n" + reason + "\n");
            QCOMPARE(rig.opened, std::vector<std::string>());
        }
    }

    // Output that standard output refuses (a full disk, a closed pipe) turns a success into
    // exit 4 with the reason on standard error; a failure keeps its own code.
    void standardOutputThatRefusesWrites_data() {
        QTest::addColumn<Args>("args");
        QTest::addColumn<int>("code");
        QTest::newRow("parts") << Args{"parts"} << toInt(ExitCode::FileError);
        QTest::newRow("identify as JSON")
            << Args{"--port", "simulator", "--part", "24C02", "--json", "identify"}
            << toInt(ExitCode::FileError);
        QTest::newRow("chip not blank") << Args{"--port", "simulator", "--part", "24C02", "blank"}
                                        << toInt(ExitCode::CheckFailed);
        QTest::newRow("usage error as JSON")
            << Args{"--json", "nonsense"} << toInt(ExitCode::BadInput);
    }
    void standardOutputThatRefusesWrites() {
        QFETCH(Args, args);
        QFETCH(int, code);
        CliRig rig;
        rig.simulator.memory(code24C02) = pattern(size24C02);
        rig.console.outFails = "No space left on device";
        QCOMPARE(toInt(rig.run(args)), code);
        QVERIFY2(rig.console.err_.ends_with(
                     "Greska pri pisanju na standardni izlaz: No space left on device\n"),
                 rig.console.err_.c_str());
    }

    void portThatCannotBeOpened() {
        CliRig rig;
        QCOMPARE(rig.run({"--port", "COM4", "--part", "24C02", "identify"}), ExitCode::Programmer);
        QCOMPARE(rig.opened, std::vector<std::string>{PortRouter::defaultDeviceName(4)});
        QVERIFY(rig.console.err_.starts_with("Port COM4 (" + PortRouter::defaultDeviceName(4) +
                                             ") ne moze da se otvori"));
    }

    void progressBarOnATerminal() {
        CliRig rig;
        rig.console.terminal = true;
        QCOMPARE(rig.run({"--port", "simulator", "--part", "24C01", "blank"}), ExitCode::Success);
        QVERIFY(rig.console.err_.starts_with("\rProvera praznog cipa [........................] "
                                             "0/128 B  0 %"));
        QVERIFY2(contains(rig.console.err_, "] 128/128 B  100 %  "), rig.console.err_.c_str());
        QVERIFY(rig.console.err_.ends_with(" jos 0:00\n"));
    }
};

QTEST_GUILESS_MAIN(CliCommandsTest)
#include "cli_commands_test.moc"
