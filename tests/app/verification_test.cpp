// SPDX-License-Identifier: GPL-3.0-or-later
#include "OperationRig.h"
#include "TestPrinting.h"

#include <QTest>

using namespace korvanel;
using namespace korvanel::test;
using namespace korvanel::test::operations;

// Data-driven test of the Verify operation. Each row puts bytes into the simulated chip memory,
// loads a buffer unless the row's buffer is empty, and runs Verify. It then checks the command
// bytes sent by the host, the received count, the alerts, and the view as it stood while the
// failure message was shown.
class VerificationTest : public QObject {
    Q_OBJECT

  private slots:
    void comparison_data() {
        QTest::addColumn<int>("family");
        QTest::addColumn<int>("position");
        QTest::addColumn<Bytes>("chip");
        QTest::addColumn<Bytes>("buffer");
        QTest::addColumn<int>("received");
        QTest::addColumn<std::string>("verdict");
        QTest::addColumn<int>("percentAtVerdict");
        const Bytes b128 = pattern(128, 7);
        const Bytes b256 = pattern(256, 7);
        const Bytes b512 = pattern(512, 7);
        // The expected first-error address is one less than the first number passed to changed,
        // for example 17 → 16. The whole-number percentages fit integer division. Five differing
        // bytes in 256 give 500/256 = 1 %. The progress at the verdict is 16·100/256 = 6.
        QTest::newRow("mismatches at 17, 40, 41, 100, 200")
            << 1 << 1 << changed(b256, {17, 40, 41, 100, 200}) << b256 << 256
            << std::string("Mesto prve greske na 16. adresi, ukupno 1% gresaka !!") << 6;
        QTest::newRow("mismatch at the first byte")
            << 1 << 0 << changed(b128, {1}) << b128 << 128
            << std::string("Mesto prve greske na 0. adresi, ukupno 0% gresaka !!") << 0;
        QTest::newRow("every byte differs")
            << 1 << 0 << inverted(b128) << b128 << 128
            << std::string("Mesto prve greske na 0. adresi, ukupno 100% gresaka !!") << 0;
        // Chip bytes past a shorter buffer's end do not fail the check. The received count is then
        // one more than the buffer length: 10 → 11 here, and 1 → 2 in the next row.
        QTest::newRow("short buffer, chip differs past it")
            << 1 << 0 << join({slice(b128, 1, 10), filled(118, 0x00)}) << slice(b128, 1, 10) << 11
            << ok << 0;
        QTest::newRow("one-byte buffer, first byte differs")
            << 1 << 0 << b128 << Bytes{0x42} << 2
            << std::string("Mesto prve greske na 0. adresi, ukupno 0% gresaka !!") << 0;
        // With an empty buffer the chip is checked against filled(128). A blank chip passes, and
        // the next row fails on one written byte, at progress 99·100/128 = 77.
        QTest::newRow("empty buffer, blank chip")
            << 1 << 0 << filled(128) << Bytes{} << 128 << ok << 0;
        QTest::newRow("empty buffer, byte 100 written")
            << 1 << 0 << changed(filled(128), {100}) << Bytes{} << 128
            << std::string("Mesto prve greske na 99. adresi, ukupno 0% gresaka !!") << 77;
        // For family 4, position 0, differences at 33 and 65 pass while one at 34 fails. Positions
        // 1 and 2 report the same two differences as errors.
        QTest::newRow("MDA2062, differences at 33 and 65 only")
            << 4 << 0 << changed(b128, {33, 65}) << b128 << 128 << ok << 0;
        QTest::newRow("MDA2062, empty buffer, 33 and 65 written")
            << 4 << 0 << changed(filled(128), {33, 65}) << Bytes{} << 128 << ok << 0;
        QTest::newRow("MDA2062, difference at 34")
            << 4 << 0 << changed(b128, {34}) << b128 << 128
            << std::string("Mesto prve greske na 33. adresi, ukupno 0% gresaka !!") << 25;
        QTest::newRow("NVM3060, differences at 33 and 65")
            << 4 << 1 << changed(b512, {33, 65}) << b512 << 512
            << std::string("Mesto prve greske na 32. adresi, ukupno 0% gresaka !!") << 6;
        QTest::newRow("SDA(E)2506, differences at 33 and 65")
            << 4 << 2 << changed(b128, {33, 65}) << b128 << 128
            << std::string("Mesto prve greske na 32. adresi, ukupno 1% gresaka !!") << 25;
    }

    void comparison() {
        QFETCH(int, family);
        QFETCH(int, position);
        QFETCH(Bytes, chip);
        QFETCH(Bytes, buffer);
        QFETCH(int, received);
        QFETCH(std::string, verdict);
        QFETCH(int, percentAtVerdict);
        OperationRig rig(family, position);
        const std::uint8_t code = codeOf(family, position);
        rig.simulator.memory(code) = chip;
        if (!buffer.empty()) {
            rig.loadBuffer(buffer);
        }
        rig.forget();
        // The failure status is cleared to "" afterwards, so the view is snapshotted inside the
        // alert callback.
        struct {
            std::string status;
            StatusStyle style = StatusStyle::Normal;
            std::string percent;
            int progress = -1;
            bool pressed = true;
        } atMessage;
        rig.alerts.whileShown = [&](const std::string&) {
            atMessage = {rig.view.status, rig.view.statusStyle, rig.view.percentText,
                         rig.view.progress, rig.view.pressed[button::verify]};
        };

        // Verify returns false in every row here, whether it passes or fails.
        QVERIFY(!perform(rig, Op::Verify));

        // The host sends exactly two bytes: 0x11, then the chip code plus 0x80.
        QCOMPARE(rig.simulator.bytesFromHost(), (Bytes{0x11, u8(code + 0x80)}));
        QCOMPARE(rig.receivedByNow(), received);
        if (verdict == ok) {
            QCOMPARE(rig.alerts.log, Texts{"beep"});
            QCOMPARE(rig.view.status, ok);
        } else {
            // A failure gives two beeps before the verifyFailed message, where a pass gives one
            // beep.
            QCOMPARE(rig.alerts.log, (Texts{"beep", "beep", verifyFailed}));
            QCOMPARE(atMessage.status, verdict);
            QCOMPARE(atMessage.style, StatusStyle::Failure);
            QCOMPARE(atMessage.percent, std::to_string(percentAtVerdict) + " %");
            QCOMPARE(atMessage.progress, percentAtVerdict);
            // The verify button is already released when the message appears.
            QVERIFY(!atMessage.pressed);
            QCOMPARE(rig.view.status, "");
        }
        // Verify leaves the buffer's contents untouched.
        QCOMPARE(rig.buffer(), buffer);
        expectIdle(rig);
    }
};

QTEST_GUILESS_MAIN(VerificationTest)

#include "verification_test.moc"
