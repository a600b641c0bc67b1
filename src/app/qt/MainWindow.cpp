// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qt/MainWindow.h"

#include "app/RecentFiles.h"
#include "app/ToolBar.h"
#include "app/qt/AboutBox.h"
#include "app/qt/LinkStatusBar.h"
#include "app/qt/LogWindow.h"
#include "app/qt/MainWindowLook.h"
#include "app/qt/PortsDialog.h"
#include "app/qt/UiSupport.h"
#include "catalogue/Catalogue.h"
#include "hexview/HexWindow.h"
#include "platform/SettingsStore.h"
#include "settings/SettingKeys.h"
#include "texts/WindowTexts.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <algorithm>
#include <functional>

namespace korvanel {

using namespace window_look;

void MainWindow::setCommands(FormCommands& commands) {
    commands_ = &commands;
}

void MainWindow::chooseLanguage(texts::Language language) {
    const bool stored =
        settings_ != nullptr &&
        setting::language.write(*settings_, std::string(texts::languageCode(language)));
    for (const auto& [each, item] : languages_) {
        item->setChecked(stored ? each == language : each == texts::language());
    }
    // The texts already shown stay as they are until the next start; the note says so in the
    // language chosen, which the user reads.
    const auto& chosen = texts::window(language);
    auto* note =
        new QMessageBox(QMessageBox::Information, qtText(chosen.titleText),
                        qtText(stored ? chosen.languageAtNextStart : chosen.languageNotStored),
                        QMessageBox::Ok, this);
    note->setObjectName("languageNote");
    note->setAttribute(Qt::WA_DeleteOnClose);
    note->open();
}

void MainWindow::setPortSetup(SettingsStore& settings, const SerialPortList& ports) {
    settings_ = &settings;
    portList_ = &ports;
}

void MainWindow::setOperationLog(OperationLog& log) {
    log_ = &log;
}

void MainWindow::showLinkStatus(const LinkStatus& status) {
    linkStatus_->display(status);
    const std::string progress = status.progressText();
    linkText_ = qtText(progress.empty() ? status.outcomeText() : progress);
    showOperationInHexView();
}

void MainWindow::openPortSetup(int com, const std::string& device) {
    if (settings_ == nullptr || portList_ == nullptr) {
        return;
    }
    PortSetup setup(*settings_, *portList_);
    PortsDialog dialog(setup, this);
    if (!device.empty()) {
        dialog.offer(com, device);
    }
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    const PortSetup::SaveResult saved = setup.save();
    if (commands_ != nullptr) {
        commands_->portsChanged(saved.changed, saved.ok);
    }
}

void MainWindow::offerPortSetup(int com, const std::string& device) {
    // Start-up offers it before the window shows; the dialog belongs over the window.
    pendingOffer_ = {com, device};
    if (isVisible()) {
        QTimer::singleShot(0, this, &MainWindow::openPendingOffer);
    }
}

void MainWindow::openPendingOffer() {
    if (!pendingOffer_) {
        return;
    }
    const auto [com, device] = *pendingOffer_;
    pendingOffer_.reset();
    openPortSetup(com, device);
}

void MainWindow::openLog() {
    if (log_ == nullptr) {
        return;
    }
    if (logWindow_ == nullptr) {
        logWindow_ = new LogWindow(*log_, this);
    }
    logWindow_->show();
    logWindow_->raise();
    logWindow_->activateWindow();
}

void MainWindow::setJsonLogFile(const std::string& path) {
    jsonLog_->setChecked(!path.empty());
    if (path.empty()) {
        jsonLog_->setText(qtText(texts::window().menuJsonLog));
        jsonLog_->setStatusTip({});
        return;
    }
    // A '&' in the name is a letter, not the mark of a shortcut.
    QString name = QFileInfo(qtText(path)).fileName();
    name.replace(QLatin1Char('&'), QStringLiteral("&&"));
    jsonLog_->setText(qtText(texts::window().menuJsonLogTo(name.toStdString())));
    jsonLog_->setStatusTip(QDir::toNativeSeparators(qtText(path)));
}

void MainWindow::showJsonLogFailure(const std::string& message) {
    linkStatus_->showJsonLogFailure(message);
}

void MainWindow::showNote(const std::string& message) {
    constexpr int shownMs = 8000;
    linkStatus_->showMessage(qtText(message), shownMs);
}

void MainWindow::setRecentFiles(const std::vector<std::string>& paths) {
    for (std::size_t i = 0; i < recent_.size(); ++i) {
        const bool shown = i < paths.size();
        recent_[i]->setVisible(shown);
        if (shown) {
            const QString path = QDir::toNativeSeparators(qtText(paths[i]));
            recent_[i]->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(
                fontMetrics().elidedText(path, Qt::ElideMiddle, recentWidth)));
            recent_[i]->setToolTip(path);
        }
    }
    recentSeparator_->setVisible(!paths.empty());
}

// The status grows with its text to both sides, keeping its designed centre.
void MainWindow::fitStatus() {
    const QRect designed = twipsRect(3532, 3720, 1110, 300);
    const QSize hint = status_->sizeHint();
    const int width = std::min(clientWidth, std::max(designed.width(), hint.width()));
    const int left = std::clamp(designed.center().x() - width / 2, 0, clientWidth - width);
    status_->setGeometry(left, designed.y(), width, std::max(designed.height(), hint.height()));
}

// The percentage is right-aligned, so it grows to the left.
void MainWindow::fitPercent() {
    const QRect designed = twipsRect(7560, 3840, 480, 195);
    const QSize hint = percent_->sizeHint();
    const int width = std::max(designed.width(), hint.width());
    percent_->setGeometry(designed.right() + 1 - width, designed.y(), width,
                          std::max(designed.height(), hint.height()));
}

void MainWindow::updateEnabled() {
    const bool idle = !busy_;
    for (QAction* action : busyActions_) {
        action->setEnabled(idle);
    }
    save_->setEnabled(idle && saveEnabled_);
    stop_->setEnabled(busy_);
    portSetup_->setEnabled(idle);
    logAction_->setEnabled(idle);
    for (QToolButton* tool : buttons_) {
        if (tool != nullptr) {
            tool->setEnabled(idle);
        }
    }
    buttons_[button::save]->setEnabled(idle && saveEnabled_);
    for (QComboBox* list : lists_) {
        if (list != nullptr) {
            list->setEnabled(idle);
        }
    }
    suffixBox_->setEnabled(idle);
}

void MainWindow::setCaption(const std::string& text) {
    setWindowTitle(qtText(text));
}

void MainWindow::setBufferSource(const std::string& text) {
    bufferSource_->setText(qtText(text));
    bufferSource_->setCursorPosition(0);
}

void MainWindow::setStatus(const std::string& text) {
    status_->setText(qtText(text));
    fitStatus();
    showOperationInHexView();
}

void MainWindow::setStatusStyle(StatusStyle style) {
    const bool normal = style == StatusStyle::Normal;
    status_->setFont(sansFont(normal ? statusPixels : failurePixels, normal));
    setTextColour(status_, normal ? QColor(Qt::black) : QColor(Qt::red));
    fitStatus();
}

// Called for every byte moved, though the text takes about a hundred values an operation:
// setting the same text again would still measure and lay out the label each time.
void MainWindow::setPercentText(const std::string& text) {
    const QString converted = qtText(text);
    if (converted == percent_->text()) {
        return;
    }
    percent_->setText(converted);
    fitPercent();
}

// QProgressBar paints at once whenever its value changes; with updates held back for the call
// it asks for a paint instead, which the waiting code's next pass of the event loop does.
void MainWindow::setProgress(int percent) {
    const int value = std::clamp(percent, 0, 100);
    if (value == progress_->value()) {
        return;
    }
    progress_->setUpdatesEnabled(false);
    progress_->setValue(value);
    progress_->setUpdatesEnabled(true);
}

void MainWindow::setButtonPressed(int index, bool pressed) {
    if (index < 1 || index >= static_cast<int>(buttons_.size())) {
        return;
    }
    QToolButton* tool = buttons_[index];
    if (tool == nullptr || !tool->isCheckable()) {
        return;
    }
    // An exclusive group refuses to release its pressed button.
    if (tool->group() == families_ && !pressed) {
        families_->setExclusive(false);
        tool->setChecked(false);
        families_->setExclusive(true);
        return;
    }
    tool->setChecked(pressed);
}

void MainWindow::setSaveEnabled(bool enabled) {
    saveEnabled_ = enabled;
    updateEnabled();
}

void MainWindow::setPortChecked(int port, bool checked) {
    if (port >= 1 && port <= settings::comCount) {
        ports_[port]->setChecked(checked);
    }
}

void MainWindow::setListPosition(int family, int position) {
    if (family >= 1 && family <= familyCount) {
        lists_[family]->setCurrentIndex(position);
    }
}

void MainWindow::showList(int family) {
    for (int n = 1; n <= familyCount; ++n) {
        lists_[n]->setVisible(n == family);
    }
}

void MainWindow::setSelectedName(const std::string& name) {
    const QString text = qtText(name);
    selectedName_->setFont(fittedHeading(selectedName_->font(), text, selectedName_->width()));
    selectedName_->setText(text);
    // Another part: the chip's size in the hex view changes with it.
    hexSourceChanged();
}

void MainWindow::showPackage(Package package) {
    dip8_->setVisible(package == Package::Dip8);
    dip14_->setVisible(package == Package::Dip14);
}

void MainWindow::setSuffixVisible(bool visible) {
    suffixFrame_->setVisible(visible);
}

void MainWindow::setSuffixChecked(bool checked) {
    suffixBox_->setChecked(checked);
}

void MainWindow::setBusy(bool busy) {
    busy_ = busy;
    updateEnabled();
    hexSourceChanged();
}

void MainWindow::focusBufferSource() {
    bufferSource_->setFocus(Qt::OtherFocusReason);
}

void MainWindow::showAbout() {
    AboutBox box(this);
    box.exec();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Leaving runs the logic's shutdown, which ends the program itself.
    event->ignore();
    if (commands_ != nullptr) {
        commands_->mnuExit_Click();
    }
}

// A file dropped while an operation runs is refused by the logic like every other command.
void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.size() == 1 && urls.front().isLocalFile()) {
        event->acceptProposedAction();
    }
}

void MainWindow::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.size() != 1 || !urls.front().isLocalFile() || commands_ == nullptr) {
        return;
    }
    event->acceptProposedAction();
    commands_->loadFile(urls.front().toLocalFile().toStdString());
}

void MainWindow::showEvent(QShowEvent* event) {
    if (!placed_) {
        placed_ = true;
        centreOnScreen(*this);
        if (pendingOffer_) {
            QTimer::singleShot(0, this, &MainWindow::openPendingOffer);
        }
    }
    QMainWindow::showEvent(event);
}

} // namespace korvanel
