// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's geometry and widgets: menus, tool bar, selection, buffer and status.
#include "app/qt/MainWindow.h"

#include "app/RecentFiles.h"
#include "app/ToolBar.h"
#include "app/qt/LinkStatusBar.h"
#include "app/qt/MainWindowLook.h"
#include "app/qt/UiSupport.h"
#include "catalogue/Catalogue.h"
#include "texts/WindowTexts.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProgressBar>
#include <QSvgRenderer>
#include <QToolButton>
#include <QToolTip>

#include <algorithm>
#include <array>

// The resources live in a static library, whose unreferenced initialiser the linker drops.
static void initResources() {
    Q_INIT_RESOURCE(korvanel);
}

namespace korvanel {

using namespace window_look;

namespace {

// Shows a button's shortcut on a line under its tool tip, leaving the tool tip itself as it is.
class ShortcutInToolTip final : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* button = qobject_cast<QToolButton*>(watched);
        if (button == nullptr || event->type() != QEvent::ToolTip) {
            return QObject::eventFilter(watched, event);
        }
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(),
                           button->toolTip() + u'\n' +
                               button->shortcut().toString(QKeySequence::NativeText),
                           button);
        return true;
    }
};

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
    void nextCheckState() override {}
};

// Draws its picture as vectors at its natural size, so it stays sharp at any pixel ratio.
class SvgPicture final : public QWidget {
  public:
    SvgPicture(const QString& file, QWidget* parent) : QWidget(parent), renderer_(file) {}

    QSize naturalSize() const { return renderer_.defaultSize(); }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        renderer_.render(&painter, QRectF(QPointF(0, 0), QSizeF(naturalSize())));
    }

  private:
    QSvgRenderer renderer_;
};

} // namespace

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint) {
    initResources();
    setWindowTitle(qtText(texts::window().designedCaption));
    setWindowIcon(QIcon(QStringLiteral(":/icons/app.svg")));

    buildMenus();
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
    // Tab goes from the family to its part and on down the window, as the eye reads it.
    std::vector<QWidget*> tabChain;
    for (int family = 1; family <= familyCount; ++family) {
        tabChain.push_back(buttons_[static_cast<std::size_t>(button::firstFamily + family - 1)]);
    }
    for (int family = 1; family <= familyCount; ++family) {
        tabChain.push_back(lists_[static_cast<std::size_t>(family)]);
    }
    tabChain.push_back(suffixBox_);
    tabChain.push_back(bufferSource_);
    for (std::size_t i = 1; i < tabChain.size(); ++i) {
        setTabOrder(tabChain[i - 1], tabChain[i]);
    }
    updateEnabled();
}

void MainWindow::buildMenus() {
    QMenu* buffer = menuBar()->addMenu(qtText(texts::window().menuBuffer));
    buffer->setObjectName("mnuBaf");
    busyActions_.push_back(addCommand(buffer, "mnuLoad", texts::window().menuLoad, QKeySequence(Qt::Key_F3),
                                      &FormCommands::mnuLoad_Click));
    save_ = addCommand(buffer, "mnuSave", texts::window().menuSave, QKeySequence(Qt::Key_F2),
                       &FormCommands::mnuSave_Click);
    buffer->addSeparator()->setObjectName("mb1");
    busyActions_.push_back(addCommand(buffer, "mnuClear", texts::window().menuClear,
                                      QKeySequence(Qt::Key_F4), &FormCommands::mnuClear_Click));
    buffer->addSeparator()->setObjectName("mb4");
    // The recent files stand above "Kraj", as in every desktop program.
    buildRecentFiles(buffer);
    addCommand(buffer, "mnuExit", texts::window().menuExit, QKeySequence(Qt::CTRL | Qt::Key_Q),
               &FormCommands::mnuExit_Click);

    QMenu* program = menuBar()->addMenu(qtText(texts::window().menuProgram));
    program->setObjectName("mnuProg");
    busyActions_.push_back(addCommand(program, "mnuProgram", texts::window().menuProgramming,
                                      QKeySequence(Qt::Key_F5), &FormCommands::mnuProgram_Click));
    busyActions_.push_back(addCommand(program, "mnuVerify", texts::window().menuVerify,
                                      QKeySequence(Qt::Key_F6), &FormCommands::mnuVerify_Click));
    busyActions_.push_back(addCommand(program, "mnuBlank", texts::window().menuBlank,
                                      QKeySequence(Qt::Key_F7), &FormCommands::mnuBlank_Click));
    busyActions_.push_back(addCommand(program, "mnuRead", texts::window().menuRead, QKeySequence(Qt::Key_F8),
                                      &FormCommands::mnuRead_Click));
    stop_ = addCommand(program, "mnuStop", texts::window().menuStop, QKeySequence(Qt::Key_Escape),
                       &FormCommands::mnuStop_Click);

    QMenu* options = menuBar()->addMenu(qtText(texts::window().menuOptions));
    options->setObjectName("mnuOpt");
    QMenu* port = options->addMenu(qtText(texts::window().menuPort));
    port->setObjectName("mnuPort");
    for (int n = 1; n <= settings::comCount; ++n) {
        QAction* item = port->addAction(QStringLiteral("COM%1").arg(n));
        item->setObjectName(QStringLiteral("selcom%1").arg(n));
        item->setCheckable(true);
        item->setChecked(n == 1);
        // The mark shows the port that opened, which only the logic knows: undo Qt's own
        // toggle before reporting the click.
        connect(item, &QAction::triggered, this, [this, item, n](bool checked) {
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
        jsonLog_->setChecked(!checked);
        if (commands_ != nullptr) {
            commands_->mnuJsonLog_Click();
        }
    });
    busyActions_.push_back(jsonLog_);
    QMenu* language = options->addMenu(qtText(texts::window().menuLanguage));
    language->setObjectName("mnuLanguage");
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

    buildTools();
}

// Hidden until there is a file to list; the separator below them parts them from "Kraj".
void MainWindow::buildRecentFiles(QMenu* buffer) {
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
    recentSeparator_ = buffer->addSeparator();
    recentSeparator_->setObjectName("mbRecent");
    recentSeparator_->setVisible(false);
}

// The view only looks while an operation runs, so it stays at hand then too.
void MainWindow::buildTools() {
    QMenu* tools = menuBar()->addMenu(qtText(texts::window().menuTools));
    tools->setObjectName("mnuTools");
    QAction* hexView = tools->addAction(qtText(texts::window().menuHexView));
    hexView->setObjectName("mnuHexView");
    hexView->setShortcut(QKeySequence(Qt::Key_F9));
    addAction(hexView);
    connect(hexView, &QAction::triggered, this, &MainWindow::showHexView);
    logAction_ = tools->addAction(qtText(texts::window().menuLog));
    logAction_->setObjectName("mnuLog");
    connect(logAction_, &QAction::triggered, this, &MainWindow::openLog);
    busyActions_.push_back(addCommand(tools, "mnuCompare", texts::window().menuCompare, QKeySequence(),
                                      &FormCommands::mnuCompare_Click));

    for (const char* name : {"mnuSave", "mnuLoad", "mnuProgram", "mnuVerify", "mnuBlank", "mnuRead",
                             "mnuStop", "mnuExit"}) {
        sharedShortcuts_.push_back(findChild<QAction*>(name));
    }
    sharedShortcuts_.push_back(hexView);
}

QAction* MainWindow::addCommand(QMenu* menu, const char* name, std::string_view caption,
                                const QKeySequence& shortcut, Handler handler) {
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
    auto* bar = new QWidget(client);
    toolBar_ = bar;
    bar->setObjectName("Toolbar1");
    bar->setGeometry(0, 0, clientWidth, toolBarHeight);
    // The family frame below reaches up into the bar's height; the bar hides that part.
    bar->setAutoFillBackground(true);

    families_ = new QButtonGroup(this);
    families_->setExclusive(true);
    auto* shortcutTips = new ShortcutInToolTip(this);

    const int top = (toolBarHeight - toolButtonSize.height()) / 2;
    int left = 0;
    for (const ToolButton& entry : toolBar) {
        if (entry.style == ButtonStyle::Separator) {
            left += separatorWidth;
            continue;
        }
        const bool logicPressed = entry.index >= button::program && entry.index <= button::read;
        QToolButton* tool = logicPressed ? new LogicPressedButton(bar) : new QToolButton(bar);
        tool->setObjectName(qtText(entry.key));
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
            // No menu item chooses a family: the keyboard reaches them by shortcut and by Tab.
            const QKeySequence shortcut(
                QKeyCombination(Qt::CTRL, Qt::Key(Qt::Key_1 + entry.index - button::firstFamily)));
            tool->setShortcut(shortcut);
            tool->setFocusPolicy(Qt::TabFocus);
            tool->installEventFilter(shortcutTips);
        }
        connect(tool, &QToolButton::clicked, this, [this, index = entry.index, key = entry.key] {
            if (commands_ != nullptr) {
                commands_->Toolbar1_ButtonClick(index, key);
            }
        });
        buttons_[entry.index] = tool;
        left += toolButtonSize.width();
    }
    bar->raise();
}

void MainWindow::buildSelection(QWidget* client) {
    // The frame shows its control name as its title, as the form always has.
    auto* familyFrame = new QGroupBox(QStringLiteral("Frame4"), client);
    familyFrame->setObjectName("Frame4");
    familyFrame->setGeometry(twipsRect(5180, 360, 2360, 615));
    addLabel(familyFrame, texts::window().familyLabel, twipsRect(480, 360, 1380, 195))
        ->setObjectName("Label4");

    auto* model = addLabel(client, texts::window().modelLabel, twipsRect(5160, 1080, 720, 195), true);
    model->setObjectName("Label3");
    model->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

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
    QFont heading(QStringLiteral("Times New Roman"));
    heading.setStyleHint(QFont::Serif);
    heading.setBold(true);
    heading.setPixelSize(headingPixels);
    selectedName_->setFont(heading);
    // Centred across the frame rather than at the designed left edge, so that a name wider
    // than designed still sits in the middle.
    const int inset = fromTwips(90);
    const QRect designed = twipsRect(1200, 360, 2235, 825);
    selectedName_->setGeometry(inset, designed.y(), selectedFrame->width() - 2 * inset,
                               selectedFrame->height() - designed.y() - inset);

    const QRect picture = twipsRect(6960, 1200, 1095, 1770);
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
    addLabel(client, texts::window().bufferLabel, twipsRect(120, 3000, 2055, 255))->setObjectName("Label1");

    bufferSource_ = new QLineEdit(client);
    bufferSource_->setObjectName("bafer");
    bufferSource_->setGeometry(twipsRect(120, 3240, 7935, 315));
    bufferSource_->setReadOnly(true);
    bufferSource_->setToolTip(qtText(texts::window().tipBuffer));
    setBackground(bufferSource_, listBackground);

    status_ = new QLabel(client);
    status_->setObjectName("status");
    status_->setAlignment(Qt::AlignCenter);

    addLabel(client, texts::window().statusLabel, twipsRect(120, 3840, 615, 255))->setObjectName("Label2");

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

} // namespace korvanel
