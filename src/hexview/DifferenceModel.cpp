// SPDX-License-Identifier: GPL-3.0-or-later
#include "hexview/DifferenceModel.h"

#include "buffer/BufferComparison.h"
#include "hexview/HexSource.h"
#include "platform/qt/QtText.h"
#include "texts/WindowTexts.h"

#include <optional>

namespace korvanel {

namespace {

QString byteText(std::optional<std::uint8_t> b) {
    // Shows a byte as two upper-case hex digits, so 0x0A is "0A". Where that side has no byte at
    // the address, it shows "--".
    return b ? QString::number(*b, 16).toUpper().rightJustified(2, '0') : QStringLiteral("--");
}

} // namespace

DifferenceModel::DifferenceModel(const HexSource& source, QObject* parent)
    : QAbstractTableModel(parent), source_(source) {}

void DifferenceModel::setComparison(const BufferComparison* comparison) {
    beginResetModel();
    comparison_ = comparison;
    endResetModel();
}

// An empty reset makes the views ask again for the row count and every cell. The rows are read
// from comparison_ each time, never kept here.
void DifferenceModel::refresh() {
    beginResetModel();
    endResetModel();
}

int DifferenceModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || comparison_ == nullptr) {
        return 0;
    }
    return static_cast<int>(comparison_->differences().size());
}

int DifferenceModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 3;
}

QVariant DifferenceModel::data(const QModelIndex& index, int role) const {
    // IndexIsValid refuses invalid and out-of-range indexes. With no comparison rowCount is 0, so
    // comparison_ is never read when it is null.
    if (role != Qt::DisplayRole || !checkIndex(index, CheckIndexOption::IndexIsValid)) {
        return {};
    }
    const std::size_t address = comparison_->differences()[static_cast<std::size_t>(index.row())];
    const auto buffer = source_.bytes();
    switch (index.column()) {
    case 0:
        // Shows the address as at least six upper-case hex digits, so 0x1F0 is "0001F0"; a longer
        // address is not cut.
        return QString::number(address, 16).toUpper().rightJustified(6, '0');
    case 1:
        // The buffer may be shorter than the file, and an address past its end shows "--".
        return byteText(address < buffer.size() ? std::optional(buffer[address]) : std::nullopt);
    default:
        return byteText(comparison_->fileByte(address));
    }
}

QVariant DifferenceModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Only the column headers have text.
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal) {
        return {};
    }
    switch (section) {
    case 0:
        return qtText(texts::window().hexDifferenceAddress);
    case 1:
        return qtText(texts::window().hexDifferenceBuffer);
    default:
        return qtText(texts::window().hexDifferenceFile);
    }
}

} // namespace korvanel
