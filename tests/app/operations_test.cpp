// SPDX-License-Identifier: GPL-3.0-or-later
#include "OperationRig.h"
#include "TestMain.h"
#include "TestPrinting.h"

#include <QTest>

using namespace korvanel;
using namespace korvanel::test;
using namespace korvanel::test::operations;

// Whole runs of each operation on the smallest and the largest part.
class CompleteRunTest : public QObject {
    Q_OBJECT

  private slots:
    // Rows come from the shared part table, one for the smallest and one for the largest part;
    // each row supplies family, position, size, code and lastPercent, and this test fetches all
    // but the last.
    void programming_data() { addPartRows(); }
    void programming() {
        QFETCH(int, family);
        QFETCH(int, position);
        QFETCH(int, size);
        QFETCH(int, code);
        OperationRig rig(family, position);
        // A pattern the length of the whole part, so programming writes every address and the
        // verification that follows reads every one of them back.
        const Bytes buffer = pattern(size, 1);
        rig.loadBuffer(buffer);
        // forget() comes after the setup, so the records checked below hold only what the
        // operation itself sent, received and showed.
        rig.forget();
        Probe probe;
        // The probe samples the window 10 ms into the run, while it is still busy, to catch which
        // button is shown pressed and which status is shown mid-run.
        probeAt(rig, 10 * ms, probe);

        // perform returns true only when the program ended during the run, as
        // leavingWhileRunningEndsAtOnce expects; a run that reaches its normal end must give
        // false.
        QVERIFY(!perform(rig, Op::Program));

        // Two exchanges on one line: start byte and command, then the data, then start byte and
        // command with the high bit set for the verification. For code 5 the line begins 0x11 0x05
        // and the second pair is 0x11 0x85.
        QCOMPARE(rig.simulator.bytesFromHost(),
                 join({{0x11, u8(code)}, buffer, {0x11, u8(code + 0x80)}}));
        // Every byte of the data, not only the command, must have waited until the unit signalled
        // it was ready.
        QVERIFY(everyByteWaitedForReadiness(rig.simulator.record()));
        // The verification that follows reads back what was written.
        QCOMPARE(rig.simulator.bytesToHost(), buffer);
        QVERIFY(probe.taken);
        QVERIFY(probe.pressed[button::program]);
        QCOMPARE(probe.status, programmingStatus);
        // The data end at 100 %; the bar drops to 0 when the verification starts, before its
        // first byte, and each percentage is shown once per phase, not once per byte.
        const auto& bar = rig.view.progressHistory;
        // The first 100 marks the end of the data phase; at least one more entry must follow it so
        // the drop to 0 can be checked.
        const auto full = std::find(bar.begin(), bar.end(), 100);
        QVERIFY(full != bar.end() && full + 1 != bar.end());
        QCOMPARE(*(full + 1), 0);
        // The text "100 %" sits one position earlier in percentHistory than 100 does in the bar
        // history, so the two histories are offset by one entry.
        QCOMPARE(rig.view.percentHistory.at(static_cast<std::size_t>(full - bar.begin()) - 1),
                 "100 %");
        // Each phase can show at most the 101 values from 0 to 100; 103 per phase leaves two spare
        // entries and still fails if the largest part updated the bar once per byte.
        QVERIFY(bar.size() <= 2 * 103);
        QCOMPARE(rig.view.statusHistory, (Texts{programmingStatus, verifyingStatus, ok}));
        QCOMPARE(rig.view.status, ok);
        // One beep per phase, where the single-phase operations below log one.
        QCOMPARE(rig.alerts.log, (Texts{"beep", "beep"}));
        expectIdle(rig);
    }

    // Both read the chip back and leave the buffer as it was: the verification of a chip that
    // matches the buffer, the blank check of a new chip.
    void verificationAndBlankCheck_data() {
        QTest::addColumn<Op>("op");
        // The part columns come after op, in the same order as the values streamed in the row
        // below; a different order would shift every value into the wrong column.
        addPartColumns();
        for (const auto& [op, name] :
             {std::pair{Op::Verify, "verification"}, std::pair{Op::Blank, "blank check"}}) {
            for (const PartRow& part : partRows) {
                QTest::addRow("%s, %s", name, part.name)
                    << op << part.family << part.position << part.size << part.code
                    << std::string(part.lastPercent);
            }
        }
    }
    void verificationAndBlankCheck() {
        QFETCH(Op, op);
        QFETCH(int, family);
        QFETCH(int, position);
        QFETCH(int, size);
        QFETCH(int, code);
        QFETCH(std::string, lastPercent);
        OperationRig rig(family, position);
        // For verification the chip and the buffer get the same pattern, so the run must end with
        // ok.
        if (op == Op::Verify) {
            const Bytes chip = pattern(size, 2);
            rig.simulator.memory(u8(code)) = chip;
            rig.loadBuffer(chip);
        } else {
            // For the blank check the chip's memory is left as the rig set it up; the 40-byte
            // buffer only serves to show that the check leaves the buffer untouched.
            rig.loadBuffer(pattern(40, 4));
        }
        const BufferShown before = rig.bufferShown();
        rig.forget();
        Probe probe;
        probeAt(rig, 10 * ms, probe);

        QVERIFY(!perform(rig, op));

        // Only the start byte and the command with the high bit set go out; none of the buffer is
        // sent.
        QCOMPARE(rig.simulator.bytesFromHost(), (Bytes{0x11, u8(code + 0x80)}));
        // The unit streamed the whole chip, size bytes, before the run ended.
        QCOMPARE(rig.receivedByNow(), size);
        QVERIFY(probe.pressed[op == Op::Verify ? button::verify : button::blank]);
        QCOMPARE(probe.status, runningStatus(op));
        // The last two percent texts: the final percentage of the row, then the empty text left
        // once the run ends.
        QCOMPARE(Texts(rig.view.percentHistory.end() - 2, rig.view.percentHistory.end()),
                 (Texts{lastPercent, ""}));
        QCOMPARE(rig.view.statusHistory, (Texts{runningStatus(op), ok}));
        QCOMPARE(rig.alerts.log, Texts{"beep"});
        // before was taken ahead of forget(), so this compares with the buffer as loaded.
        QCOMPARE(rig.bufferShown(), before);
        expectIdle(rig);
    }

    // The largest row also shows that a 32 KiB transfer keeps the watchdog quiet.
    void reading_data() { addPartRows(); }
    void reading() {
        QFETCH(int, family);
        QFETCH(int, position);
        QFETCH(int, size);
        QFETCH(int, code);
        QFETCH(std::string, lastPercent);
        OperationRig rig(family, position);
        // The chip gets a pattern distinct from the 7-byte buffer loaded next, so a matching
        // buffer afterwards can only have come from the chip.
        const Bytes chip = pattern(size, 5);
        rig.simulator.memory(u8(code)) = chip;
        rig.loadBuffer(pattern(7, 6));
        rig.forget();
        Probe probe;
        probeAt(rig, 10 * ms, probe);

        QVERIFY(!perform(rig, Op::Read));

        QCOMPARE(rig.simulator.bytesFromHost(), (Bytes{0x11, u8(code + 0x80)}));
        // Reading replaces the 7-byte buffer with the full chip, whatever its size.
        QCOMPARE(rig.buffer(), chip);
        QVERIFY(probe.pressed[button::read]);
        QCOMPARE(probe.status, readingStatus);
        QCOMPARE(Texts(rig.view.percentHistory.end() - 2, rig.view.percentHistory.end()),
                 (Texts{lastPercent, ""}));
        QCOMPARE(rig.view.statusHistory, (Texts{readingStatus, ok}));
        QCOMPARE(rig.alerts.log, Texts{"beep"});
        // After a read the window names the chip as the buffer's source and the caption is the
        // plain title.
        QCOMPARE(rig.view.bufferSource, std::string(texts::window().bufferFromChip));
        QCOMPARE(rig.view.caption, std::string(texts::window().titleText));
        QVERIFY(rig.view.saveEnabled);
        // progOk stays true after a normal end; the unit-fault rows below expect it false.
        QVERIFY(rig.form.state().progOk);
        expectIdle(rig);
    }
};

// What all four operations share: the command byte, refusals, readiness, faults of the unit,
// and what the user may do while one runs.
class OperationFrameTest : public QObject {
    Q_OBJECT

  private slots:
    void commandByte_data() {
        QTest::addColumn<int>("family");
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("suffix");
        QTest::addColumn<Op>("op");
        QTest::addColumn<int>("command");
        // MDA2062 programs with command 0; its other three operations use 128, the same command
        // with the high bit set.
        QTest::newRow("MDA2062 programming") << 4 << 0 << false << Op::Program << 0;
        QTest::newRow("MDA2062 verification") << 4 << 0 << false << Op::Verify << 128;
        QTest::newRow("MDA2062 blank check") << 4 << 0 << false << Op::Blank << 128;
        QTest::newRow("MDA2062 reading") << 4 << 0 << false << Op::Read << 128;
        // The suffix changes the command: reading the 93C57 is 236 with the X box and 204 without,
        // 32 apart, and programming with X is 108, which is 236 minus 128.
        QTest::newRow("93C57 X programming") << 2 << 3 << true << Op::Program << 108;
        QTest::newRow("93C57 X verification") << 2 << 3 << true << Op::Verify << 236;
        QTest::newRow("93C57 X blank check") << 2 << 3 << true << Op::Blank << 236;
        QTest::newRow("93C57 X reading") << 2 << 3 << true << Op::Read << 236;
        QTest::newRow("93C57 without X reading") << 2 << 3 << false << Op::Read << 204;
    }

    void commandByte() {
        QFETCH(int, family);
        QFETCH(int, position);
        QFETCH(bool, suffix);
        QFETCH(Op, op);
        QFETCH(int, command);
        OperationRig rig(family, position);
        // The suffix box is set before forget(), so the box's own effect does not reach the traces
        // checked below.
        rig.form.s93x_Click(suffix);
        rig.forget();

        QVERIFY(!perform(rig, op));

        const Bytes line = rig.simulator.bytesFromHost();
        // Guards the two-byte slice below, which would read past the end of a shorter line.
        QVERIFY(line.size() >= 2);
        QCOMPARE(Bytes(line.begin(), line.begin() + 2), (Bytes{0x11, u8(command)}));
        // Only programming sends a second start byte and command, for its own verification, at the
        // end of the line.
        if (op == Op::Program) {
            QCOMPARE(Bytes(line.end() - 2, line.end()), (Bytes{0x11, u8(command + 0x80)}));
        }
        // The unit understood the byte: the run came to its normal end.
        QCOMPARE(rig.view.status, ok);
    }

    void refusals_data() {
        QTest::addColumn<Op>("op");
        QTest::addColumn<int>("bufferSize");
        QTest::addColumn<bool>("noPart");
        QTest::addColumn<bool>("switchedOff");
        QTest::addColumn<std::string>("message");
        // Each message is read from the window's texts, so the rows match whatever wording those
        // texts hold.
        const std::string noPart(texts::window().noPartSelected);
        const std::string tooLarge(texts::window().bufferTooLargeForChip);
        QTest::newRow("programming, no part") << Op::Program << 128 << true << false << noPart;
        QTest::newRow("verification, no part") << Op::Verify << 128 << true << false << noPart;
        QTest::newRow("blank check, no part") << Op::Blank << 128 << true << false << noPart;
        QTest::newRow("reading, no part") << Op::Read << 128 << true << false << noPart;
        // Part (1, 0) holds 128 bytes, so a buffer of 129 is refused before anything is sent.
        QTest::newRow("programming, one byte too many")
            << Op::Program << 129 << false << false << tooLarge;
        QTest::newRow("verification, one byte too many")
            << Op::Verify << 129 << false << false << tooLarge;
        // With the unit switched off the refusal uses the lost message, the same one the
        // unit-fault rows below expect.
        QTest::newRow("programming, DSR low") << Op::Program << 128 << false << true << lost;
    }

    void refusals() {
        QFETCH(Op, op);
        QFETCH(int, bufferSize);
        QFETCH(bool, noPart);
        QFETCH(bool, switchedOff);
        QFETCH(std::string, message);
        OperationRig rig(1, 0);
        rig.loadBuffer(pattern(bufferSize));
        if (noPart) {
            // Position -1 in family 1 leaves no part selected.
            rig.form.DEVICE_Click(1, -1);
        }
        rig.simulator.setSwitchedOn(!switchedOff);
        rig.forget();
        const BufferShown before = rig.bufferShown();
        // The clock is read so the check below can show the refusal came before any wait.
        const Nanos startedAt = rig.clock.now();

        QVERIFY(!perform(rig, op));

        // A refusal beeps first and then shows its message; the unit-fault rows below log the two
        // the other way round.
        QCOMPARE(rig.alerts.log, (Texts{"beep", message}));
        QCOMPARE(rig.simulator.bytesFromHost(), Bytes{});
        QCOMPARE(rig.clock.now(), startedAt);
        // No status was ever shown: the refusal happens before the run starts.
        QVERIFY(rig.view.statusHistory.empty());
        QCOMPARE(rig.bufferShown(), before);
        QVERIFY(rig.form.state().progOk);
        expectIdle(rig);
    }

    // The unit may take its time after the start byte, as long as it is ready before the
    // watchdog's second tick; the command byte must not leave before it is.
    void commandByteWaitsForReadiness() {
        OperationRig rig(1, 0);
        // 250 ms lies before the 300 ms at which the not-ready rows below see the message; their
        // 400 ms delay does not.
        rig.simulator.config().commandDsrDelay = 250 * ms;
        rig.forget();

        QVERIFY(!perform(rig, Op::Read));

        // For part (1, 0) the code is 1, so the reading command is 0x80 + 1 = 0x81.
        QCOMPARE(rig.simulator.bytesFromHost(), (Bytes{0x11, 0x81}));
        QVERIFY(everyByteWaitedForReadiness(rig.simulator.record()));
        QCOMPARE(rig.view.status, ok);
        QCOMPARE(rig.alerts.log, Texts{"beep"});
    }

    void unitFailsDuringAReadingOperation_data() {
        QTest::addColumn<Op>("op");
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<Bytes>("fromHost");
        QTest::addColumn<bool>("statusShown");
        // The three operations that only read the chip; each one gets one row for each of the four
        // faults.
        const struct {
            const char* name;
            Op op;
        } ops[] = {{"verification", Op::Verify}, {"blank check", Op::Blank}, {"reading", Op::Read}};
        for (const auto& [name, op] : ops) {
            // Builds row names such as "reading, silent after 40 bytes" from the operation name
            // and the fault.
            const auto row = [name](const char* fault) -> QTestData& {
                return QTest::newRow((std::string(name) + ", " + fault).c_str());
            };
            // Verification waits for DSR under the watchdog before it sends anything.
            row("switched off before") << op << Fault::OffBeforeStart
                                       << (op == Op::Verify ? Bytes{} : Bytes{0x11}) << false;
            // The start byte went out, but the command never left because the unit was not ready
            // in time.
            row("not ready for the command")
                << op << Fault::CommandNotReady << Bytes{0x11} << false;
            // The unit got both bytes and began to stream, so the running status was shown before
            // the failure.
            row("silent after 40 bytes") << op << Fault::SilentAfter40 << Bytes{0x11, 0x81} << true;
            row("switched off mid-run") << op << Fault::OffMidRun << Bytes{0x11, 0x81} << true;
        }
    }

    void unitFailsDuringAReadingOperation() {
        QFETCH(Op, op);
        QFETCH(Fault, fault);
        QFETCH(Bytes, fromHost);
        QFETCH(bool, statusShown);
        OperationRig rig(1, 0);
        rig.simulator.memory(1) = pattern(128, 3);
        rig.loadBuffer(pattern(128, 3));
        const BufferShown before = rig.bufferShown();
        // Each case sets up exactly one fault; the rest of the rig is the same for every row.
        switch (fault) {
        case Fault::OffBeforeStart:
            rig.simulator.setSwitchedOn(false);
            break;
        case Fault::CommandNotReady:
            rig.simulator.config().commandDsrDelay = 400 * ms;
            break;
        case Fault::SilentAfter40:
            rig.simulator.config().silentAfter = 40;
            break;
        case Fault::OffMidRun:
            // The unit is switched off 20 ms in, while the chip is being streamed.
            rig.at(20 * ms, [&] { rig.simulator.setSwitchedOn(false); });
            break;
        }
        rig.forget();
        const Nanos startedAt = rig.clock.now();
        Nanos shownAt = 0;
        // Records the clock at the moment the message is shown, to time the watchdog below.
        rig.alerts.whileShown = [&](const std::string&) { shownAt = rig.clock.now(); };

        QVERIFY(!perform(rig, op));

        // The lost message comes first and the beep after it.
        QCOMPARE(rig.alerts.log, (Texts{lost, "beep"}));
        QCOMPARE(rig.simulator.bytesFromHost(), fromHost);
        if (fault == Fault::SilentAfter40) {
            QCOMPARE(rig.simulator.bytesToHost().size(), std::size_t{40});
        }
        if (statusShown) {
            // The message comes between 150 ms and 300 ms after the last byte from the unit.
            const Nanos quiet = shownAt - rig.lastByteToHost();
            QVERIFY(quiet > 150 * ms && quiet <= 300 * ms);
            QCOMPARE(rig.view.statusHistory, (Texts{runningStatus(op), ""}));
        } else {
            // When the run never started, the message appears exactly 300 ms after the start.
            QCOMPARE(shownAt - startedAt, 300 * ms);
            QCOMPARE(rig.view.statusHistory, Texts{""});
        }
        QCOMPARE(rig.view.status, "");
        QCOMPARE(rig.bufferShown(), before);
        // A lost unit clears progOk, where a refusal or a normal end leaves it set.
        QVERIFY(!rig.form.state().progOk);
        expectIdle(rig);
    }

    void commandsWhileRunningAreRefused_data() {
        QTest::addColumn<Op>("op");
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<Command>("command");
        const Command clear = [](Rig& rig) { rig.form.mnuClear_Click(); };
        const Command load = [](Rig& rig) { rig.loadBuffer(pattern(20, 9)); };
        const Command save = [](Rig& rig) {
            // The file answer is queued first, so that if the save got as far as asking for a file
            // the dialog would have one to give.
            rig.dialog.answers.push_back(FileChoice{"/data/out.bin", "out.bin"});
            rig.form.mnuSave_Click();
        };
        const Command program = [](Rig& rig) { rig.form.mnuProgram_Click(); };
        const Command verify = [](Rig& rig) { rig.form.mnuVerify_Click(); };
        const Command blank = [](Rig& rig) { rig.form.mnuBlank_Click(); };
        const Command read = [](Rig& rig) { rig.form.mnuRead_Click(); };
        const Command readButton = [](Rig& rig) { rig.form.Toolbar1_ButtonClick(12, "readch"); };
        const Command family = [](Rig& rig) { rig.form.Toolbar1_ButtonClick(18, "mware"); };
        const Command part = [](Rig& rig) {
            // The list position is set before the click, as a real click on the list would change
            // it first.
            rig.view.setListPosition(1, 5);
            rig.form.DEVICE_Click(1, 5);
        };
        const Command suffix = [](Rig& rig) {
            rig.view.setSuffixChecked(true);
            rig.form.s93x_Click(true);
        };
        const Command port = [](Rig& rig) { rig.form.selcom_Click(2); };
        const Command about = [](Rig& rig) { rig.form.mnuAutor_Click(); };

        // Commands fire 20 ms into the run, while bytes are moving.
        QTest::newRow("reading: clear") << Op::Read << 20 << clear;
        QTest::newRow("reading: load") << Op::Read << 20 << load;
        QTest::newRow("reading: save") << Op::Read << 20 << save;
        QTest::newRow("reading: programming") << Op::Read << 20 << program;
        QTest::newRow("reading: verification") << Op::Read << 20 << verify;
        QTest::newRow("reading: blank check") << Op::Read << 20 << blank;
        QTest::newRow("reading: reading again") << Op::Read << 20 << read;
        QTest::newRow("reading: read button") << Op::Read << 20 << readButton;
        QTest::newRow("reading: family button") << Op::Read << 20 << family;
        QTest::newRow("reading: other part") << Op::Read << 20 << part;
        QTest::newRow("reading: suffix box") << Op::Read << 20 << suffix;
        QTest::newRow("reading: port") << Op::Read << 20 << port;
        QTest::newRow("reading: about") << Op::Read << 20 << about;
        // A delay of 0 fires the command at the very start, before the run has sent its first
        // bytes.
        QTest::newRow("reading: clear during the start") << Op::Read << 0 << clear;
        QTest::newRow("programming: clear") << Op::Program << 20 << clear;
        QTest::newRow("programming: load") << Op::Program << 20 << load;
        QTest::newRow("programming: other part") << Op::Program << 20 << part;
        QTest::newRow("programming: reading") << Op::Program << 20 << read;
        QTest::newRow("programming: load during the start") << Op::Program << 0 << load;
        QTest::newRow("verification: load") << Op::Verify << 20 << load;
        QTest::newRow("verification: family button") << Op::Verify << 20 << family;
        QTest::newRow("blank check: programming") << Op::Blank << 20 << program;
        QTest::newRow("blank check: other part") << Op::Blank << 20 << part;
    }

    // The same run with and without the command must leave the same traces.
    void commandsWhileRunningAreRefused() {
        QFETCH(Op, op);
        QFETCH(int, delayMs);
        QFETCH(Command, command);
        // Both rigs get the same chip, buffer and forget(), so any difference between them can
        // only come from the command.
        const auto prepare = [](OperationRig& rig) {
            rig.simulator.memory(1) = pattern(128, 5);
            rig.loadBuffer(pattern(128, 3));
            rig.forget();
        };
        // The reference runs the same operation with no command at all.
        OperationRig reference(1, 0);
        prepare(reference);
        QVERIFY(!perform(reference, op));

        OperationRig rig(1, 0);
        prepare(rig);
        bool busyAtCommand = false;
        bool commandRan = false;
        rig.at(delayMs * ms, [&] {
            commandRan = true;
            // busy is read before the command runs, so it shows the state the command met, not the
            // state it left.
            busyAtCommand = rig.view.busy;
            command(rig);
        });
        QVERIFY(!perform(rig, op));

        QVERIFY(commandRan);
        QVERIFY(busyAtCommand);
        // The same outcome and the same record of the line prove that the command was ignored.
        QCOMPARE(rig.outcome(), reference.outcome());
        QVERIFY(rig.simulator.record() == reference.simulator.record());
    }

    void leavingWhileRunningEndsAtOnce_data() {
        QTest::addColumn<Op>("op");
        QTest::newRow("programming") << Op::Program;
        QTest::newRow("verification") << Op::Verify;
        QTest::newRow("blank check") << Op::Blank;
        QTest::newRow("reading") << Op::Read;
    }

    void leavingWhileRunningEndsAtOnce() {
        QFETCH(Op, op);
        OperationRig rig(1, 0);
        rig.simulator.memory(1) = pattern(128, 5);
        rig.loadBuffer(pattern(128, 3));
        rig.forget();
        // The expected end time is fixed before the run, 20 ms from now, when the exit fires.
        const Nanos leaveAt = rig.clock.now() + 20 * ms;
        rig.at(20 * ms, [&] { rig.form.mnuExit_Click(); });

        // Here perform must return true, because the program ends during the run.
        QVERIFY(perform(rig, op));

        QVERIFY(rig.programExit.ended);
        // The clock stops at the exit itself: nothing waits for the operation to finish.
        QCOMPARE(rig.clock.now(), leaveAt);
        QVERIFY(!rig.link.portOpen());
        // The settings are stored on the way out; CommPort must hold "1" afterwards.
        QCOMPARE(rig.settings.properties()["CommPort"], "1");
        QVERIFY(rig.alerts.log.empty());
        // Only the running status was ever shown: no ok and no cleared status follow it.
        QCOMPARE(rig.view.statusHistory, Texts{runningStatus(op)});
        QVERIFY(!rig.form.busy());
    }
};

// The program's pump may wait for a few bytes before it wakes; the results must not change, the
// wake-ups must, and no wait may outlast the bytes the operation still wants.
class BatchedWaitTest : public QObject {
    Q_OBJECT

  private slots:
    void readTakesSeveralBytesPerWakeUpAndEndsWithTheLast() {
        // Part (1, 4) has code 5 and 2048 bytes, matching the chip loaded below.
        OperationRig rig(1, 4);
        const Bytes chip = pattern(2048, 3);
        rig.simulator.memory(5) = chip;
        // With latency honoured, the pump may wait for several bytes before it wakes.
        rig.pump.setHonoursLatency(true);
        rig.forget();
        const long pumpsBefore = rig.pump.calls();

        QVERIFY(!perform(rig, Op::Read));

        QCOMPARE(rig.buffer(), chip);
        QCOMPARE(rig.view.status, ok);
        // Fewer than 2048 / 4 = 512 wake-ups means more than four bytes per wake-up on average.
        QVERIFY(rig.pump.calls() - pumpsBefore < 2048 / 4);
        // No single wait may be longer than eight byte times.
        QVERIFY(rig.pump.longestLatency() <= 8 * protocol::byteTime);
        // The read ends within one byte time of the last byte, so the last wait did not run past
        // it.
        QVERIFY(rig.clock.now() - rig.lastByteToHost() <= protocol::byteTime.count());
    }

    void shortVerifyEndsAtTheFirstByteItDoesNotWant() {
        OperationRig rig(1, 4);
        // The expected actual of 0xFF at address 0 in the results test below shows the value
        // filled writes when none is given.
        rig.simulator.memory(5) = filled(2048);
        // Ten bytes, one of them changed, against a 2048-byte chip: the verify wants far fewer
        // bytes than the unit streams.
        rig.loadBuffer(changed(filled(10), {3}));
        rig.pump.setHonoursLatency(true);
        rig.forget();

        QVERIFY(!perform(rig, Op::Verify));

        // The verify fails: two beeps, then the failure message.
        QCOMPARE(rig.alerts.log, (Texts{"beep", "beep", verifyFailed}));
        // The eleventh byte ends the comparison; the twelfth may be under way by then.
        QVERIFY(rig.receivedByNow() <= 12);
    }
};

// Keeps every result in order, so a test can check how many operations ended and what each
// reported.
struct RecordingObserver final : FormObserver {
    void operationFinished(const OperationResult& result) override { results.push_back(result); }
    std::vector<OperationResult> results;
};

// What a front end relies on: the operations' results, and the stop command, which ends a
// running operation as the watchdog would, without its message: the unit is still there.
class FrontEndTest : public QObject {
    Q_OBJECT

  private slots:
    // All but the last row stop while data are moving; the stop lands at the row's time plus 1 ms.
    void stopEndsTheOperationSilently_data() {
        QTest::addColumn<Op>("op");
        QTest::addColumn<Nanos>("at");
        QTest::addColumn<OperationKind>("kind");
        QTest::newRow("read") << Op::Read << 30 * ms << OperationKind::Reading;
        QTest::newRow("verify") << Op::Verify << 30 * ms << OperationKind::Verification;
        QTest::newRow("blank check") << Op::Blank << 30 * ms << OperationKind::BlankCheck;
        QTest::newRow("programming data") << Op::Program << 100 * ms << OperationKind::Programming;
        // At 5 ms + 1 ms = 6 ms the stop falls inside the 20 ms commandDsrDelay set below, before
        // the command byte can go.
        QTest::newRow("programming's start") << Op::Program << 5 * ms << OperationKind::Programming;
    }

    void stopEndsTheOperationSilently() {
        QFETCH(Op, op);
        QFETCH(Nanos, at);
        QFETCH(OperationKind, kind);
        // Part (1, 2) has code 3, the memory loaded below.
        OperationRig rig(1, 2); // 24C04: 512 bytes
        rig.simulator.config().commandDsrDelay = 20 * ms;
        const Bytes chip = pattern(512, 3);
        rig.simulator.memory(3) = chip;
        // The buffer holds a pattern unlike the chip's, so a read that got through would show up
        // in bufferShown.
        rig.loadBuffer(pattern(512, 9));
        const BufferShown before = rig.bufferShown();
        RecordingObserver observer;
        rig.form.setObserver(&observer);
        rig.forget();
        Probe probe;
        // The probe is filled right after the stop, to capture what the window shows at that
        // moment.
        rig.at(at + ms, [&] {
            rig.form.mnuStop_Click();
            probe = {true, rig.view.pressed, rig.view.status, rig.view.busy};
        });

        QVERIFY(!perform(rig, op));

        QVERIFY(probe.taken);
        QVERIFY(rig.alerts.log.empty());
        QCOMPARE(rig.view.status, "");
        expectIdle(rig);
        QCOMPARE(rig.bufferShown(), before);
        // Unlike the exit, the stop leaves the port open.
        QVERIFY(rig.link.portOpen());
        QVERIFY(rig.form.state().progOk);
        QVERIFY(!rig.form.operationRunning());
        // A stopped programming never goes on to the verification.
        const Bytes fromHost = rig.simulator.bytesFromHost();
        // A single start byte shows that the stopped programming never began its verification.
        QCOMPARE(std::count(fromHost.begin(), fromHost.end(), std::uint8_t{0x11}), 1);
        QCOMPARE(observer.results.size(), std::size_t{1});
        QCOMPARE(observer.results[0].kind, kind);
        QCOMPARE(observer.results[0].outcome, Outcome::Stopped);
        QCOMPARE(observer.results[0].reason, Reason::UserStop);

        // The program stays usable: the next read gets the whole chip.
        if (op != Op::Program) {
            rig.forget();
            QVERIFY(!perform(rig, Op::Read));
            QCOMPARE(rig.buffer(), chip);
        }
    }

    // A front end without the window learns where a check failed and how badly.
    void resultsNameTheFirstDifference() {
        OperationRig rig(1, 0); // 24C01: 128 bytes
        Bytes chip = filled(128);
        // Two bytes differ from the blank value, at addresses 40 and 90.
        chip[40] = 0x12;
        chip[90] = 0x34;
        rig.simulator.memory(1) = chip;
        RecordingObserver observer;
        rig.form.setObserver(&observer);
        QVERIFY(!perform(rig, Op::Blank));
        rig.loadBuffer(filled(100, 0x12));
        QVERIFY(!perform(rig, Op::Verify));

        QCOMPARE(observer.results.size(), std::size_t{2});
        const auto& blank = observer.results[0];
        QCOMPARE(blank.outcome, Outcome::NotBlank);
        // The blank check names the first difference, at 40 with 0x12, counts both, and moved all
        // 128 bytes.
        QCOMPARE(blank.firstAddress, 40);
        QCOMPARE(int(blank.actual), 0x12);
        QCOMPARE(blank.mismatchCount, 2);
        QCOMPARE(blank.bytesMoved, 128);
        const auto& verify = observer.results[1];
        QCOMPARE(verify.outcome, Outcome::Mismatch);
        QCOMPARE(verify.firstAddress, 0);
        QCOMPARE(int(verify.expected), 0x12);
        QCOMPARE(int(verify.actual), 0xFF);
        // 100 bytes of 0x12 against the chip: only address 40 holds 0x12, so 100 - 1 = 99
        // mismatches, the first at address 0, where 0xFF is read.
        QCOMPARE(verify.mismatchCount, 99);
        QCOMPARE(verify.chipSize, 128);
    }

    void stopWithNothingRunningDoesNothing() {
        OperationRig rig(1, 2);
        rig.forget();
        // With nothing running, the stop must send nothing, show no status and keep progOk set.
        rig.form.mnuStop_Click();
        QVERIFY(rig.simulator.bytesFromHost().empty());
        QVERIFY(rig.view.statusHistory.empty());
        QVERIFY(rig.form.state().progOk);
    }
};

// Chooses what follows the short verify; Q_DECLARE_METATYPE lets it serve as a QTest column.
enum class Next { Read, Blank, FullVerify, Identify };
Q_DECLARE_METATYPE(Next)

// A verify of a short buffer leaves the unit streaming the rest of the chip; whatever comes
// next must start on a quiet line, whenever it starts and whether or not the unit finishes the
// byte it is sending when the next request reaches it.
class LeftoverStreamTest : public QObject {
    Q_OBJECT

  private slots:
    void nextExchangeIgnoresTheLeftovers_data() {
        QTest::addColumn<Next>("next");
        QTest::addColumn<Nanos>("after");
        QTest::addColumn<bool>("finishesByte");
        const std::pair<const char*, Next> nexts[] = {{"read", Next::Read},
                                                      {"blank", Next::Blank},
                                                      {"full verify", Next::FullVerify},
                                                      {"identify", Next::Identify}};
        // Moments measured from the verify's end: at once, within the first leftover byte, at a
        // byte boundary, mid-byte and much later.
        const std::pair<const char*, Nanos> moments[] = {{"at once", 0},
                                                         {"a third byte on", byteTime / 3},
                                                         {"one byte on", byteTime},
                                                         {"2.5 bytes on", byteTime * 5 / 2},
                                                         {"7 ms on", 7 * ms}};
        // 4 next exchanges, times 5 moments, times 2 byte endings, gives 40 rows.
        for (const auto& [nextName, next] : nexts) {
            for (const auto& [momentName, after] : moments) {
                for (bool finishes : {false, true}) {
                    QTest::addRow("%s %s%s", nextName, momentName,
                                  finishes ? ", byte in flight finishes" : "")
                        << next << after << finishes;
                }
            }
        }
    }

    void nextExchangeIgnoresTheLeftovers() {
        QFETCH(Next, next);
        QFETCH(Nanos, after);
        QFETCH(bool, finishesByte);
        // Part (1, 6) has code 7, so its reading command is 0x80 + 7 = 0x87.
        OperationRig rig(1, 6); // 24LC64: 8192 bytes, streamed for over 8 s
        const Bytes chip = pattern(8192, 5);
        rig.simulator.memory(7) = chip;
        // Chooses whether the unit completes the byte it is sending when the next request reaches
        // it.
        rig.simulator.config().finishesByteInFlight = finishesByte;
        // A short slice of the chip, so the verify ends with ok after a few bytes while the unit
        // goes on streaming the rest.
        rig.loadBuffer(slice(chip, 1, 16));
        QVERIFY(!perform(rig, Op::Verify));
        QCOMPARE(rig.view.status, ok);
        // Moves the clock forward by the row's delay before the next exchange starts.
        rig.clock.advanceBy(after);
        rig.forget();

        switch (next) {
        case Next::Read:
            QVERIFY(!perform(rig, Op::Read));
            QCOMPARE(rig.buffer(), chip);
            QCOMPARE(rig.view.status, ok);
            // Only the new start byte and command went out; no leftover byte reached the buffer.
            QCOMPARE(rig.simulator.bytesFromHost(), (Bytes{0x11, 0x87}));
            break;
        case Next::Blank:
            // The leftovers still carry the old contents; the chip itself is now erased.
            rig.simulator.memory(7) = filled(8192);
            QVERIFY(!perform(rig, Op::Blank));
            QCOMPARE(rig.view.status, ok);
            QCOMPARE(rig.alerts.log, Texts{"beep"});
            QCOMPARE(rig.simulator.bytesFromHost(), (Bytes{0x11, 0x87}));
            break;
        case Next::FullVerify:
            rig.loadBuffer(chip);
            QVERIFY(!perform(rig, Op::Verify));
            QCOMPARE(rig.view.status, ok);
            QCOMPARE(rig.alerts.log, Texts{"beep"});
            QCOMPARE(rig.simulator.bytesFromHost(), (Bytes{0x11, 0x87}));
            break;
        case Next::Identify:
            // Choosing port 1 runs the identify exchange; run returns false because the program
            // stays open.
            QVERIFY(!rig.run([&] { rig.form.selcom_Click(1); }));
            QVERIFY(rig.form.state().progOk);
            QVERIFY(rig.alerts.log.empty());
            QVERIFY(rig.view.portChecked[1]);
            // The identify sends a single byte; no leftover byte may be taken as its answer.
            QCOMPARE(rig.simulator.bytesFromHost(), (Bytes{0x56}));
            break;
        }
    }
};

// Runs the five test classes in turn through runTests, handing on the command-line arguments.
int main(int argc, char** argv) {
    return runTests<CompleteRunTest, OperationFrameTest, BatchedWaitTest, FrontEndTest,
                    LeftoverStreamTest>(argc, argv);
}

#include "operations_test.moc"
