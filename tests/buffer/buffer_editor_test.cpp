// SPDX-License-Identifier: GPL-3.0-or-later
// The editing logic without a window: undo and redo back to the last load, read or save, the
// bytes changed since then, and the comparison of the buffer with a file's bytes.
#include "Fakes.h"
#include "TestMain.h"

#include "buffer/BufferComparison.h"
#include "buffer/BufferDocument.h"
#include "buffer/BufferEditor.h"
#include "buffer/EditHistory.h"

#include <QTest>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

using namespace korvanel;
using namespace korvanel::test;

namespace {

using Bytes = std::vector<std::uint8_t>;
using Addresses = std::vector<std::uint32_t>;

Bytes bytesOf(const BufferDocument& document) {
    return Bytes(document.bytes().begin(), document.bytes().end());
}

// A document loaded from a file, as F3 leaves it.
struct Loaded {
    explicit Loaded(Bytes bytes) {
        files.files["/d/a.bin"] = std::move(bytes);
        document.load(files, "/d/a.bin", "a.bin");
    }
    MemoryFiles files;
    BufferDocument document;
    BufferEditor editor{document};
};

} // namespace

Q_DECLARE_METATYPE(Bytes)

class BufferEditorTest : public QObject {
    Q_OBJECT

  private slots:
    // Each step undone gives back exactly the bytes and length before it, and redone the
    // bytes and length after it; writes past the end lengthen with 0xFF up to them.
    void undoAndRedoRetraceEveryStep() {
        Loaded rig({1, 2, 3, 4});
        const std::vector<std::function<bool()>> edits{
            [&] {
                return rig.editor.write(1, Bytes{0xA1, 0xA2});
            },
            [&] { return rig.editor.fill(3, 3, 0x55); },      // runs past the end
            [&] { return rig.editor.write(8, Bytes{0x77}); }, // leaves a gap
            [&] { return rig.editor.write(0, Bytes{0x00}); },
        };
        std::vector<Bytes> states{bytesOf(rig.document)};
        for (const auto& edit : edits) {
            QVERIFY(edit());
            states.push_back(bytesOf(rig.document));
        }
        QCOMPARE(states[2], (Bytes{1, 0xA1, 0xA2, 0x55, 0x55, 0x55}));
        QCOMPARE(states[3], (Bytes{1, 0xA1, 0xA2, 0x55, 0x55, 0x55, 0xFF, 0xFF, 0x77}));
        for (std::size_t n = states.size() - 1; n > 0; --n) {
            QVERIFY(rig.editor.undo());
            QCOMPARE(bytesOf(rig.document), states[n - 1]);
        }
        QVERIFY(!rig.editor.undo());
        QCOMPARE(bytesOf(rig.document), states[0]);
        for (std::size_t n = 1; n < states.size(); ++n) {
            QVERIFY(rig.editor.redo());
            QCOMPARE(bytesOf(rig.document), states[n]);
        }
        QVERIFY(!rig.editor.redo());

        // A new edit after an undo drops what could have been done again.
        QVERIFY(rig.editor.undo());
        QVERIFY(rig.editor.write(0, Bytes{0xEE}));
        QVERIFY(!rig.editor.canRedo());
    }

    void refusedEditLeavesNoStep() {
        Loaded rig({1, 2});
        QVERIFY(!rig.editor.fill(0, Buffer::maxBytes + 1, 0));
        QVERIFY(!rig.editor.write(Buffer::maxBytes, Bytes{1}));
        QVERIFY(!rig.editor.write(0, Bytes{}));
        QVERIFY(!rig.editor.canUndo());
        QCOMPARE(bytesOf(rig.document), (Bytes{1, 2}));
        QVERIFY(!rig.document.changed());
    }

    // A load, a read, a save or a clear starts afresh: nothing before it can be undone, and
    // nothing counts as changed.
    void aNewBaselineForgetsTheHistory_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<Bytes>("after");
        QTest::newRow("load") << "load" << Bytes{9, 9};
        QTest::newRow("read") << "read" << Bytes{7, 7, 7};
        QTest::newRow("save") << "save" << Bytes{0x5A, 2, 3};
        QTest::newRow("clear") << "clear" << Bytes{};
    }
    void aNewBaselineForgetsTheHistory() {
        QFETCH(QString, how);
        QFETCH(Bytes, after);
        Loaded rig({1, 2, 3});
        QVERIFY(rig.editor.write(0, Bytes{0x5A}));
        QVERIFY(rig.editor.undo());
        QVERIFY(rig.editor.redo());
        QCOMPARE(rig.editor.changedCount(), std::size_t{1});
        if (how == "load") {
            rig.files.files["/d/b.bin"] = {9, 9};
            QVERIFY(rig.document.load(rig.files, "/d/b.bin", "b.bin").ok());
        } else if (how == "read") {
            rig.document.takeFromChip({7, 7, 7});
        } else if (how == "save") {
            QVERIFY(rig.document.save(rig.files, "/d/c.bin").ok());
        } else {
            rig.document.clear();
        }
        QVERIFY(!rig.editor.canUndo());
        QVERIFY(!rig.editor.undo());
        QCOMPARE(bytesOf(rig.document), after);
        QCOMPARE(rig.editor.changedCount(), std::size_t{0});
        QVERIFY(!rig.editor.changed(0));
        // And edits after it are measured against it.
        QVERIFY(rig.editor.write(0, Bytes{0x42}));
        QCOMPARE(rig.editor.changedCount(), std::size_t{1});
        QVERIFY(rig.editor.undo());
        QCOMPARE(bytesOf(rig.document), after);
    }

    // Changed means another value than at the baseline, or past its end; writing the same
    // value changes nothing, and undoing to the baseline leaves nothing marked.
    void changedBytes() {
        Loaded rig({1, 2, 3, 4});
        QVERIFY(rig.editor.write(1, Bytes{2, 0x20}));
        QVERIFY(!rig.editor.changed(1));
        QVERIFY(rig.editor.changed(2));
        QCOMPARE(rig.editor.changedCount(), std::size_t{1});
        QVERIFY(rig.editor.write(5, Bytes{4}));
        QVERIFY(rig.editor.changed(4)); // the gap
        QVERIFY(rig.editor.changed(5));
        QVERIFY(!rig.editor.changed(6)); // past the buffer
        QCOMPARE(rig.editor.changedCount(), std::size_t{3});
        QVERIFY(rig.editor.undo());
        QVERIFY(rig.editor.undo());
        QCOMPARE(rig.editor.changedCount(), std::size_t{0});
        QVERIFY(!rig.editor.changed(2));
        // The document still counts as edited: a question before losing it never hurts.
        QVERIFY(rig.document.changed());
    }

    void historyKeepsWithinItsBound() {
        EditHistory history(10);
        const auto step = [](std::uint8_t value, std::size_t size) {
            return EditStep{0, Bytes(size, 0), size, Bytes(size, value), size};
        };
        history.push(step(1, 2)); // 4 bytes
        history.push(step(2, 2)); // 8
        history.push(step(3, 2)); // 12: the first goes
        QCOMPARE(history.nextUndo().after.front(), std::uint8_t{3});
        history.undone();
        history.undone();
        QVERIFY(!history.canUndo());
        history.redone();
        history.redone();
        // One step over the bound on its own still stays.
        history.push(step(4, 20));
        QVERIFY(history.canUndo());
        QCOMPARE(history.nextUndo().after.front(), std::uint8_t{4});
        history.undone();
        QVERIFY(!history.canUndo());
    }
};

class BufferComparisonTest : public QObject {
    Q_OBJECT

  private slots:
    void differences_data() {
        QTest::addColumn<Bytes>("buffer");
        QTest::addColumn<Bytes>("file");
        QTest::addColumn<Addresses>("differences");
        QTest::newRow("same") << Bytes{1, 2, 3} << Bytes{1, 2, 3} << Addresses{};
        QTest::newRow("first and last")
            << Bytes{0, 2, 3, 4} << Bytes{1, 2, 3, 5} << Addresses{0, 3};
        QTest::newRow("buffer longer") << Bytes{1, 2, 3} << Bytes{1} << Addresses{1, 2};
        QTest::newRow("file longer") << Bytes{1} << Bytes{1, 0xFF} << Addresses{1};
        QTest::newRow("empty buffer") << Bytes{} << Bytes{1, 2} << Addresses{0, 1};
    }
    void differences() {
        QFETCH(Bytes, buffer);
        QFETCH(Bytes, file);
        QFETCH(Addresses, differences);
        BufferComparison comparison("good.bin", file);
        comparison.update(buffer);
        QCOMPARE(comparison.differences(), differences);
        for (std::size_t a = 0; a < 5; ++a) {
            const bool listed =
                std::find(differences.begin(), differences.end(), a) != differences.end();
            QCOMPARE(comparison.differs(a), listed);
        }
        QCOMPARE(comparison.fileByte(file.size()), std::nullopt);
    }

    // Next and previous move from an address to the neighbouring difference and wrap round.
    void nextAndPrevious() {
        BufferComparison comparison("good.bin", Bytes(16, 0));
        Bytes buffer(16, 0);
        buffer[3] = buffer[7] = buffer[12] = 1;
        comparison.update(buffer);
        using Position = std::optional<std::size_t>;
        QCOMPARE(comparison.next(std::nullopt), Position(0));
        QCOMPARE(comparison.next(3), Position(1));
        QCOMPARE(comparison.next(4), Position(1));
        QCOMPARE(comparison.next(12), Position(0));
        QCOMPARE(comparison.previous(std::nullopt), Position(2));
        QCOMPARE(comparison.previous(7), Position(0));
        QCOMPARE(comparison.previous(8), Position(1));
        QCOMPARE(comparison.previous(3), Position(2));
        // The differences follow the buffer.
        buffer[7] = 0;
        comparison.update(buffer);
        QCOMPARE(comparison.next(3), Position(1));
        QCOMPARE(comparison.differences()[1], std::uint32_t{12});
        comparison.update(Bytes(16, 0));
        QCOMPARE(comparison.next(0), std::nullopt);
        QCOMPARE(comparison.previous(0), std::nullopt);
    }
};

int main(int argc, char** argv) {
    return runTests<BufferEditorTest, BufferComparisonTest>(argc, argv);
}

#include "buffer_editor_test.moc"
