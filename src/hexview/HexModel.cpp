// SPDX-License-Identifier: GPL-3.0-or-later
#include "hexview/HexModel.h"

#include "buffer/BufferComparison.h"
#include "hexview/HexSource.h"

#include <QBrush>
#include <QColor>

#include <algorithm>
#include <optional>

namespace korvanel {

namespace {

// Indexed by a nibble, 0 to 15, to give its upper-case digit.
constexpr char hexDigits[] = "0123456789ABCDEF";

// Printable ASCII from space to '~'; every other byte shows as '.' in the text half.
bool printable(std::uint8_t b) {
    return b >= 0x20 && b <= 0x7E;
}

// High nibble first: 0xA5 gives "A5".
QString hexByte(std::uint8_t b) {
    const QChar digits[] = {QChar(hexDigits[b >> 4]), QChar(hexDigits[b & 0x0F])};
    return QString(digits, 2);
}

QString character(std::uint8_t b) {
    return QString(QChar(printable(b) ? char(b) : '.'));
}

// A text cell takes exactly one character from space to '~'. A hex cell takes one or two
// characters that toUInt reads in base 16, so the value always fits a byte.
std::optional<std::uint8_t> parseCell(const QString& text, bool textColumn) {
    if (textColumn) {
        if (text.size() != 1 || text[0].unicode() > 0x7E || text[0].unicode() < 0x20) {
            return std::nullopt;
        }
        return static_cast<std::uint8_t>(text[0].unicode());
    }
    if (text.isEmpty() || text.size() > 2) {
        return std::nullopt;
    }
    bool ok = false;
    const uint value = text.toUInt(&ok, 16);
    if (!ok) {
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(value);
}

} // namespace

// rows_ starts at the computed count, so the view sees the full row count at once without an
// insert signal.
HexModel::HexModel(HexSource& source, QObject* parent)
    : QAbstractTableModel(parent), source_(source), rows_(rowsNeeded()) {}

// Rounds up to whole rows: an extent of 0x1001 bytes needs 0x101 rows, and an extent of 0 gives
// none.
int HexModel::rowsNeeded() const {
    const std::size_t extent = std::max(source_.bytes().size(), source_.chipSize());
    return static_cast<int>((extent + bytesPerRow - 1) / bytesPerRow);
}

int HexModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int HexModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columns;
}

// The column is taken mod 16, so both halves map to the same byte: row 2, column 19 is address
// 0x23.
std::size_t HexModel::addressOf(const QModelIndex& index) {
    return static_cast<std::size_t>(index.row()) * bytesPerRow +
           static_cast<std::size_t>(index.column() % bytesPerRow);
}

// The text half is offset by bytesPerRow. index() returns an invalid index for a row at or past
// rows_, which callers use as a bounds test.
QModelIndex HexModel::indexOf(std::size_t address, bool textColumn) const {
    const auto row = static_cast<int>(address / bytesPerRow);
    const auto column = static_cast<int>(address % bytesPerRow) + (textColumn ? bytesPerRow : 0);
    return index(row, column);
}

// A chip size of 0 means no part, so every buffer byte is Data. Example: length 0x20, chip 0x10
// makes 0x18 BeyondChip. Length 0x10, chip 0x20 makes 0x18 Padding and 0x20 None.
HexModel::CellKind HexModel::kindAt(std::size_t address) const {
    const std::size_t length = source_.bytes().size();
    const std::size_t chip = source_.chipSize();
    if (address < length) {
        return chip == 0 || address < chip ? CellKind::Data : CellKind::BeyondChip;
    }
    return address < chip ? CellKind::Padding : CellKind::None;
}

// The comparison is asked first, so a byte that both differs and was changed shows as Differs.
HexModel::Mark HexModel::markAt(std::size_t address) const {
    if (comparison_ != nullptr && comparison_->differs(address)) {
        return Mark::Differs;
    }
    return source_.changed(address) ? Mark::Changed : Mark::None;
}

// Repaints every cell through sourceChanged so the new comparison's marks show, or the old ones
// clear.
void HexModel::setComparison(const BufferComparison* comparison) {
    comparison_ = comparison;
    sourceChanged();
}

QVariant HexModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !checkIndex(index)) {
        return {};
    }
    const std::size_t address = addressOf(index);
    const CellKind kind = kindAt(address);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
        if (kind == CellKind::None) {
            return {};
        }
        // Padding is shown as 0xFF and never read from the buffer, since its address lies past the
        // bytes' end.
        const std::uint8_t b = kind == CellKind::Padding ? 0xFF : source_.bytes()[address];
        return isTextColumn(index.column()) ? character(b) : hexByte(b);
    }
    case Qt::ForegroundRole:
        if (kind == CellKind::Padding) {
            return QBrush(QColor(0x90, 0x90, 0x90));
        }
        return {};
    case Qt::BackgroundRole:
        // Background goes by priority: the mark first, then padding grey or beyond-chip red, else
        // the view's default.
        switch (markAt(address)) {
        case Mark::Differs:
            return QBrush(QColor(0xFF, 0xB0, 0x40));
        case Mark::Changed:
            return QBrush(QColor(0xFF, 0xF0, 0x90));
        case Mark::None:
            break;
        }
        if (kind == CellKind::Padding) {
            return QBrush(QColor(0xEE, 0xEE, 0xEE));
        }
        if (kind == CellKind::BeyondChip) {
            return QBrush(QColor(0xFF, 0xC8, 0xC8));
        }
        return {};
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignCenter);
    // The custom roles hand back the enums as ints for delegates or tests that need the kind
    // without the colours.
    case cellKindRole:
        return static_cast<int>(kind);
    case markRole:
        return static_cast<int>(markAt(address));
    default:
        return {};
    }
}

QVariant HexModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || section < 0) {
        return {};
    }
    // The row label is the row's first address in six hex digits: section 0x12 gives "000120".
    if (orientation == Qt::Vertical) {
        return QString::number(static_cast<qulonglong>(section) * bytesPerRow, 16)
            .toUpper()
            .rightJustified(6, '0');
    }
    // Hex columns show two digits and text columns one: column 5 gives "05", column 21 gives "5".
    const int offset = section % bytesPerRow;
    const QString digit = QString(QChar(hexDigits[offset]));
    return isTextColumn(section) ? digit : "0" + digit;
}

Qt::ItemFlags HexModel::flags(const QModelIndex& index) const {
    if (!index.isValid() || !checkIndex(index)) {
        return Qt::NoItemFlags;
    }
    // Cells past both the buffer and the chip can be neither selected nor edited.
    if (kindAt(addressOf(index)) == CellKind::None) {
        return Qt::NoItemFlags;
    }
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!source_.readOnly()) {
        flags |= Qt::ItemIsEditable;
    }
    return flags;
}

bool HexModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Checking flags here repeats the read-only and None tests, so an edit is turned away even
    // when it comes in by a path other than the view.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) {
        return false;
    }
    const auto b = parseCell(value.toString(), isTextColumn(index.column()));
    if (!b) {
        return false;
    }
    // Input that does not parse returns false quietly. A well-formed value that the source refuses
    // also raises editRefused so the window can say why.
    if (!source_.overwrite(addressOf(index), *b)) {
        emit editRefused();
        return false;
    }
    return true;
}

// Tail rows are inserted or removed inside begin/end with rows_ updated between them, as the model
// protocol needs. Then the whole table is marked changed, since any byte, mark or read-only state
// may have moved.
void HexModel::sourceChanged() {
    const int rows = rowsNeeded();
    if (rows > rows_) {
        beginInsertRows({}, rows_, rows - 1);
        rows_ = rows;
        endInsertRows();
    } else if (rows < rows_) {
        beginRemoveRows({}, rows, rows_ - 1);
        rows_ = rows;
        endRemoveRows();
    }
    if (rows_ > 0) {
        emit dataChanged(index(0, 0), index(rows_ - 1, columns - 1));
    }
}

} // namespace korvanel
