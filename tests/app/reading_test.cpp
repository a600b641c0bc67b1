// SPDX-License-Identifier: GPL-3.0-or-later
#include "OperationRig.h"
#include "TestPrinting.h"

#include <QTest>

using namespace korvanel;
using namespace korvanel::test;
using namespace korvanel::test::operations;

class ReadingTest : public QObject {
    Q_OBJECT

  private slots:
    // Each row gives what the buffer held before the read: nothing, 5 bytes, or 1000 bytes,
    // against a chip of 128.
    void replacesTheBuffer_data() {
        QTest::addColumn<Bytes>("before");
        QTest::newRow("empty buffer") << Bytes{};
        QTest::newRow("shorter file") << pattern(5, 9);
        QTest::newRow("longer file") << pattern(1000, 9);
    }

    // The read must replace the buffer whole, whatever its earlier length, and show it as coming
    // from the chip under the plain title.
    void replacesTheBuffer() {
        QFETCH(Bytes, before);
        OperationRig rig(1, 0);
        const Bytes chip = pattern(128);
        rig.simulator.memory(1) = chip;
        if (!before.empty()) {
            rig.loadBuffer(before);
        }
        rig.forget();

        QVERIFY(!perform(rig, Op::Read));

        QCOMPARE(rig.bufferShown(), (BufferShown{chip, std::string(texts::window().bufferFromChip),
                                                 std::string(texts::window().titleText), true}));
        QCOMPARE(rig.view.status, ok);
    }

    void bytesPastTheChipAreLeftForTheNextOperationToDrop() {
        OperationRig rig(1, 0);
        const Bytes chip = pattern(128);
        rig.simulator.memory(1) = chip;
        // The simulated chip sends three bytes past its 128, and the read must stop at 128 without
        // waiting for them.
        rig.simulator.config().extraBytes = 3;
        rig.forget();

        QVERIFY(!perform(rig, Op::Read));
        QCOMPARE(rig.buffer(), chip);
        QCOMPARE(rig.receivedByNow(), 128);

        // The next command comes a moment later, once the surplus has arrived.
        rig.clock.advanceBy(100 * ms);
        // 128 + 3 = 131 bytes have reached the host by now.
        QCOMPARE(rig.simulator.bytesToHost().size(), std::size_t{131});
        rig.forget();
        QVERIFY(!perform(rig, Op::Verify));
        QCOMPARE(rig.view.status, ok);
        // The verify still finds the chip matching despite the surplus, so the log holds only the
        // beep.
        QCOMPARE(rig.alerts.log, Texts{"beep"});
    }
};

QTEST_GUILESS_MAIN(ReadingTest)

#include "reading_test.moc"
