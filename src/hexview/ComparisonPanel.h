// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWidget>

#include <cstddef>

class QLabel;
class QTableView;

namespace korvanel {

class BufferComparison;
class DifferenceModel;
class HexSource;

// The hex view's panel of a comparison with a file: how many bytes differ, the list of the
// differences (address, the buffer's byte, the file's), and the buttons that move between
// them or end the comparison.
class ComparisonPanel final : public QWidget {
    Q_OBJECT

  public:
    explicit ComparisonPanel(const HexSource& source, QWidget* parent = nullptr);

    // Lists the comparison's differences; null for none.
    void setComparison(const BufferComparison* comparison);
    // The buffer changed: the list and the count follow it.
    void refresh();
    // Marks the difference at position in the list and scrolls to it.
    void showDifference(std::size_t position);
    QString text() const;
    QTableView& differences() { return *differences_; }

  signals:
    void previousRequested();
    void nextRequested();
    void endRequested();
    // The user clicked the difference at position in the list.
    void differenceChosen(std::size_t position);

  private:
    const BufferComparison* comparison_ = nullptr;
    QLabel* text_ = nullptr;
    QTableView* differences_ = nullptr;
    DifferenceModel* model_ = nullptr;
};

} // namespace korvanel
