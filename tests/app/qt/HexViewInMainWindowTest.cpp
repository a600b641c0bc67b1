// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeHexSource.h"
#include "RecordingCommands.h"
#include "app/qt/MainWindow.h"
#include "hexview/HexModel.h"
#include "hexview/HexWindow.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <cstdint>

using namespace korvanel;
using korvanel::test::RecordingCommands;
using FakeSource = korvanel::test::FakeHexSource;
using korvanel::test::ascending;

class HexViewInMainWindowTest : public QObject {
    Q_OBJECT

  private slots:
    // The main window's shortcuts reach their commands while the hex view has the focus.
    void mainShortcutsWorkInTheHexView_data() {
        // Each row gives a key, whether the window is busy when it is pressed, and the one command
        // it must reach. Only Esc is pressed while busy, since it stops an operation.
        QTest::addColumn<QKeySequence>("key");
        QTest::addColumn<bool>("busy");
        QTest::addColumn<QString>("command");
        QTest::newRow("F2") << QKeySequence(Qt::Key_F2) << false << "mnuSave_Click";
        QTest::newRow("F3") << QKeySequence(Qt::Key_F3) << false << "mnuLoad_Click";
        QTest::newRow("F5") << QKeySequence(Qt::Key_F5) << false << "mnuProgram_Click";
        QTest::newRow("F6") << QKeySequence(Qt::Key_F6) << false << "mnuVerify_Click";
        QTest::newRow("F7") << QKeySequence(Qt::Key_F7) << false << "mnuBlank_Click";
        QTest::newRow("F8") << QKeySequence(Qt::Key_F8) << false << "mnuRead_Click";
        QTest::newRow("Esc") << QKeySequence(Qt::Key_Escape) << true << "mnuStop_Click";
        QTest::newRow("Ctrl+Q") << QKeySequence(Qt::CTRL | Qt::Key_Q) << false << "mnuExit_Click";
    }
    // The hex window is built and activated through its menu action, and its table takes the focus
    // before the key. A failing shortcut shows up as an empty or different command list.
    void mainShortcutsWorkInTheHexView() {
        QFETCH(QKeySequence, key);
        QFETCH(bool, busy);
        QFETCH(QString, command);
        FakeSource source;
        source.data = ascending(32);
        RecordingCommands commands;
        MainWindow window;
        window.setCommands(commands);
        window.attachHexView(source);
        window.setSaveEnabled(true);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(window.hexWindow() == nullptr); // built when first opened
        window.findChild<QAction*>("mnuHexView")->trigger();
        HexWindow* hex = window.hexWindow();
        QVERIFY(hex != nullptr);
        // Waits until the hex window is the active window, so the key goes to its table and not to
        // the main window.
        QVERIFY(QTest::qWaitFor([hex] { return QApplication::activeWindow() == hex; }));
        hex->table().setFocus();
        window.setBusy(busy);
        // The key is sent to the table itself, so it must travel from the hex window to the main
        // window's action.
        QTest::keySequence(&hex->table(), key);
        QCOMPARE(commands.calls, QStringList{command});
    }

    // With no operation to stop, Esc still leaves a cell's editor without storing it.
    void escapeLeavesAnEditorWhenIdle() {
        FakeSource source;
        source.data = ascending(32);
        RecordingCommands commands;
        MainWindow window;
        window.setCommands(commands);
        window.attachHexView(source);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.findChild<QAction*>("mnuHexView")->trigger();
        HexWindow* hex = window.hexWindow();
        QVERIFY(QTest::qWaitFor([hex] { return QApplication::activeWindow() == hex; }));
        hex->table().setFocus();
        // Selects the cell of byte 3. Typing A opens an editor there, which takes the focus from
        // the table.
        hex->table().setCurrentIndex(hex->model().indexOf(3));
        QTest::keyClick(&hex->table(), Qt::Key_A);
        QVERIFY(QApplication::focusWidget() != &hex->table()); // the editor has it
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(QApplication::focusWidget(), &hex->table());
        // The byte still holds the 3 it had before editing, so Esc discarded the edit. No command
        // was recorded because the window is not busy.
        QCOMPARE(source.data[3], std::uint8_t{3});
        QVERIFY(commands.calls.isEmpty());
    }

    void theHexViewAsksForAComparison() {
        FakeSource source;
        RecordingCommands commands;
        MainWindow window;
        window.setCommands(commands);
        window.attachHexView(source);
        // showComparison opens the hex window without its menu action. Its text counts the three
        // listed addresses.
        window.showComparison("good.bin", {0x00, 0x01, 0x07});
        HexWindow* hex = window.hexWindow();
        QVERIFY(hex != nullptr && hex->isVisible());
        QCOMPARE(hex->comparisonText(), "Razlika sa fajlom good.bin: 3");
        const auto compare = hex->findChildren<QPushButton*>();
        // The button is found by its text, so changing its label breaks this lookup.
        const auto button = std::find_if(compare.begin(), compare.end(), [](QPushButton* b) {
            return b->text() == "Uporedi sa fajlom...";
        });
        QVERIFY(button != compare.end());
        (*button)->click();
        QCOMPARE(commands.calls, QStringList{"mnuCompare_Click"});
    }
};

// QTEST_MAIN creates a full application because these tests show and focus real windows.
QTEST_MAIN(HexViewInMainWindowTest)
#include "HexViewInMainWindowTest.moc"
