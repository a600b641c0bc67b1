// SPDX-License-Identifier: GPL-3.0-or-later
#include "OperationRig.h"
#include "TestPrinting.h"

#include <QTest>

using namespace korvanel;
using namespace korvanel::test;
using namespace korvanel::test::operations;

class ProgrammingTest : public QObject {
    Q_OBJECT

  private slots:
    // Each row picks a chip by family and position, gives the buffer to load, and gives the data
    // bytes expected on the line between the opening pair and the verification pair. pattern and
    // filled build the buffer and the padding.
    void dataOnTheLine_data() {
        QTest::addColumn<int>("family");
        QTest::addColumn<int>("position");
        QTest::addColumn<Bytes>("buffer");
        QTest::addColumn<Bytes>("data");
        const Bytes b128 = pattern(128, 1);
        const Bytes b50 = pattern(50, 1);
        const Bytes b33 = pattern(33, 1);
        const Bytes b65 = pattern(65, 1);
        const Bytes b32 = pattern(32, 1);
        QTest::newRow("24C01, empty buffer") << 1 << 0 << Bytes{} << filled(128);
        // A single byte is sent as given, and the remaining 127 bytes of the 128-byte chip are
        // padding.
        QTest::newRow("24C01, one byte") << 1 << 0 << Bytes{0x00} << join({{0x00}, filled(127)});
        QTest::newRow("24C01, exactly the chip") << 1 << 0 << b128 << b128;
        // For this chip the buffer's bytes 33 and 65 are left out, with slice counting from 1 and
        // including both ends. A full 128-byte buffer therefore puts 32 + 31 + 63 = 126 bytes on
        // the line.
        QTest::newRow("MDA2062, 128 bytes")
            << 4 << 0 << b128
            << join({slice(b128, 1, 32), slice(b128, 34, 64), slice(b128, 66, 128)});
        QTest::newRow("MDA2062, 65 bytes")
            << 4 << 0 << b65 << join({slice(b65, 1, 32), slice(b65, 34, 64), filled(63)});
        // With 50 bytes only byte 33 falls inside the buffer. The line carries 32 + 17 buffer
        // bytes plus 78 padding bytes for positions 51 to 128, so padding is not skipped at
        // position 65: 127 bytes in all.
        QTest::newRow("MDA2062, 50 bytes")
            << 4 << 0 << b50 << join({slice(b50, 1, 32), slice(b50, 34, 50), filled(78)});
        QTest::newRow("MDA2062, 33 bytes")
            << 4 << 0 << b33 << join({slice(b33, 1, 32), filled(95)});
        // With 32 bytes neither left-out position is inside the buffer, so all 32 bytes go out
        // followed by 96 padding bytes, 128 in all.
        QTest::newRow("MDA2062, 32 bytes") << 4 << 0 << b32 << join({b32, filled(96)});
        QTest::newRow("MDA2062, empty buffer") << 4 << 0 << Bytes{} << filled(128);
        // The left-out rule belongs to the MDA2062's code, not to its size.
        QTest::newRow("SDA(E)2506, 128 bytes") << 4 << 2 << b128 << b128;
    }

    void dataOnTheLine() {
        QFETCH(int, family);
        QFETCH(int, position);
        QFETCH(Bytes, buffer);
        QFETCH(Bytes, data);
        // Loading is skipped for empty rows, so those runs program with nothing in the buffer and
        // the whole chip is padding.
        OperationRig rig(family, position);
        if (!buffer.empty()) {
            rig.loadBuffer(buffer);
        }
        rig.forget();
        const std::uint8_t code = codeOf(family, position);

        // perform's result is expected to be false for every row here, including rows whose
        // programming succeeds.
        QVERIFY(!perform(rig, Op::Program));

        // The programming opens with 0x11 and the chip's code and sends the data. The verification
        // then begins with 0x11 and code + 0x80, for example 0x01 and 0x81.
        QCOMPARE(rig.simulator.bytesFromHost(),
                 join({{0x11, code}, data, {0x11, u8(code + 0x80)}}));
        const auto& percents = rig.view.percentHistory;
        // "100 %" must appear and must not be the last progress text. The text right after it is
        // empty only when the buffer was empty.
        const auto full = std::find(percents.begin(), percents.end(), "100 %");
        QVERIFY(full != percents.end() && full + 1 != percents.end());
        // Only an empty buffer clears the percentage when the data ends.
        QCOMPARE(*(full + 1) == "", buffer.empty());
        QCOMPARE(rig.view.statusHistory, (Texts{programmingStatus, verifyingStatus, ok}));
        QCOMPARE(rig.alerts.log, (Texts{"beep", "beep"}));
        // Programming pads on the line only; the loaded buffer comes back unchanged.
        QCOMPARE(rig.buffer(), buffer);
        expectIdle(rig);
    }

    // The verification after programming compares every byte of the chip with what the
    // programming wrote; the F6 verification that follows still compares the image's length.
    void verificationAfterProgrammingCoversTheWholeChip_data() {
        QTest::addColumn<int>("family");
        QTest::addColumn<int>("position");
        QTest::addColumn<Bytes>("image");
        QTest::addColumn<int>("ignoresWritesFrom"); // -1: every cell takes writes
        QTest::addColumn<Bytes>("data");
        QTest::addColumn<std::string>("verdict");
        QTest::addColumn<int>("percentAtVerdict");
        const Bytes b128 = pattern(128, 1);
        const Bytes b40 = pattern(40, 1);
        // The 24C02 here is 256 cells. Cells 128 to 255 keep the zeros written before programming,
        // so 128 of 256 differ (50%), the first at 128, and progress is 128/256 = 50% when the
        // verdict shows.
        QTest::newRow("24C02, 128-byte image, cells from 0x80 ignore writes")
            << 1 << 1 << b128 << 0x80 << join({b128, filled(128)})
            << std::string("Mesto prve greske na 128. adresi, ukupno 50% gresaka !!") << 50;
        // Only cell 255 is wrong: 1 of 256 is shown as 0%, and progress at the verdict is 255/256,
        // shown as 99.
        QTest::newRow("24C02, 128-byte image, last cell ignores writes")
            << 1 << 1 << b128 << 0xFF << join({b128, filled(128)})
            << std::string("Mesto prve greske na 255. adresi, ukupno 0% gresaka !!") << 99;
        // For rows whose verdict is ok, percentAtVerdict is never compared.
        QTest::newRow("24C02, 128-byte image, every cell takes writes")
            << 1 << 1 << b128 << -1 << join({b128, filled(128)}) << ok << 0;
        QTest::newRow("24C02, empty buffer, cells from 0x80 ignore writes")
            << 1 << 1 << Bytes{} << 0x80 << filled(256)
            << std::string("Mesto prve greske na 128. adresi, ukupno 50% gresaka !!") << 50;
        // Its two left-out bytes keep their old contents and never count, past the image too.
        QTest::newRow("MDA2062, 40-byte image, every cell takes writes")
            << 4 << 0 << b40 << -1 << join({slice(b40, 1, 32), slice(b40, 34, 40), filled(88)})
            << ok << 0;
        // Cell 64 holds a left-out byte and does not count, so the first error is at 65. Cells 65
        // to 127 give 63 errors of 128, shown as 49%, with progress at 64/128 = 50%.
        QTest::newRow("MDA2062, 40-byte image, cells from 64 ignore writes")
            << 4 << 0 << b40 << 64 << join({slice(b40, 1, 32), slice(b40, 34, 40), filled(88)})
            << std::string("Mesto prve greske na 65. adresi, ukupno 49% gresaka !!") << 50;
    }

    void verificationAfterProgrammingCoversTheWholeChip() {
        QFETCH(int, family);
        QFETCH(int, position);
        QFETCH(Bytes, image);
        QFETCH(int, ignoresWritesFrom);
        QFETCH(Bytes, data);
        QFETCH(std::string, verdict);
        QFETCH(int, percentAtVerdict);
        OperationRig rig(family, position);
        const std::uint8_t code = codeOf(family, position);
        // A reference into the simulator's memory for this chip, so the zero fill below changes
        // what the unit holds. size is 256 for the 24C02 rows and 128 for the MDA2062 rows.
        auto& chip = rig.simulator.memory(code);
        const int size = static_cast<int>(chip.size());
        // A known old content is needed so that cells which ignore writes are seen to differ from
        // what was written.
        chip = filled(size, 0x00); // what an earlier program left
        if (ignoresWritesFrom >= 0) {
            rig.simulator.config().ignoresWritesFrom = ignoresWritesFrom;
        }
        if (!image.empty()) {
            rig.loadBuffer(image);
        }
        rig.forget();
        std::string statusAtMessage;
        int percentAtMessage = -1;
        // The status and progress are captured while the alert is shown, because the status is
        // empty once the operation ends.
        rig.alerts.whileShown = [&](const std::string&) {
            statusAtMessage = rig.view.status;
            percentAtMessage = rig.view.progress;
        };

        QVERIFY(!perform(rig, Op::Program));

        QCOMPARE(rig.simulator.bytesFromHost(),
                 join({{0x11, code}, data, {0x11, u8(code + 0x80)}}));
        // The verification read as many bytes as the whole chip holds, not just the image's
        // length.
        QCOMPARE(rig.receivedByNow(), size);
        if (verdict == ok) {
            QCOMPARE(rig.alerts.log, (Texts{"beep", "beep"}));
            QCOMPARE(rig.view.status, ok);
        } else {
            QCOMPARE(rig.alerts.log, (Texts{"beep", "beep", "beep", verifyFailed}));
            QCOMPARE(statusAtMessage, verdict);
            QCOMPARE(percentAtMessage, percentAtVerdict);
            QCOMPARE(rig.view.status, "");
        }
        expectIdle(rig);

        // With no image there is nothing for the F6 verification to compare.
        if (image.empty()) {
            return;
        }
        rig.forget();
        QVERIFY(!perform(rig, Op::Verify));
        // F6 sends only the verification pair and receives the image's length plus one byte, for
        // example 129 for the 128-byte image.
        QCOMPARE(rig.simulator.bytesFromHost(), (Bytes{0x11, u8(code + 0x80)}));
        QCOMPARE(rig.receivedByNow(), static_cast<int>(image.size()) + 1);
        QCOMPARE(rig.view.status, ok);
        QCOMPARE(rig.alerts.log, Texts{"beep"});
    }

    // A busy machine may hold the program up between writing a byte and its next look at the
    // line for longer than the unit takes the byte; the unit's readiness must still count.
    void hostHeldAfterAWrite_data() {
        // Data bytes are counted from 1, so 256 is the last byte of the 24C02.
        QTest::addColumn<std::vector<int>>("heldAfter"); // data bytes, counted from 1
        QTest::newRow("the first byte") << std::vector<int>{1};
        QTest::newRow("two bytes in a row in the image") << std::vector<int>{50, 51};
        QTest::newRow("in the padding") << std::vector<int>{150};
        QTest::newRow("the last byte") << std::vector<int>{256};
        QTest::newRow("several bytes") << std::vector<int>{2, 99, 100, 101, 200, 255, 256};
    }

    void hostHeldAfterAWrite() {
        QFETCH(std::vector<int>, heldAfter);
        OperationRig rig(1, 1); // 24C02: 256 bytes
        const Bytes image = pattern(100, 1);
        rig.loadBuffer(image);
        rig.forget();
        int written = 0;
        rig.simulator.setAfterHostWrite([&](std::uint8_t) {
            // The start byte and the command byte come first.
            const int dataByte = ++written - 2;
            if (std::find(heldAfter.begin(), heldAfter.end(), dataByte) != heldAfter.end()) {
                // Advancing the virtual clock inside the write callback holds the host between
                // that write and its next look at the line.
                rig.clock.advanceBy(10 * ms);
            }
        });

        QVERIFY(!perform(rig, Op::Program));

        // 100 image bytes plus 156 padding bytes fill the 256-byte chip.
        const Bytes chip = join({image, filled(156)});
        QCOMPARE(rig.simulator.bytesFromHost(), join({{0x11, 0x02}, chip, {0x11, 0x82}}));
        QVERIFY(everyByteWaitedForReadiness(rig.simulator.record()));
        QCOMPARE(rig.simulator.memory(0x02), chip);
        QCOMPARE(rig.alerts.log, (Texts{"beep", "beep"}));
        QCOMPARE(rig.view.statusHistory, (Texts{programmingStatus, verifyingStatus, ok}));
        expectIdle(rig);
    }

    void unitNotReadyForTheCommand() {
        OperationRig rig(1, 0);
        rig.loadBuffer(pattern(128, 1));
        // The unit becomes ready for the command only after 400 ms.
        rig.simulator.config().commandDsrDelay = 400 * ms;
        rig.forget();
        const Nanos startedAt = rig.clock.now();
        Nanos shownAt = 0;
        rig.alerts.whileShown = [&](const std::string&) { shownAt = rig.clock.now(); };

        QVERIFY(!perform(rig, Op::Program));

        // The alert appears 300 ms after the start, before the unit is ready, so only 0x11 went
        // out and the code byte never did.
        QCOMPARE(shownAt - startedAt, 300 * ms);
        QCOMPARE(rig.simulator.bytesFromHost(), Bytes{0x11});
        QCOMPARE(rig.alerts.log, (Texts{lost, "beep"}));
        // The text is set after the failed start and stays; no verification follows.
        QCOMPARE(rig.view.statusHistory, (Texts{"", programmingStatus}));
        QVERIFY(!rig.form.state().progOk);
        expectIdle(rig);
    }

    // The unit falls silent after ten bytes; the user switches it off and on while the
    // watchdog's message is open, so the verification that follows finds it again.
    void silentUnitRecoveredBeforeTheVerification() {
        OperationRig rig(1, 0);
        const Bytes buffer = pattern(128, 1);
        rig.loadBuffer(buffer);
        rig.simulator.config().silentAfter = 10;
        rig.forget();
        std::string verdict;
        // When the lost-unit alert appears, the unit is power-cycled and its silence is lifted.
        // Any other alert records the status then showing as the verdict.
        rig.alerts.whileShown = [&](const std::string& text) {
            if (text == lost) {
                rig.simulator.setSwitchedOn(false);
                rig.simulator.setSwitchedOn(true);
                rig.simulator.config().silentAfter.reset();
            } else {
                verdict = rig.view.status;
            }
        };

        QVERIFY(!perform(rig, Op::Program));

        // The eleventh byte went out before the silence showed.
        QCOMPARE(rig.simulator.bytesFromHost(),
                 join({{0x11, 0x01}, slice(buffer, 1, 11), {0x56, 0x11, 0x81}}));
        QCOMPARE(rig.alerts.log, (Texts{lost, "beep", "beep", "beep", "beep", verifyFailed}));
        // The unit kept only the first ten bytes, so cells 10 to 127 are wrong: 118 of 128, shown
        // as 92%.
        QCOMPARE(verdict, "Mesto prve greske na 10. adresi, ukupno 92% gresaka !!");
        // After the power cycle the unit is found again, so progOk ends true.
        QVERIFY(rig.form.state().progOk);
        expectIdle(rig);
    }

    void unitSwitchedOffMidData() {
        OperationRig rig(1, 0);
        const Bytes buffer = pattern(128, 1);
        rig.loadBuffer(buffer);
        rig.forget();
        switchOffBetweenWrites(rig, 40 * ms);

        QVERIFY(!perform(rig, Op::Program));

        const Bytes line = rig.simulator.bytesFromHost();
        // At least one data byte followed the opening pair, and fewer than all 128 went out before
        // the switch-off.
        QVERIFY(line.size() > 3 && line.size() < 130);
        QCOMPARE(Bytes(line.begin(), line.begin() + 2), (Bytes{0x11, 0x01}));
        // The bytes sent are an unbroken prefix of the buffer: nothing was skipped or reordered
        // before the unit went off.
        QCOMPARE(Bytes(line.begin() + 2, line.end()),
                 slice(buffer, 1, static_cast<int>(line.size()) - 2));
        // The verification still runs and begins by identifying the unit again.
        QCOMPARE(rig.alerts.log, (Texts{lost, "beep", "beep", std::string(texts::shared().programmerOff)}));
        QCOMPARE(rig.view.status, "");
        QVERIFY(!rig.form.state().progOk);
        expectIdle(rig);
    }
};

QTEST_GUILESS_MAIN(ProgrammingTest)

#include "programming_test.moc"
