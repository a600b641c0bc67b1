// SPDX-License-Identifier: GPL-3.0-or-later
#include "Bytes.h"
#include "Rig.h"
#include "TestPrinting.h"
#include "app/ToolBar.h"
#include "buffer/formats/Checksums.h"
#include "monitor/LinkMonitor.h"
#include "texts/SharedTexts.h"
#include "texts/WindowTexts.h"

#include <algorithm>
#include <functional>

#include <QTest>

using namespace korvanel;
using namespace korvanel::test;

namespace {

using Bytes = std::vector<std::uint8_t>;

// The four operations perform maps onto the form's menu handlers.
enum class Op { Program, Verify, Blank, Read };
// Where in an operation a stop lands; None lets the operation run to its end.
enum class Phase { None, Preamble, Readiness, MidStream, BeforeVerification };

constexpr std::uint8_t code24C04 = 3; // family 1, position 2: 512 bytes

// The rig with the log following the form, on the same virtual clock.
struct LoggedRig : Rig {
    // The monitor observes the form from before the start, and part 1/2 is selected so every case
    // works on the chip of code24C04.
    LoggedRig() {
        form.setObserver(&monitor);
        startIdentified();
        select(1, 2);
    }

    // A fixed time of day keeps log lines free of the wall clock, and the link's device name per
    // port gives the "COM1: simulator" field.
    LinkMonitor monitor{clock,
                        [] {
                            return TimeOfDay{12, 0, 0};
                        },
                        [this](int port) { return link.deviceName(port); }};

    // run reports true when the program ended; every operation here must leave it running.
    void perform(Op op) {
        QVERIFY(!run([&] {
            switch (op) {
            case Op::Program:
                form.mnuProgram_Click();
                break;
            case Op::Verify:
                form.mnuVerify_Click();
                break;
            case Op::Blank:
                form.mnuBlank_Click();
                break;
            case Op::Read:
                form.mnuRead_Click();
                break;
            }
        }));
    }

    Bytes buffer() const {
        const auto bytes = form.state().buf.bytes();
        return Bytes(bytes.begin(), bytes.end());
    }

    const LogEntry& lastEntry() const { return monitor.log().entries().back(); }
    // Field 4 is the result; other tests read field 1 as the operation, 2 as the part, 3 as the
    // port, 6 as the file and 7 as the CRC.
    std::string lastResult() const { return logFields(lastEntry())[4]; }

    // The chip as programming of the buffer as it is now would leave it.
    Bytes programmedImage() const {
        // For example, 300 loaded bytes plus 212 bytes of 0xFF make 512.
        Bytes image = buffer();
        image.resize(512, 0xFF);
        return image;
    }
    // When the first byte of the host after `since` went out; none when none did.
    std::optional<Nanos> firstHostByteAfter(Nanos since) const {
        // The record is scanned in order, so the earliest host byte strictly after since is
        // returned.
        for (const LineEvent& e : simulator.record()) {
            if (e.kind == LineEvent::Kind::HostToDevice && e.time > since) {
                return e.time;
            }
        }
        return std::nullopt;
    }
    // Every text the status bar's progress field showed, from now on.
    void watchProgressText() {
        // Each status change appends the progress text, so showedQuietTime sees even a notice that
        // was cleared later.
        monitor.setStatusListener(
            [this] { progressTexts.push_back(monitor.status().progressText()); });
    }
    bool showedQuietTime() const {
        return std::find(progressTexts.begin(), progressTexts.end(), texts::window().linkQuiet) !=
               progressTexts.end();
    }
    std::vector<std::string> progressTexts;
};

// What a case does to the rig before its operation runs.
using Setup = std::function<void(LoggedRig&)>;

Setup loads(std::size_t size) {
    return [size](LoggedRig& rig) { rig.loadBuffer(pattern(size, 9)); };
}

// The earlier setup runs first, then a stop is scheduled on the virtual clock at when; an empty
// before is skipped.
Setup stopsAt(Nanos when, Setup before = {}) {
    return [when, before](LoggedRig& rig) {
        if (before) {
            before(rig);
        }
        // rig is captured by reference, and the stop fires within the perform that follows, while
        // rig still lives.
        rig.at(when, [&rig] { rig.form.mnuStop_Click(); });
    };
}

// The CRC-32 as eight upper-case hex digits padded with zeros, as the log's field 7 shows it.
std::string crcOf(const Bytes& bytes) {
    char text[16];
    std::snprintf(text, sizeof text, "%08X",
                  static_cast<unsigned>(formats::checksums(bytes).crc32));
    return text;
}

// The quiet time that lets a cut-off unit give up: six ticks of the watchdog's timer.
constexpr Nanos quietTime = 900 * ms;

// The names become data tags of the stop tests.
const std::pair<const char*, Op> allOps[] = {
    {"program", Op::Program}, {"verify", Op::Verify}, {"blank", Op::Blank}, {"read", Op::Read}};

// Stops the operation as soon as the verification after a programming begins.
struct StopBeforeVerification final : FormObserver {
    // Both pointers must be set before the stopper is installed as observer.
    Form1* form = nullptr;
    LinkMonitor* monitor = nullptr;
    // Every notice goes on to the monitor so the log stays whole while the stopper watches.
    void sessionReported(const SessionReport& r) override { monitor->sessionReported(r); }
    void bytesMoved(std::int32_t done, std::int32_t size) override {
        monitor->bytesMoved(done, size);
    }
    void operationFinished(const OperationResult& r) override { monitor->operationFinished(r); }
    void operationStarted(OperationKind kind, const std::string& part) override {
        monitor->operationStarted(kind, part);
        // Only programming runs a verification of its own, so this stop lands between the writing
        // and the check.
        if (kind == OperationKind::Verification) {
            form->mnuStop_Click();
        }
    }
};

} // namespace

// QTest columns and QFETCH accept only registered types, so Op, Phase and Setup are declared here.
Q_DECLARE_METATYPE(Op)
Q_DECLARE_METATYPE(Phase)
Q_DECLARE_METATYPE(Setup)

class StopAndLogTest : public QObject {
    Q_OBJECT

  private slots:
    void stopLeavesTheLinkReadyForTheNextOperation_data() {
        QTest::addColumn<Op>("op");
        QTest::addColumn<Phase>("phase");
        for (const auto& [name, op] : allOps) {
            // Each operation is stopped in each of three phases: identification, waiting for
            // readiness, and 200 ms into its stream.
            QTest::addRow("%s, identifying", name) << op << Phase::Preamble;
            QTest::addRow("%s, waiting for readiness", name) << op << Phase::Readiness;
            QTest::addRow("%s, mid-stream", name) << op << Phase::MidStream;
        }
        // Only programming has a verification to stop in front of.
        QTest::addRow("program, before its verification")
            << Op::Program << Phase::BeforeVerification;
    }

    void stopLeavesTheLinkReadyForTheNextOperation() {
        QFETCH(Op, op);
        QFETCH(Phase, phase);
        LoggedRig rig;
        const Bytes chip = pattern(512, 3);
        rig.simulator.memory(code24C04) = chip;
        const Bytes loaded = pattern(300, 9);
        rig.loadBuffer(loaded);
        StopBeforeVerification stopper;
        stopper.form = &rig.form;
        stopper.monitor = &rig.monitor;

        switch (phase) {
        case Phase::None:
            break;
        case Phase::Preamble:
            // The unit must be identified again, and answers late.
            rig.form.session().ClearPortMarks();
            rig.simulator.config().replyDelay = 100 * ms;
            rig.at(50 * ms, [&] { rig.form.mnuStop_Click(); });
            break;
        case Phase::Readiness:
            // The unit signals readiness 100 ms after the command, so the stop at 50 ms comes
            // first.
            rig.simulator.config().commandDsrDelay = 100 * ms;
            rig.at(50 * ms, [&] { rig.form.mnuStop_Click(); });
            break;
        case Phase::MidStream:
            rig.at(200 * ms, [&] { rig.form.mnuStop_Click(); });
            break;
        case Phase::BeforeVerification:
            rig.form.setObserver(&stopper);
            break;
        }
        // Only what the stopped operation shows is checked, not the start's alerts.
        rig.alerts.log.clear();
        rig.perform(op);

        // The watchdog's silent end without its message: nothing shown, nothing pressed.
        QCOMPARE(rig.alerts.messages(), std::vector<std::string>{});
        QCOMPARE(rig.view.status, std::string());
        QCOMPARE(rig.view.progress, 0);
        QCOMPARE(rig.view.percentText, std::string());
        // The toolbar buttons from program to read must all be released.
        for (int index = button::program; index <= button::read; ++index) {
            QVERIFY(!rig.view.pressed[static_cast<std::size_t>(index)]);
        }
        QVERIFY(!rig.timer.enabled());
        QVERIFY(!rig.view.busy);
        QVERIFY(rig.link.portOpen());
        // Only a stop during identification leaves the unit unidentified.
        QCOMPARE(rig.form.state().progOk, phase != Phase::Preamble);
        // No stopped operation, a stopped read included, may touch the buffer.
        QCOMPARE(rig.buffer(), loaded);
        QVERIFY(rig.view.portChecked[1]);
        // rfind with start 0 equal to 0 is a prefix test: the result begins with this text.
        QCOMPARE(rig.lastResult().rfind("PREKINUTO: prekinuto od strane korisnika", 0),
                 std::size_t{0});
        QCOMPARE(rig.monitor.status().progressText(), std::string());
        QCOMPARE(rig.monitor.status().state(), phase == Phase::Preamble
                                                   ? ProgrammerState::NotIdentified
                                                   : ProgrammerState::Identified);

        // The unit takes up the next operation cleanly.
        rig.form.setObserver(&rig.monitor);
        rig.simulator.config().replyDelay = 0;
        rig.simulator.config().commandDsrDelay = 0;
        // The unit gives up on a host that stopped talking and is idle again.
        rig.clock.advanceBy(1000 * ms);
        rig.alerts.log.clear();
        rig.perform(Op::Read);
        QCOMPARE(rig.alerts.messages(), std::vector<std::string>{});
        QCOMPARE(rig.view.status, std::string("OK"));
        if (op == Op::Program) {
            // What the stopped programming wrote went where it belongs.
            const Bytes read = rig.buffer();
            QCOMPARE(read.size(), chip.size());
            for (std::size_t i = 0; i < read.size(); ++i) {
                const bool written = read[i] != chip[i];
                // Each changed byte must be the new one: for example, byte 10 must equal
                // loaded[10], while byte 350, past the 300 loaded, must be 0xFF.
                if (written && (i >= loaded.size() ? read[i] != 0xFF : read[i] != loaded[i])) {
                    QFAIL(("byte " + std::to_string(i) + " is neither old nor new").c_str());
                }
            }
        } else {
            QCOMPARE(rig.buffer(), chip);
        }
        QCOMPARE(rig.lastResult(), std::string("OK"));
    }

    // A stop at any moment of any operation, and at once the next one: a unit cut off in an
    // exchange still waits for its bytes, and would take the next start and command bytes as
    // data. Only what programming sent may reach the chip, and the next operation gives its
    // verdict.
    void nothingButProgrammingWritesIntoTheChip_data() {
        QTest::addColumn<Op>("op");
        QTest::addColumn<Op>("next");
        // Every operation followed by every operation: sixteen rows, each run at eight moments.
        for (const auto& [name, op] : allOps) {
            for (const auto& [nextName, next] : allOps) {
                QTest::addRow("%s stopped, then %s", name, nextName) << op << next;
            }
        }
    }

    void nothingButProgrammingWritesIntoTheChip() {
        QFETCH(Op, op);
        QFETCH(Op, next);
        // The start byte queued, on the line, the command byte on the line, the first data
        // byte being written, early, mid-way, near the end of programming, in its verification.
        for (const Nanos stopAt :
             {ms / 2, 3 * ms / 2, 5 * ms / 2, 4 * ms, 50 * ms, 300 * ms, 2050 * ms, 2300 * ms}) {
            const std::string moment = "stop at " + std::to_string(stopAt / 1000) + " us: ";
            // Each moment gets a fresh rig and a fresh chip.
            LoggedRig rig;
            const Bytes chip = pattern(512, 3);
            rig.simulator.memory(code24C04) = chip;
            rig.loadBuffer(pattern(300, 9));
            std::vector<Bytes> images;
            if (op == Op::Program) {
                images.push_back(rig.programmedImage());
            }
            const auto stop = rig.clock.schedule(stopAt, [&] { rig.form.mnuStop_Click(); });
            rig.perform(op);
            // Cancelling drops a stop the first operation never reached, so it cannot hit the next
            // one.
            rig.clock.cancel(stop);
            if (next == Op::Program) {
                // The buffer is unchanged by the first operation, so this image equals the first
                // one taken.
                images.push_back(rig.programmedImage());
            }

            rig.alerts.log.clear();
            rig.perform(next);
            // The next operation must give a verdict on the chip, never fail on the link.
            const Outcome outcome = rig.lastEntry().result.outcome;
            QVERIFY2(outcome == Outcome::Ok || outcome == Outcome::Mismatch ||
                         outcome == Outcome::NotBlank,
                     (moment + rig.lastResult()).c_str());
            for (const auto& message : rig.alerts.messages()) {
                QVERIFY2(message == texts::window().verifyFailed ||
                             message == texts::window().chipNotBlank,
                         (moment + message).c_str());
            }
            const Bytes& held = rig.simulator.memory(code24C04);
            if (next == Op::Program) {
                QVERIFY2(held == images.back(), moment.c_str());
            }
            // Every chip byte is either the original or one that some programming image carried at
            // that address.
            for (std::size_t i = 0; i < held.size(); ++i) {
                const bool sent =
                    std::any_of(images.begin(), images.end(),
                                [&](const Bytes& image) { return image[i] == held[i]; });
                QVERIFY2(held[i] == chip[i] || sent,
                         (moment + "foreign byte at " + std::to_string(i)).c_str());
            }
        }
    }

    // The watchdog's end of a start the unit was too slow for cuts the exchange off as a stop
    // does: the identification the next operation needs waits until the unit has given up, and
    // the status bar tells why nothing moves meanwhile.
    void aWatchdogEndCutsTheExchangeOffToo() {
        LoggedRig rig;
        rig.loadBuffer(pattern(300, 9));
        // The 400 ms delay in readiness lets the watchdog end the programming, which leaves the
        // unit unidentified.
        rig.simulator.config().commandDsrDelay = 400 * ms;
        rig.perform(Op::Program);
        QCOMPARE(rig.alerts.messages(),
                 std::vector<std::string>{std::string(texts::shared().programmerLost)});
        QVERIFY(!rig.form.state().progOk);

        rig.simulator.config().commandDsrDelay = 0;
        rig.alerts.log.clear();
        rig.watchProgressText();
        const Nanos lostAt = rig.clock.now();
        rig.perform(Op::Read);
        QCOMPARE(rig.alerts.messages(), std::vector<std::string>{});
        QCOMPARE(rig.lastResult(), std::string("OK"));
        QCOMPARE(rig.buffer(), Bytes(512, 0xFF));
        // The host's bytes on the line are compared whole: nothing of the ended programming
        // follows the read's own bytes.
        QCOMPARE(rig.simulator.bytesFromHost(), (Bytes{0x11, 0x56, 0x11, 0x83}));
        // std::optional compares nullopt below any value, so a read that sent no byte at all also
        // fails here.
        QVERIFY(rig.firstHostByteAfter(lostAt) >= lostAt + quietTime);
        QVERIFY(rig.showedQuietTime());
        QCOMPARE(rig.monitor.status().progressText(), std::string());
    }

    // The quiet time holds commands off as any wait does, and the stop command ends it as it
    // ends any wait: nothing goes out, and the next operation waits the whole time again.
    void aStopEndsTheQuietTime() {
        LoggedRig rig;
        rig.loadBuffer(pattern(300, 9));
        // The stop at 50 ms cuts the programming off after its start, so the next read must wait
        // the quiet time.
        const auto stop = rig.clock.schedule(50 * ms, [&] { rig.form.mnuStop_Click(); });
        rig.perform(Op::Program);
        rig.clock.cancel(stop);
        rig.watchProgressText();
        rig.simulator.clearRecord();
        bool busyMeanwhile = false;
        // At 300 ms the read is still inside its 900 ms wait; the stop ends it there.
        rig.at(300 * ms, [&] {
            busyMeanwhile = rig.view.busy;
            rig.form.mnuStop_Click();
        });
        rig.perform(Op::Read);
        QVERIFY(busyMeanwhile);
        QCOMPARE(rig.simulator.bytesFromHost(), Bytes{});
        QCOMPARE(rig.lastResult().rfind("PREKINUTO: prekinuto od strane korisnika", 0),
                 std::size_t{0});
        QCOMPARE(rig.alerts.messages(), std::vector<std::string>{});
        QVERIFY(!rig.timer.enabled());
        QVERIFY(!rig.view.busy);
        QVERIFY(rig.showedQuietTime());
        // The quiet-time notice is cleared once the stop ends the wait.
        QCOMPARE(rig.progressTexts.back(), std::string());

        const Nanos again = rig.clock.now();
        rig.perform(Op::Read);
        QCOMPARE(rig.lastResult(), std::string("OK"));
        // The stopped wait did not count as the unit giving up, so the next read waits the full
        // 900 ms again.
        QVERIFY(rig.firstHostByteAfter(again) >= again + quietTime);
    }

    // Only an exchange cut off after its start byte went out makes the next one wait; after any
    // other end the next operation's first byte goes out at once.
    void theNextOperationStartsAtOnceWhenNothingWasCutOff_data() {
        QTest::addColumn<Phase>("phase");
        QTest::addColumn<Op>("op");
        // In none of these cases did an exchange end after its start byte went out.
        QTest::newRow("after a whole read") << Phase::None << Op::Read;
        QTest::newRow("after a whole programming") << Phase::None << Op::Program;
        QTest::newRow("after a stop in the identification") << Phase::Preamble << Op::Read;
        QTest::newRow("after a stop before the verification")
            << Phase::BeforeVerification << Op::Program;
    }

    void theNextOperationStartsAtOnceWhenNothingWasCutOff() {
        QFETCH(Phase, phase);
        QFETCH(Op, op);
        LoggedRig rig;
        rig.loadBuffer(pattern(300, 9));
        StopBeforeVerification stopper;
        stopper.form = &rig.form;
        stopper.monitor = &rig.monitor;
        // This sets up the same stop during identification as in the stop test above.
        if (phase == Phase::Preamble) {
            rig.form.session().ClearPortMarks();
            rig.simulator.config().replyDelay = 100 * ms;
            rig.at(50 * ms, [&] { rig.form.mnuStop_Click(); });
        } else if (phase == Phase::BeforeVerification) {
            rig.form.setObserver(&stopper);
        }
        rig.perform(op);
        rig.form.setObserver(&rig.monitor);
        rig.simulator.config().replyDelay = 0;
        rig.watchProgressText();

        const Nanos before = rig.clock.now();
        rig.perform(Op::Verify);
        const auto first = rig.firstHostByteAfter(before);
        // The verify's first byte leaves within 2 ms and no quiet-time notice appears.
        QVERIFY(first && *first < before + 2 * ms);
        QVERIFY(!rig.showedQuietTime());
    }

    // The unit was not judged: no failed identification is logged or shown, only the stop.
    void aStopInTheIdentificationBlamesNoUnit() {
        LoggedRig rig;
        rig.form.session().ClearPortMarks();
        rig.simulator.config().replyDelay = 100 * ms;
        rig.at(50 * ms, [&] { rig.form.mnuStop_Click(); });
        rig.perform(Op::Read);
        // The log has a single entry, the stopped read, with no entry of its own for an
        // identification.
        QCOMPARE(rig.monitor.log().entries().size(), std::size_t{1});
        QCOMPARE(rig.lastResult(), std::string("PREKINUTO: prekinuto od strane korisnika"));
        QCOMPARE(rig.monitor.status().stateText(), std::string(texts::window().linkNotIdentified));
    }

    void theLogKeepsWhatEachOperationFound() {
        LoggedRig rig;
        Bytes chip(512, 0xFF);
        chip[40] = 0x12;
        chip[90] = 0x34;
        rig.simulator.memory(code24C04) = chip;
        rig.perform(Op::Blank);
        Bytes loaded(100, 0xFF);
        loaded[3] = 0xA5;
        rig.loadBuffer(loaded);
        rig.perform(Op::Verify);
        rig.perform(Op::Program);
        // The unit falls silent after 100 bytes, so the watchdog ends the read at 100 of 512.
        rig.simulator.config().silentAfter = 100;
        rig.perform(Op::Read);

        std::vector<std::string> lines;
        for (const LogEntry& entry : rig.monitor.log().entries()) {
            const auto fields = logFields(entry);
            lines.push_back(fields[1] + " | " + fields[2] + " | " + fields[3] + " | " + fields[4]);
            QVERIFY(entry.duration > 0);
        }
        // The verify counts 3 differences: byte 3 of the 100-byte buffer is 0xA5 against the
        // chip's 0xFF, and bytes 40 and 90 hold 0x12 and 0x34 where the buffer has 0xFF.
        QCOMPARE(lines,
                 (std::vector<std::string>{
                     "Provera praznog cipa | 24C04/LC04 | COM1: simulator | NIJE PRAZAN: prvi bajt "
                     "razlicit od 0xFF na adresi 0x0028 (40), vrednost 0x12",
                     "Verifikacija | 24C04/LC04 | COM1: simulator | GRESKA: prva razlika na adresi "
                     "0x0003 (3), ocekivano 0xA5, procitano 0xFF; razlika ukupno 3",
                     "Programiranje | 24C04/LC04 | COM1: simulator | OK",
                     "Verifikacija | 24C04/LC04 | COM1: simulator | OK",
                     "Citanje cipa | 24C04/LC04 | COM1: simulator | PREKINUTO: veza sa programerom "
                     "izgubljena (watchdog), posle 100 / 512 bajtova"}));
        // The watchdog's end leaves the unit marked as lost.
        QCOMPARE(rig.monitor.status().state(), ProgrammerState::Lost);
    }

    void theOutcomeStaysInTheStatusBar_data() {
        QTest::addColumn<Op>("op");
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<std::string>("outcome");
        const Setup nothing = [](LoggedRig&) {};
        QTest::newRow("read") << Op::Read << nothing << std::string("Citanje: OK");
        QTest::newRow("verify, all but the last byte differ")
            << Op::Verify << Setup([](LoggedRig& rig) {
                   // 256 zero bytes ending in one 0xFF, against an erased chip, give 255
                   // differences, the first at 0.
                   Bytes loaded(256, 0x00);
                   loaded.back() = 0xFF;
                   rig.loadBuffer(loaded);
               })
            << std::string("Verifikacija: 255 razlika, prva na 0x0000");
        QTest::newRow("blank") << Op::Blank << nothing << std::string("Prazan: da");
        QTest::newRow("blank, a byte written") << Op::Blank << Setup([](LoggedRig& rig) {
            rig.simulator.memory(code24C04)[0x10] = 0x00;
        }) << std::string("Prazan: ne, prvi bajt 0x0010");
        QTest::newRow("program") << Op::Program << loads(300) << std::string("Programiranje: OK");
        // The verification names what went wrong: 44 of the 300 bytes land past 0x100, and all
        // but the one that pattern() makes 0xFF differ from the erased cells.
        QTest::newRow("program, cells past 0x100 keep their bytes")
            << Op::Program << Setup([](LoggedRig& rig) {
                   // Cells from 0x100 on keep their bytes, so the programming's verification finds
                   // differences there.
                   rig.simulator.config().ignoresWritesFrom = 0x100;
                   loads(300)(rig);
               })
            << std::string("Verifikacija: 43 razlike, prva na 0x0100");
        QTest::newRow("read, Esc") << Op::Read << stopsAt(200 * ms) << std::string("Prekinuto");
        QTest::newRow("program, Esc while writing")
            << Op::Program << stopsAt(200 * ms, loads(300))
            << std::string("Prekinuto: cip je mozda delimicno programiran");
        // Readiness comes at 100 ms, after the stop at 50 ms, so no data byte was written and no
        // partial programming is reported.
        QTest::newRow("program, Esc before the first byte")
            << Op::Program
            << stopsAt(50 * ms,
                       [](LoggedRig& rig) {
                           loads(300)(rig);
                           rig.simulator.config().commandDsrDelay = 100 * ms;
                       })
            << std::string("Prekinuto");
        QTest::newRow("program, the unit falls silent while writing")
            << Op::Program << Setup([](LoggedRig& rig) {
                   loads(300)(rig);
                   rig.simulator.config().silentAfter = 100;
               })
            << std::string("Prekinuto: cip je mozda delimicno programiran");
        QTest::newRow("read, the unit falls silent")
            << Op::Read << Setup([](LoggedRig& rig) { rig.simulator.config().silentAfter = 100; })
            << std::string("Citanje: veza izgubljena");
        QTest::newRow("program, the unit is never ready")
            << Op::Program << Setup([](LoggedRig& rig) {
                   loads(300)(rig);
                   rig.simulator.config().commandDsrDelay = 400 * ms;
               })
            << std::string("Programiranje: programer ne odgovara");
        QTest::newRow("program, buffer larger than the chip")
            << Op::Program << loads(600)
            << std::string("Programiranje: bafer 600 > cip 512 bajtova");
        QTest::newRow("verify, buffer larger than the chip")
            << Op::Verify << loads(513) << std::string("Verifikacija: bafer 513 > cip 512 bajtova");
        QTest::newRow("program, unit off") << Op::Program << Setup([](LoggedRig& rig) {
            loads(300)(rig);
            rig.simulator.setSwitchedOn(false);
        }) << std::string("Programiranje: odbijeno, programer nije ukljucen");
        QTest::newRow("read, not identified") << Op::Read << Setup([](LoggedRig& rig) {
            // Clearing the marks with the unit off makes the identification in front of the read
            // fail.
            rig.form.session().ClearPortMarks();
            rig.simulator.setSwitchedOn(false);
        }) << std::string("Citanje: odbijeno");
        // What a programming cut off before said of the chip is past.
        QTest::newRow("read without a part, after a cut programming")
            << Op::Read << Setup([](LoggedRig& rig) {
                   loads(300)(rig);
                   rig.simulator.config().silentAfter = 100;
                   rig.perform(Op::Program);
                   // Position -1 leaves list 1 with no part, so the read is refused for that
                   // reason alone.
                   rig.form.DEVICE_Click(1, -1);
               })
            << std::string("Citanje: odbijeno, nije selektovan model");
    }

    // Whatever ended it, the outcome replaces the progress and stays until the next start.
    void theOutcomeStaysInTheStatusBar() {
        QFETCH(Op, op);
        QFETCH(Setup, setup);
        QFETCH(std::string, outcome);
        LoggedRig rig;
        // The chip is erased before each setup, so blank and verify rows start from a known chip.
        rig.simulator.memory(code24C04) = Bytes(512, 0xFF);
        setup(rig);
        rig.perform(op);
        QCOMPARE(rig.monitor.status().outcomeText(), outcome);
        QCOMPARE(rig.monitor.status().progressText(), std::string());
        QCOMPARE(rig.view.percentText, std::string());
        QCOMPARE(rig.view.progress, 0);
    }

    void theNextOperationClearsTheOutcome() {
        LoggedRig rig;
        rig.watchProgressText();
        rig.perform(Op::Blank);
        QCOMPARE(rig.monitor.status().outcomeText(), std::string("Prazan: da"));
        QCOMPARE(rig.progressTexts.back(), std::string());

        // "?" tells an unset value apart from the empty outcome expected midway.
        std::string outcomeMidway = "?";
        std::string progressMidway;
        rig.at(200 * ms, [&] {
            outcomeMidway = rig.monitor.status().outcomeText();
            progressMidway = rig.monitor.status().progressText();
        });
        rig.perform(Op::Read);
        QCOMPARE(outcomeMidway, std::string());
        QVERIFY2(progressMidway.find(" / 512 bajtova") != std::string::npos,
                 progressMidway.c_str());
        QCOMPARE(rig.monitor.status().outcomeText(), std::string("Citanje: OK"));
    }

    void theDurationEndsWhereTheOperationEnds_data() {
        QTest::addColumn<Op>("op");
        QTest::addColumn<Setup>("setup");
        // Whether the status bar already shows the outcome while the message is up.
        QTest::addColumn<bool>("outcomeWithTheMessage");
        QTest::newRow("verify finds differences")
            << Op::Verify << Setup([](LoggedRig& rig) { rig.loadBuffer(Bytes(256, 0x00)); })
            << true;
        QTest::newRow("blank finds a byte")
            << Op::Blank
            << Setup([](LoggedRig& rig) { rig.simulator.memory(code24C04)[500] = 0x00; }) << true;
        QTest::newRow("buffer larger than the chip") << Op::Verify << loads(600) << true;
        QTest::newRow("unit off") << Op::Program << Setup([](LoggedRig& rig) {
            loads(300)(rig);
            rig.simulator.setSwitchedOn(false);
        }) << true;
        // The watchdog's and the identification's messages come before the operation's result.
        QTest::newRow("unit falls silent")
            << Op::Read << Setup([](LoggedRig& rig) { rig.simulator.config().silentAfter = 100; })
            << false;
        QTest::newRow("identification fails") << Op::Read << Setup([](LoggedRig& rig) {
            rig.form.session().ClearPortMarks();
            rig.simulator.setSwitchedOn(false);
        }) << false;
    }

    // The user may take a while to close the message; the operation had ended by then.
    void theDurationEndsWhereTheOperationEnds() {
        QFETCH(Op, op);
        QFETCH(Setup, setup);
        QFETCH(bool, outcomeWithTheMessage);
        LoggedRig rig;
        rig.simulator.memory(code24C04) = Bytes(512, 0xFF);
        setup(rig);
        std::optional<Nanos> shownAt;
        std::string outcomeShown;
        std::string progressShown = "?";
        // On the first message its moment and status texts are kept; each message then moves the
        // clock 19 s, standing in for a user slow to close it.
        rig.alerts.whileShown = [&](const std::string&) {
            if (!shownAt) {
                shownAt = rig.clock.now();
                outcomeShown = rig.monitor.status().outcomeText();
                progressShown = rig.monitor.status().progressText();
            }
            rig.clock.advanceBy(19'000 * ms);
        };
        const Nanos startedAt = rig.clock.now();
        rig.perform(op);

        QVERIFY(shownAt);
        // A failed identification in front of the operation is an entry of its own.
        QCOMPARE(
            rig.monitor.log().entries().size(),
            std::size_t{QTest::currentDataTag() == std::string("identification fails") ? 2u : 1u});
        // The duration ends where the first message appeared, not after the 19 s spent on it.
        QCOMPARE(rig.lastEntry().duration, *shownAt - startedAt);
        QCOMPARE(progressShown, std::string());
        QCOMPARE(outcomeShown,
                 outcomeWithTheMessage ? rig.monitor.status().outcomeText() : std::string());
        QVERIFY(!rig.monitor.status().outcomeText().empty());
    }

    // The file the bytes came from and the CRC-32 of the bytes that went to or came from the
    // chip: the programmed image with its padding, what a verification compared, a read's chip.
    void theLogKeepsTheFileAndTheCrcOfWhatMoved() {
        LoggedRig rig;
        const Bytes chip = pattern(512, 3);
        rig.simulator.memory(code24C04) = chip;
        const Bytes loaded = pattern(300, 9);
        rig.loadBuffer(loaded);
        rig.perform(Op::Verify);
        rig.perform(Op::Program);
        rig.perform(Op::Blank);
        // Overwriting byte 0 marks the buffer as changed, so later entries name the file with
        // "(izmenjen)".
        rig.form.document().overwrite(0, 0x00);
        Bytes edited = loaded;
        edited[0] = 0x00;
        rig.perform(Op::Verify);
        // The programming stopped at 200 ms logs the file but no CRC.
        rig.at(200 * ms, [&] { rig.form.mnuStop_Click(); });
        rig.perform(Op::Program);
        // One second lets the unit give up after the stopped programming.
        rig.clock.advanceBy(1000 * ms);
        // With the buffer cleared, the verify names no file.
        rig.form.document().clear();
        rig.perform(Op::Verify);
        rig.simulator.memory(code24C04) = chip;
        rig.perform(Op::Read);

        std::vector<std::string> lines;
        for (const LogEntry& entry : rig.monitor.log().entries()) {
            const auto fields = logFields(entry);
            lines.push_back(fields[1] + " | " + fields[6] + " | " + fields[7]);
        }
        Bytes image = loaded;
        image.resize(512, 0xFF);
        const std::string file = "/data/buffer.bin";
        QCOMPARE(lines, (std::vector<std::string>{
                            "Verifikacija | " + file + " | " + crcOf(loaded),
                            "Programiranje | " + file + " | " + crcOf(image),
                            "Verifikacija | " + file + " | " + crcOf(image),
                            "Provera praznog cipa |  | ",
                            "Verifikacija | " + file + " (izmenjen) | " + crcOf(edited),
                            "Programiranje | " + file + " (izmenjen) | ",
                            "Verifikacija |  | " + crcOf(Bytes(512, 0xFF)),
                            "Citanje cipa |  | " + crcOf(chip),
                        }));
    }

    // The refusal's message stays as it was; the log and the status bar add both sizes.
    void aSizeRefusalNamesBothSizes_data() {
        QTest::addColumn<Op>("op");
        QTest::addColumn<std::string>("outcome");
        QTest::newRow("program") << Op::Program
                                 << std::string("Programiranje: bafer 513 > cip 512 "
                                                "bajtova");
        QTest::newRow("verify") << Op::Verify
                                << std::string("Verifikacija: bafer 513 > cip 512 "
                                               "bajtova");
    }

    // 513 bytes is one past the 512 of the chip.
    void aSizeRefusalNamesBothSizes() {
        QFETCH(Op, op);
        QFETCH(std::string, outcome);
        LoggedRig rig;
        rig.loadBuffer(pattern(513, 9));
        rig.alerts.log.clear();
        rig.perform(op);
        QCOMPARE(rig.alerts.messages(),
                 std::vector<std::string>{"Fajl u baferu veci je od selektovanog cipa !!!"});
        QCOMPARE(rig.lastResult(), std::string("ODBIJENO: Fajl u baferu veci je od selektovanog "
                                               "cipa !!! (bafer 513 bajtova, cip 512 bajtova)"));
        QCOMPARE(rig.monitor.status().outcomeText(), outcome);
        // A refused operation moved no bytes, so its CRC field is empty.
        QCOMPARE(logFields(rig.lastEntry())[7], std::string());
    }
};

QTEST_GUILESS_MAIN(StopAndLogTest)
#include "stop_and_log_test.moc"
