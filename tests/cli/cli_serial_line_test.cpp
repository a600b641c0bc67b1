// SPDX-License-Identifier: GPL-3.0-or-later
// Serial numbers and chip after chip through the command line's library: the wait for
// another run's state, a number over the image's own bytes, a state that runs out in the
// middle of a line, and the answers at the prompt.
#include "Bytes.h"
#include "CliRig.h"
#include "TestPrinting.h"
#include "TextFiles.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace korvanel;
using namespace korvanel::test;

using Args = std::vector<std::string>;
using Bytes = std::vector<std::uint8_t>;
Q_DECLARE_METATYPE(Args)
Q_DECLARE_METATYPE(korvanel::ExitCode)

namespace {

constexpr std::uint8_t code24C02 = 2;
constexpr int size24C02 = 256;
constexpr Nanos second = 1'000'000'000;

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

int count(const std::string& text, const std::string& part) {
    int found = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++found;
    }
    return found;
}

} // namespace

class CliSerialLineTest : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir dir_;
    std::string image_;
    std::string state_;
    std::string log_;

    std::string path(const char* name) const { return dir_.filePath(name).toStdString(); }

    std::vector<QJsonObject> logLines() const { return jsonLines(log_); }

    Args program(const Args& extra) const {
        Args args{"--port", "simulator",   "--part", "24C02",         "--log",
                  log_,     "--serial-at", "0x40",   "--serial-file", state_};
        args.insert(args.end(), extra.begin(), extra.end());
        args.insert(args.end(), {"program", image_});
        return args;
    }

  private slots:
    void init() {
        image_ = path("image.bin");
        state_ = path("serial.txt");
        log_ = path("line.log");
        QFile::remove(QString::fromStdString(log_));
        writeText(state_, "300\n");
    }

    // While another run holds the state: the file is named once after a while, Ctrl+C ends
    // the wait, and --serial-wait ends it with an error; either way no number is taken and
    // nothing reaches the chip.
    void waitsForAnotherRunsState_data() {
        QTest::addColumn<qint64>("signalAt"); // ns of waiting; 0 for none
        QTest::addColumn<ExitCode>("code");
        QTest::addColumn<QString>("result");
        QTest::newRow("Ctrl+C while waiting")
            << qint64{3 * second} << static_cast<ExitCode>(130) << "stopped";
        QTest::newRow("--serial-wait runs out") << qint64{0} << ExitCode::FileError << "refused";
    }
    void waitsForAnotherRunsState() {
        QFETCH(qint64, signalAt);
        QFETCH(ExitCode, code);
        QFETCH(QString, result);
        CliRig rig;
        rig.files.files[image_] = pattern(16, 3);
        const int other = ::open((state_ + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        QVERIFY(other >= 0);
        QCOMPARE(::flock(other, LOCK_EX | LOCK_NB), 0);
        const Nanos start = rig.clock.now();
        rig.whileWaiting = [&] {
            if (signalAt != 0 && rig.clock.now() - start >= signalAt) {
                rig.signal = 2;
            }
        };
        const ExitCode ended = rig.run(program({"--serial-wait", "10"}));
        ::close(other);

        QCOMPARE(ended, code);
        QCOMPARE(count(rig.console.err_, "Cekam fajl sa serijskim brojem " + state_), 1);
        QCOMPARE(readText(state_), QByteArray("300\n"));
        QCOMPARE(rig.simulator.memory(code24C02), Bytes(size24C02, 0xFF));
        const auto lines = logLines();
        QCOMPARE(lines.size(), std::size_t{1});
        QCOMPARE(lines[0]["result"].toString(), result);
        QVERIFY(!lines[0].contains("serial"));
        if (signalAt == 0) {
            QVERIFY2(contains(rig.console.err_, "duze od 10 s"), rig.console.err_.c_str());
            QCOMPARE(lines[0]["error"].toString(), QString("serial"));
        }
    }

    // The image's own bytes are not replaced without being asked; a place the image leaves
    // erased is the number's.
    void aNumberOverTheImageNeedsLeave_data() {
        QTest::addColumn<Bytes>("image");
        QTest::addColumn<Args>("extra");
        QTest::addColumn<ExitCode>("code");
        Bytes erasedSlot = pattern(0x50, 3);
        std::fill(erasedSlot.begin() + 0x40, erasedSlot.begin() + 0x44, 0xFF);
        QTest::newRow("over the image") << pattern(0x50, 3) << Args{} << ExitCode::BadInput;
        QTest::newRow("over the image's last byte")
            << pattern(0x41, 3) << Args{} << ExitCode::BadInput;
        QTest::newRow("--serial-overwrite")
            << pattern(0x50, 3) << Args{"--serial-overwrite"} << ExitCode::Success;
        QTest::newRow("into an erased place") << erasedSlot << Args{} << ExitCode::Success;
    }
    void aNumberOverTheImageNeedsLeave() {
        QFETCH(Bytes, image);
        QFETCH(Args, extra);
        QFETCH(ExitCode, code);
        CliRig rig;
        rig.files.files[image_] = image;
        QCOMPARE(rig.run(program(extra)), code);
        if (code != ExitCode::Success) {
            const std::string last = std::to_string(std::min<std::size_t>(image.size(), 0x44) - 1);
            QVERIFY2(contains(rig.console.err_, "od 64 do " + last), rig.console.err_.c_str());
            QVERIFY(contains(rig.console.err_, "--serial-overwrite"));
            QVERIFY(rig.opened.empty());
            QCOMPARE(readText(state_), QByteArray("300\n"));
            QCOMPARE(logLines().at(0)["error"].toString(), QString("serial"));
            return;
        }
        Bytes chip = image;
        chip.resize(size24C02, 0xFF);
        const Bytes serial{0x2C, 0x01, 0x00, 0x00}; // 300, little-endian
        std::copy(serial.begin(), serial.end(), chip.begin() + 0x40);
        QCOMPARE(rig.simulator.memory(code24C02), chip);
    }

    // A state that runs out ends the line; the chip it was for was never touched and is
    // listed as such, not as a bad chip.
    void aStateThatRunsOutLeavesTheChipUnprogrammed() {
        CliRig rig;
        rig.files.files[image_] = pattern(16, 3);
        writeText(state_, "65535\n");
        rig.console.answers = {"", ""};
        int prompts = 0;
        rig.console.beforeAnswer = [&] { ++prompts; };
        QCOMPARE(rig.run(program({"--serial-bytes", "2", "--repeat", "--json"})),
                 ExitCode::BadInput);
        QCOMPARE(prompts, 1);
        QVERIFY2(contains(rig.console.err_, "  cip 1: ispravan, serijski broj 65535\n"
                                            "  cip 2: nije programiran\n"
                                            "Ukupno cipova: 2, ispravnih: 1, neispravnih: 0, "
                                            "neprogramiranih: 1.\n"),
                 rig.console.err_.c_str());
        const QJsonObject summary =
            QJsonDocument::fromJson(
                QByteArray::fromStdString(rig.console.out_).trimmed().split('\n').last())
                .object();
        QCOMPARE(summary["passed"].toInt(), 1);
        QCOMPARE(summary["failed"].toInt(), 0);
        QCOMPARE(summary["notProgrammed"].toInt(), 1);
        QCOMPARE(summary["chips"].toArray().at(1)["programmed"].toBool(), false);
        QCOMPARE(summary["chips"].toArray().at(0)["programmed"].toBool(), true);
    }

    // Enter programs the next chip, a word for the end ends the line, and anything else is
    // asked again rather than taken for Enter.
    void answersAtThePrompt_data() {
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<int>("chips");
        QTest::addColumn<int>("askedAgain");
        QTest::newRow("quit") << QStringList{"quit"} << 1 << 0;
        QTest::newRow("kraj in capitals") << QStringList{"KRAJ"} << 1 << 0;
        QTest::newRow("q among blanks") << QStringList{" q \r"} << 1 << 0;
        QTest::newRow("stray answers, then Enter") << QStringList{"exit", "n", "", "q"} << 2 << 2;
        QTest::newRow("a stray answer, then the input's end") << QStringList{"yes"} << 1 << 1;
    }
    void answersAtThePrompt() {
        QFETCH(QStringList, answers);
        QFETCH(int, chips);
        QFETCH(int, askedAgain);
        CliRig rig;
        rig.files.files[image_] = pattern(16, 3);
        for (const QString& answer : answers) {
            rig.console.answers.push_back(answer.toStdString());
        }
        QCOMPARE(rig.run(program({"--repeat"})), ExitCode::Success);
        QCOMPARE(readText(state_), QByteArray::number(300 + chips) + "\n");
        QCOMPARE(count(rig.console.err_, "nije jasan"), askedAgain);
        QVERIFY2(contains(rig.console.out_, "Ukupno cipova: " + std::to_string(chips) + ","),
                 rig.console.out_.c_str());
    }

    // Standard input carries the answers; it cannot be the image too.
    void refusesStandardInputAsTheImage() {
        CliRig rig;
        QCOMPARE(rig.run({"--port", "simulator", "--part", "24C02", "--repeat", "program", "-"}),
                 ExitCode::BadInput);
        QVERIFY2(contains(rig.console.err_, "--repeat"), rig.console.err_.c_str());
        QVERIFY(rig.opened.empty());
    }
};

QTEST_GUILESS_MAIN(CliSerialLineTest)
#include "cli_serial_line_test.moc"
