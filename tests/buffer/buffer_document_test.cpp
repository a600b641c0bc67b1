// SPDX-License-Identifier: GPL-3.0-or-later
#include "Fakes.h"
#include "TestPrinting.h"
#include "buffer/BufferDocument.h"

#include <QTest>

using namespace korvanel;
using namespace korvanel::test;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Pairs a BufferDocument with in-memory files and counts how often the document notifies its
// subscribers.
struct Document {
    BufferDocument doc;
    MemoryFiles files;
    int notified = 0;
    Document() {
        doc.subscribe([this] { ++notified; });
    }
    // Copies the document's bytes into a vector so QCOMPARE can print and compare them.
    Bytes bytes() const { return {doc.bytes().begin(), doc.bytes().end()}; }
};

} // namespace

// Tests edit bounds, how the source and path follow load, save, chip reads and clear, and that
// failed file operations leave everything unchanged.
class BufferDocumentTest : public QObject {
    Q_OBJECT

  private slots:
    // Edits may write up to the end and just past it, never beyond, and never past the limit.
    void edits_data() {
        QTest::addColumn<qulonglong>("offset");
        QTest::addColumn<qulonglong>("count");
        QTest::addColumn<Bytes>("after"); // empty: refused, the four bytes stay
        QTest::newRow("inside") << 1ULL << 2ULL << Bytes{1, 9, 9, 4};
        QTest::newRow("last byte") << 3ULL << 1ULL << Bytes{1, 2, 3, 9};
        QTest::newRow("growing at the end") << 4ULL << 2ULL << Bytes{1, 2, 3, 4, 9, 9};
        QTest::newRow("over the end") << 2ULL << 3ULL << Bytes{1, 2, 9, 9, 9};
        // Offset 5 on four bytes would leave an unwritten gap, so the edit is refused.
        QTest::newRow("gap past the end") << 5ULL << 1ULL << Bytes{};
        QTest::newRow("past the limit") << 0ULL << qulonglong(Buffer::maxBytes + 1) << Bytes{};
        // An offset of 4 plus a count of ~0 overflows, and the edit must still be refused.
        QTest::newRow("wrapping around") << 4ULL << ~0ULL << Bytes{};
    }

    void edits() {
        QFETCH(qulonglong, offset);
        QFETCH(qulonglong, count);
        QFETCH(Bytes, after);
        Document d;
        d.files.files["/a.bin"] = {1, 2, 3, 4};
        QVERIFY(d.doc.load(d.files, "/a.bin", "a.bin").ok());
        // Resetting after the load means only the edit's own notification is counted.
        d.notified = 0;
        // A count of 1 exercises overwrite, and every other count exercises fill, both writing 9.
        const bool done = count == 1 ? d.doc.overwrite(offset, 9) : d.doc.fill(offset, count, 9);
        QCOMPARE(done, !after.empty());
        QCOMPARE(d.bytes(), (after.empty() ? Bytes{1, 2, 3, 4} : after));
        QCOMPARE(d.doc.changed(), done);
        QCOMPARE(d.notified, done ? 1 : 0);
    }

    void sourceFollowsLoadSaveReadAndClear() {
        Document d;
        QCOMPARE(d.doc.source(), BufferSource::Empty);
        d.files.files["/in/a.bin"] = {7, 8};
        QVERIFY(d.doc.load(d.files, "/in/a.bin", "a.bin").ok());
        QCOMPARE(d.doc.source(), BufferSource::File);
        QCOMPARE(d.doc.path(), "/in/a.bin");
        QVERIFY(d.doc.overwrite(0, 1));
        QVERIFY(d.doc.changed());

        QVERIFY(d.doc.save(d.files, "/out/b.bin").ok());
        QCOMPARE(d.files.files["/out/b.bin"], (Bytes{1, 8}));
        QCOMPARE(d.doc.title(), "b.bin");
        QVERIFY(!d.doc.changed());

        d.doc.takeFromChip({5, 5, 5});
        QCOMPARE(d.doc.source(), BufferSource::Chip);
        QVERIFY(d.doc.path().empty());
        d.doc.clear();
        QCOMPARE(d.doc.source(), BufferSource::Empty);
        QVERIFY(d.doc.empty());
        // One notification each for load, overwrite, save, takeFromChip and clear.
        QCOMPARE(d.notified, 5);
    }

    // A failed load or save leaves the bytes, their source and the file on disk as they were.
    void failuresChangeNothing() {
        Document d;
        d.files.files["/a.bin"] = {1, 2, 3};
        QVERIFY(d.doc.load(d.files, "/a.bin", "a.bin").ok());
        // Writing 0 over 1 makes the document changed, so the test can check that failures keep
        // that flag.
        QVERIFY(d.doc.overwrite(0, 0));
        d.notified = 0;

        const auto missing = d.doc.load(d.files, "/missing.bin", "missing.bin");
        QCOMPARE(missing.status, LoadOutcome::Status::Failed);
        QVERIFY(!missing.error.empty());
        // Makes the save to /old.bin fail, and the existing {9} there must survive it.
        d.files.diskFullAfter = 1;
        d.files.files["/old.bin"] = {9};
        QCOMPARE(d.doc.save(d.files, "/old.bin").status, SaveOutcome::Status::Failed);
        // A path ending in a slash has no file name and gets its own status.
        QCOMPARE(d.doc.save(d.files, "/dir/").status, SaveOutcome::Status::NoFileName);

        QCOMPARE(d.bytes(), (Bytes{0, 2, 3}));
        QCOMPARE(d.doc.path(), "/a.bin");
        QVERIFY(d.doc.changed());
        QCOMPARE(d.files.files["/old.bin"], Bytes{9});
        QCOMPARE(d.notified, 0);
    }
};

QTEST_GUILESS_MAIN(BufferDocumentTest)
#include "buffer_document_test.moc"
