// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's hosting of the hex view: built when first wanted, placed, remembered, and
// told what the status shows.
#include "app/qt/MainWindow.h"

#include "app/qt/UiSupport.h"
#include "hexview/HexPlacement.h"
#include "hexview/HexWindow.h"
#include "platform/SettingsStore.h"
#include "settings/SettingKeys.h"

#include <QAction>
#include <QLabel>
#include <QScreen>

#include <optional>

namespace korvanel {

// The window's own status text ("C I T A N J E", "OK") and the status bar's progress or outcome.
void MainWindow::showOperationInHexView() {
    if (hexWindow_ == nullptr) {
        return;
    }
    QString line = status_->text();
    if (!line.isEmpty() && !linkText_.isEmpty()) {
        line += QStringLiteral("    ");
    }
    hexWindow_->setOperationText(line + linkText_);
}

void MainWindow::attachHexView(HexSource& source) {
    hexSource_ = &source;
}

void MainWindow::hexSourceChanged() {
    if (hexWindow_ != nullptr) {
        hexWindow_->sourceChanged();
    }
}

// Building the view costs a noticeable share of the start, so it waits until wanted.
void MainWindow::showHexView() {
    if (hexSource_ == nullptr) {
        return;
    }
    if (hexWindow_ == nullptr) {
        hexWindow_ = new HexWindow(*hexSource_, this);
        for (QAction* action : sharedShortcuts_) {
            hexWindow_->addAction(action);
        }
        connect(hexWindow_, &HexWindow::compareRequested, this, [this] {
            if (commands_ != nullptr) {
                commands_->mnuCompare_Click();
            }
        });
        placeHexView();
        connect(hexWindow_, &HexWindow::placeChanged, this, &MainWindow::rememberHexViewPlace);
        showOperationInHexView();
    }
    hexWindow_->show();
    hexWindow_->raise();
    hexWindow_->activateWindow();
}

void MainWindow::placeHexView() {
    const QScreen* screen = this->screen();
    if (screen == nullptr) {
        return;
    }
    std::optional<QRect> remembered;
    if (settings_ != nullptr) {
        remembered = parsePlace(setting::hexView.read(*settings_));
    }
    // The hex view has no frame yet; the main window's tells what the system adds.
    const QRect frame = frameGeometry();
    const QRect inner = geometry();
    const QMargins margins(inner.left() - frame.left(), inner.top() - frame.top(),
                           frame.right() - inner.right(), frame.bottom() - inner.bottom());
    const QRect keepClear(
        frame.topLeft(),
        QPoint(frame.right(), toolBar_->mapToGlobal(QPoint(0, 0)).y() + toolBar_->height() - 1));
    const QRect place = hexViewPlace(screen->availableGeometry(), frame, keepClear,
                                     hexWindow_->size().grownBy(margins), remembered);
    const QRect client = place.marginsRemoved(margins);
    hexWindow_->resize(client.size());
    hexWindow_->move(place.topLeft());
}

void MainWindow::rememberHexViewPlace() {
    if (settings_ == nullptr || hexWindow_ == nullptr) {
        return;
    }
    setting::hexView.write(*settings_, placeText(hexWindow_->frameGeometry()));
}

void MainWindow::showComparison(const std::string& name, std::vector<std::uint8_t> fileBytes) {
    showHexView();
    if (hexWindow_ != nullptr) {
        hexWindow_->compareWith(name, std::move(fileBytes));
    }
}

} // namespace korvanel
