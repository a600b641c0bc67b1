// SPDX-License-Identifier: GPL-3.0-or-later
#include "hexview/ComparisonPanel.h"

#include "buffer/BufferComparison.h"
#include "hexview/DifferenceModel.h"
#include "platform/qt/QtText.h"
#include "texts/WindowTexts.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace korvanel {

ComparisonPanel::ComparisonPanel(const HexSource& source, QWidget* parent)
    : QWidget(parent), model_(new DifferenceModel(source, this)) {
    auto* panel = new QVBoxLayout(this);
    panel->setContentsMargins(0, 0, 0, 0);
    auto* top = new QHBoxLayout;
    text_ = new QLabel;
    top->addWidget(text_, 1);
    // Each button's click re-emits one of the panel's own signals, so whoever owns the panel
    // connects to the panel and never to the buttons.
    const auto addButton = [top, this](std::string_view caption,
                                       void (ComparisonPanel::*signal)()) {
        auto* button = new QPushButton(qtText(caption));
        top->addWidget(button);
        connect(button, &QPushButton::clicked, this, signal);
    };
    addButton(texts::window().hexPreviousDifference, &ComparisonPanel::previousRequested);
    addButton(texts::window().hexNextDifference, &ComparisonPanel::nextRequested);
    addButton(texts::window().hexEndComparison, &ComparisonPanel::endRequested);
    panel->addLayout(top);

    differences_ = new QTableView;
    differences_->setModel(model_);
    differences_->setSelectionBehavior(QAbstractItemView::SelectRows);
    differences_->setSelectionMode(QAbstractItemView::SingleSelection);
    differences_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    differences_->verticalHeader()->hide();
    differences_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    differences_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // The table is held to eight lines of its fixed-width font, and further differences scroll.
    differences_->setMaximumHeight(8 * QFontMetrics(differences_->font()).height());
    // The clicked row of the model is reported as the position in the difference list.
    connect(differences_, &QTableView::clicked, this, [this](const QModelIndex& row) {
        emit differenceChosen(static_cast<std::size_t>(row.row()));
    });
    panel->addWidget(differences_);
}

// The panel does not own the comparison; the pointer is used by refresh and must stay valid until
// it is replaced.
void ComparisonPanel::setComparison(const BufferComparison* comparison) {
    comparison_ = comparison;
    model_->setComparison(comparison);
    refresh();
}

void ComparisonPanel::refresh() {
    model_->refresh();
    // With no comparison the count text is empty.
    text_->setText(comparison_ == nullptr
                       ? QString()
                       : qtText(texts::window().hexDifferences(comparison_->name(),
                                                      comparison_->differences().size())));
}

void ComparisonPanel::showDifference(std::size_t position) {
    // A position past the end of the list gives an invalid index instead of a row.
    const QModelIndex row = model_->index(static_cast<int>(position), 0);
    differences_->setCurrentIndex(row);
    differences_->scrollTo(row);
}

QString ComparisonPanel::text() const {
    return text_->text();
}

} // namespace korvanel
