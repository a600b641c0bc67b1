// SPDX-License-Identifier: GPL-3.0-or-later
// The buffer tools on the real window, offscreen: a dropped file, the recent files in the
// "Bafer" menu, the hex view on F9, and the real question box before edits are lost.
#include "Fakes.h"
#include "VirtualClock.h"

#include "app/Form1.h"
#include "app/qt/MainWindow.h"
#include "app/qt/hexview/DocumentHexSource.h"
#include "app/qt/hexview/HexModel.h"
#include "app/qt/hexview/HexWindow.h"
#include "link/PortRouter.h"
#include "platform/qt/QtAlerts.h"
#include "simulator/ProgrammerSimulator.h"
#include "simulator/SimulatedLink.h"

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <memory>

using namespace korvanel;
using namespace korvanel::test;

namespace {

// The program as main() wires it, with the simulator on every port and the real message box.
struct WindowRig {
    WindowRig() {
        for (int port = 1; port <= 4; ++port) {
            settings.values_["Korvanel/Ports"]["COM" + std::to_string(port)] = simulatorDeviceName;
        }
        window.setCommands(form);
        alerts.setParentWindow(&window);
        window.attachHexView(hexSource);
        form.Form_Load();
        window.show();
    }

    VirtualClock clock;
    ProgrammerSimulator simulator{clock};
    MemorySettings settings;
    PortRouter link{settings, [this](const std::string&) -> std::unique_ptr<SerialLink> {
                        return std::make_unique<SimulatedLink>(simulator);
                    }};
    FakeTimer timer{clock};
    FakePump pump{clock};
    ScriptedFileDialog dialog;
    MemoryFiles files;
    QtAlerts alerts;
    ThrowingExit programExit;
    MainWindow window;
    Form1 form{Platform{link, timer, pump, settings, dialog, files, alerts, programExit}, window};
    DocumentHexSource hexSource{form, [this] { window.hexSourceChanged(); }};

    QString bufferSource() { return window.findChild<QLineEdit*>("bafer")->text(); }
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
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    BufferToolsWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "buffer_tools_window_test.moc"
