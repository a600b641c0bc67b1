// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractTableModel>

namespace korvanel {

class BufferComparison;
class HexSource;

// The differences from the compared file, one a row: address, the buffer's byte and the
// file's, "--" where one of them ends before the address. Rows are computed when asked for.
class DifferenceModel final : public QAbstractTableModel {
    Q_OBJECT

  public:
    explicit DifferenceModel(const HexSource& source, QObject* parent = nullptr);

    // Null for none; the comparison must outlive its use here.
    void setComparison(const BufferComparison* comparison);
    // The comparison's differences were taken again.
    void refresh();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

  private:
    const HexSource& source_;
    const BufferComparison* comparison_ = nullptr;
};

} // namespace korvanel
