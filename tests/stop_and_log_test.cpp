// SPDX-License-Identifier: GPL-3.0-or-later
#include "Rig.h"
#include "TestPrinting.h"
#include "app/LinkMonitor.h"
#include "app/ToolBar.h"

#include <QTest>

using namespace korvanel;
using namespace korvanel::test;

namespace {

using Bytes = std::vector<std::uint8_t>;

// The four chip operations a test can start; perform maps each one to its menu handler.
enum class Op { Program, Verify, Blank, Read };
// The point at which the stop arrives: while the unit is being identified again, while the form
// waits for the readiness line after a command, partway through the byte transfer, or when the
// verification that follows programming starts.
enum class Phase { Preamble, Readiness, MidStream, BeforeVerification };

constexpr std::uint8_t code24C04 = 3; // family 1, position 2: 512 bytes

// Byte i is (7*i + seed) mod 256, so it repeats every 256 bytes. With seed 3, byte 0 is 3, byte 1
// is 10, byte 36 is 255 and byte 37 is 6.
Bytes pattern(std::size_t size, int seed) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<std::uint8_t>((i * 7 + static_cast<std::size_t>(seed)) & 0xFF);
    }
    return bytes;
}

// The rig with the log following the form, on the same virtual clock.
struct LoggedRig : Rig {
    // The monitor is installed before startIdentified, so it also sees the start-up
    // identification. select(1, 2) then picks the chip whose memory the tests fill through
    // code24C04.
    LoggedRig() {
        form.setObserver(&monitor);
        startIdentified();
        select(1, 2);
    }

    // The monitor runs on the rig's virtual clock, so log durations follow simulated time. The
    // time of day is held at 12:00:00, and port names come from the link's deviceName.
    LinkMonitor monitor{clock,
                        [] {
                            return TimeOfDay{12, 0, 0};
                        },
                        [this](int port) { return link.deviceName(port); }};

    // Runs the menu command for op and fails the test if the command ends the program, because run
    // returns true when a ProgramEnded unwinds. A failing QVERIFY returns from perform only, not
    // from the calling test.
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

    // Copies the form's buffer into a vector so that QCOMPARE can hold it against an expected
    // image.
    Bytes buffer() const {
        const auto bytes = form.state().buf.bytes();
        return Bytes(bytes.begin(), bytes.end());
    }

    // Needs at least one log entry, because back() on an empty list is undefined.
    const LogEntry& lastEntry() const { return monitor.log().entries().back(); }
    // Field 4 of the formatted entry is the result text; theLogKeepsWhatEachOperationFound reads
    // fields 1 to 3 next to it.
    std::string lastResult() const { return logFields(lastEntry())[4]; }
};

// Stops the operation as soon as the verification after a programming begins.
struct StopBeforeVerification final : FormObserver {
    // Both pointers must be set before the stopper is installed as observer, because every
    // callback dereferences them.
    Form1* form = nullptr;
    LinkMonitor* monitor = nullptr;
    // Each event is forwarded to the monitor, so the log reads as it would with the monitor
    // installed directly.
    void sessionReported(const SessionReport& r) override { monitor->sessionReported(r); }
    void bytesMoved(std::int32_t done, std::int32_t size) override {
        monitor->bytesMoved(done, size);
    }
    void operationFinished(const OperationResult& r) override { monitor->operationFinished(r); }
    // The monitor records the verification's start before the stop is requested, so the log holds
    // an entry for that verification to close.
    void operationStarted(OperationKind kind, const std::string& part) override {
        monitor->operationStarted(kind, part);
        if (kind == OperationKind::Verification) {
            form->mnuStop_Click();
        }
    }
};

} // namespace

// Registering Op and Phase lets the data-table columns and QFETCH carry them.
Q_DECLARE_METATYPE(Op)
Q_DECLARE_METATYPE(Phase)

class StopAndLogTest : public QObject {
    Q_OBJECT

  private slots:
    // Builds 13 rows: each of the four operations at three phases, plus a programming stopped at
    // its own verification, which only Program has.
    void stopLeavesTheLinkReadyForTheNextOperation_data() {
        QTest::addColumn<Op>("op");
        QTest::addColumn<Phase>("phase");
        const std::pair<const char*, Op> ops[] = {{"program", Op::Program},
                                                  {"verify", Op::Verify},
                                                  {"blank", Op::Blank},
                                                  {"read", Op::Read}};
        for (const auto& [name, op] : ops) {
            QTest::addRow("%s, identifying", name) << op << Phase::Preamble;
            QTest::addRow("%s, waiting for readiness", name) << op << Phase::Readiness;
            QTest::addRow("%s, mid-stream", name) << op << Phase::MidStream;
        }
        QTest::addRow("program, before its verification")
            << Op::Program << Phase::BeforeVerification;
    }

    void stopLeavesTheLinkReadyForTheNextOperation() {
        QFETCH(Op, op);
        QFETCH(Phase, phase);
        LoggedRig rig;
        // Chip and buffer hold different patterns so a later read can tell chip bytes from loaded
        // bytes. The 300 loaded bytes are fewer than the chip's 512.
        const Bytes chip = pattern(512, 3);
        rig.simulator.memory(code24C04) = chip;
        const Bytes loaded = pattern(300, 9);
        rig.loadBuffer(loaded);
        StopBeforeVerification stopper;
        stopper.form = &rig.form;
        stopper.monitor = &rig.monitor;

        switch (phase) {
        case Phase::Preamble:
            // The unit must be identified again, and answers late.
            rig.form.session().ClearPortMarks();
            // With replies 100 ms late and the stop at 50 ms, the stop arrives while the form
            // still waits for the identification answer.
            rig.simulator.config().replyDelay = 100 * ms;
            rig.at(50 * ms, [&] { rig.form.mnuStop_Click(); });
            break;
        case Phase::Readiness:
            // With the readiness signal 100 ms late after each command and the stop at 50 ms, the
            // stop arrives during that wait.
            rig.simulator.config().commandDsrDelay = 100 * ms;
            rig.at(50 * ms, [&] { rig.form.mnuStop_Click(); });
            break;
        case Phase::MidStream:
            // No delays are set here, so the stop at 200 ms falls inside the byte transfer.
            rig.at(200 * ms, [&] { rig.form.mnuStop_Click(); });
            break;
        case Phase::BeforeVerification:
            // No timed stop is scheduled; the stopper issues it when the verification starts.
            rig.form.setObserver(&stopper);
            break;
        }
        // Start-up alerts are dropped so only messages from this operation are checked.
        rig.alerts.log.clear();
        rig.perform(op);

        // The watchdog's silent end without its message: nothing shown, nothing pressed.
        QCOMPARE(rig.alerts.messages(), std::vector<std::string>{});
        QCOMPARE(rig.view.status, std::string());
        QCOMPARE(rig.view.progress, 0);
        QCOMPARE(rig.view.percentText, std::string());
        for (int index = button::program; index <= button::read; ++index) {
            QVERIFY(!rig.view.pressed[static_cast<std::size_t>(index)]);
        }
        QVERIFY(!rig.timer.enabled());
        QVERIFY(!rig.view.busy);
        QVERIFY(rig.link.portOpen());
        // progOk is expected false only for a stop during identification, which is also the case
        // that leaves the unit NotIdentified below.
        QCOMPARE(rig.form.state().progOk, phase != Phase::Preamble);
        // No stopped operation changes the loaded buffer, not even a read.
        QCOMPARE(rig.buffer(), loaded);
        QVERIFY(rig.view.portChecked[1]);
        // rfind with position 0 equals 0 only when the result begins with this text; whatever
        // follows it is not checked.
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
        // Clears the stopped operation's alerts, so the check below sees only the follow-up read's
        // messages.
        rig.alerts.log.clear();
        rig.perform(Op::Read);
        QCOMPARE(rig.alerts.messages(), std::vector<std::string>{});
        QCOMPARE(rig.view.status, std::string("OK"));
        // After a stopped programming, every chip byte that changed must hold the loaded byte, or
        // 0xFF beyond the 300 loaded bytes. For example, a changed byte 310 must be 0xFF. A byte
        // still equal to the chip's old value passes either way.
        if (op == Op::Program) {
            // What the stopped programming wrote went where it belongs.
            const Bytes read = rig.buffer();
            QCOMPARE(read.size(), chip.size());
            for (std::size_t i = 0; i < read.size(); ++i) {
                const bool written = read[i] != chip[i];
                if (written && (i >= loaded.size() ? read[i] != 0xFF : read[i] != loaded[i])) {
                    QFAIL(("byte " + std::to_string(i) + " is neither old nor new").c_str());
                }
            }
        } else {
            // The other operations do not write the chip, so the read returns the original
            // pattern.
            QCOMPARE(rig.buffer(), chip);
        }
        QCOMPARE(rig.lastResult(), std::string("OK"));
    }

    // Runs a blank check, a verification, a programming and a read that the unit abandons. It then
    // checks each log line's operation, chip, port and result, in order.
    void theLogKeepsWhatEachOperationFound() {
        LoggedRig rig;
        // The chip is blank except at 40 (0x28) and 90, so the blank check reports address 40 as
        // the first non-blank byte.
        Bytes chip(512, 0xFF);
        chip[40] = 0x12;
        chip[90] = 0x34;
        rig.simulator.memory(code24C04) = chip;
        rig.perform(Op::Blank);
        // The loaded image is 0xFF except 0xA5 at 3. Against the chip it differs at 3, 40 and 90:
        // the first difference and the count of three that the expected verification line carries.
        Bytes loaded(100, 0xFF);
        loaded[3] = 0xA5;
        rig.loadBuffer(loaded);
        rig.perform(Op::Verify);
        // Programming adds two log lines, its own and the verification that follows it.
        rig.perform(Op::Program);
        // The simulator stops answering after 100 bytes, so the read ends on the watchdog at 100
        // of 512 bytes and leaves the unit Lost.
        rig.simulator.config().silentAfter = 100;
        rig.perform(Op::Read);

        std::vector<std::string> lines;
        for (const LogEntry& entry : rig.monitor.log().entries()) {
            const auto fields = logFields(entry);
            lines.push_back(fields[1] + " | " + fields[2] + " | " + fields[3] + " | " + fields[4]);
            // Every operation takes virtual time, so each entry's duration must be positive.
            QVERIFY(entry.duration > 0);
        }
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
        QCOMPARE(rig.monitor.status().state(), ProgrammerState::Lost);
    }
};

QTEST_GUILESS_MAIN(StopAndLogTest)
#include "stop_and_log_test.moc"
