// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qt/MainWindow.h"
#include "FakePortList.h"
#include "Fakes.h"
#include "RecordingCommands.h"
#include "app/ToolBar.h"
#include "catalogue/Catalogue.h"
#include "platform/qt/widgets/QtFileDialog.h"
#include "texts/WindowTexts.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace korvanel;
using korvanel::test::RecordingCommands;

namespace {

QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString keyOf(int index) {
    return qs(toolBar.at(index - 1).key);
}

QString call(const ToolButton& entry) {
    return QStringLiteral("Toolbar1_ButtonClick(%1,%2)").arg(entry.index).arg(qs(entry.key));
}

} // namespace

// Each private slot below runs as one test, with init() before it and cleanup() after it, so every
// test gets a fresh window wired to an emptied recorder; the test data lives in the matching _data
// slot.
class MainWindowTest : public QObject {
    Q_OBJECT

  private:
    // A new window is built in init() for each test and destroyed in cleanup(), so no widget state
    // from one test carries into the next.
    std::unique_ptr<MainWindow> window_;
    // The window is handed this recorder by reference in init(), and its calls are cleared there,
    // so each test sees only the handler calls its own actions caused.
    RecordingCommands commands_;

    // Searches the window's children by object name, at any depth, and stops the whole run with
    // qFatal instead of returning null, so a renamed widget fails with its class and name rather
    // than with a crash on a null pointer.
    template <typename T> T* find(const QString& name) {
        auto* found = window_->findChild<T*>(name);
        if (found == nullptr) {
            qFatal("no %s named %s", T::staticMetaObject.className(), qPrintable(name));
        }
        return found;
    }
    QAction* action(const QString& name) { return find<QAction>(name); }
    // The index is the 1-based toolbar index used throughout, so button(1) is the button named by
    // the key of toolBar.at(0).
    QToolButton* button(int index) { return find<QToolButton>(keyOf(index)); }
    // Only tool buttons under the "Toolbar1" widget are returned, at any depth, so tool buttons
    // elsewhere in the window are not counted.
    QList<QToolButton*> keyedButtons() {
        return find<QWidget>("Toolbar1")->findChildren<QToolButton*>();
    }
    // The menu's commands as shown; the recent files stay hidden (and so disabled) until any.
    QList<QAction*> commandActions() {
        QList<QAction*> actions;
        // An action is kept only if it is visible and its object name starts with "mnu" or
        // "selcom"; unnamed actions and hidden recent-file entries are skipped.
        for (QAction* candidate : window_->findChildren<QAction*>()) {
            if (candidate->isVisible() && (candidate->objectName().startsWith("mnu") ||
                                           candidate->objectName().startsWith("selcom"))) {
                actions << candidate;
            }
        }
        return actions;
    }

  private slots:
    // Test mode points QStandardPaths at test locations, so anything the window stores there stays
    // out of the user's real folders.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Commands are cleared before the window is built and wired before it is shown, and the wait
    // for activation matters because later key sequences only reach the shortcuts of the active
    // window.
    void init() {
        commands_.calls.clear();
        window_ = std::make_unique<MainWindow>();
        window_->setCommands(commands_);
        window_->show();
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    }

    // Destroying the window here, rather than in the next init(), also closes anything it left
    // open before the next test starts.
    void cleanup() { window_.reset(); }

    // The client area must measure exactly 552 by 307, and equal minimum and maximum sizes with no
    // maximize hint keep the window from being resized.
    void windowKeepsItsDesignedSize() {
        auto* client = find<QWidget>("client");
        QCOMPARE(client->size(), QSize(552, 307));
        QCOMPARE(window_->minimumSize(), window_->maximumSize());
        QVERIFY(!(window_->windowFlags() & Qt::WindowMaximizeButtonHint));

        // The bar sits at the client's top-left, spans its full width and is 44 high, and every
        // keyed button must be 39 by 38 with a non-null 32 by 32 icon; a failing button is named
        // by its object name.
        auto* bar = find<QWidget>("Toolbar1");
        QCOMPARE(bar->geometry(), QRect(0, 0, 552, 44));
        for (QToolButton* tool : keyedButtons()) {
            QCOMPARE(tool->size(), QSize(39, 38));
            QCOMPARE(tool->iconSize(), QSize(32, 32));
            QVERIFY2(!tool->icon().isNull(), qPrintable(tool->objectName()));
        }

        // The family buttons stand over the frame whose label names them, and the label
        // shows below the bar.
        auto* frame = find<QGroupBox>("Frame4");
        // The family buttons take familyCount indexes starting at button::firstFamily, and each
        // must lie inside the frame's left and right edges with one pixel of slack on each side.
        for (int index = button::firstFamily; index < button::firstFamily + familyCount; ++index) {
            const QRect place = button(index)->geometry();
            QVERIFY2(place.left() >= frame->x() - 1 &&
                         place.right() <= frame->geometry().right() + 1,
                     qPrintable(keyOf(index)));
        }
        auto* label = find<QLabel>("Label4");
        // Both corners of the label are mapped into client coordinates: its top must not rise into
        // the bar, and its bottom must not pass below the frame.
        QVERIFY(label->mapTo(client, QPoint(0, 0)).y() >= bar->height());
        QVERIFY(label->mapTo(client, QPoint(0, label->height())).y() <= frame->geometry().bottom());
    }

    // Each row names a menu by object name and lists its visible entries as menusReadAsDesigned
    // renders them.
    void menusReadAsDesigned_data() {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QStringList>("items");
        // "-" is a separator; a shortcut follows its caption after a tab.
        const QString tab = "\t";
        // The captions come from the text table, so the rows follow whichever language that table
        // serves, while the shortcut part is fixed portable text.
        QTest::newRow("Bafer") << "mnuBaf"
                               << QStringList{qs(texts::window().menuLoad) + tab + "F3",
                                              qs(texts::window().menuSave) + tab + "F2",
                                              "-",
                                              qs(texts::window().menuClear) + tab + "F4",
                                              "-",
                                              qs(texts::window().menuExit) + tab + "Ctrl+Q"};
        QTest::newRow("Program") << "mnuProg"
                                 << QStringList{qs(texts::window().menuProgramming) + tab + "F5",
                                                qs(texts::window().menuVerify) + tab + "F6",
                                                qs(texts::window().menuBlank) + tab + "F7",
                                                qs(texts::window().menuRead) + tab + "F8",
                                                qs(texts::window().menuStop) + tab + "Esc"};
        QTest::newRow("Opcije") << "mnuOpt"
                                << QStringList{qs(texts::window().menuPort),
                                               qs(texts::window().menuPortSetup),
                                               qs(texts::window().menuJsonLog),
                                               qs(texts::window().menuLanguage)};
        // The language entries are literal names, not table texts, so each reads the same whatever
        // the current language.
        QTest::newRow("Jezik / Language") << "mnuLanguage" << QStringList{"Srpski", "English"};
        // Exactly four port entries are expected, no more and no fewer.
        QTest::newRow("COM porta") << "mnuPort" << QStringList{"COM1", "COM2", "COM3", "COM4"};
        QTest::newRow("Ostalo") << "mnuHelp" << QStringList{qs(texts::window().menuAbout)};
        QTest::newRow("Alati") << "mnuTools"
                               << QStringList{qs(texts::window().menuHexView) + tab + "F9",
                                              qs(texts::window().menuLog),
                                              qs(texts::window().menuCompare)};
    }

    // The menu is rendered in the row's form: hidden entries are skipped, a separator becomes "-",
    // and a shortcut is appended after a tab in portable form, so Ctrl+Q reads "Ctrl+Q" on every
    // platform.
    void menusReadAsDesigned() {
        QFETCH(QString, menu);
        QFETCH(QStringList, items);
        QStringList shown;
        for (QAction* item : find<QMenu>(menu)->actions()) {
            if (!item->isVisible()) { // the recent files, until there are any
                continue;
            }
            if (item->isSeparator()) {
                shown << "-";
                continue;
            }
            const QString shortcut = item->shortcut().toString(QKeySequence::PortableText);
            shown << (shortcut.isEmpty() ? item->text() : item->text() + "\t" + shortcut);
        }
        QCOMPARE(shown, items);
    }

    // The choice is kept for the next start, and the note says so in the language chosen; a
    // store that refuses it leaves the mark on the language shown.
    void languageChoiceIsStoredForTheNextStart_data() {
        // When refused is true, the settings store turns down the save; the test then expects the
        // check mark to stay on Serbian and the note to report the failure.
        QTest::addColumn<bool>("refused");
        QTest::newRow("stored") << false;
        QTest::newRow("store refuses") << true;
    }
    void languageChoiceIsStoredForTheNextStart() {
        QFETCH(bool, refused);
        test::MemorySettings settings;
        settings.refuseSaves = refused;
        test::FakePortList ports;
        window_->setPortSetup(settings, ports);
        // Triggering the English entry has the same effect as a user picking it from the menu.
        find<QAction>("mnuLanguage_en")->trigger();

        // In both rows the store holds "en", so only the check marks and the note's text tell the
        // stored choice from the refused one.
        QCOMPARE(settings.properties().at("Language"), "en");
        QCOMPARE(find<QAction>("mnuLanguage_en")->isChecked(), !refused);
        QCOMPARE(find<QAction>("mnuLanguage_sr")->isChecked(), refused);
        // The note is found by its object name and compared with literal English text, which shows
        // it speaks the chosen language rather than the one running.
        auto* note = find<QMessageBox>("languageNote");
        QCOMPARE(note->text(), refused ? "The language choice was not stored in the settings."
                                       : "The language changes at the next start of the program.");
        // The note is closed here so that it is gone before cleanup() tears the window down.
        note->close();
        // The texts already shown stay in the language of the start.
        QCOMPARE(texts::language(), texts::Language::Serbian);
    }

    // The titles are compared as raw action text, so any mnemonic markers in the table's texts
    // must appear in it as well.
    void menuTitlesCarryTheirMnemonics() {
        QStringList titles;
        for (QAction* menu : window_->menuBar()->actions()) {
            titles << menu->text();
        }
        QCOMPARE(titles,
                 (QStringList{qs(texts::window().menuBuffer), qs(texts::window().menuProgram),
                              qs(texts::window().menuOptions), qs(texts::window().menuOther),
                              qs(texts::window().menuTools)}));
    }

    // Every row pairs a source, written as "menu:", "key:", "button:" or "list:" followed by a
    // target, or as the bare words "suffix" or "close", with the single handler call it must
    // record.
    void everyCommandReachesItsHandler_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("expected");
        const QStringList menuItems{"mnuLoad",   "mnuSave",  "mnuClear", "mnuExit",  "mnuProgram",
                                    "mnuVerify", "mnuBlank", "mnuRead",  "mnuAutor", "mnuJsonLog"};
        for (const QString& item : menuItems) {
            // For example, the row "mnuLoad" triggers that action and expects the one call
            // "mnuLoad_Click".
            QTest::newRow(qPrintable(item)) << "menu:" + item << item + "_Click";
        }
        // Port entries pass their number to one shared handler, so "menu:selcom3" expects
        // "selcom_Click(3)".
        for (int port = 1; port <= 4; ++port) {
            QTest::newRow(qPrintable(QStringLiteral("selcom%1").arg(port)))
                << QStringLiteral("menu:selcom%1").arg(port)
                << QStringLiteral("selcom_Click(%1)").arg(port);
        }
        // Each function key maps to the same handler as its menu entry; Esc is left out because
        // the stop command is only tested while busy.
        const QList<std::pair<QString, QString>> keys{
            {"F2", "mnuSave_Click"},    {"F3", "mnuLoad_Click"},    {"F4", "mnuClear_Click"},
            {"F5", "mnuProgram_Click"}, {"F6", "mnuVerify_Click"},  {"F7", "mnuBlank_Click"},
            {"F8", "mnuRead_Click"},    {"Ctrl+Q", "mnuExit_Click"}};
        for (const auto& [key, handler] : keys) {
            QTest::newRow(qPrintable(key)) << "key:" + key << handler;
        }
        // Separator entries in toolBar have no button, so they get no row; every other entry
        // expects the call built by call().
        for (const ToolButton& entry : toolBar) {
            if (entry.style != ButtonStyle::Separator) {
                QTest::newRow(qPrintable("button " + qs(entry.key)))
                    << "button:" + qs(entry.key) << call(entry);
            }
        }
        // A list row expects the family and the new position 1, because the driving code below
        // sets position 0 first and then presses Down.
        for (int family = 1; family <= familyCount; ++family) {
            QTest::newRow(qPrintable(QStringLiteral("DEVICE%1").arg(family)))
                << QStringLiteral("list:%1").arg(family)
                << QStringLiteral("DEVICE_Click(%1,1)").arg(family);
        }
        QTest::newRow("s93x") << "suffix"
                              << "s93x_Click(true)";
        // The title-bar close is expected to go through the same exit handler as the menu.
        QTest::newRow("title-bar close") << "close"
                                         << "mnuExit_Click";
    }

    void everyCommandReachesItsHandler() {
        QFETCH(QString, source);
        QFETCH(QString, expected);
        // Save and the suffix box are enabled first, because otherwise the F2, save-button and
        // s93x rows would have nothing to click.
        window_->setSaveEnabled(true);
        window_->setSuffixVisible(true);
        // section() takes the text after the first colon; for "suffix" and "close" this is empty
        // and is not used.
        const QString target = source.section(':', 1);

        if (source.startsWith("menu:")) {
            action(target)->trigger();
        } else if (source.startsWith("key:")) {
            QTest::keySequence(window_.get(), QKeySequence(target));
        } else if (source.startsWith("button:")) {
            QTest::mouseClick(find<QToolButton>(target), Qt::LeftButton);
        } else if (source.startsWith("list:")) {
            // setListPosition records no call, as listsHoldTheCatalogue shows, so the only call
            // recorded here comes from the Down key moving the list from 0 to 1.
            const int family = target.toInt();
            window_->showList(family);
            window_->setListPosition(family, 0);
            auto* list = find<QComboBox>(QStringLiteral("DEVICE%1").arg(family));
            list->setFocus();
            QTest::keyClick(list, Qt::Key_Down);
        } else if (source == "suffix") {
            QTest::mouseClick(find<QCheckBox>("s93x"), Qt::LeftButton);
        } else if (source == "close") {
            // close() returning false means the close was refused, and the window is expected to
            // stay visible while the exit handler decides.
            QVERIFY(!window_->close());
            QVERIFY(window_->isVisible());
        }
        // Exactly one call is expected, so a source that also fired a second handler would fail
        // here.
        QCOMPARE(commands_.calls, QStringList{expected});
    }

    void saveCommandsFollowTheirState() {
        // The helper presses F2, then clicks the save button, and returns what both recorded, in
        // that order.
        const auto tryBoth = [&] {
            commands_.calls.clear();
            QTest::keyClick(window_.get(), Qt::Key_F2);
            QTest::mouseClick(button(button::save), Qt::LeftButton);
            return commands_.calls;
        };
        // Save starts disabled on both paths, and a disabled action or button records nothing.
        QVERIFY(!action("mnuSave")->isEnabled());
        QVERIFY(!button(button::save)->isEnabled());
        QCOMPARE(tryBoth(), QStringList{});

        window_->setSaveEnabled(true);
        // When enabled, the menu call comes first and the toolbar call second, matching the order
        // in tryBoth.
        QCOMPARE(tryBoth(), (QStringList{"mnuSave_Click", call(toolBar.at(button::save - 1))}));

        window_->setSaveEnabled(false);
        QCOMPARE(tryBoth(), QStringList{});
    }

    void toolTips_data() {
        QTest::addColumn<QString>("widget");
        QTest::addColumn<QString>("tip");
        // The four family buttons are given by their plain indexes 17 to 20, while the other
        // buttons use their named constants.
        const QList<std::pair<int, std::string_view>> buttons{
            {button::load, texts::window().tipLoad},
            {button::save, texts::window().tipSave},
            {button::clear, texts::window().tipClear},
            {button::program, texts::window().tipProgram},
            {button::verify, texts::window().tipVerify},
            {button::blank, texts::window().tipBlank},
            {button::read, texts::window().tipRead},
            {17, texts::window().tipFamilyIic},
            {18, texts::window().tipFamilyMware},
            {19, texts::window().tipFamilySpi},
            {20, texts::window().tipFamilyOther}};
        for (const auto& [index, tip] : buttons) {
            QTest::newRow(qPrintable(keyOf(index))) << keyOf(index) << qs(tip);
        }
        // Every device list shares the same tip.
        for (int family = 1; family <= familyCount; ++family) {
            const QString list = QStringLiteral("DEVICE%1").arg(family);
            QTest::newRow(qPrintable(list)) << list << qs(texts::window().tipList);
        }
        QTest::newRow("dip8") << "dip8" << qs(texts::window().tipPackage);
        QTest::newRow("dip14") << "dip14" << qs(texts::window().tipPackage);
        QTest::newRow("bafer") << "bafer" << qs(texts::window().tipBuffer);
        QTest::newRow("s93x") << "s93x" << qs(texts::window().tipSuffixBox);
    }

    void toolTips() {
        QFETCH(QString, widget);
        QFETCH(QString, tip);
        QCOMPARE(find<QWidget>(widget)->toolTip(), tip);
    }

    // saveWhileBusy is -1 when setSaveEnabled is not called while busy, and otherwise 0 or 1 for
    // false or true; saveAfter is the state expected once the busy state ends.
    void busyRefusesEverythingButLeaving_data() {
        QTest::addColumn<bool>("saveBefore");
        QTest::addColumn<int>("saveWhileBusy"); // -1: not told
        QTest::addColumn<bool>("saveAfter");
        QTest::newRow("save stays disabled") << false << -1 << false;
        QTest::newRow("save comes back") << true << -1 << true;
        QTest::newRow("enabled while busy") << false << 1 << true;
        QTest::newRow("disabled while busy") << true << 0 << false;
    }

    void busyRefusesEverythingButLeaving() {
        QFETCH(bool, saveBefore);
        QFETCH(int, saveWhileBusy);
        QFETCH(bool, saveAfter);
        window_->setSaveEnabled(saveBefore);
        window_->setSuffixVisible(true);
        // setBusy comes after the first setSaveEnabled, so the rows can check both a save state
        // set before busy and one set during it.
        window_->setBusy(true);
        if (saveWhileBusy >= 0) {
            window_->setSaveEnabled(saveWhileBusy == 1);
        }

        // The hex view only looks, so it stays at hand.
        for (QAction* item : commandActions()) {
            // While busy, only exit, stop and the hex view stay enabled among the visible
            // commands.
            const bool stillWorks = item->objectName() == "mnuExit" ||
                                    item->objectName() == "mnuStop" ||
                                    item->objectName() == "mnuHexView";
            QCOMPARE(item->isEnabled(), stillWorks);
        }
        // Every toolbar button is disabled while busy, whatever the save state.
        for (QToolButton* tool : keyedButtons()) {
            QVERIFY2(!tool->isEnabled(), qPrintable(tool->objectName()));
        }
        for (int family = 1; family <= familyCount; ++family) {
            QVERIFY(!find<QComboBox>(QStringLiteral("DEVICE%1").arg(family))->isEnabled());
        }
        QVERIFY(!find<QCheckBox>("s93x")->isEnabled());

        // None of F2 to F8, nor a click on the program button, may record anything while busy.
        for (const char* key : {"F2", "F3", "F4", "F5", "F6", "F7", "F8"}) {
            QTest::keySequence(window_.get(), QKeySequence(key));
        }
        QTest::mouseClick(button(button::program), Qt::LeftButton);
        QCOMPARE(commands_.calls, QStringList{});
        // Esc and Ctrl+Q still reach their handlers, and in the order they were sent.
        QTest::keySequence(window_.get(), QKeySequence("Esc"));
        QTest::keySequence(window_.get(), QKeySequence("Ctrl+Q"));
        QCOMPARE(commands_.calls, (QStringList{"mnuStop_Click", "mnuExit_Click"}));

        // Once no longer busy, stop is disabled again, and save takes the last value it was told,
        // even a value given while busy; every other command and button comes back enabled.
        window_->setBusy(false);
        for (QAction* item : commandActions()) {
            const bool isSave = item->objectName() == "mnuSave";
            const bool isStop = item->objectName() == "mnuStop";
            QCOMPARE(item->isEnabled(), isSave ? saveAfter : !isStop);
        }
        for (QToolButton* tool : keyedButtons()) {
            const bool isSave = tool == button(button::save);
            QCOMPARE(tool->isEnabled(), isSave ? saveAfter : true);
        }
        // Only the enabled state of DEVICE2 is checked here; whether that list is visible is not
        // asserted.
        QVERIFY(find<QComboBox>("DEVICE2")->isEnabled());
        QVERIFY(find<QCheckBox>("s93x")->isEnabled());
    }

    void operationButtonsShowOnlyWhatTheLogicSays_data() {
        QTest::addColumn<int>("index");
        // Rows cover every index from button::program to button::read, inclusive.
        for (int index = button::program; index <= button::read; ++index) {
            QTest::newRow(qPrintable(keyOf(index))) << index;
        }
    }

    void operationButtonsShowOnlyWhatTheLogicSays() {
        QFETCH(int, index);
        QToolButton* tool = button(index);
        // A click reports to the handler but does not press the button; only setButtonPressed
        // changes its checked state.
        QTest::mouseClick(tool, Qt::LeftButton);
        QVERIFY(!tool->isChecked());
        window_->setButtonPressed(index, true);
        QVERIFY(tool->isChecked());
        // A click on a pressed operation button leaves it pressed, and both clicks together
        // account for the two recorded calls.
        QTest::mouseClick(tool, Qt::LeftButton);
        QVERIFY(tool->isChecked());
        window_->setButtonPressed(index, false);
        QVERIFY(!tool->isChecked());
        QCOMPARE(commands_.calls.size(), 2);
    }

    void familyButtonsAreOneGroup() {
        // The helper lists the family indexes whose buttons are currently checked.
        const auto pressed = [&] {
            QList<int> indexes;
            for (int index = button::firstFamily; index < button::firstFamily + familyCount;
                 ++index) {
                if (button(index)->isChecked()) {
                    indexes << index;
                }
            }
            return indexes;
        };
        QCOMPARE(pressed(), QList<int>{});
        window_->setButtonPressed(17, true);
        QCOMPARE(pressed(), QList<int>{17});
        // Pressing 19 releases 17, so at most one family button is pressed at a time.
        window_->setButtonPressed(19, true);
        QCOMPARE(pressed(), QList<int>{19});
        // Unlike the operation buttons, a click on a family button presses it.
        QTest::mouseClick(button(18), Qt::LeftButton);
        QCOMPARE(pressed(), QList<int>{18});
        // Clicking the pressed family again still reports, and it stays pressed.
        QTest::mouseClick(button(18), Qt::LeftButton);
        QCOMPARE(pressed(), QList<int>{18});
        QCOMPARE(commands_.calls, QStringList(2, call(toolBar.at(18 - 1))));
        // The logic can release the pressed family, leaving none pressed, which a user click
        // cannot do.
        window_->setButtonPressed(18, false);
        QCOMPARE(pressed(), QList<int>{});
        window_->setButtonPressed(20, true);
        QCOMPARE(pressed(), QList<int>{20});
        // The operation buttons are no part of the group.
        window_->setButtonPressed(button::program, true);
        QCOMPARE(pressed(), QList<int>{20});
    }

    void portMarksChangeOnlyByTheLogic() {
        // The helper returns the checked states of selcom1 to selcom4, in port order.
        const auto marks = [&] {
            QList<bool> checked;
            for (int port = 1; port <= 4; ++port) {
                checked << action(QStringLiteral("selcom%1").arg(port))->isChecked();
            }
            return checked;
        };
        // Port 1 starts checked, and triggering port 3 only reports the choice; the mark stays
        // where it was.
        QCOMPARE(marks(), (QList<bool>{true, false, false, false}));
        action("selcom3")->trigger();
        QCOMPARE(commands_.calls, QStringList{"selcom_Click(3)"});
        QCOMPARE(marks(), (QList<bool>{true, false, false, false}));

        // Each port mark is set on its own, so ports 2 and 3 can both be checked at once.
        window_->setPortChecked(1, false);
        window_->setPortChecked(3, true);
        window_->setPortChecked(2, true);
        QCOMPARE(marks(), (QList<bool>{false, true, true, false}));
    }

    // The starting values are chosen to fail if the box is never found: modal and closedByOk start
    // false, and closeButton starts true.
    void aboutBoxIsModalAndOkClosesIt() {
        QString caption;
        bool modal = false;
        bool closeButton = true;
        QSize size;
        QStringList texts;
        bool versionBold = false;
        bool closedByOk = false;
        QRect licence;
        int licenceTextWidth = 0;
        QRect button;
        // A zero-delay timer first fires inside the event loop that showAbout runs for the modal
        // box, so the lambda sees the box while it is open.
        QTimer::singleShot(0, this, [&] {
            auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (box != nullptr) {
                caption = box->windowTitle();
                modal = box->isModal() && box->windowModality() == Qt::ApplicationModal;
                closeButton = box->windowFlags().testFlag(Qt::WindowCloseButtonHint);
                size = box->size();
                for (const QLabel* label : box->findChildren<QLabel*>()) {
                    texts << label->text();
                    // The version label is found by its text, so its boldness is read only if that
                    // exact text is shown.
                    if (label->text() == qs(texts::window().aboutVersion)) {
                        versionBold = label->font().bold();
                    }
                    if (label->text() == qs(texts::window().aboutLicence)) {
                        licence = label->geometry();
                        licenceTextWidth = label->sizeHint().width();
                    }
                }
                // The OK button's geometry is recorded before the click, so the layout check after
                // the box has closed can still use it.
                for (QPushButton* ok : box->findChildren<QPushButton*>()) {
                    if (ok->text() == qs(texts::window().aboutOk)) {
                        button = ok->geometry();
                        QTest::mouseClick(ok, Qt::LeftButton);
                    }
                }
                closedByOk = !box->isVisible();
            }
            // Whatever went wrong above, the test must not hang in the box's event loop.
            for (QWidget* top : QApplication::topLevelWidgets()) {
                // Any visible dialog is rejected, so showAbout returns even if the OK button was
                // not found.
                if (auto* dialog = qobject_cast<QDialog*>(top); dialog && dialog->isVisible()) {
                    dialog->reject();
                }
            }
        });
        // showAbout blocks until the box closes, and so returns only after the timer lambda has
        // run.
        window_->showAbout();

        QCOMPARE(caption, qs(texts::window().aboutCaption));
        QVERIFY(modal);
        QVERIFY(!closeButton);
        QCOMPARE(size, QSize(273, 155));
        // Both lists are sorted, so the order in which the labels were found does not matter.
        texts.sort();
        QStringList expected{qs(texts::window().aboutProduct), qs(texts::window().aboutVersion),
                             qs(texts::window().aboutMaker),   qs(texts::window().aboutPhone),
                             qs(texts::window().aboutEmail),   qs(texts::window().aboutLicence)};
        expected.sort();
        QCOMPARE(texts, expected);
        QVERIFY(versionBold);
        // The licence line fits whole between the texts and the button of a box that kept its
        // size.
        QVERIFY(licence.bottom() < button.top());
        // A size hint no wider than the label means the licence text is not clipped horizontally.
        QVERIFY(licenceTextWidth <= licence.width());
        QVERIFY(closedByOk);
        // Opening and closing the about box calls no handler.
        QCOMPARE(commands_.calls, QStringList{});
    }

    void showListBringsOnlyThatList_data() {
        QTest::addColumn<int>("family");
        for (int family = 1; family <= familyCount; ++family) {
            QTest::newRow(qPrintable(QString::number(family))) << family;
        }
    }

    void showListBringsOnlyThatList() {
        QFETCH(int, family);
        // Showing one family's list hides every other list, so exactly one is visible.
        window_->showList(family);
        for (int n = 1; n <= familyCount; ++n) {
            QCOMPARE(find<QComboBox>(QStringLiteral("DEVICE%1").arg(n))->isVisible(), n == family);
        }
    }

    void packageAndSuffixShowWhatTheyAreTold() {
        auto* dip8 = find<QWidget>("dip8");
        auto* dip14 = find<QWidget>("dip14");
        // Each package view hides the other, and both share the same top-left corner, so one takes
        // the other's place.
        window_->showPackage(Package::Dip14);
        QVERIFY(dip14->isVisible() && !dip8->isVisible());
        QCOMPARE(dip14->geometry().topLeft(), dip8->geometry().topLeft());
        window_->showPackage(Package::Dip8);
        QVERIFY(dip8->isVisible() && !dip14->isVisible());

        auto* frame = find<QGroupBox>("sufiks");
        auto* box = find<QCheckBox>("s93x");
        window_->setSuffixVisible(true);
        QVERIFY(frame->isVisible());
        window_->setSuffixChecked(true);
        QVERIFY(box->isChecked());
        // Hiding the suffix frame keeps the box checked, and setting the suffix's visible or
        // checked state records no call.
        window_->setSuffixVisible(false);
        QVERIFY(!frame->isVisible());
        QVERIFY(box->isChecked());
        window_->setSuffixChecked(false);
        QVERIFY(!box->isChecked());
        QCOMPARE(commands_.calls, QStringList{});
    }

    void listsHoldTheCatalogue() {
        for (int family = 1; family <= familyCount; ++family) {
            auto* list = find<QComboBox>(QStringLiteral("DEVICE%1").arg(family));
            // Each list must be read-only, with one item per catalogue part: the part's name at
            // its position and its size under Qt::UserRole.
            QVERIFY(!list->isEditable());
            const auto parts = familyParts(family);
            QCOMPARE(list->count(), static_cast<int>(parts.size()));
            for (const DeviceEntry& part : parts) {
                QCOMPARE(list->itemText(part.position), qs(part.name));
                QCOMPARE(list->itemData(part.position, Qt::UserRole).toInt(), part.size);
            }
            // Setting the last position shows the last part's name, and -1 clears the selection,
            // so the list shows empty text.
            window_->setListPosition(family, static_cast<int>(parts.size()) - 1);
            QCOMPARE(list->currentText(), qs(parts.back().name));
            window_->setListPosition(family, -1);
            QCOMPARE(list->currentIndex(), -1);
            QCOMPARE(list->currentText(), QString());
        }
        QCOMPARE(commands_.calls, QStringList{});
    }

    void settersShowWhatTheyAreTold() {
        // Paths reach the window as UTF-8.
        const std::string caption = "Korvanel V1.6 - čip.bin";
        // The caption and path contain non-ASCII letters, so a wrong decoding would fail these
        // comparisons.
        window_->setCaption(caption);
        QCOMPARE(window_->windowTitle(), QString::fromStdString(caption));
        const std::string path = "/home/šef/čip.bin";
        window_->setBufferSource(path);
        QCOMPARE(find<QLineEdit>("bafer")->text(), QString::fromStdString(path));
        window_->setSelectedName("93C56/LC56");
        QCOMPARE(find<QLabel>("Selchip")->text(), QString("93C56/LC56"));
        window_->setPercentText("42 %");
        QCOMPARE(find<QLabel>("prc")->text(), QString("42 %"));
        window_->setProgress(42);
        QCOMPARE(find<QProgressBar>("pb1")->value(), 42);
        window_->setProgress(100);
        QCOMPARE(find<QProgressBar>("pb1")->value(), 100);

        auto* status = find<QLabel>("status");
        window_->setStatus(std::string(texts::window().statusProgramming));
        QCOMPARE(status->text(), qs(texts::window().statusProgramming));
        QVERIFY(status->font().bold());
        QCOMPARE(status->palette().color(QPalette::WindowText), QColor(Qt::black));
        // QFontInfo gives the pixel size actually resolved, so the comparison also holds for a
        // font set in points.
        const int normalHeight = QFontInfo(status->font()).pixelSize();
        // The failure style is plain, red and smaller; switching back to Normal restores bold and
        // black.
        window_->setStatusStyle(StatusStyle::Failure);
        QVERIFY(!status->font().bold());
        QCOMPARE(status->palette().color(QPalette::WindowText), QColor(Qt::red));
        QVERIFY(QFontInfo(status->font()).pixelSize() < normalHeight);
        window_->setStatusStyle(StatusStyle::Normal);
        QVERIFY(status->font().bold());
        QCOMPARE(status->palette().color(QPalette::WindowText), QColor(Qt::black));

        // The buffer source field must hold the application's focus afterwards.
        window_->focusBufferSource();
        QCOMPARE(QApplication::focusWidget(), find<QWidget>("bafer"));
    }

    // The item names the file and carries the mark only as the logic says, and the status bar
    // shows a failure in the port's place.
    void jsonLogShowsWhatTheLogicSays() {
        QAction* item = action("mnuJsonLog");
        // Triggering only reports the choice; the check mark follows setJsonLogFile.
        item->trigger();
        QVERIFY(!item->isChecked());
        window_->setJsonLogFile("/srv/linija/a&b.jsonl");
        QVERIFY(item->isChecked());
        // The entry names only the file, with its ampersand doubled, because a single '&' in
        // action text marks a mnemonic; so "a&b.jsonl" is shown as "a&&b.jsonl".
        QCOMPARE(item->text(), qs(texts::window().menuJsonLogTo("a&&b.jsonl")));
        // A second trigger leaves the entry checked and records a second call.
        item->trigger();
        QVERIFY(item->isChecked());
        QCOMPARE(commands_.calls, (QStringList{"mnuJsonLog_Click", "mnuJsonLog_Click"}));
        // An empty path removes the check mark and brings back the plain caption.
        window_->setJsonLogFile("");
        QVERIFY(!item->isChecked());
        QCOMPARE(item->text(), qs(texts::window().menuJsonLog));

        auto* failure = find<QLabel>("linkJsonLogFailure");
        const std::string message =
            texts::window().jsonLogUnwritable("/srv/linija/a.jsonl", "Disk full");
        // The failure label takes the port label's place in the status bar, and an empty message
        // brings the port label back.
        window_->showJsonLogFailure(message);
        QVERIFY(failure->isVisible());
        QVERIFY(!find<QLabel>("linkPort")->isVisible());
        QCOMPARE(failure->text(), QString::fromStdString(message));
        window_->showJsonLogFailure("");
        QVERIFY(!failure->isVisible());
        QVERIFY(find<QLabel>("linkPort")->isVisible());
    }

    // With the fonts this system has, every caption and the longest texts the logic shows
    // fit their controls.
    void noTextIsCutOff() {
        // The longest texts are set first: the shown suffix box, "100 %" and the programming
        // status.
        window_->setSuffixVisible(true);
        window_->setPercentText("100 %");
        window_->setStatus(std::string(texts::window().statusProgramming));
        // Every catalogue name must fit the label by its drawn width; a failure names the part.
        for (const DeviceEntry& part : catalogue) {
            window_->setSelectedName(std::string(part.name));
            auto* name = find<QLabel>("Selchip");
            QVERIFY2(name->fontMetrics().horizontalAdvance(name->text()) <= name->width(),
                     part.name.data());
        }
        // Every label must be at least as wide as its size hint and must end inside its parent.
        for (const QLabel* label : window_->findChildren<QLabel*>()) {
            QVERIFY2(label->sizeHint().width() <= label->width(), qPrintable(label->objectName()));
            QVERIFY2(label->geometry().right() < label->parentWidget()->width(),
                     qPrintable(label->objectName()));
        }
        auto* box = find<QCheckBox>("s93x");
        QVERIFY(box->sizeHint().width() <= box->width());
        QVERIFY(box->geometry().right() < box->parentWidget()->width());
    }

    // The format follows the extension: a name typed after choosing the Intel HEX filter must
    // come back ending in ".hex", not in the first filter's ".bin".
    void saveDialogGivesATypedNameTheChosenFiltersSuffix() {
        // The temporary folder is removed when the test returns, so the accepted name leaves
        // nothing behind.
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        FileDialogOptions options;
        options.filter = texts::window().saveDialogFilter;
        options.moreFilters = texts::window().saveDialogFilterFormats;
        options.fileName = texts::window().saveDialogFileName;
        // "bin" is the suffix a name would get if the choice of filter did not count.
        options.defaultSuffix = "bin";
        bool driven = false;
        // The lambda runs inside the modal loop of showSave and works through the file type combo
        // and name edit found by their object names; if either is missing, it rejects the dialog,
        // so the test fails on driven instead of hanging.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            auto* types = dialog ? dialog->findChild<QComboBox*>("fileTypeCombo") : nullptr;
            auto* name = dialog ? dialog->findChild<QLineEdit*>("fileNameEdit") : nullptr;
            if (!types || !name) {
                if (dialog) {
                    dialog->reject();
                }
                return;
            }
            dialog->setDirectory(folder.path());
            // As the user picks it: only a choice made in the list announces itself.
            QTest::keyClick(types, Qt::Key_Down);
            name->setText("dump");
            driven = true;
            // The dialog is accepted as OK would, and this returns control to showSave.
            static_cast<QDialog*>(dialog)->accept();
        });
        QtFileDialog dialogs;
        const auto choice = dialogs.showSave(options);
        QVERIFY(driven);
        QVERIFY(choice.has_value());
        // The typed "dump" comes back with the chosen filter's suffix, not "bin".
        QCOMPARE(QString::fromStdString(choice->title), QString("dump.hex"));
    }
};

// QTEST_MAIN creates the application and runs each test slot; the moc file supplies the
// meta-object code for a Q_OBJECT class defined in a .cpp file.
QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
