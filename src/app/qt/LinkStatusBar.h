// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "monitor/LinkStatus.h"

#include <QStatusBar>

#include <string>

class QLabel;

namespace korvanel {

class ElidedLabel;

// The bar below the designed client area: the port and its device, the programmer's state,
// and the running operation's bytes and time left or, once it has ended, its outcome.
class LinkStatusBar final : public QStatusBar {
    Q_OBJECT

  public:
    explicit LinkStatusBar(QWidget* parent = nullptr);

    void display(const LinkStatus& status);
    // Why the JSON log missed an entry, or that its file holds for this run alone; hidden while
    // empty.
    void showJsonLogFailure(const std::string& message);

  private:
    // Never narrower than its text: the port is what the user checks first.
    QLabel* port_ = nullptr;
    ElidedLabel* state_ = nullptr;
    ElidedLabel* jsonLogFailure_ = nullptr;
    ElidedLabel* outcome_ = nullptr;
    QLabel* progress_ = nullptr;
};

} // namespace korvanel
