// SPDX-License-Identifier: GPL-3.0-or-later
// The buffer tools on the real window, offscreen: a dropped file, the recent files in the
// "Bafer" menu, the hex view on F9 with its undo, marks, comparison and place on the screen,
// and the real question box before edits are lost.
#include "Bench.h"
#include "FakePortList.h"

#include "app/qt/MainWindow.h"
#include "hexview/DocumentHexSource.h"
#include "hexview/HexModel.h"
#include "hexview/HexWindow.h"
#include "platform/qt/widgets/QtAlerts.h"

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <memory>

using namespace korvanel;
using namespace korvanel::test;

namespace {

// The program as main() wires it, with the simulator on every port and the real message box.
struct WindowRig : RoutedBench {
    WindowRig() {
        routeToSimulator(1, 4);
        window.setCommands(form);
        window.setPortSetup(settings, ports);
        alerts.setParentWindow(&window);
        window.attachHexView(hexSource);
        form.Form_Load();
        window.show();
    }

    FakePortList ports;
    QtAlerts alerts;
    MainWindow window;
    Form1 form{platform(alerts), window};
    DocumentHexSource hexSource{form, [this] { window.hexSourceChanged(); }};

    QString bufferSource() { return window.findChild<QLineEdit*>("bafer")->text(); }
    std::vector<std::uint8_t> bytes() {
        const auto held = form.state().buf.bytes();
        return {held.begin(), held.end()};
    }

    // Opens the hex view with F9, active and with the focus in its table; null when it fails.
    HexWindow* openHexView() {
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window)) {
            return nullptr;
        }
        QTest::keyClick(&window, Qt::Key_F9);
        HexWindow* hex = window.hexWindow();
        // The window system tells of the activation before the widgets learn of it.
        if (hex == nullptr ||
            !QTest::qWaitFor([hex] { return QApplication::activeWindow() == hex; })) {
            return nullptr;
        }
        hex->table().setFocus();
        return hex;
    }
    void loadFile(const std::string& path, std::vector<std::uint8_t> bytes) {
        files.files[path] = std::move(bytes);
        dialog.answers.push_back(FileChoice{path, path.substr(path.rfind('/') + 1)});
        action("mnuLoad")->trigger();
    }
    QAction* action(const QString& name) { return window.findChild<QAction*>(name); }

    void drop(const QString& path) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(&window, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &drop);
    }
};

// Answers the next question box with the button of that caption, after checking its text and
// that a stray Enter would not throw the edits away.
void answerNextQuestion(const QString& button, bool& asked) {
    QTimer::singleShot(0, [button, &asked] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box != nullptr);
        asked = true;
        QCOMPARE(box->windowTitle(), QString("Korvanel"));
        QCOMPARE(box->text(), QString("Izmene u baferu nisu snimljene. Nastaviti?"));
        QCOMPARE(box->defaultButton()->text(), QString("Ne"));
        for (QAbstractButton* candidate : box->buttons()) {
            if (candidate->text() == button) {
                candidate->click();
                return;
            }
        }
        QFAIL("no such button");
    });
}

} // namespace

class BufferToolsWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void dropRecentFilesAndTheQuestion() {
        WindowRig rig;
        rig.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&rig.window));
        const std::string hexFile = ":0100000044BB\n:00000001FF\n";
        rig.files.files["/d/first.hex"] = {hexFile.begin(), hexFile.end()};
        rig.files.files["/d/second.bin"] = {1, 2, 3, 4};

        // Dropped files load as F3 would, and take their place among the recent files.
        rig.drop("/d/first.hex");
        QCOMPARE(rig.bufferSource(), QString("/d/first.hex"));
        QCOMPARE(rig.form.state().buf.len(), 1);
        rig.drop("/d/second.bin");
        QCOMPARE(rig.window.windowTitle(), QString("Korvanel V1.6 - second.bin"));
        QVERIFY(rig.action("mnuRecent1")->isVisible());
        QVERIFY(rig.action("mnuRecent1")->text().endsWith("second.bin"));
        QVERIFY(rig.action("mnuRecent2")->text().startsWith("&2 "));
        QVERIFY(!rig.action("mnuRecent3")->isVisible());
        rig.action("mnuRecent2")->trigger();
        QCOMPARE(rig.bufferSource(), QString("/d/first.hex"));

        // F9 opens the hex view, which edits the buffer.
        QTest::keyClick(&rig.window, Qt::Key_F9);
        HexWindow* hex = rig.window.hexWindow();
        QVERIFY(hex->isVisible());
        QVERIFY(hex->model().setData(hex->model().indexOf(0), "5A"));
        QCOMPARE(rig.bufferSource(), QString("/d/first.hex (izmenjen)"));

        // Clearing asks first; "Ne" keeps the edit, "Da" clears.
        bool asked = false;
        answerNextQuestion("Ne", asked);
        rig.action("mnuClear")->trigger();
        QVERIFY(asked);
        QCOMPARE(rig.form.state().buf.at(1), std::uint8_t{0x5A});
        QCOMPARE(hex->model().data(hex->model().indexOf(0)).toString(), QString("5A"));
        asked = false;
        answerNextQuestion("Da", asked);
        rig.action("mnuClear")->trigger();
        QVERIFY(asked);
        QCOMPARE(rig.bufferSource(), QString("P r a z a n"));
        QCOMPARE(rig.form.state().buf.len(), 0);
    }

    // Ctrl+Z and Ctrl+Y in the hex view retrace the edits, each changed byte is marked and
    // counted, and a save starts afresh: nothing before it can be undone.
    void undoRedoAndChangedBytes() {
        WindowRig rig;
        QVERIFY(rig.window.hexWindow() == nullptr); // not built at start
        rig.loadFile("/d/a.bin", {1, 2, 3, 4});
        HexWindow* opened = rig.openHexView();
        QVERIFY(opened != nullptr);
        HexWindow& hex = *opened;
        const auto mark = [&](std::size_t address) {
            return hex.model().data(hex.model().indexOf(address), HexModel::markRole).toInt();
        };
        const int changed = static_cast<int>(HexModel::Mark::Changed);
        QVERIFY(hex.model().setData(hex.model().indexOf(1), "AA"));
        QVERIFY(hex.fillRange("3", "5", "BB"));
        QCOMPARE(rig.bytes(), (std::vector<std::uint8_t>{1, 0xAA, 3, 0xBB, 0xBB, 0xBB}));
        QCOMPARE(mark(0), 0);
        QCOMPARE(mark(1), changed);
        QCOMPARE(mark(5), changed);
        QVERIFY(hex.statusText().endsWith("Izmenjeno: 4"));

        QTest::keyClick(&hex.table(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(rig.bytes(), (std::vector<std::uint8_t>{1, 0xAA, 3, 4}));
        QTest::keyClick(&hex.table(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(rig.bytes(), (std::vector<std::uint8_t>{1, 2, 3, 4}));
        QCOMPARE(mark(1), 0);
        QVERIFY(hex.statusText().endsWith("Izmenjeno: 0"));
        QTest::keyClick(&hex.table(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(rig.bytes(), (std::vector<std::uint8_t>{1, 0xAA, 3, 4}));
        QVERIFY(hex.statusText().endsWith("Izmenjeno: 1"));

        rig.dialog.answers.push_back(FileChoice{"/d/b.bin", "b.bin"});
        QTest::keyClick(&hex.table(), Qt::Key_F2);
        QCOMPARE(rig.files.files.at("/d/b.bin"), (std::vector<std::uint8_t>{1, 0xAA, 3, 4}));
        QCOMPARE(mark(1), 0);
        QVERIFY(hex.statusText().endsWith("Izmenjeno: 0"));
        QTest::keyClick(&hex.table(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(rig.bytes(), (std::vector<std::uint8_t>{1, 0xAA, 3, 4}));
    }

    // A technician reads a chip and compares it with a known-good dump: every differing byte is
    // marked and listed, and next and previous walk the list.
    void compareWithAFile() {
        WindowRig rig;
        rig.loadFile("/d/chip.bin", {0x10, 0x11, 0x12, 0x13, 0x14});
        const std::string good = ":0500000010AA1213BB61\n:00000001FF\n";
        rig.files.files["/d/good.hex"] = {good.begin(), good.end()};
        rig.dialog.answers.push_back(FileChoice{"/d/good.hex", "good.hex"});
        rig.action("mnuCompare")->trigger();
        HexWindow* hex = rig.window.hexWindow();
        QVERIFY(hex != nullptr && hex->isVisible());
        QCOMPARE(hex->comparisonText(), QString("Razlika sa fajlom good.hex: 2"));
        const int differs = static_cast<int>(HexModel::Mark::Differs);
        QCOMPARE(hex->model().data(hex->model().indexOf(1), HexModel::markRole).toInt(), differs);
        QCOMPARE(hex->model().data(hex->model().indexOf(2), HexModel::markRole).toInt(), 0);
        QAbstractItemModel* list = hex->differenceTable().model();
        QCOMPARE(list->rowCount(), 2);
        QCOMPARE(list->index(1, 0).data().toString(), QString("000004"));
        QCOMPARE(list->index(1, 1).data().toString(), QString("14"));
        QCOMPARE(list->index(1, 2).data().toString(), QString("BB"));

        QVERIFY(hex->nextDifference());
        QCOMPARE(hex->currentAddress(), std::optional<std::size_t>(1));
        QVERIFY(hex->nextDifference());
        QCOMPARE(hex->currentAddress(), std::optional<std::size_t>(4));
        QCOMPARE(hex->differenceTable().currentIndex().row(), 1);
        QVERIFY(hex->nextDifference());
        QCOMPARE(hex->currentAddress(), std::optional<std::size_t>(1));
        QVERIFY(hex->previousDifference());
        QCOMPARE(hex->currentAddress(), std::optional<std::size_t>(4));

        // Mending a byte takes it off the list.
        QVERIFY(hex->model().setData(hex->model().indexOf(4), "BB"));
        QCOMPARE(hex->comparisonText(), QString("Razlika sa fajlom good.hex: 1"));
        QCOMPARE(list->rowCount(), 1);
        hex->endComparison();
        QCOMPARE(hex->model().data(hex->model().indexOf(1), HexModel::markRole).toInt(), 0);
    }

    // The hex view opens wholly on the screen and off the main window's tool bar, and opens
    // again where the user left it.
    void placedOnTheScreenAndRemembered() {
        QRect left;
        std::string remembered;
        {
            WindowRig rig;
            HexWindow* opened = rig.openHexView();
            QVERIFY(opened != nullptr);
            HexWindow& hex = *opened;
            const QRect available = rig.window.screen()->availableGeometry();
            auto* bar = rig.window.findChild<QWidget*>("Toolbar1");
            const QRect toolBar(bar->mapToGlobal(QPoint(0, 0)), bar->size());
            QVERIFY(available.contains(hex.frameGeometry()));
            QVERIFY(!hex.frameGeometry().intersects(toolBar));
            hex.resize(hex.width() - 20, hex.height() - 10);
            hex.move(available.left() + 5, hex.frameGeometry().top() + 10);
            left = hex.frameGeometry();
            hex.close();
            remembered = rig.settings.properties().at("HexView");
            QCOMPARE(remembered, QStringLiteral("%1,%2,%3,%4")
                                     .arg(left.left())
                                     .arg(left.top())
                                     .arg(left.width())
                                     .arg(left.height())
                                     .toStdString());
        }
        WindowRig again;
        again.settings.properties()["HexView"] = remembered;
        HexWindow* hex = again.openHexView();
        QVERIFY(hex != nullptr);
        QCOMPARE(hex->frameGeometry(), left);
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    BufferToolsWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "buffer_tools_window_test.moc"
