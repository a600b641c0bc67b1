// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qt/LinkStatusBar.h"

#include "app/qt/UiSupport.h"

#include <QLabel>

namespace korvanel {

LinkStatusBar::LinkStatusBar(QWidget* parent) : QStatusBar(parent) {
    setObjectName("linkStatus");
    // The window cannot be resized; a grip would suggest it can.
    setSizeGripEnabled(false);
    port_ = new QLabel(this);
    port_->setObjectName("linkPort");
    // A long stable device name is cut rather than widening the fixed window; the tool tip
    // keeps it whole.
    port_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    state_ = new QLabel(this);
    state_->setObjectName("linkState");
    // The last operation's outcome takes the place of its progress, which is empty by then.
    outcome_ = new QLabel(this);
    outcome_->setObjectName("linkOutcome");
    progress_ = new QLabel(this);
    progress_->setObjectName("linkProgress");
    progress_->setContentsMargins(0, 0, 6, 0);
    // Takes the port's place while it shows: the window's width is fixed.
    jsonLogFailure_ = new QLabel(this);
    jsonLogFailure_->setObjectName("linkJsonLogFailure");
    jsonLogFailure_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    jsonLogFailure_->setStyleSheet(QStringLiteral("color: #c00000"));
    jsonLogFailure_->hide();
    addWidget(jsonLogFailure_, 1);
    addWidget(port_, 1);
    addWidget(state_);
    addPermanentWidget(outcome_);
    addPermanentWidget(progress_);
}

void LinkStatusBar::display(const LinkStatus& status) {
    port_->setText(qtText(status.portText()));
    port_->setToolTip(port_->text());
    state_->setText(qtText(status.stateText()));
    outcome_->setText(qtText(status.outcomeText()));
    progress_->setText(qtText(status.progressText()));
}

void LinkStatusBar::showJsonLogFailure(const std::string& message) {
    jsonLogFailure_->setText(qtText(message));
    jsonLogFailure_->setToolTip(jsonLogFailure_->text());
    jsonLogFailure_->setVisible(!message.empty());
    port_->setVisible(message.empty());
}

} // namespace korvanel
