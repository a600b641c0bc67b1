// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractTableModel>

#include <cstddef>
#include <cstdint>

namespace korvanel {

class BufferComparison;
class HexSource;

// The buffer as a table of 16 bytes a row: columns 0 to 15 in hex, 16 to 31 the same bytes as
// characters. Rows reach to the buffer's length or the chip's size, whichever is larger; the
// row header is the row's address. Every cell is computed when asked for, so a 16 MiB buffer
// costs no more than a small one.
class HexModel final : public QAbstractTableModel {
    Q_OBJECT

  public:
    static constexpr int bytesPerRow = 16;
    static constexpr int columns = 2 * bytesPerRow;

    enum class CellKind {
        Data,       // a byte of the buffer, inside the chip
        Padding,    // past the buffer, inside the chip: the 0xFF that programming sends
        BeyondChip, // a byte of the buffer that does not fit the selected chip
        None,       // past both: the rest of the last row
    };
    static constexpr int cellKindRole = Qt::UserRole + 1;

    // What a byte's colour tells beyond its kind; a difference from the compared file shows
    // over a change.
    enum class Mark {
        None,
        Changed, // since the last load, read or save
        Differs, // from the file the buffer is compared with
    };
    static constexpr int markRole = Qt::UserRole + 2;

    explicit HexModel(HexSource& source, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // A hex cell takes one or two hex digits, a character cell one character from space to '~'.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    static bool isTextColumn(int column) { return column >= bytesPerRow; }
    static std::size_t addressOf(const QModelIndex& index);
    QModelIndex indexOf(std::size_t address, bool textColumn = false) const;
    CellKind kindAt(std::size_t address) const;
    Mark markAt(std::size_t address) const;

    // Null for none; the comparison must outlive its use here.
    void setComparison(const BufferComparison* comparison);

    // The source changed: its bytes, its length, the chip's size or read-only.
    void sourceChanged();

  signals:
    // A well-formed edit that the source refused.
    void editRefused();

  private:
    int rowsNeeded() const;

    HexSource& source_;
    const BufferComparison* comparison_ = nullptr;
    int rows_ = 0;
};

} // namespace korvanel
