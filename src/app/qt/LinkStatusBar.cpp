// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qt/LinkStatusBar.h"

#include "app/qt/ElidedLabel.h"
#include "app/qt/UiSupport.h"

#include <QLabel>

namespace korvanel {

LinkStatusBar::LinkStatusBar(QWidget* parent) : QStatusBar(parent) {
    setObjectName("linkStatus");
    // The window cannot be resized; a grip would suggest it can.
    setSizeGripEnabled(false);
    port_ = new QLabel(this);
    port_->setObjectName("linkPort");
    port_->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    // The longer texts give up room, cut, with the whole text in their tool tips.
    state_ = new ElidedLabel(this);
    state_->setObjectName("linkState");
    jsonLogFailure_ = new ElidedLabel(this);
    jsonLogFailure_->setObjectName("linkJsonLogFailure");
    jsonLogFailure_->setStyleSheet(QStringLiteral("color: #c00000"));
    jsonLogFailure_->hide();
    // The last operation's outcome takes the place of its progress, which is empty by then.
    outcome_ = new ElidedLabel(this);
    outcome_->setObjectName("linkOutcome");
    outcome_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    progress_ = new QLabel(this);
    progress_->setObjectName("linkProgress");
    progress_->setContentsMargins(0, 0, 6, 0);
    addWidget(port_);
    addWidget(state_);
    addWidget(jsonLogFailure_);
    addWidget(outcome_, 1);
    addPermanentWidget(progress_);
}

void LinkStatusBar::display(const LinkStatus& status) {
    port_->setText(qtText(status.portText()));
    port_->setToolTip(port_->text());
    state_->setFullText(qtText(status.stateText()));
    outcome_->setFullText(qtText(status.outcomeText()));
    progress_->setText(qtText(status.progressText()));
}

void LinkStatusBar::showJsonLogFailure(const std::string& message) {
    jsonLogFailure_->setFullText(qtText(message));
    jsonLogFailure_->setVisible(!message.empty());
}

} // namespace korvanel
