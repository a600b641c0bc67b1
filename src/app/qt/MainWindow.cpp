// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qt/MainWindow.h"

#include "app/RecentFiles.h"
#include "app/ToolBar.h"
#include "app/qt/AboutBox.h"
#include "app/qt/LinkStatusBar.h"
#include "app/qt/LogWindow.h"
#include "app/qt/PortsDialog.h"
#include "app/qt/UiSupport.h"
#include "catalogue/Catalogue.h"
#include "hexview/HexPlacement.h"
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
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QSvgRenderer>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <algorithm>
#include <functional>

// The resources live in a static library, whose unreferenced initialiser the linker drops.
static void initResources() {
    // Registers the resource bundle named korvanel, so the ":/icons/" and ":/pictures/" paths used
    // below resolve; the constructor calls it before the window icon is loaded.
    Q_INIT_RESOURCE(korvanel);
}

namespace korvanel {

namespace {

// Pale orange behind the family lists and the buffer text box, set through setBackground.
const QColor listBackground(255, 224, 192);

// The client area's fixed width; fitStatus also keeps the status label inside it.
constexpr int clientWidth = fromTwips(8280);
// Long paths in the recent files are shortened in the middle, keeping drive and name.
constexpr int recentWidth = 480;
constexpr int clientHeight = fromTwips(4605);
constexpr int toolBarHeight = fromTwips(660);
// Buttons sit edge to edge and are centred in the bar's height: their top is half of what the
// bar's height exceeds a button's.
constexpr QSize toolButtonSize(fromTwips(585), fromTwips(570));
constexpr QSize toolIconSize(32, 32);
constexpr int separatorWidth = 8;

// Pixel sizes keep the type in step with the pixel layout whatever the screen's dots per
// inch: 8.25, 9.75, 10 and 12 points at 96 dots per inch.
constexpr int smallPixels = 11;
// Failure status text uses failurePixels and normal status text statusPixels; headingPixels is
// where fittedHeading starts before shrinking.
constexpr int failurePixels = 13;
constexpr int statusPixels = 16;
constexpr int headingPixels = 48;

// Icon number n of the tool bar's icon list is iconFiles[n - 1].
constexpr std::array<const char*, 11> iconFiles{
    "load", "save",       "clear",        "program",    "verify",      "blank",
    "read", "family_iic", "family_mware", "family_spi", "family_other"};

// A button whose pressed look belongs to the logic: a click reports itself but leaves the
// look as it was.
class LogicPressedButton final : public QToolButton {
  public:
    using QToolButton::QToolButton;

  protected:
    // Qt calls this on each click to flip the check state; doing nothing keeps the mark while
    // clicked is still emitted, so only setButtonPressed changes it.
    void nextCheckState() override {}
};

// Draws its picture as vectors at its natural size, so it stays sharp at any pixel ratio.
class SvgPicture final : public QWidget {
  public:
    // The file is read once here; naturalSize is the size the picture declares for itself.
    SvgPicture(const QString& file, QWidget* parent) : QWidget(parent), renderer_(file) {}

    QSize naturalSize() const { return renderer_.defaultSize(); }

  protected:
    // Renders into the natural size from the top-left, not the widget's rectangle, so a widget
    // laid out larger never stretches the picture.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        renderer_.render(&painter, QRectF(QPointF(0, 0), QSizeF(naturalSize())));
    }

  private:
    QSvgRenderer renderer_;
};

// Starts from the application's font, so the family follows the system and only size and weight
// are set.
QFont sansFont(int pixels, bool bold) {
    QFont font = QApplication::font();
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// Both roles are set, Base for text fields and Button for combo box faces, so the one colour
// reaches the line edit and the lists alike.
void setBackground(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, colour);
    palette.setColor(QPalette::Button, colour);
    widget->setPalette(palette);
}

// WindowText is the role labels and group box titles draw their text with; children inherit it
// unless they set their own.
void setTextColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

// A label that grows with its text keeps its designed left edge and never gets smaller
// than designed.
QLabel* addLabel(QWidget* parent, std::string_view text, const QRect& designed, bool bold = false) {
    // Example: a designed width of 92 with a text needing 110 gives a label 110 wide at the same
    // x, so it grows to the right only.
    auto* label = new QLabel(qtText(text), parent);
    label->setFont(sansFont(smallPixels, bold));
    const QSize hint = label->sizeHint();
    label->setGeometry(designed.x(), designed.y(), std::max(designed.width(), hint.width()),
                       std::max(designed.height(), hint.height()));
    return label;
}

// The largest heading size up to the designed one at which the text fits the width.
QFont fittedHeading(QFont font, const QString& text, int width) {
    // Tries 48, 47 and so on, stopping at the first size whose advance fits the width; when none
    // fits, the loop leaves the font at 12 pixels, the last size it set, so the heading never goes
    // smaller than that.
    for (int pixels = headingPixels; pixels > smallPixels; --pixels) {
        font.setPixelSize(pixels);
        if (QFontMetrics(font).horizontalAdvance(text) <= width) {
            break;
        }
    }
    return font;
}

} // namespace

// The order matters: the menus exist before buildTools looks up their actions, the selection area
// is built before the tool bar so the bar can be raised over the family frame, and updateEnabled
// runs last because it touches the actions, buttons, lists and suffix box the builders create. The
// flags leave out a maximise button.
MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint) {
    initResources();
    setWindowTitle(qtText(texts::window().designedCaption));
    setWindowIcon(QIcon(QStringLiteral(":/icons/app.svg")));

    buildMenus();
    // Without this, dragEnterEvent and dropEvent are never called.
    setAcceptDrops(true);

    auto* client = new QWidget(this);
    client->setObjectName("client");
    client->setFixedSize(clientWidth, clientHeight);
    client->setFont(sansFont(smallPixels, false));
    setCentralWidget(client);
    // The menu bar's height depends on its font; the window takes whatever it needs above
    // the fixed client area and cannot be resized.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    buildSelection(client);
    buildBufferAndStatus(client);
    buildToolBar(client);
    // Below the designed client area: the window grows by the bar's height.
    linkStatus_ = new LinkStatusBar(this);
    setStatusBar(linkStatus_);
    updateEnabled();
}

// Until this is called commands_ is null, and every handler below drops the user's event rather
// than forwarding it.
void MainWindow::setCommands(FormCommands& commands) {
    commands_ = &commands;
}

void MainWindow::chooseLanguage(texts::Language language) {
    // stored is false when there is no settings store or the write fails; the marks then stay on
    // the language in use, texts::language(). Example: running in English, choosing Serbian with
    // no store leaves English checked and shows, in Serbian, the note that the choice was not
    // stored.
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
    // open() shows the note without blocking, and WA_DeleteOnClose frees it once the user closes
    // it, so repeated choices leave no notes behind.
    note->setAttribute(Qt::WA_DeleteOnClose);
    note->open();
}

void MainWindow::setPortSetup(SettingsStore& settings, const SerialPortList& ports) {
    // Kept as pointers; openPortSetup and placeHexView do nothing with them while they are null.
    settings_ = &settings;
    portList_ = &ports;
}

void MainWindow::setOperationLog(OperationLog& log) {
    log_ = &log;
}

void MainWindow::showLinkStatus(const LinkStatus& status) {
    linkStatus_->display(status);
}

void MainWindow::openPortSetup(int com, const std::string& device) {
    // The menu item calls this without an offer; with an empty device com is ignored. A PortSetup
    // is built afresh from the settings each time, and save() runs only when the dialog was
    // accepted, after which the logic learns whether anything changed and whether saving
    // succeeded.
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
    // A later offer replaces one still waiting. While hidden, showEvent queues the opening
    // instead; while shown, the zero timer opens the dialog once the current event has been
    // handled.
    if (isVisible()) {
        QTimer::singleShot(0, this, &MainWindow::openPendingOffer);
    }
}

void MainWindow::openPendingOffer() {
    if (!pendingOffer_) {
        return;
    }
    const auto [com, device] = *pendingOffer_;
    // Cleared before the modal dialog runs its own event loop, so a second queued timer finds
    // nothing. Example: two offers while shown queue two timers; the first opens the later offer,
    // the second returns above.
    pendingOffer_.reset();
    openPortSetup(com, device);
}

void MainWindow::openLog() {
    if (log_ == nullptr) {
        return;
    }
    // Built on first use as a child of this window, so it lives as long as the window; later calls
    // only bring the same log window forward.
    if (logWindow_ == nullptr) {
        logWindow_ = new LogWindow(*log_, this);
    }
    logWindow_->show();
    logWindow_->raise();
    logWindow_->activateWindow();
}

void MainWindow::buildMenus() {
    // busyActions_ gathers what setBusy disables. Save and stop are kept apart because their rules
    // differ: save also needs saveEnabled_, and stop is enabled only while busy. Exit is never
    // gathered, so leaving stays possible during an operation.
    QMenu* buffer = menuBar()->addMenu(qtText(texts::window().menuBuffer));
    buffer->setObjectName("mnuBaf");
    busyActions_.push_back(addCommand(buffer, "mnuLoad", texts::window().menuLoad,
                                      QKeySequence(Qt::Key_F3), &FormCommands::mnuLoad_Click));
    save_ = addCommand(buffer, "mnuSave", texts::window().menuSave, QKeySequence(Qt::Key_F2),
                       &FormCommands::mnuSave_Click);
    buffer->addSeparator()->setObjectName("mb1");
    busyActions_.push_back(addCommand(buffer, "mnuClear", texts::window().menuClear,
                                      QKeySequence(Qt::Key_F4), &FormCommands::mnuClear_Click));
    buffer->addSeparator()->setObjectName("mb4");
    addCommand(buffer, "mnuExit", texts::window().menuExit, QKeySequence(Qt::CTRL | Qt::Key_Q),
               &FormCommands::mnuExit_Click);
    buildRecentFiles(buffer);

    QMenu* program = menuBar()->addMenu(qtText(texts::window().menuProgram));
    program->setObjectName("mnuProg");
    busyActions_.push_back(addCommand(program, "mnuProgram", texts::window().menuProgramming,
                                      QKeySequence(Qt::Key_F5), &FormCommands::mnuProgram_Click));
    busyActions_.push_back(addCommand(program, "mnuVerify", texts::window().menuVerify,
                                      QKeySequence(Qt::Key_F6), &FormCommands::mnuVerify_Click));
    busyActions_.push_back(addCommand(program, "mnuBlank", texts::window().menuBlank,
                                      QKeySequence(Qt::Key_F7), &FormCommands::mnuBlank_Click));
    busyActions_.push_back(addCommand(program, "mnuRead", texts::window().menuRead,
                                      QKeySequence(Qt::Key_F8), &FormCommands::mnuRead_Click));
    stop_ = addCommand(program, "mnuStop", texts::window().menuStop, QKeySequence(Qt::Key_Escape),
                       &FormCommands::mnuStop_Click);

    QMenu* options = menuBar()->addMenu(qtText(texts::window().menuOptions));
    options->setObjectName("mnuOpt");
    QMenu* port = options->addMenu(qtText(texts::window().menuPort));
    port->setObjectName("mnuPort");
    // ports_ is indexed by COM number, 1 to comCount; COM1 starts checked until the logic reports
    // the port that opened.
    for (int n = 1; n <= settings::comCount; ++n) {
        QAction* item = port->addAction(QStringLiteral("COM%1").arg(n));
        item->setObjectName(QStringLiteral("selcom%1").arg(n));
        item->setCheckable(true);
        item->setChecked(n == 1);
        // The mark shows the port that opened, which only the logic knows: undo Qt's own
        // toggle before reporting the click.
        connect(item, &QAction::triggered, this, [this, item, n](bool checked) {
            // Example: clicking an unchecked COM2 makes Qt check it and pass true; this unchecks
            // it again, and the mark appears only when the logic calls setPortChecked.
            item->setChecked(!checked);
            if (commands_ != nullptr) {
                commands_->selcom_Click(n);
            }
        });
        ports_[n] = item;
        busyActions_.push_back(item);
    }
    portSetup_ = options->addAction(qtText(texts::window().menuPortSetup));
    portSetup_->setObjectName("mnuPortSetup");
    connect(portSetup_, &QAction::triggered, this, [this] { openPortSetup(); });
    jsonLog_ = options->addAction(qtText(texts::window().menuJsonLog));
    jsonLog_->setObjectName("mnuJsonLog");
    jsonLog_->setCheckable(true);
    // The mark shows whether the log is on, which only the logic knows.
    connect(jsonLog_, &QAction::triggered, this, [this](bool checked) {
        // The mark comes back through setJsonLogFile, which checks the item when the logic reports
        // a file.
        jsonLog_->setChecked(!checked);
        if (commands_ != nullptr) {
            commands_->mnuJsonLog_Click();
        }
    });
    busyActions_.push_back(jsonLog_);
    QMenu* language = options->addMenu(qtText(texts::window().menuLanguage));
    language->setObjectName("mnuLanguage");
    // Object names end in the language code; the running language, texts::language(), is checked
    // at start, and chooseLanguage moves the marks.
    for (const texts::Language each : {texts::Language::Serbian, texts::Language::English}) {
        QAction* item = language->addAction(qtText(each == texts::Language::Serbian
                                                       ? texts::window().languageSerbian
                                                       : texts::window().languageEnglish));
        item->setObjectName(QStringLiteral("mnuLanguage_") + qtText(texts::languageCode(each)));
        item->setCheckable(true);
        item->setChecked(each == texts::language());
        connect(item, &QAction::triggered, this, [this, each] { chooseLanguage(each); });
        languages_.emplace_back(each, item);
        busyActions_.push_back(item);
    }

    QMenu* other = menuBar()->addMenu(qtText(texts::window().menuOther));
    other->setObjectName("mnuHelp");
    busyActions_.push_back(addCommand(other, "mnuAutor", texts::window().menuAbout, QKeySequence(),
                                      &FormCommands::mnuAutor_Click));

    // Last, so the findChild lookups there find the actions created above.
    buildTools();
}

// Hidden until there is a file to list.
void MainWindow::buildRecentFiles(QMenu* buffer) {
    // One hidden item per slot, RecentFiles::capacity in all, is made once; setRecentFiles fills
    // and shows them. Each reports its 1-based slot number.
    recentSeparator_ = buffer->addSeparator();
    recentSeparator_->setObjectName("mbRecent");
    recentSeparator_->setVisible(false);
    for (int n = 1; n <= static_cast<int>(RecentFiles::capacity); ++n) {
        QAction* item = buffer->addAction(QString());
        item->setObjectName(QStringLiteral("mnuRecent%1").arg(n));
        item->setVisible(false);
        connect(item, &QAction::triggered, this, [this, n] {
            if (commands_ != nullptr) {
                commands_->mnuRecent_Click(n);
            }
        });
        recent_.push_back(item);
        busyActions_.push_back(item);
    }
}

// The view only looks while an operation runs, so it stays at hand then too.
void MainWindow::buildTools() {
    QMenu* tools = menuBar()->addMenu(qtText(texts::window().menuTools));
    tools->setObjectName("mnuTools");
    QAction* hexView = tools->addAction(qtText(texts::window().menuHexView));
    hexView->setObjectName("mnuHexView");
    hexView->setShortcut(QKeySequence(Qt::Key_F9));
    // Added to the window so F9 works before the menu has ever opened.
    addAction(hexView);
    connect(hexView, &QAction::triggered, this, &MainWindow::showHexView);
    logAction_ = tools->addAction(qtText(texts::window().menuLog));
    logAction_->setObjectName("mnuLog");
    connect(logAction_, &QAction::triggered, this, &MainWindow::openLog);
    busyActions_.push_back(addCommand(tools, "mnuCompare", texts::window().menuCompare,
                                      QKeySequence(), &FormCommands::mnuCompare_Click));

    // These same action objects are later added to the hex window, so their shortcuts fire while
    // it has focus. Each name is one that addCommand gave in buildMenus.
    for (const char* name : {"mnuSave", "mnuLoad", "mnuProgram", "mnuVerify", "mnuBlank", "mnuRead",
                             "mnuStop", "mnuExit"}) {
        sharedShortcuts_.push_back(findChild<QAction*>(name));
    }
    sharedShortcuts_.push_back(hexView);
}

void MainWindow::attachHexView(HexSource& source) {
    hexSource_ = &source;
}

void MainWindow::hexSourceChanged() {
    // Does nothing before the view has been built.
    if (hexWindow_ != nullptr) {
        hexWindow_->sourceChanged();
    }
}

// Building the view costs a noticeable share of the start, so it waits until wanted.
void MainWindow::showHexView() {
    // Without an attached source no view is built. On the first call the window is made, given the
    // shared shortcuts and the compare link, and placed; placeChanged is connected only after that
    // placement, so places are remembered from then on.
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
    }
    hexWindow_->show();
    hexWindow_->raise();
    hexWindow_->activateWindow();
}

void MainWindow::placeHexView() {
    const QScreen* screen = this->screen();
    // With no screen, the view keeps the place Qt gives it.
    if (screen == nullptr) {
        return;
    }
    std::optional<QRect> remembered;
    if (settings_ != nullptr) {
        remembered = parsePlace(setting::hexView.read(*settings_));
    }
    // The hex view has no frame yet; the main window's tells what the system adds.
    const QRect frame = frameGeometry();
    // Example: a frame left edge at 100 and a client left edge at 108 give a left margin of 8.
    // keepClear spans the main window's frame from its top down to the tool bar's last row on
    // screen; hexViewPlace works in frame sizes, and its result is turned back into a client size
    // for resize and a frame corner for move.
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
    // Stores the frame rectangle, the same kind placeHexView reads back through parsePlace.
    setting::hexView.write(*settings_, placeText(hexWindow_->frameGeometry()));
}

void MainWindow::showComparison(const std::string& name, std::vector<std::uint8_t> fileBytes) {
    // When showHexView builds nothing, for want of a source, the bytes are dropped.
    showHexView();
    if (hexWindow_ != nullptr) {
        hexWindow_->compareWith(name, std::move(fileBytes));
    }
}

void MainWindow::setJsonLogFile(const std::string& path) {
    // The check mark follows the logic: any path checks it, and an empty one unchecks it and
    // restores the plain caption.
    jsonLog_->setChecked(!path.empty());
    if (path.empty()) {
        jsonLog_->setText(qtText(texts::window().menuJsonLog));
        jsonLog_->setStatusTip({});
        return;
    }
    // A '&' in the name is a letter, not the mark of a shortcut.
    QString name = QFileInfo(qtText(path)).fileName();
    // Example: a file a&b.json goes into the text as a&&b.json, which the menu draws as a&b.json;
    // the status tip holds the whole path with the system's separators.
    name.replace(QLatin1Char('&'), QStringLiteral("&&"));
    jsonLog_->setText(qtText(texts::window().menuJsonLogTo(name.toStdString())));
    jsonLog_->setStatusTip(QDir::toNativeSeparators(qtText(path)));
}

void MainWindow::showJsonLogFailure(const std::string& message) {
    linkStatus_->showJsonLogFailure(message);
}

void MainWindow::setRecentFiles(const std::vector<std::string>& paths) {
    // Fills one slot per path, in the order given; paths beyond the slots are not shown and unused
    // slots hide. The caption "&1 ..." gives slot 1 the key 1; the path is shortened in its middle
    // to recentWidth pixels of the window's font, and the tool tip keeps it whole. An empty list
    // also hides the separator.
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

QAction* MainWindow::addCommand(QMenu* menu, const char* name, std::string_view caption,
                                const QKeySequence& shortcut, Handler handler) {
    // Handler points at a FormCommands member; a click calls it on commands_ only once setCommands
    // has set that.
    QAction* action = menu->addAction(qtText(caption));
    action->setObjectName(name);
    action->setShortcut(shortcut);
    // Also on the window itself, so the shortcut works before the menu has ever opened.
    addAction(action);
    // Through std::function: GCC 12 with the sanitizers reports the bare member pointer in
    // the lambda as maybe uninitialised.
    const std::function<void(FormCommands&)> command = handler;
    connect(action, &QAction::triggered, this, [this, command] {
        if (commands_ != nullptr) {
            command(*commands_);
        }
    });
    return action;
}

void MainWindow::buildToolBar(QWidget* client) {
    // Walks the toolBar table left to right: a separator only moves the next button separatorWidth
    // pixels on, and each button takes toolButtonSize's width.
    auto* bar = new QWidget(client);
    toolBar_ = bar;
    bar->setObjectName("Toolbar1");
    bar->setGeometry(0, 0, clientWidth, toolBarHeight);
    // The family frame below reaches up into the bar's height; the bar hides that part.
    bar->setAutoFillBackground(true);

    families_ = new QButtonGroup(this);
    families_->setExclusive(true);

    const int top = (toolBarHeight - toolButtonSize.height()) / 2;
    int left = 0;
    for (const ToolButton& entry : toolBar) {
        if (entry.style == ButtonStyle::Separator) {
            left += separatorWidth;
            continue;
        }
        // Buttons program to read are checkable yet never toggle themselves; Group buttons join
        // the exclusive families_ group under their index and toggle as Qt does.
        const bool logicPressed = entry.index >= button::program && entry.index <= button::read;
        QToolButton* tool = logicPressed ? new LogicPressedButton(bar) : new QToolButton(bar);
        tool->setObjectName(qtText(entry.key));
        // Icon numbers run from 1 to the size of iconFiles; at() throws std::out_of_range for any
        // other.
        tool->setIcon(QIcon(QStringLiteral(":/icons/%1.svg").arg(iconFiles.at(entry.icon - 1))));
        tool->setIconSize(toolIconSize);
        tool->setGeometry(QRect(QPoint(left, top), toolButtonSize));
        tool->setToolTip(qtText(entry.toolTip));
        tool->setAccessibleName(qtText(entry.toolTip));
        tool->setAccessibleDescription(qtText(entry.description));
        tool->setFocusPolicy(Qt::NoFocus);
        tool->setCheckable(logicPressed || entry.style == ButtonStyle::Group);
        if (entry.style == ButtonStyle::Group) {
            families_->addButton(tool, entry.index);
        }
        connect(tool, &QToolButton::clicked, this, [this, index = entry.index, key = entry.key] {
            if (commands_ != nullptr) {
                commands_->Toolbar1_ButtonClick(index, key);
            }
        });
        // buttons_ is indexed by each entry's index; slots with no entry stay null, which
        // updateEnabled and setButtonPressed check.
        buttons_[entry.index] = tool;
        left += toolButtonSize.width();
    }
    // Raised above the family frame, made earlier in buildSelection, whose top reaches into the
    // bar.
    bar->raise();
}

void MainWindow::buildSelection(QWidget* client) {
    // The frame shows its control name as its title, as the form always has.
    auto* familyFrame = new QGroupBox(QStringLiteral("Frame4"), client);
    familyFrame->setObjectName("Frame4");
    familyFrame->setGeometry(twipsRect(5180, 360, 2360, 615));
    addLabel(familyFrame, texts::window().familyLabel, twipsRect(480, 360, 1380, 195))
        ->setObjectName("Label4");

    auto* model =
        addLabel(client, texts::window().modelLabel, twipsRect(5160, 1080, 720, 195), true);
    model->setObjectName("Label3");
    model->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // One list per family, each filled at start with its parts' names and their sizes as item
    // data; nothing is selected and only family 1 is shown.
    for (int family = 1; family <= familyCount; ++family) {
        auto* list = new QComboBox(client);
        list->setObjectName(QStringLiteral("DEVICE%1").arg(family));
        list->setEditable(false);
        list->setToolTip(qtText(texts::window().tipList));
        setBackground(list, listBackground);
        for (const DeviceEntry& part : familyParts(family)) {
            list->addItem(qtText(part.name), part.size);
        }
        list->setCurrentIndex(-1);
        list->setVisible(family == 1);
        // activated comes only from the user, so setListPosition changing the index reports
        // nothing back to the logic.
        connect(list, &QComboBox::activated, this, [this, family](int position) {
            if (commands_ != nullptr) {
                commands_->DEVICE_Click(family, position);
            }
        });
        lists_[family] = list;
    }
    // The lists share one place, so they share the width that the longest name needs; the
    // suffix frame below keeps their width.
    QRect listPlace = twipsRect(5160, 1320, 1335, 315);
    // Example: if the hints were 90, 140 and 110 against a narrower designed width, every list
    // would be 140 wide.
    for (int family = 1; family <= familyCount; ++family) {
        listPlace.setWidth(std::max(listPlace.width(), lists_[family]->sizeHint().width()));
    }
    for (int family = 1; family <= familyCount; ++family) {
        lists_[family]->setGeometry(listPlace);
    }

    suffixFrame_ = new QGroupBox(qtText(texts::window().suffixFrame), client);
    suffixFrame_->setObjectName("sufiks");
    const QRect suffixPlace = twipsRect(5160, 1920, 1335, 615);
    suffixFrame_->setGeometry(suffixPlace.x(), suffixPlace.y(), listPlace.width(),
                              suffixPlace.height());
    // The red caption comes from WindowText on the frame; the box inside would inherit it and is
    // set back to the application's colour.
    setTextColour(suffixFrame_, Qt::red);
    suffixBox_ = new QCheckBox(qtText(texts::window().suffixBox), suffixFrame_);
    suffixBox_->setObjectName("s93x");
    // Only the frame's caption is red.
    setTextColour(suffixBox_, QApplication::palette().color(QPalette::WindowText));
    suffixBox_->setFont(sansFont(smallPixels, true));
    suffixBox_->setToolTip(qtText(texts::window().tipSuffixBox));
    const QRect box = twipsRect(120, 240, 1095, 255);
    suffixBox_->setGeometry(box.x(), box.y(), std::max(box.width(), suffixBox_->sizeHint().width()),
                            box.height());
    suffixFrame_->setVisible(false);
    // clicked fires only on the user's click, not when setSuffixChecked changes the mark, so the
    // logic hears only the user.
    connect(suffixBox_, &QCheckBox::clicked, this, [this](bool checked) {
        if (commands_ != nullptr) {
            commands_->s93x_Click(checked);
        }
    });

    auto* selectedFrame = new QGroupBox(qtText(texts::window().selectedFrame), client);
    selectedFrame->setObjectName("Frame2");
    selectedFrame->setGeometry(twipsRect(120, 1200, 4575, 1575));
    selectedName_ = new QLabel(selectedFrame);
    selectedName_->setObjectName("Selchip");
    selectedName_->setAlignment(Qt::AlignCenter);
    // The serif hint lets the system pick a like font where Times New Roman is missing.
    QFont heading(QStringLiteral("Times New Roman"));
    heading.setStyleHint(QFont::Serif);
    heading.setBold(true);
    heading.setPixelSize(headingPixels);
    selectedName_->setFont(heading);
    // Centred across the frame rather than at the designed left edge, so that a name wider
    // than designed still sits in the middle.
    const int inset = fromTwips(90);
    const QRect designed = twipsRect(1200, 360, 2235, 825);
    // The label spans the frame less inset on both sides and reaches from the designed top to
    // inset above the frame's bottom; setSelectedName fits the type to this width.
    selectedName_->setGeometry(inset, designed.y(), selectedFrame->width() - 2 * inset,
                               selectedFrame->height() - designed.y() - inset);

    const QRect picture = twipsRect(6960, 1200, 1095, 1770);
    // Both pictures share one place and are at least their natural size; showPackage shows the one
    // matching the package, DIP-8 at start.
    auto addPicture = [&](const char* name) {
        auto* svg = new SvgPicture(QStringLiteral(":/pictures/%1.svg").arg(name), client);
        svg->setObjectName(name);
        svg->setToolTip(qtText(texts::window().tipPackage));
        svg->setGeometry(QRect(picture.topLeft(), picture.size().expandedTo(svg->naturalSize())));
        return svg;
    };
    dip8_ = addPicture("dip8");
    dip14_ = addPicture("dip14");
    dip14_->setVisible(false);
}

void MainWindow::buildBufferAndStatus(QWidget* client) {
    // status_ and percent_ get no geometry here: setStatusStyle and fitPercent at the end size
    // them for their texts.
    addLabel(client, texts::window().bufferLabel, twipsRect(120, 3000, 2055, 255))
        ->setObjectName("Label1");

    bufferSource_ = new QLineEdit(client);
    bufferSource_->setObjectName("bafer");
    bufferSource_->setGeometry(twipsRect(120, 3240, 7935, 315));
    bufferSource_->setReadOnly(true);
    bufferSource_->setToolTip(qtText(texts::window().tipBuffer));
    setBackground(bufferSource_, listBackground);

    status_ = new QLabel(client);
    status_->setObjectName("status");
    status_->setAlignment(Qt::AlignCenter);

    addLabel(client, texts::window().statusLabel, twipsRect(120, 3840, 615, 255))
        ->setObjectName("Label2");

    percent_ = new QLabel(client);
    percent_->setObjectName("prc");
    percent_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    progress_ = new QProgressBar(client);
    progress_->setObjectName("pb1");
    progress_->setGeometry(twipsRect(120, 4080, 7935, 225));
    progress_->setRange(0, 100);
    progress_->setValue(0);
    progress_->setTextVisible(false);

    setStatusStyle(StatusStyle::Normal);
    fitPercent();
}

// The status grows with its text to both sides, keeping its designed centre.
void MainWindow::fitStatus() {
    // The width is the larger of designed and needed, capped at clientWidth, and left is clamped
    // into the client. Example: a centre at 270 with a text needing 400 gives left 70; a text
    // wider than the client starts at 0.
    const QRect designed = twipsRect(3532, 3720, 1110, 300);
    const QSize hint = status_->sizeHint();
    const int width = std::min(clientWidth, std::max(designed.width(), hint.width()));
    const int left = std::clamp(designed.center().x() - width / 2, 0, clientWidth - width);
    status_->setGeometry(left, designed.y(), width, std::max(designed.height(), hint.height()));
}

// The percentage is right-aligned, so it grows to the left.
void MainWindow::fitPercent() {
    // designed.right() + 1 is the right edge that stays put. Example: say designed left 504 and
    // width 32, ending at 535; a text needing 50 then starts at 486.
    const QRect designed = twipsRect(7560, 3840, 480, 195);
    const QSize hint = percent_->sizeHint();
    const int width = std::max(designed.width(), hint.width());
    percent_->setGeometry(designed.right() + 1 - width, designed.y(), width,
                          std::max(designed.height(), hint.height()));
}

void MainWindow::updateEnabled() {
    // Every action in busyActions_, every tool bar button and list, and the suffix box follow
    // idle; save is set again after the buttons' loop so its own rule wins, and stop is the
    // opposite of idle. The hex view item and exit are left as they are.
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
    // Cursor at the start, so a long path shows its beginning rather than its end.
    bufferSource_->setText(qtText(text));
    bufferSource_->setCursorPosition(0);
}

void MainWindow::setStatus(const std::string& text) {
    // Refits at once, since the label's size follows its text.
    status_->setText(qtText(text));
    fitStatus();
}

void MainWindow::setStatusStyle(StatusStyle style) {
    // Normal is 16 pixels bold black, Failure 13 pixels plain red; the new size changes the hint,
    // so the label is refitted.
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
    // Example: 150 shows as 100 and -5 as 0; an unchanged value returns before touching the bar.
    const int value = std::clamp(percent, 0, 100);
    if (value == progress_->value()) {
        return;
    }
    progress_->setUpdatesEnabled(false);
    progress_->setValue(value);
    progress_->setUpdatesEnabled(true);
}

void MainWindow::setButtonPressed(int index, bool pressed) {
    // Indexes outside buttons_, empty slots and buttons that cannot be checked are ignored.
    if (index < 1 || index >= static_cast<int>(buttons_.size())) {
        return;
    }
    QToolButton* tool = buttons_[index];
    if (tool == nullptr || !tool->isCheckable()) {
        return;
    }
    // An exclusive group refuses to release its pressed button.
    if (tool->group() == families_ && !pressed) {
        // Exclusivity is lifted just long enough to uncheck; pressing a family button goes through
        // the group, which releases the one pressed before.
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
    // Outside 1 to comCount nothing happens; the marks are not exclusive, so the logic clears and
    // sets each one itself.
    if (port >= 1 && port <= settings::comCount) {
        ports_[port]->setChecked(checked);
    }
}

void MainWindow::setListPosition(int family, int position) {
    // -1 clears the selection; no activated is sent, so the logic is not told.
    if (family >= 1 && family <= familyCount) {
        lists_[family]->setCurrentIndex(position);
    }
}

void MainWindow::showList(int family) {
    // Only the list for family is shown; a number outside 1 to familyCount hides them all.
    for (int n = 1; n <= familyCount; ++n) {
        lists_[n]->setVisible(n == family);
    }
}

void MainWindow::setSelectedName(const std::string& name) {
    const QString text = qtText(name);
    // The font is fitted to the label's fixed width before the text goes in.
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
    // Lets an open hex view refresh when an operation starts or ends.
    hexSourceChanged();
}

void MainWindow::focusBufferSource() {
    bufferSource_->setFocus(Qt::OtherFocusReason);
}

void MainWindow::showAbout() {
    // A new box on the stack each time, modal, destroyed when exec returns.
    AboutBox box(this);
    box.exec();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Leaving runs the logic's shutdown, which ends the program itself.
    event->ignore();
    // With no commands set the close button does nothing, as the event is ignored above.
    if (commands_ != nullptr) {
        commands_->mnuExit_Click();
    }
}

// A file dropped while an operation runs is refused by the logic like every other command.
void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    // Exactly one local file is accepted; several files or a remote URL leave the drag refused.
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.size() == 1 && urls.front().isLocalFile()) {
        event->acceptProposedAction();
    }
}

void MainWindow::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    // Checked again here; without commands the drop is not accepted.
    if (urls.size() != 1 || !urls.front().isLocalFile() || commands_ == nullptr) {
        return;
    }
    event->acceptProposedAction();
    commands_->loadFile(urls.front().toLocalFile().toStdString());
}

void MainWindow::showEvent(QShowEvent* event) {
    // Centred only on the first show, so a window restored from minimised keeps its place; an
    // offer made before that show opens once the window is up.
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
