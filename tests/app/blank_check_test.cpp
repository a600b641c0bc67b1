// SPDX-License-Identifier: GPL-3.0-or-later
#include "OperationRig.h"
#include "TestPrinting.h"

#include <QTest>

using namespace korvanel;
using namespace korvanel::test;
using namespace korvanel::test::operations;

class BlankCheckTest : public QObject {
    Q_OBJECT

  private slots:
    // Each row gives a chip by family and position, the bytes its memory holds and the verdict
    // expected; for family 4 position 0 a change at 33 and 65 still counts as blank while one at
    // 34 does not, and positions 1 and 2 of that family do not share that allowance.
    void verdict_data() {
        QTest::addColumn<int>("family");
        QTest::addColumn<int>("position");
        QTest::addColumn<Bytes>("chip");
        QTest::addColumn<bool>("blank");
        QTest::newRow("24C01, blank") << 1 << 0 << filled(128) << true;
        QTest::newRow("24C01, last byte written") << 1 << 0 << changed(filled(128), {128}) << false;
        QTest::newRow("24C01, first byte written") << 1 << 0 << changed(filled(128), {1}) << false;
        QTest::newRow("MDA2062, 33 and 65 written")
            << 4 << 0 << changed(filled(128), {33, 65}) << true;
        QTest::newRow("MDA2062, 34 written") << 4 << 0 << changed(filled(128), {34}) << false;
        QTest::newRow("NVM3060, 33 written") << 4 << 1 << changed(filled(512), {33}) << false;
        QTest::newRow("SDA(E)2506, 65 written") << 4 << 2 << changed(filled(128), {65}) << false;
    }

    void verdict() {
        QFETCH(int, family);
        QFETCH(int, position);
        QFETCH(Bytes, chip);
        QFETCH(bool, blank);
        OperationRig rig(family, position);
        const std::uint8_t code = codeOf(family, position);
        rig.simulator.memory(code) = chip;
        // The buffer is filled and captured before the check so the last comparison can show the
        // check leaves the buffer untouched.
        rig.loadBuffer(pattern(64, 8));
        const BufferShown before = rig.bufferShown();
        rig.forget();
        std::string statusAtMessage;
        // The status is sampled while the alert is up, so the not-blank case proves the status
        // still shows the blank-check text when the message appears and is cleared only after it.
        rig.alerts.whileShown = [&](const std::string&) { statusAtMessage = rig.view.status; };

        QVERIFY(!perform(rig, Op::Blank));

        // Exactly two bytes go to the chip, the second being its code plus 0x80: code 5 gives
        // 0x85.
        QCOMPARE(rig.simulator.bytesFromHost(), (Bytes{0x11, u8(code + 0x80)}));
        // The whole chip is read even after the first byte that is not blank.
        QCOMPARE(rig.receivedByNow(), static_cast<int>(chip.size()));
        // The progress ends at 99 % and is then emptied.
        QCOMPARE(Texts(rig.view.percentHistory.end() - 2, rig.view.percentHistory.end()),
                 (Texts{"99 %", ""}));
        if (blank) {
            QCOMPARE(rig.alerts.log, Texts{"beep"});
            QCOMPARE(rig.view.statusHistory, (Texts{blankStatus, ok}));
        } else {
            QCOMPARE(rig.alerts.log, (Texts{notBlank, "beep"}));
            QCOMPARE(statusAtMessage, blankStatus);
            QCOMPARE(rig.view.statusHistory, (Texts{blankStatus, ""}));
        }
        QCOMPARE(rig.bufferShown(), before);
        expectIdle(rig);
    }
};

QTEST_GUILESS_MAIN(BlankCheckTest)

#include "blank_check_test.moc"
