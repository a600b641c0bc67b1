// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "monitor/OperationLog.h"

#include <QDialog>

class QTableWidget;

namespace korvanel {

// The operation log of this run, one row per operation, kept up to date while it is open.
// It does not take the window's input away, so it may stay open beside running operations.
class LogWindow final : public QDialog {
    Q_OBJECT

  public:
    explicit LogWindow(OperationLog& log, QWidget* parent = nullptr);
    ~LogWindow() override;

    // The selected rows as lines of text; every row when none is selected.
    QString selectedText() const;
    void copySelection() const;

  private:
    void append(const LogEntry& entry);

    OperationLog& log_;
    QTableWidget* table_ = nullptr;
};

} // namespace korvanel
