// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qt/LogWindow.h"

#include "app/qt/UiSupport.h"
#include "texts/WindowTexts.h"

#include <QAction>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeySequence>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <set>

namespace korvanel {

// Fills the table with the entries logged so far, then registers as the log's listener so later
// entries arrive as rows; the table's row order thus matches the order of log_.entries(), which
// selectedText relies on.
LogWindow::LogWindow(OperationLog& log, QWidget* parent) : QDialog(parent), log_(log) {
    setObjectName("LogWindow");
    setWindowTitle(qtText(texts::window().logTitle));
    setModal(false);

    table_ = new QTableWidget(0, static_cast<int>(logColumns), this);
    table_->setObjectName("entries");
    table_->setHorizontalHeaderLabels(
        {qtText(texts::window().logTime), qtText(texts::window().logOperation),
         qtText(texts::window().logPart), qtText(texts::window().logPort),
         qtText(texts::window().logResult), qtText(texts::window().logDuration),
         qtText(texts::window().logFile), qtText(texts::window().logCrc)});
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Rows are selected whole and several at once, so selectedRows() at copy time gives every
    // chosen entry.
    table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table_->verticalHeader()->setVisible(false);
    table_->horizontalHeader()->setStretchLastSection(false);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->setWordWrap(false);

    auto* copy = new QAction(qtText(texts::window().logCopy), this);
    copy->setShortcut(QKeySequence::Copy);
    // WidgetWithChildrenShortcut makes the copy key work while the table, a child, has focus,
    // without taking the key from the main window.
    copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(copy, &QAction::triggered, this, &LogWindow::copySelection);
    addAction(copy);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* copyButton =
        buttons->addButton(qtText(texts::window().logCopy), QDialogButtonBox::ActionRole);
    copyButton->setObjectName("copy");
    buttons->addButton(qtText(texts::window().logClose), QDialogButtonBox::RejectRole);
    connect(copyButton, &QPushButton::clicked, this, &LogWindow::copySelection);
    connect(buttons, &QDialogButtonBox::rejected, this, &LogWindow::close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table_);
    layout->addWidget(buttons);
    resize(900, 320);

    for (const LogEntry& entry : log_.entries()) {
        append(entry);
    }
    log_.setListener([this](const LogEntry& entry) { append(entry); });
}

// The listener captures this; clearing it keeps the log from calling append on a window that is
// already gone.
LogWindow::~LogWindow() {
    log_.setListener({});
}

// Adds one row at the bottom, one cell per field from logFields, and scrolls so the newest entry
// stays in view.
void LogWindow::append(const LogEntry& entry) {
    const int row = table_->rowCount();
    table_->insertRow(row);
    const auto fields = logFields(entry);
    for (std::size_t column = 0; column < fields.size(); ++column) {
        table_->setItem(row, static_cast<int>(column),
                        new QTableWidgetItem(qtText(fields[column])));
    }
    table_->scrollToBottom();
}

// Selected row numbers are collected in a set, then the entries are walked in log order, so lines
// come out in log order whatever order the user picked them in. Example: rows 2 and 0 selected of
// three give the lines of entries 0 and 2; with nothing selected, all three.
QString LogWindow::selectedText() const {
    std::set<int> rows;
    for (const QModelIndex& index : table_->selectionModel()->selectedRows()) {
        rows.insert(index.row());
    }
    const auto& entries = log_.entries();
    QString text;
    for (int row = 0; row < static_cast<int>(entries.size()); ++row) {
        if (rows.empty() || rows.count(row) != 0) {
            text += qtText(logLine(entries[static_cast<std::size_t>(row)])) + u'\n';
        }
    }
    return text;
}

void LogWindow::copySelection() const {
    QGuiApplication::clipboard()->setText(selectedText());
}

} // namespace korvanel
