// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeHexSource.h"
#include "hexview/HexCommands.h"
#include "hexview/HexInput.h"
#include "hexview/HexModel.h"
#include "hexview/HexPlacement.h"
#include "hexview/HexSource.h"
#include "hexview/HexWindow.h"
#include "texts/WindowTexts.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

using namespace korvanel;
using Kind = HexModel::CellKind;

// Lets CellKind and std::optional<QRect> be used as columns of test data and fetched with QFETCH.
Q_DECLARE_METATYPE(korvanel::HexModel::CellKind)
Q_DECLARE_METATYPE(std::optional<QRect>)

namespace {

using Bytes = std::vector<std::uint8_t>;

using FakeSource = test::FakeHexSource;
using test::ascending;

// 20 bytes: the edges of what prints as a character, then a count from 0x30.
Bytes sample() {
    // Index 7 on holds 0x30 upward, so the last byte, index 19, is 0x3C.
    Bytes bytes{0x00, 0x41, 0x7E, 0x7F, 0x20, 0x80, 0xFF};
    for (std::uint8_t b = 0x30; bytes.size() < 20; ++b) {
        bytes.push_back(b);
    }
    return bytes;
}

} // namespace

class HexModelTest : public QObject {
    Q_OBJECT

    FakeSource source_;
    // Declared after source_ and before tester_, so on destruction the tester goes first, then the
    // model, then the source it reads.
    std::unique_ptr<HexModel> model_;
    std::unique_ptr<QAbstractItemModelTester> tester_;

    void makeModel(Bytes bytes, std::size_t chip) {
        source_.data = std::move(bytes);
        source_.chip = chip;
        model_ = std::make_unique<HexModel>(source_);
        // Checks every signal and answer of the model for consistency as the tests go; it
        // walks every cell, so only on models of a few rows.
        if (model_->rowCount() < 100) {
            tester_ = std::make_unique<QAbstractItemModelTester>(
                model_.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        }
        // Set after the model exists, so source_.replace reaches this model.
        source_.notify = [this] { model_->sourceChanged(); };
    }

  private slots:
    void init() {
        // The tester is reset before the model it watches.
        source_ = FakeSource{};
        tester_.reset();
        model_.reset();
    }

    // Columns 0 to 15 show a row's 16 bytes as hex and columns 16 to 31 the same bytes as
    // characters; with sample(), row 0 column 1 and column 17 are both address 1, and row 1 column
    // 4 is address 20, the first past the 20-byte buffer.
    void cells_data() {
        QTest::addColumn<int>("chip");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<Kind>("kind");
        QTest::newRow("hex") << 48 << 0 << 1 << "41" << Kind::Data;
        QTest::newRow("hex of 0xFF") << 48 << 0 << 6 << "FF" << Kind::Data;
        QTest::newRow("letter") << 48 << 0 << 17 << "A" << Kind::Data;
        QTest::newRow("tilde prints") << 48 << 0 << 18 << "~" << Kind::Data;
        QTest::newRow("space prints") << 48 << 0 << 20 << " " << Kind::Data;
        QTest::newRow("0x00 is a dot") << 48 << 0 << 16 << "." << Kind::Data;
        QTest::newRow("0x7F is a dot") << 48 << 0 << 19 << "." << Kind::Data;
        QTest::newRow("0x80 is a dot") << 48 << 0 << 21 << "." << Kind::Data;
        QTest::newRow("last byte of the buffer") << 48 << 1 << 3 << "3C" << Kind::Data;
        QTest::newRow("first byte past it, hex") << 48 << 1 << 4 << "FF" << Kind::Padding;
        QTest::newRow("first byte past it, text") << 48 << 1 << 20 << "." << Kind::Padding;
        // Address 47, the last of a 48-byte chip.
        QTest::newRow("last byte of the chip") << 48 << 2 << 15 << "FF" << Kind::Padding;
        // With a 16-byte chip, address 19 is still in the buffer but no longer fits the chip.
        QTest::newRow("buffer longer than the chip") << 16 << 1 << 3 << "3C" << Kind::BeyondChip;
        QTest::newRow("past buffer and chip") << 16 << 1 << 4 << QString() << Kind::None;
        QTest::newRow("no chip: the buffer alone") << 0 << 1 << 3 << "3C" << Kind::Data;
        QTest::newRow("no chip: nothing past it") << 0 << 1 << 20 << QString() << Kind::None;
    }
    void cells() {
        QFETCH(int, chip);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, shown);
        QFETCH(Kind, kind);
        makeModel(sample(), static_cast<std::size_t>(chip));
        const QModelIndex index = model_->index(row, column);
        QCOMPARE(model_->data(index).toString(), shown);
        // cellKindRole answers the cell's kind as an int.
        QCOMPARE(model_->data(index, HexModel::cellKindRole).value<int>(), static_cast<int>(kind));
        // Every cell but one of kind None can be edited, padding and bytes past the chip included.
        QCOMPARE(model_->flags(index).testFlag(Qt::ItemIsEditable), kind != Kind::None);
        // The erased bytes a chip would get, and bytes that do not fit it, look different.
        const QVariant background = model_->data(index, Qt::BackgroundRole);
        QCOMPARE(background.isValid(), kind == Kind::Padding || kind == Kind::BeyondChip);
    }

    void rowsReachTheLongerOfBufferAndChip_data() {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("chip");
        QTest::addColumn<int>("rows");
        // Rows are the longer of buffer and chip divided by 16 and rounded up: 17 bytes give 2
        // rows, 16 MiB give 1024 * 1024.
        QTest::newRow("empty, no chip") << 0 << 0 << 0;
        QTest::newRow("empty, chip of 32") << 0 << 32 << 2;
        QTest::newRow("one full row") << 16 << 0 << 1;
        QTest::newRow("one byte more") << 17 << 0 << 2;
        QTest::newRow("longer than the chip") << 20 << 16 << 2;
        QTest::newRow("16 MiB") << 16 * 1024 * 1024 << 32768 << 1024 * 1024;
    }
    void rowsReachTheLongerOfBufferAndChip() {
        QFETCH(int, length);
        QFETCH(int, chip);
        QFETCH(int, rows);
        makeModel(Bytes(static_cast<std::size_t>(length), 0), static_cast<std::size_t>(chip));
        QCOMPARE(model_->rowCount(), rows);
        // Always 32 columns: 16 hex, 16 text.
        QCOMPARE(model_->columnCount(), 32);
    }

    void headers() {
        makeModel(Bytes(16 * 1024 * 1024, 0), 0);
        // A row header is the row's first address in six hex digits: row 1 is 0x10, the last of a
        // million rows 0xFFFFF0.
        QCOMPARE(model_->headerData(1, Qt::Vertical).toString(), "000010");
        QCOMPARE(model_->headerData(1024 * 1024 - 1, Qt::Vertical).toString(), "FFFFF0");
        // Hex columns are headed 00 to 0F, text columns by the single digit of the byte: column 16
        // shows 0, column 31 F.
        QCOMPARE(model_->headerData(15, Qt::Horizontal).toString(), "0F");
        QCOMPARE(model_->headerData(16, Qt::Horizontal).toString(), "0");
        QCOMPARE(model_->headerData(31, Qt::Horizontal).toString(), "F");
    }

    void overwrite_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("stored"); // -1: refused
        // Column 2 is the hex cell of byte 2 and column 18 its text cell; one digit is taken as
        // the low digit.
        QTest::newRow("two digits") << 2 << "a5" << 0xA5;
        QTest::newRow("one digit") << 2 << "5" << 0x05;
        QTest::newRow("not hex") << 2 << "G1" << -1;
        QTest::newRow("three digits") << 2 << "123" << -1;
        QTest::newRow("nothing") << 2 << "" << -1;
        QTest::newRow("character") << 18 << "Z" << 0x5A;
        QTest::newRow("two characters") << 18 << "ZZ" << -1;
        // One character, but outside ASCII, so refused.
        QTest::newRow("outside ASCII") << 18 << QString(QChar(0x10D)) << -1;
        QTest::newRow("control character") << 18 << "\t" << -1;
    }
    void overwrite() {
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(int, stored);
        makeModel(sample(), 0);
        const Bytes before = source_.data;
        QSignalSpy changed(model_.get(), &QAbstractItemModel::dataChanged);
        const bool accepted = model_->setData(model_->index(0, column), typed);
        QCOMPARE(accepted, stored >= 0);
        Bytes expected = before;
        if (accepted) {
            // Both columns 2 and 18 write address 2.
            expected[2] = static_cast<std::uint8_t>(stored);
            QVERIFY(!changed.isEmpty());
            // An accepted value shows as two upper-case hex digits in the hex half and as the
            // character itself in the text half.
            QCOMPARE(model_->data(model_->index(0, column)).toString(),
                     column < 16 ? QString("%1").arg(stored, 2, 16, QChar('0')).toUpper()
                                 : QString(QChar(stored)));
        }
        QVERIFY(source_.data == expected);
    }

    // Writing into the erased rows lengthens the buffer up to the byte written.
    void overwritePastTheEnd() {
        // Writing at 40 with 20 bytes lengthens the buffer to 41, filling 20 to 39 with 0xFF.
        makeModel(sample(), 48);
        QSignalSpy inserted(model_.get(), &QAbstractItemModel::rowsInserted);
        QVERIFY(model_->setData(model_->indexOf(40), "00"));
        QCOMPARE(source_.data.size(), std::size_t{41});
        QCOMPARE(source_.data[39], std::uint8_t{0xFF});
        QCOMPARE(model_->kindAt(39), Kind::Data);
        // Addresses past the new end still belong to the chip and stay padding.
        QCOMPARE(model_->kindAt(41), Kind::Padding);
        QCOMPARE(inserted.count(), 0); // the chip's rows were there already
    }

    void readOnlyRefusesEdits() {
        makeModel(sample(), 48);
        // The model learns of the lock only through sourceChanged.
        source_.locked = true;
        model_->sourceChanged();
        // One address inside the buffer and one in the chip's padding.
        for (const std::size_t address : {std::size_t{0}, std::size_t{30}}) {
            QVERIFY(!model_->flags(model_->indexOf(address)).testFlag(Qt::ItemIsEditable));
            QVERIFY(!model_->setData(model_->indexOf(address), "00"));
        }
        QVERIFY(source_.data == sample());
    }

    void refusedEditIsReported() {
        makeModel(sample(), 48);
        // Edits past address 32 are refused by the source, which the model reports through
        // editRefused.
        source_.bound = 32;
        QSignalSpy refused(model_.get(), &HexModel::editRefused);
        QVERIFY(!model_->setData(model_->indexOf(40), "00"));
        QCOMPARE(refused.count(), 1);
        // Text that is not valid never reaches the source, so no refusal is reported.
        QVERIFY(!model_->setData(model_->indexOf(3), "xy")); // malformed, not refused
        QCOMPARE(refused.count(), 1);
    }

    // A read, a load or a clear replaces the buffer: rows come and go, cells show the new bytes.
    void followsTheSourceLive() {
        makeModel(sample(), 0);
        QSignalSpy inserted(model_.get(), &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(model_.get(), &QAbstractItemModel::rowsRemoved);
        // 100 bytes need 7 rows, added in one insertion; address 99 shows 63.
        source_.replace(ascending(100));
        QCOMPARE(model_->rowCount(), 7);
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(model_->data(model_->indexOf(99)).toString(), "63");
        // An empty buffer with no chip has no rows at all.
        source_.replace({});
        QCOMPARE(model_->rowCount(), 0);
        QCOMPARE(removed.count(), 1);
        // With a chip of 32 and no data, two rows of erased 0xFF bytes appear.
        source_.chip = 32;
        model_->sourceChanged();
        QCOMPARE(model_->rowCount(), 2);
        QCOMPARE(model_->data(model_->indexOf(0)).toString(), "FF");
    }
};

class HexInputTest : public QObject {
    Q_OBJECT

  private slots:
    void addresses_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qlonglong>("address"); // -1: refused
        QTest::newRow("digits") << "7fff" << 0x7FFFLL;
        // A 0x or 0X prefix and blanks at the ends are allowed.
        QTest::newRow("prefix and blanks") << " 0X10 " << 0x10LL;
        QTest::newRow("zero") << "0" << 0LL;
        QTest::newRow("empty") << "" << -1LL;
        QTest::newRow("prefix alone") << "0x" << -1LL;
        QTest::newRow("not hex") << "12g" << -1LL;
        // Nine digits are refused.
        QTest::newRow("too many digits") << "100000000" << -1LL;
    }
    void addresses() {
        QFETCH(QString, text);
        QFETCH(qlonglong, address);
        const auto parsed = hex_input::parseAddress(text);
        QCOMPARE(parsed.has_value(), address >= 0);
        if (parsed) {
            QCOMPARE(static_cast<qlonglong>(*parsed), address);
        }
    }

    void hexBytes_data() {
        QTest::addColumn<QString>("text");
        // An empty expectation stands for a refusal.
        QTest::addColumn<QByteArray>("bytes"); // empty: refused
        QTest::newRow("pairs") << "3F a0 01" << QByteArray("\x3F\xA0\x01", 3);
        QTest::newRow("run together") << "3fa001" << QByteArray("\x3F\xA0\x01", 3);
        // A lone digit between blanks counts as one byte.
        QTest::newRow("a lone digit") << "3F 0 1" << QByteArray("\x3F\x00\x01", 3);
        // Run-together digits must come in pairs.
        QTest::newRow("odd run") << "3fa" << QByteArray();
        QTest::newRow("not hex") << "3G" << QByteArray();
        QTest::newRow("blank") << "  " << QByteArray();
    }
    void hexBytes() {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        const auto parsed = hex_input::parseHexBytes(text);
        QCOMPARE(parsed.has_value(), !bytes.isEmpty());
        if (parsed) {
            QCOMPARE(QByteArray(reinterpret_cast<const char*>(parsed->data()),
                                static_cast<qsizetype>(parsed->size())),
                     bytes);
        }
    }

    void find_data() {
        QTest::addColumn<QByteArray>("needle");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("found"); // -1: none
        // Searched in "abcabcxy".
        QTest::newRow("at the start") << QByteArray("abc") << 0 << 0;
        QTest::newRow("the next one") << QByteArray("abc") << 1 << 3;
        QTest::newRow("round to the start") << QByteArray("abc") << 4 << 0;
        QTest::newRow("the last bytes") << QByteArray("xy") << 0 << 6;
        // The match at 2 starts before 3, so it is only found after wrapping.
        QTest::newRow("starting before the wrap point") << QByteArray("cab") << 3 << 2;
        // A start past the end wraps to the start.
        QTest::newRow("from past the end") << QByteArray("b") << 100 << 1;
        QTest::newRow("missing") << QByteArray("abd") << 0 << -1;
        QTest::newRow("longer than the buffer") << QByteArray("abcabcxyz") << 0 << -1;
    }
    void find() {
        QFETCH(QByteArray, needle);
        QFETCH(int, from);
        QFETCH(int, found);
        // Exactly 8 bytes are searched; the terminating zero is outside the span.
        const QByteArray haystack("abcabcxy");
        const auto at = hex_input::findBytes(
            std::span(reinterpret_cast<const std::uint8_t*>(haystack.data()), 8),
            std::span(reinterpret_cast<const std::uint8_t*>(needle.data()), needle.size()),
            static_cast<std::size_t>(from));
        QCOMPARE(at.has_value(), found >= 0);
        if (at) {
            QCOMPARE(static_cast<int>(*at), found);
        }
    }
};

// The typed commands on a source alone, without a window: what they select or why not.
class HexCommandsTest : public QObject {
    Q_OBJECT

  private slots:
    void commands() {
        FakeSource source;
        // 20 bytes on a 32-byte chip, so 0x1F is in the chip's rows and 0x20 is past them.
        source.data = ascending(20);
        source.chip = 32;
        const auto selects = [](const HexCommandOutcome& outcome, std::size_t from,
                                std::size_t count) {
            return outcome.done() && outcome.selectFrom == from && outcome.selectCount == count;
        };
        // The chip's rows past the buffer can be gone to; past them nothing is.
        QVERIFY(selects(hex_commands::goTo(source, "1f"), 0x1F, 1));
        QCOMPARE(hex_commands::goTo(source, "20").note, texts::window().hexAddressOutside);
        QCOMPARE(hex_commands::goTo(source, "g").note, texts::window().hexBadAddress);
        // From the byte after the cursor, round to the start.
        QVERIFY(selects(hex_commands::find(source, "02 03", true, 5), 2, 2));
        QVERIFY(selects(hex_commands::find(source, "02 03", true, std::nullopt), 2, 2));
        QCOMPARE(hex_commands::find(source, "zz", true, std::nullopt).note, texts::window().hexBadSearch);
        // Pasting text at 18 writes bytes 18 and 19 and selects them.
        QVERIFY(selects(hex_commands::paste(source, 18, "AB", true), 18, 2));
        QCOMPARE(source.data[18], std::uint8_t{'A'});
        // Fills addresses 0 to 1.
        QVERIFY(hex_commands::fill(source, "0", "1", "ee").done());
        QCOMPARE(source.data[1], std::uint8_t{0xEE});
        // Locked, both paste and fill report the edit as refused.
        source.locked = true;
        QCOMPARE(hex_commands::paste(source, 0, "00", false).note, texts::window().hexEditRefused);
        QCOMPARE(hex_commands::fill(source, "0", "1", "00").note, texts::window().hexEditRefused);
    }
};

class HexWindowTest : public QObject {
    Q_OBJECT

    FakeSource source_;
    std::unique_ptr<HexWindow> window_;

    // The source is reset and its notify set only after the window exists, so changes always reach
    // this window.
    void makeWindow(Bytes bytes, std::size_t chip) {
        source_ = FakeSource{};
        source_.data = std::move(bytes);
        source_.chip = chip;
        window_ = std::make_unique<HexWindow>(source_);
        source_.notify = [this] { window_->sourceChanged(); };
    }

  private slots:
    // Each test's window is destroyed after it, so no window is left for the next.
    void cleanup() { window_.reset(); }

    void statusLine() {
        // CRC-32 of the nine ASCII digits is the standard check value CBF43926, and their sum is
        // 49 + ... + 57 = 477 = 0x1DD.
        makeWindow(Bytes{'1', '2', '3', '4', '5', '6', '7', '8', '9'}, 32);
        QCOMPARE(window_->statusText(),
                 "Duzina: 9 / 32 bajtova    CRC-32: CBF43926    Suma: 01DD    Izmenjeno: 0");
        source_.chip = 0;
        source_.marks = {1, 2};
        // Without a chip only the length is shown, and the changed count follows the source's
        // marks.
        source_.replace({});
        QCOMPARE(window_->statusText(),
                 "Duzina: 0 bajtova    CRC-32: 00000000    Suma: 0000    Izmenjeno: 2");
    }

    void goToAddress() {
        makeWindow(ascending(20), 64);
        // With a 64-byte chip 0x3F is the last reachable address and 0x40 is outside.
        QVERIFY(window_->goToAddress("3f"));
        QCOMPARE(window_->currentAddress(), std::optional<std::size_t>(0x3F));
        QVERIFY(!window_->goToAddress("40"));
        QCOMPARE(window_->noteText(), "Adresa je van bafera !");
        QVERIFY(!window_->goToAddress("zz"));
        QCOMPARE(window_->noteText(), "Neispravna adresa !");
        // A failed go-to leaves the cursor where it was.
        QCOMPARE(window_->currentAddress(), std::optional<std::size_t>(0x3F));
    }

    void findMovesOnAndWraps() {
        Bytes bytes(64, 0);
        const char text[] = "EEPROM";
        std::copy(text, text + 6, bytes.begin() + 10);
        std::copy(text, text + 6, bytes.begin() + 40);
        makeWindow(bytes, 0);
        // The text search compares bytes exactly, so lower case is not found.
        QVERIFY(!window_->findNext("eeprom", false)); // text search is exact
        QCOMPARE(window_->noteText(), "Nije nadjeno.");
        QVERIFY(window_->findNext("EEPROM", false));
        QCOMPARE(window_->currentAddress(), std::optional<std::size_t>(10));
        // Six bytes selected in both halves make 12 cells.
        QCOMPARE(window_->table().selectionModel()->selectedIndexes().size(), 12);
        // From 10 the hex search finds the next copy at 40, then wraps back to 10.
        QVERIFY(window_->findNext("45 45 50", true));
        QCOMPARE(window_->currentAddress(), std::optional<std::size_t>(40));
        QVERIFY(window_->findNext("454550", true));
        QCOMPARE(window_->currentAddress(), std::optional<std::size_t>(10));
        // A success clears the earlier note.
        QCOMPARE(window_->noteText(), QString());
    }

    void fillRange_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("note"); // empty: done
        QTest::newRow("inside") << "2"
                                << "5"
                                << "AA"
                                << "";
        QTest::newRow("one byte") << "5"
                                  << "5"
                                  << "0"
                                  << "";
        // 0x1E to 0x21 runs past the 32-byte buffer, which grows to 34 bytes.
        QTest::newRow("past the end lengthens") << "1e"
                                                << "21"
                                                << "0x55"
                                                << "";
        QTest::newRow("reversed") << "5"
                                  << "2"
                                  << "AA"
                                  << "Neispravan opseg adresa !";
        QTest::newRow("bad address") << ""
                                     << "2"
                                     << "AA"
                                     << "Neispravna adresa !";
        QTest::newRow("bad value") << "2"
                                   << "5"
                                   << "100"
                                   << "Neispravna vrednost !";
        QTest::newRow("past the bound") << "0"
                                        << "1000000"
                                        << "AA"
                                        << "Izmena nije moguca !";
    }
    // The buffer starts as ascending(32), so byte a holds a and every byte outside the range must
    // keep it.
    void fillRange() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, value);
        QFETCH(QString, note);
        makeWindow(ascending(32), 0);
        const bool done = window_->fillRange(from, to, value);
        QCOMPARE(window_->noteText(), note);
        QCOMPARE(done, note.isEmpty());
        if (done) {
            const auto first = *hex_input::parseAddress(from);
            const auto last = *hex_input::parseAddress(to);
            const auto b = *hex_input::parseByte(value);
            // A fill past the end has lengthened the buffer at least to the last address.
            QVERIFY(source_.data.size() >= last + 1);
            for (std::size_t a = 0; a < source_.data.size(); ++a) {
                const std::uint8_t expected = a >= first && a <= last ? b : std::uint8_t(a);
                QCOMPARE(source_.data[a], expected);
            }
            // The view follows the edit.
            QCOMPARE(window_->model().data(window_->model().indexOf(last)).toString(),
                     QString("%1").arg(b, 2, 16, QChar('0')).toUpper());
        } else {
            // A refused fill changes nothing.
            QVERIFY(source_.data == ascending(32));
        }
    }

    // Two digits (or one character) fill a cell, and typing goes on in the next byte.
    void typingOverwritesAndMovesOn() {
        makeWindow(ascending(32), 0);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        // Keys go to whichever widget has focus, as a user's typing would.
        const auto type = [](const QString& keys) {
            for (const QChar key : keys) {
                QTest::keyClick(QApplication::focusWidget(), key.toLatin1());
            }
        };
        QVERIFY(window_->goToAddress("e"));
        window_->table().setFocus();
        // Two digits fill byte 14, two more byte 15, and the cursor ends on 16.
        type("a5b6");
        QCOMPARE(source_.data[14], std::uint8_t{0xA5});
        QCOMPARE(source_.data[15], std::uint8_t{0xB6});
        QCOMPARE(window_->currentAddress(), std::optional<std::size_t>(16));
        // Moves to address 30 in the text half.
        window_->table().setCurrentIndex(window_->model().indexOf(30, true));
        type("Zy");
        QCOMPARE(source_.data[30], std::uint8_t{'Z'});
        QCOMPARE(source_.data[31], std::uint8_t{'y'});
        QCOMPARE(source_.data.size(), std::size_t{32}); // the end of the buffer stops it
        // The cursor stays on the last byte instead of running past the buffer.
        QCOMPARE(window_->currentAddress(), std::optional<std::size_t>(31));
    }

    // The keyboard alone: Tab leaves the grid, Ctrl+G and Ctrl+F reach the fields, Enter in
    // the address field goes on at the byte, Enter in a fill field fills, and the grid's
    // context menu prepares a fill of the selection.
    void theKeyboardAloneIsEnough() {
        makeWindow(ascending(32), 0);
        window_->show();
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        QTableView& grid = window_->table();
        grid.setFocus();
        grid.setCurrentIndex(window_->model().indexOf(31));
        // Tab moves focus out of the grid but keeps the cursor on 31.
        QTest::keyClick(&grid, Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != &grid);
        QCOMPARE(window_->currentAddress(), std::optional<std::size_t>(31));

        QTest::keyClick(window_.get(), Qt::Key_G, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget(), &window_->addressField());
        QTest::keyClicks(&window_->addressField(), "1a");
        // Enter in the address field goes to 0x1A and returns focus to the grid.
        QTest::keyClick(&window_->addressField(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), &grid);
        QCOMPARE(window_->currentAddress(), std::optional<std::size_t>(0x1A));
        QTest::keyClick(window_.get(), Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget(), &window_->findField());

        // Selects addresses 4 to 6.
        grid.selectionModel()->select(
            QItemSelection(window_->model().indexOf(4), window_->model().indexOf(6)),
            QItemSelectionModel::ClearAndSelect);
        QStringList offered;
        // The context menu is expected to hold the emit below until it closes; this check runs
        // from the event loop while the menu is up, records its items and closes it so the emit
        // returns.
        QTimer::singleShot(0, [&offered] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu != nullptr);
            for (QAction* item : menu->actions()) {
                if (!item->isSeparator()) {
                    offered << item->text();
                }
            }
            menu->close();
        });
        // Emitted directly at the centre of address 5, inside the selection.
        emit grid.customContextMenuRequested(grid.visualRect(window_->model().indexOf(5)).center());
        QCOMPARE(offered,
                 (QStringList{"&Kopiraj", "&Nalepi", "&Popuni izbor...", "&Idi na adresu..."}));
        // The popup took activation away, so the window is activated again before the fill.
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        // Focus lands on the fill value field; Enter fills 4 to 6 and leaves 3 and 7 alone.
        window_->prepareFillOfSelection();
        auto* value = qobject_cast<QLineEdit*>(window_->focusWidget());
        QVERIFY(value != nullptr);
        QTest::keyClicks(value, "EE");
        QTest::keyClick(value, Qt::Key_Return);
        QCOMPARE(source_.data[3], std::uint8_t{3});
        for (std::size_t a = 4; a <= 6; ++a) {
            QCOMPARE(source_.data[a], std::uint8_t{0xEE});
        }
        QCOMPARE(source_.data[7], std::uint8_t{7});
    }

    // The comparison's panel makes the window taller: the status line stays on the screen.
    void aComparisonKeepsTheWindowOnTheScreen() {
        makeWindow(ascending(32), 0);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        const QRect available = window_->screen()->availableGeometry();
        // Shortest height, with the frame's bottom on the last available row; bottom() is top plus
        // height minus one, hence the + 1.
        window_->resize(window_->width(), window_->minimumSizeHint().height());
        window_->move(available.left(), available.bottom() + 1 - window_->frameGeometry().height());
        QApplication::processEvents();
        window_->compareWith("/d/a.bin", Bytes(32, 0x00));
        QApplication::processEvents();
        // On failure the message gives the frame's place and size.
        QVERIFY2(available.contains(window_->frameGeometry()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(window_->frameGeometry().left())
                                .arg(window_->frameGeometry().top())
                                .arg(window_->frameGeometry().width())
                                .arg(window_->frameGeometry().height())));
    }

    // A range selected with the mouse runs from byte to byte through the rows between, either
    // way and in either half, as the bytes run on; it copies as hex.
    void copyARange_data() {
        QTest::addColumn<int>("fromRow");
        QTest::addColumn<int>("fromColumn");
        QTest::addColumn<int>("toRow");
        QTest::addColumn<int>("toColumn");
        QTest::addColumn<QString>("copied");
        QTest::newRow("one byte") << 0 << 3 << 0 << 3 << "03";
        // Row 0 column 14 is 0x0E and row 1 column 1 is 0x11, so everything between is copied.
        QTest::newRow("across rows") << 0 << 14 << 1 << 1 << "0E 0F 10 11";
        QTest::newRow("backwards") << 1 << 1 << 0 << 14 << "0E 0F 10 11";
        // Text columns 16 to 18 of row 1 are addresses 0x10 to 0x12.
        QTest::newRow("in the text half") << 1 << 16 << 1 << 18 << "10 11 12";
        // Address 30 to 35 on a 48-byte chip, but the buffer ends at 31, so only 0x1E and 0x1F are
        // copied.
        QTest::newRow("past the end stops at it") << 1 << 14 << 2 << 3 << "1E 1F";
    }
    void copyARange() {
        QFETCH(int, fromRow);
        QFETCH(int, fromColumn);
        QFETCH(int, toRow);
        QFETCH(int, toColumn);
        QFETCH(QString, copied);
        makeWindow(ascending(32), 48);
        window_->show();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        QTableView& table = window_->table();
        table.setFocus();
        const auto centre = [&](int row, int column) {
            return table.visualRect(window_->model().index(row, column)).center();
        };
        // A click and a shift-click select the range, as with the mouse.
        QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, centre(fromRow, fromColumn));
        QTest::mouseClick(table.viewport(), Qt::LeftButton, Qt::ShiftModifier,
                          centre(toRow, toColumn));
        // Cleared so an earlier text cannot make the comparison pass.
        QApplication::clipboard()->clear();
        QTest::keyClick(&table, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), copied);
    }

    // Pasting writes over the bytes from the cursor: hex in the hex half, characters in the
    // text half; it may lengthen the buffer, and is refused while read-only.
    void pasteOverBytes_data() {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<bool>("textHalf");
        QTest::addColumn<int>("at");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<QByteArray>("written"); // at `at`; empty when refused
        QTest::addColumn<QString>("note");
        QTest::newRow("hex") << "A1 B2 c3" << false << 4 << false << QByteArray("\xA1\xB2\xC3")
                             << "";
        // In the text half each character is one byte.
        QTest::newRow("text") << "Hi 5" << true << 4 << false << QByteArray("Hi 5") << "";
        // Three bytes at 30 lengthen the 32-byte buffer to 33.
        QTest::newRow("past the end")
            << "01 02 03" << false << 30 << false << QByteArray("\x01\x02\x03") << "";
        // In the hex half the text must be hex.
        QTest::newRow("not hex") << "EEPROM" << false << 4 << false << QByteArray()
                                 << "Neispravan sadrzaj za lepljenje !";
        QTest::newRow("read-only")
            << "A1" << false << 4 << true << QByteArray() << "Izmena nije moguca !";
    }
    void pasteOverBytes() {
        QFETCH(QString, clipboard);
        QFETCH(bool, textHalf);
        QFETCH(int, at);
        QFETCH(bool, locked);
        QFETCH(QByteArray, written);
        QFETCH(QString, note);
        makeWindow(ascending(32), 0);
        source_.locked = locked;
        window_->show();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        QTableView& table = window_->table();
        table.setFocus();
        table.setCurrentIndex(window_->model().indexOf(static_cast<std::size_t>(at), textHalf));
        QApplication::clipboard()->setText(clipboard);
        QTest::keyClick(&table, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(window_->noteText(), note);
        Bytes expected = ascending(32);
        if (!written.isEmpty()) {
            // The buffer is expected to grow just as far as the pasted bytes reach.
            expected.resize(
                std::max(expected.size(), at + static_cast<std::size_t>(written.size())));
            std::copy(written.begin(), written.end(), expected.begin() + at);
        }
        QVERIFY(source_.data == expected);
    }

    void readOnlyWhileAnOperationRuns() {
        makeWindow(ascending(32), 0);
        source_.locked = true;
        window_->sourceChanged();
        // While locked the grid offers no way to start editing, and a fill is refused.
        QCOMPARE(window_->table().editTriggers(), QAbstractItemView::NoEditTriggers);
        QVERIFY(!window_->fillRange("0", "1", "0"));
        QVERIFY(source_.data == ascending(32));
        // Looking around still works.
        QVERIFY(window_->goToAddress("10"));
        QVERIFY(window_->findNext("1f", true));
        source_.locked = false;
        window_->sourceChanged();
        // Once unlocked, editing and fills work again.
        QVERIFY(window_->table().editTriggers() != QAbstractItemView::NoEditTriggers);
        QVERIFY(window_->fillRange("0", "1", "0"));
    }
};

class HexPlacementTest : public QObject {
    Q_OBJECT

  private slots:
    // The main window (552 x 370, its title, menu and tool bar the top 100) centred on the
    // screen unless said otherwise; the hex view wants 700 x 560.
    void place_data() {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("main");
        QTest::addColumn<std::optional<QRect>>("remembered");
        QTest::addColumn<QRect>("expected");
        const QRect small(0, 0, 1024, 768);
        const QRect centred(236, 199, 552, 370);
        // Main covers 199 to 568 and its top 100 rows end at 298, so the view starts at 299 and is
        // shortened to 768 - 299 = 469.
        QTest::newRow("1024x768: under the tool bar, shortened")
            << small << centred << std::optional<QRect>() << QRect(236, 299, 700, 469);
        QTest::newRow("1366x900: under the tool bar, shortened")
            << QRect(0, 0, 1366, 900) << QRect(407, 265, 552, 370) << std::optional<QRect>()
            << QRect(407, 365, 700, 535);
        // With room on the right, the view sits just past the main window's right edge, at 100 +
        // 552 = 652, level with its top.
        QTest::newRow("room on the right") << QRect(0, 0, 1920, 1080) << QRect(100, 100, 552, 370)
                                           << std::optional<QRect>() << QRect(652, 100, 700, 560);
        // At 1300, 1852 + 700 would leave the 1920-wide screen, so the view goes to the left: 1300
        // - 700 = 600.
        QTest::newRow("room on the left only")
            << QRect(0, 0, 1920, 1080) << QRect(1300, 100, 552, 370) << std::optional<QRect>()
            << QRect(600, 100, 700, 560);
        // 700 + 560 would pass the bottom at 1080, so the view rises to 1080 - 560 = 520.
        QTest::newRow("below a panel, near the bottom")
            << QRect(0, 30, 1920, 1050) << QRect(100, 700, 552, 370) << std::optional<QRect>()
            << QRect(652, 520, 700, 560);
        // A remembered place bigger than the screen is cut to the width and the height left under
        // the tool bar.
        QTest::newRow("larger than the screen")
            << small << centred << std::optional<QRect>(QRect(0, 0, 2000, 2000))
            << QRect(0, 299, 1024, 469);
        QTest::newRow("remembered")
            << small << centred << std::optional<QRect>(QRect(10, 400, 600, 300))
            << QRect(10, 400, 600, 300);
        // Brought back inside the screen with its size kept: 1024 - 600 = 424, 768 - 300 = 468.
        QTest::newRow("remembered off the screen comes back")
            << small << centred << std::optional<QRect>(QRect(2000, 2000, 600, 300))
            << QRect(424, 468, 600, 300);
        // Moved below the kept-clear band, to the main window's left edge, size kept.
        QTest::newRow("remembered over the tool bar moves")
            << small << centred << std::optional<QRect>(QRect(300, 200, 600, 300))
            << QRect(236, 299, 600, 300);
    }
    void place() {
        QFETCH(QRect, available);
        QFETCH(QRect, main);
        QFETCH(std::optional<QRect>, remembered);
        QFETCH(QRect, expected);
        // The band to keep clear is the main window's top 100 rows.
        const QRect keepClear(main.topLeft(), QSize(main.width(), 100));
        const QRect place = hexViewPlace(available, main, keepClear, QSize(700, 560), remembered);
        QCOMPARE(place, expected);
        QVERIFY(available.contains(place));
        QVERIFY(!place.intersects(keepClear));
    }

    void placeAsText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<QRect>>("place");
        // Four comma-separated numbers, a negative x allowed.
        QTest::newRow("kept") << "-8,20,640,480" << std::optional<QRect>(QRect(-8, 20, 640, 480));
        QTest::newRow("empty") << "" << std::optional<QRect>();
        QTest::newRow("three numbers") << "1,2,3" << std::optional<QRect>();
        QTest::newRow("not a number") << "1,2,x,4" << std::optional<QRect>();
        // A width of zero is refused.
        QTest::newRow("no size") << "1,2,0,4" << std::optional<QRect>();
    }
    void placeAsText() {
        QFETCH(QString, text);
        QFETCH(std::optional<QRect>, place);
        QCOMPARE(parsePlace(text.toStdString()), place);
        if (place) {
            // A valid place is written back as the same text.
            QCOMPARE(placeText(*place), text.toStdString());
        }
    }
};

int main(int argc, char** argv) {
    // The widget tests need a QApplication, made once for all five test objects.
    QApplication app(argc, argv);
    int status = 0;
    HexModelTest model;
    // Each object runs in turn; statuses are ORed, so the result is nonzero if any run failed.
    status |= QTest::qExec(&model, argc, argv);
    HexInputTest input;
    status |= QTest::qExec(&input, argc, argv);
    HexCommandsTest commands;
    status |= QTest::qExec(&commands, argc, argv);
    HexWindowTest window;
    status |= QTest::qExec(&window, argc, argv);
    HexPlacementTest placement;
    status |= QTest::qExec(&placement, argc, argv);
    return status;
}

#include "hexview_test.moc"
