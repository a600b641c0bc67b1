// SPDX-License-Identifier: GPL-3.0-or-later
#include "Rig.h"
#include "hexview/DocumentHexSource.h"
#include "hexview/HexModel.h"

#include <QAbstractItemModelTester>
#include <QTest>

#include <cstdint>
#include <vector>

using namespace korvanel;
using namespace korvanel::test;

namespace {

using Bytes = std::vector<std::uint8_t>;

} // namespace

// The hex view on the form's own document: it follows loads, reads, clears and edits, knows
// the selected chip, and refuses edits while an operation runs.
class DocumentHexSourceTest : public QObject {
    Q_OBJECT

  private slots:
    void followsTheDocument() {
        Rig rig;
        rig.startIdentified();
        // The source's change callback reads model, which stays null until hexModel is built just
        // below, so the source must not report a change before then.
        HexModel* model = nullptr;
        // Every change the form reports to the source reaches the model through this callback.
        DocumentHexSource source(rig.form, [&] { model->sourceChanged(); });
        HexModel hexModel(source);
        model = &hexModel;
        // Checks every signal and answer of the model for consistency while the test runs.
        QAbstractItemModelTester tester(model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        rig.select(1, 0); // 24C01, 128 bytes
        // Refreshes the model for the chip just selected: 128 bytes fill 8 rows of 16.
        model->sourceChanged();
        QCOMPARE(model->rowCount(), 8);
        // With an empty buffer every cell of the chip is an erased byte.
        QCOMPARE(model->kindAt(0), HexModel::CellKind::Padding);

        // 40 bytes: addresses 0 to 39 are data, the rest of the chip's 128 bytes is still padding,
        // such as 100.
        rig.loadBuffer(Bytes(40, 0x11));
        QCOMPARE(model->kindAt(39), HexModel::CellKind::Data);
        QCOMPARE(model->kindAt(100), HexModel::CellKind::Padding);

        // An edit in the erased rows fills the gap with 0xFF.
        QVERIFY(model->setData(model->indexOf(50), "A5"));
        // Writing at 50 lengthens the buffer to 51 bytes and fills 40 to 49 with 0xFF.
        QCOMPARE(rig.form.state().buf.len(), 51);
        QCOMPARE(rig.form.state().buf.at(45), std::uint8_t{0xFF});
        QCOMPARE(model->data(model->indexOf(50)).toString(), QString("A5"));
        // The form marks the loaded file as changed.
        QCOMPARE(rig.view.bufferSource, std::string("/data/buffer.bin (izmenjen)"));

        // Queues a yes for the form's alert before the read is started.
        rig.alerts.answers.push_back(true);
        rig.form.mnuRead_Click();
        // The read brings the whole chip, so 100 now holds data.
        QCOMPARE(rig.form.state().buf.len(), 128);
        QCOMPARE(model->kindAt(100), HexModel::CellKind::Data);

        rig.form.mnuClear_Click();
        // After a clear the first byte is padding again.
        QCOMPARE(model->kindAt(0), HexModel::CellKind::Padding);
        // A fill running past Buffer::maxBytes is refused.
        QVERIFY(!source.fill(0, Buffer::maxBytes + 1, 0));
    }

    void readOnlyWhileAnOperationRuns() {
        Rig rig;
        rig.startIdentified();
        rig.select(1, 8);
        rig.loadBuffer({1, 2, 3});
        DocumentHexSource source(rig.form, [] {});
        QVERIFY(source.overwrite(2, 0x09));
        bool triedDuring = false;
        // Runs 200 ms into the read, while the operation is still going.
        rig.at(200 * ms, [&] {
            triedDuring = true;
            // Every way of editing is refused, undo included, and the document's bytes stay as
            // they were.
            QVERIFY(source.readOnly());
            QVERIFY(!source.overwrite(0, 0x42));
            QVERIFY(!source.fill(0, 3, 0x42));
            QVERIFY(!source.write(0, std::vector<std::uint8_t>{0x42}));
            QVERIFY(!source.canUndo());
            QVERIFY(!source.undo());
            QCOMPARE(rig.form.state().buf.at(1), std::uint8_t{1});
            QCOMPARE(rig.form.state().buf.at(3), std::uint8_t{9});
        });
        rig.alerts.answers.push_back(true);
        rig.form.mnuRead_Click();
        QVERIFY(triedDuring);
        // Once the read ends, the source is editable again.
        QVERIFY(!source.readOnly());
        // The read is the new starting point: the edit before it is gone for good.
        QVERIFY(!source.undo());
        // The read also reset the count of changed bytes.
        QCOMPARE(source.changedCount(), std::size_t{0});
        QVERIFY(source.overwrite(0, 0x42));
        QCOMPARE(source.changedCount(), std::size_t{1});
    }
};

QTEST_MAIN(DocumentHexSourceTest)

#include "document_hex_source_test.moc"
