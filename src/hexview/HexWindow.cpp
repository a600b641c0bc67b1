// SPDX-License-Identifier: GPL-3.0-or-later
#include "hexview/HexWindow.h"

#include "buffer/BufferComparison.h"
#include "buffer/formats/Checksums.h"
#include "hexview/DifferenceModel.h"
#include "hexview/HexInput.h"
#include "hexview/HexModel.h"
#include "hexview/HexSource.h"
#include "platform/qt/QtText.h"
#include "texts/WindowTexts.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelection>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace korvanel {

namespace {

// Editors that take only what a cell can hold: two hex digits, or one character. A full cell
// is stored at once and typing goes on in the next one, as in any hex editor.
class CellDelegate final : public QStyledItemDelegate {
  public:
    // cellFilled receives the cell just finished, so the window can move the cursor on to the next
    // byte.
    CellDelegate(QObject* parent, std::function<void(const QModelIndex&)> cellFilled)
        : QStyledItemDelegate(parent), cellFilled_(std::move(cellFilled)) {}

    // The text editor is held to one character by length, and the hex editor to one or two hex
    // digits by the validator. The printable-range rule for text is left to the model's setData.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override {
        auto* editor = new QLineEdit(parent);
        editor->setFrame(false);
        editor->setAlignment(Qt::AlignCenter);
        const bool text = HexModel::isTextColumn(index.column());
        if (text) {
            editor->setMaxLength(1);
        } else {
            editor->setValidator(
                new QRegularExpressionValidator(QRegularExpression("[0-9A-Fa-f]{1,2}"), editor));
        }
        // The number of characters that completes a cell: one in the text half, two in the hex
        // half.
        const qsizetype full = text ? 1 : 2;
        connect(editor, &QLineEdit::textEdited, this,
                [this, editor, full, cell = QPersistentModelIndex(index)](const QString& typed) {
                    // With fewer characters the cell is still being typed; Enter or leaving it
                    // commits in the usual way.
                    if (typed.size() < full) {
                        return;
                    }
                    // createEditor is const, but commitData and closeEditor are signals on the
                    // delegate itself. Committing first stores the byte before the editor closes.
                    // cellFilled comes last and gets a persistent index, which stays valid even if
                    // the commit changed the rows.
                    auto* self = const_cast<CellDelegate*>(this);
                    emit self->commitData(editor);
                    emit self->closeEditor(editor, QAbstractItemDelegate::NoHint);
                    cellFilled_(cell);
                });
        return editor;
    }

  private:
    std::function<void(const QModelIndex&)> cellFilled_;
};

// Bytes run on from one row to the next, so a selection runs from the byte where it started to
// the byte at the cursor through the rows between, rather than over a rectangle of cells.
class HexTable final : public QTableView {
  public:
    using QTableView::QTableView;

    // The bytes from first to last, in both halves.
    QItemSelection bytes(std::size_t first, std::size_t last) const {
        // Splits the span at row ends and selects each piece in both halves. Example: 0x0E to 0x12
        // gives 0x0E–0x0F on row 0 and 0x10–0x12 on row 1.
        const auto* hex = static_cast<const HexModel*>(model());
        QItemSelection selection;
        for (std::size_t at = first; at <= last;) {
            const std::size_t rowEnd = (at / HexModel::bytesPerRow + 1) * HexModel::bytesPerRow;
            const std::size_t end = std::min(last + 1, rowEnd) - 1;
            selection.select(hex->indexOf(at), hex->indexOf(end));
            selection.select(hex->indexOf(at, true), hex->indexOf(end, true));
            at = end + 1;
        }
        return selection;
    }

  protected:
    // Replaces the rectangle a drag or shift-click produces with the run of bytes between its two
    // corners. With no cell under a corner or no current cell, the default rectangle is used.
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override {
        const QModelIndex topLeft = indexAt(rect.topLeft());
        const QModelIndex bottomRight = indexAt(rect.bottomRight());
        const QModelIndex end = currentIndex();
        if (!topLeft.isValid() || !bottomRight.isValid() || !end.isValid()) {
            QTableView::setSelection(rect, command);
            return;
        }
        // The cursor sits at one corner; the selection started at the opposite one.
        const int row = end.row() == topLeft.row() ? bottomRight.row() : topLeft.row();
        const int column =
            end.column() == topLeft.column() ? bottomRight.column() : topLeft.column();
        // addressOf takes columns mod 16, so a drag that crosses from one half into the other
        // still maps to bytes.
        const std::size_t from = HexModel::addressOf(model()->index(row, column));
        const std::size_t to = HexModel::addressOf(end);
        selectionModel()->select(bytes(std::min(from, to), std::max(from, to)), command);
    }
};

// Upper-case hex, padded on the left with zeros to `digits`.
QString hexNumber(std::uint64_t value, int digits) {
    return QString::number(value, 16).toUpper().rightJustified(digits, '0');
}

// The field is made about `characters` digits wide, plus 16 pixels for its frame.
QLineEdit* addField(QHBoxLayout* row, std::string_view label, int characters) {
    row->addWidget(new QLabel(qtText(label)));
    auto* field = new QLineEdit;
    field->setMaximumWidth(field->fontMetrics().horizontalAdvance('0') * characters + 16);
    row->addWidget(field);
    return field;
}

QPushButton* addButton(QHBoxLayout* row, std::string_view caption) {
    auto* button = new QPushButton(qtText(caption));
    row->addWidget(button);
    return button;
}

} // namespace

// buildControls runs before updateStatus and updateReadOnly, because both write to widgets it
// creates.
HexWindow::HexWindow(HexSource& source, QWidget* parent)
    : QWidget(parent, Qt::Window), source_(source), model_(new HexModel(source, this)) {
    setWindowTitle(qtText(texts::window().hexViewTitle));
    buildControls();
    updateStatus();
    updateReadOnly();
    // A drag moves the window many times a second; the place is worth keeping once it rests.
    placeTimer_ = new QTimer(this);
    placeTimer_->setSingleShot(true);
    placeTimer_->setInterval(500);
    connect(placeTimer_, &QTimer::timeout, this, &HexWindow::placeChanged);
}

HexWindow::~HexWindow() = default;

void HexWindow::buildControls() {
    auto* layout = new QVBoxLayout(this);

    auto* navigation = new QHBoxLayout;
    address_ = addField(navigation, texts::window().hexAddressLabel, 8);
    connect(addButton(navigation, texts::window().hexGoTo), &QPushButton::clicked, this,
            [this] { goToAddress(address_->text()); });
    connect(address_, &QLineEdit::returnPressed, this, [this] { goToAddress(address_->text()); });
    navigation->addSpacing(16);
    find_ = addField(navigation, texts::window().hexFindLabel, 24);
    findAs_ = new QComboBox;
    findAs_->addItems(
        {qtText(texts::window().hexFindAsHex), qtText(texts::window().hexFindAsText)});
    navigation->addWidget(findAs_);
    // Index 0 is hex because the hex item was added first.
    const auto findNextHere = [this] { findNext(find_->text(), findAs_->currentIndex() == 0); };
    connect(addButton(navigation, texts::window().hexFindNext), &QPushButton::clicked, this,
            findNextHere);
    connect(find_, &QLineEdit::returnPressed, this, findNextHere);
    navigation->addStretch();
    layout->addLayout(navigation);

    auto* filling = new QHBoxLayout;
    fillFrom_ = addField(filling, texts::window().hexFillFrom, 8);
    fillTo_ = addField(filling, texts::window().hexFillTo, 8);
    fillValue_ = addField(filling, texts::window().hexFillValue, 4);
    fill_ = addButton(filling, texts::window().hexFill);
    connect(fill_, &QPushButton::clicked, this,
            [this] { fillRange(fillFrom_->text(), fillTo_->text(), fillValue_->text()); });
    filling->addSpacing(16);
    undo_ = addButton(filling, texts::window().hexUndo);
    connect(undo_, &QPushButton::clicked, this, &HexWindow::undo);
    redo_ = addButton(filling, texts::window().hexRedo);
    connect(redo_, &QPushButton::clicked, this, &HexWindow::redo);
    filling->addSpacing(16);
    compare_ = addButton(filling, texts::window().hexCompare);
    connect(compare_, &QPushButton::clicked, this, &HexWindow::compareRequested);
    filling->addStretch();
    layout->addLayout(filling);

    // The shortcuts are actions on the window, so they work whichever child has focus and go
    // through the same undo and redo as the buttons.
    auto* undoAction = new QAction(this);
    undoAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    connect(undoAction, &QAction::triggered, this, &HexWindow::undo);
    addAction(undoAction);
    auto* redoAction = new QAction(this);
    redoAction->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    connect(redoAction, &QAction::triggered, this, &HexWindow::redo);
    addAction(redoAction);

    table_ = new HexTable;
    table_->setModel(model_);
    // The filter takes the copy and paste keys before the table's own handling sees them.
    table_->installEventFilter(this);
    connect(model_, &HexModel::editRefused, this,
            [this] { showNote(texts::window().hexEditRefused); });
    // After a full cell, the cursor moves to the next address in the same half, but only if that
    // cell is editable. Past the last row indexOf is invalid, and on None cells flags forbid
    // editing, so the cursor stays put.
    table_->setItemDelegate(new CellDelegate(table_, [this](const QModelIndex& cell) {
        const QModelIndex next =
            model_->indexOf(HexModel::addressOf(cell) + 1, HexModel::isTextColumn(cell.column()));
        if (next.isValid() && model_->flags(next).testFlag(Qt::ItemIsEditable)) {
            table_->setCurrentIndex(next);
        }
    }));
    table_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    table_->setShowGrid(false);
    table_->setWordWrap(false);
    // These triggers are set again by updateReadOnly whenever the source's read-only state
    // changes.
    table_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    // Fixed sizes let the view place any of a million rows without measuring the others.
    const QFontMetrics metrics(table_->font());
    const int digit = metrics.horizontalAdvance('0');
    auto* rows = table_->verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    // Row height is the font height plus 4, the same for every row.
    rows->setDefaultSectionSize(metrics.height() + 4);
    rows->setFont(table_->font());
    // Measured now: before the window shows, the header's own hint does not know its labels yet.
    rows->setFixedWidth(metrics.horizontalAdvance(QStringLiteral("00000000")) + 12);
    auto* columns = table_->horizontalHeader();
    columns->setSectionResizeMode(QHeaderView::Fixed);
    columns->setFont(table_->font());
    columns->setMinimumSectionSize(digit + 4);
    for (int c = 0; c < HexModel::columns; ++c) {
        // A hex column is three digits wide, for two digits and a gap; a text column is one digit
        // plus a margin.
        columns->resizeSection(c, HexModel::isTextColumn(c) ? digit + 6 : 3 * digit + 4);
    }
    layout->addWidget(table_, 1);
    buildComparison(layout);

    status_ = new QLabel;
    note_ = new QLabel;
    note_->setStyleSheet("color: #c00000");
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(status_);
    bottom->addSpacing(16);
    bottom->addWidget(note_, 1);
    layout->addLayout(bottom);

    // The width asked for holds the row header, all 32 columns, the scroll bar and the frame, and
    // is never less than 640.
    const int tableWidth = rows->width() + columns->length() +
                           table_->verticalScrollBar()->sizeHint().width() +
                           2 * table_->frameWidth();
    const QMargins margins = layout->contentsMargins();
    resize(std::max(tableWidth + margins.left() + margins.right(), 640), 520);
}

void HexWindow::buildComparison(QVBoxLayout* layout) {
    // The panel stays hidden until compareWith shows it and is hidden again by endComparison.
    comparisonPanel_ = new QWidget;
    auto* panel = new QVBoxLayout(comparisonPanel_);
    panel->setContentsMargins(0, 0, 0, 0);
    auto* top = new QHBoxLayout;
    comparisonText_ = new QLabel;
    top->addWidget(comparisonText_, 1);
    connect(addButton(top, texts::window().hexPreviousDifference), &QPushButton::clicked, this,
            &HexWindow::previousDifference);
    connect(addButton(top, texts::window().hexNextDifference), &QPushButton::clicked, this,
            &HexWindow::nextDifference);
    connect(addButton(top, texts::window().hexEndComparison), &QPushButton::clicked, this,
            &HexWindow::endComparison);
    panel->addLayout(top);

    // The difference model reads bytes from the same source as the hex model, so its rows show
    // current values.
    differenceModel_ = new DifferenceModel(source_, this);
    differences_ = new QTableView;
    differences_->setModel(differenceModel_);
    differences_->setSelectionBehavior(QAbstractItemView::SelectRows);
    differences_->setSelectionMode(QAbstractItemView::SingleSelection);
    differences_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    differences_->verticalHeader()->hide();
    differences_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    differences_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    differences_->setMaximumHeight(8 * QFontMetrics(differences_->font()).height());
    // The clicked row's number is the difference's position in the comparison's list, which
    // goToDifference expects.
    connect(differences_, &QTableView::clicked, this, [this](const QModelIndex& row) {
        goToDifference(static_cast<std::size_t>(row.row()));
    });
    panel->addWidget(differences_);
    comparisonPanel_->hide();
    layout->addWidget(comparisonPanel_);
}

// The comparison is recomputed and the difference list refreshed before the hex model repaints, so
// markAt reads the new differences. Status and buttons follow, since the length, checksums, change
// count and read-only state may all have moved.
void HexWindow::sourceChanged() {
    if (comparison_) {
        comparison_->update(source_.bytes());
        differenceModel_->refresh();
        updateComparison();
    }
    model_->sourceChanged();
    updateStatus();
    updateReadOnly();
}

// CRC-32 and the 16-bit sum are taken over the whole buffer on every change. The chip part appears
// only when a part is selected.
void HexWindow::updateStatus() {
    const auto bytes = source_.bytes();
    const std::size_t chip = source_.chipSize();
    const auto sums = formats::checksums(bytes);
    QString text = qtText(texts::window().hexLength) + QString::number(bytes.size());
    if (chip > 0) {
        text += qtText(texts::window().hexOfChip) + QString::number(chip);
    }
    text += qtText(texts::window().hexBytes) + "    " + qtText(texts::window().hexCrc) +
            hexNumber(sums.crc32, 8) + "    " + qtText(texts::window().hexSum) +
            hexNumber(sums.sum16, 4) + "    " + qtText(texts::window().hexChanged) +
            QString::number(source_.changedCount());
    status_->setText(text);
}

// Undo and redo follow canUndo and canRedo, which the source already reports as false while
// read-only.
void HexWindow::updateReadOnly() {
    const bool editable = !source_.readOnly();
    fill_->setEnabled(editable);
    compare_->setEnabled(editable);
    undo_->setEnabled(source_.canUndo());
    redo_->setEnabled(source_.canRedo());
    table_->setEditTriggers(editable ? QAbstractItemView::DoubleClicked |
                                           QAbstractItemView::EditKeyPressed |
                                           QAbstractItemView::AnyKeyPressed
                                     : QAbstractItemView::NoEditTriggers);
}

void HexWindow::showNote(std::string_view text) {
    note_->setText(qtText(text));
}

// Either half gives the same address, since addressOf works mod 16.
std::optional<std::size_t> HexWindow::currentAddress() const {
    const QModelIndex current = table_->currentIndex();
    if (!current.isValid()) {
        return std::nullopt;
    }
    return HexModel::addressOf(current);
}

QString HexWindow::statusText() const {
    return status_->text();
}

QString HexWindow::noteText() const {
    return note_->text();
}

// count must be at least 1, since address + count - 1 would wrap at 0; every caller passes a
// non-empty length. The cursor is placed with NoUpdate so it leaves the selection alone, and
// ClearAndSelect then replaces it.
void HexWindow::selectBytes(std::size_t address, std::size_t count) {
    const QItemSelection selection =
        static_cast<HexTable*>(table_)->bytes(address, address + count - 1);
    const QModelIndex first = model_->indexOf(address);
    table_->selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
    table_->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    table_->scrollTo(first, QAbstractItemView::PositionAtCenter);
}

bool HexWindow::goToAddress(const QString& address) {
    const auto at = hex_input::parseAddress(address);
    if (!at) {
        showNote(texts::window().hexBadAddress);
        return false;
    }
    // indexOf is invalid for rows past the model's end. A None cell on the last row is refused
    // too, since it is neither buffer nor chip.
    if (!model_->indexOf(*at).isValid() || model_->kindAt(*at) == HexModel::CellKind::None) {
        showNote(texts::window().hexAddressOutside);
        return false;
    }
    showNote({});
    selectBytes(*at, 1);
    return true;
}

bool HexWindow::findNext(const QString& what, bool asHex) {
    const auto needle = asHex ? hex_input::parseHexBytes(what) : hex_input::textBytes(what);
    if (!needle) {
        showNote(texts::window().hexBadSearch);
        return false;
    }
    const auto current = currentAddress();
    // The search starts one byte past the cursor, so pressing Find next again steps to the
    // following match and wraps at the end.
    const auto found = hex_input::findBytes(source_.bytes(), *needle, current ? *current + 1 : 0);
    if (!found) {
        showNote(texts::window().hexNotFound);
        return false;
    }
    showNote({});
    selectBytes(*found, needle->size());
    return true;
}

bool HexWindow::fillRange(const QString& from, const QString& to, const QString& value) {
    const auto first = hex_input::parseAddress(from);
    const auto last = hex_input::parseAddress(to);
    if (!first || !last) {
        showNote(texts::window().hexBadAddress);
        return false;
    }
    // Both ends are included: 0x10 to 0x1F fills 16 bytes.
    if (*last < *first) {
        showNote(texts::window().hexBadRange);
        return false;
    }
    const auto b = hex_input::parseByte(value);
    if (!b) {
        showNote(texts::window().hexBadValue);
        return false;
    }
    // The buffer's redraw does not happen here; it arrives through the source's change
    // notification and sourceChanged.
    if (!source_.fill(*first, *last - *first + 1, *b)) {
        showNote(texts::window().hexEditRefused);
        return false;
    }
    showNote({});
    return true;
}

bool HexWindow::undo() {
    // The note is cleared only when the source took the undo; a refusal leaves the old note
    // showing.
    if (!source_.undo()) {
        return false;
    }
    showNote({});
    return true;
}

bool HexWindow::redo() {
    if (!source_.redo()) {
        return false;
    }
    showNote({});
    return true;
}

// Spans from the lowest to the highest address over all selection ranges. Example: a range over
// rows 2 to 4, columns 3 to 20, reaches both halves and is read as whole rows, 0x20 to 0x4F.
// Addresses past the buffer's length, padding included, are skipped.
QString HexWindow::selectedHex() const {
    const std::size_t length = source_.bytes().size();
    std::optional<std::size_t> first;
    std::size_t last = 0;
    for (const QItemSelectionRange& range : table_->selectionModel()->selection()) {
        // A range reaching into both halves covers whole rows.
        const bool bothHalves =
            !HexModel::isTextColumn(range.left()) && HexModel::isTextColumn(range.right());
        const std::size_t left = bothHalves ? 0 : range.left() % HexModel::bytesPerRow;
        const std::size_t right =
            bothHalves ? HexModel::bytesPerRow - 1 : range.right() % HexModel::bytesPerRow;
        const std::size_t from =
            static_cast<std::size_t>(range.top()) * HexModel::bytesPerRow + left;
        const std::size_t to =
            static_cast<std::size_t>(range.bottom()) * HexModel::bytesPerRow + right;
        first = std::min(first.value_or(from), from);
        last = std::max(last, to);
    }
    // With nothing selected, only the byte under the cursor is copied; with no cursor, nothing is.
    if (!first) {
        const auto current = currentAddress();
        if (!current) {
            return {};
        }
        first = last = *current;
    }
    QStringList bytes;
    for (std::size_t at = *first; at <= last && at < length; ++at) {
        bytes.append(hexNumber(source_.bytes()[at], 2));
    }
    return bytes.join(' ');
}

bool HexWindow::paste(const QString& text) {
    const QModelIndex current = table_->currentIndex();
    if (!current.isValid()) {
        return false;
    }
    // The half the cursor is in decides the format: text in the character half, hex bytes in the
    // hex half.
    const bool asText = HexModel::isTextColumn(current.column());
    const auto bytes = asText ? hex_input::textBytes(text) : hex_input::parseHexBytes(text);
    if (!bytes) {
        showNote(texts::window().hexBadPaste);
        return false;
    }
    const std::size_t at = HexModel::addressOf(current);
    if (!source_.write(at, *bytes)) {
        showNote(texts::window().hexEditRefused);
        return false;
    }
    showNote({});
    // The pasted bytes are selected, and the cursor is put back on their first byte in the half it
    // came from, because selectBytes always places it in the hex half.
    selectBytes(at, bytes->size());
    table_->setCurrentIndex(model_->indexOf(at, asText));
    return true;
}

bool HexWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == table_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Both keys are consumed, returning true, so the table's default copy and paste never run.
        if (key->matches(QKeySequence::Copy)) {
            QGuiApplication::clipboard()->setText(selectedHex());
            return true;
        }
        if (key->matches(QKeySequence::Paste)) {
            paste(QGuiApplication::clipboard()->text());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The comparison is computed against the current bytes before either model gets the pointer, so
// their first repaint already shows the differences.
void HexWindow::compareWith(const std::string& name, std::vector<std::uint8_t> fileBytes) {
    comparison_ = std::make_unique<BufferComparison>(name, std::move(fileBytes));
    comparison_->update(source_.bytes());
    differenceModel_->setComparison(comparison_.get());
    model_->setComparison(comparison_.get());
    comparisonPanel_->show();
    updateComparison();
}

// Both models drop the pointer before the comparison is destroyed, so neither can read it after
// reset.
void HexWindow::endComparison() {
    model_->setComparison(nullptr);
    differenceModel_->setComparison(nullptr);
    comparison_.reset();
    comparisonPanel_->hide();
}

// Only called once comparison_ is set; the caller checks this, or it runs right after the
// comparison is created.
void HexWindow::updateComparison() {
    comparisonText_->setText(qtText(
        texts::window().hexDifferences(comparison_->name(), comparison_->differences().size())));
}

bool HexWindow::nextDifference() {
    if (!comparison_) {
        return false;
    }
    // With no cursor, currentAddress is empty and the comparison decides where to start. An empty
    // result leaves goToDifference doing nothing and returns false.
    const auto position = comparison_->next(currentAddress());
    goToDifference(position);
    return position.has_value();
}

bool HexWindow::previousDifference() {
    if (!comparison_) {
        return false;
    }
    const auto position = comparison_->previous(currentAddress());
    goToDifference(position);
    return position.has_value();
}

// position indexes the difference list. The hex view's bytes are selected only if the address has
// a row, but the list row is selected and scrolled to either way.
void HexWindow::goToDifference(std::optional<std::size_t> position) {
    if (!comparison_ || !position || *position >= comparison_->differences().size()) {
        return;
    }
    const std::size_t address = comparison_->differences()[*position];
    if (model_->indexOf(address).isValid()) {
        selectBytes(address, 1);
    }
    const QModelIndex row = differenceModel_->index(static_cast<int>(*position), 0);
    differences_->setCurrentIndex(row);
    differences_->scrollTo(row);
}

QString HexWindow::comparisonText() const {
    return comparison_ ? comparisonText_->text() : QString();
}

void HexWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // Moves and resizes are counted only while the window is shown, so the ones made while it is
    // hidden or being placed start no save.
    if (isVisible()) {
        placeTimer_->start();
    }
}

void HexWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (isVisible()) {
        placeTimer_->start();
    }
}

void HexWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Hiding cancels a pending save and reports the place at once, so the last place is recorded
    // even within the 500 ms wait.
    placeTimer_->stop();
    emit placeChanged();
}

} // namespace korvanel
