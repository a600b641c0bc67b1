// SPDX-License-Identifier: GPL-3.0-or-later
#include "Bench.h"
#include "FakePortList.h"
#include "RecordingCommands.h"
#include "app/qt/LogWindow.h"
#include "app/qt/MainWindow.h"
#include "app/qt/PortsDialog.h"
#include "monitor/LinkMonitor.h"
#include "monitor/LinkStatus.h"
#include "monitor/OperationLog.h"
#include "texts/WindowTexts.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace korvanel;
using namespace korvanel::test;

using PortCommands = RecordingCommands;

// Registering ProgrammerState lets it be used as a QTest data column.
Q_DECLARE_METATYPE(korvanel::ProgrammerState)

namespace {

QString qs(std::string_view text) {
    // The explicit length lets string_views that are not null-terminated convert correctly.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Every field except part and outcome is fixed, so entries made here differ only in those two.
LogEntry entry(const char* part, Outcome outcome) {
    LogEntry made;
    made.started = {14, 0, 1};
    made.part = part;
    made.com = 1;
    made.device = "simulator";
    made.result.kind = OperationKind::BlankCheck;
    made.result.outcome = outcome;
    made.result.firstAddress = 7;
    made.result.actual = 0x12;
    made.duration = 1'000'000'000;
    return made;
}

constexpr Nanos ms = nanosPerMilli;

// The window as the program wires it, on the simulator and the virtual clock.
struct WindowRig : RoutedBench {
    // COM1 is mapped to the simulator and chosen, with family 1 and device 2. The simulator's
    // memory 3 is filled with 512 bytes, the size the read checks below expect in the progress
    // text.
    WindowRig() {
        settings.values_["Korvanel/Ports"]["COM1"] = simulatorDeviceName;
        settings.properties()["CommPort"] = "1";
        settings.properties()["Family"] = "1";
        settings.properties()["SelDev1"] = "2";
        simulator.memory(3) = std::vector<std::uint8_t>(512, 0x5A);
        // Wires the loop: the window sends commands to the form, the form reports to the monitor,
        // and the monitor's listener pushes each status back into the window.
        window.setCommands(form);
        window.setPortSetup(settings, ports);
        window.setOperationLog(monitor.log());
        monitor.setStatusListener([this] { window.showLinkStatus(monitor.status()); });
        form.setObserver(&monitor);
    }

    QString shown(const char* label) const { return window.findChild<QLabel*>(label)->text(); }

    RecordingAlerts alerts;
    FakePortList ports;
    MainWindow window;
    // Built after alerts and window, which it uses, because members are initialised in declaration
    // order.
    Form1 form{platform(alerts), window};
    // The time of day is fixed at 8:30:00. Device names are looked up through the rig's link, so
    // the bar shows whatever the router maps each port to.
    LinkMonitor monitor{clock,
                        [] {
                            return TimeOfDay{8, 30, 0};
                        },
                        [this](int port) { return link.deviceName(port); }};
};

// Runs the check on the next modal dialog to open, then makes sure it closes.
template <class Dialog, class Check> void whenModal(QObject* context, Check check) {
    // The zero-delay timer runs once the dialog's own event loop has started, after the triggering
    // call has blocked in it. Rejecting a dialog the check left open keeps the test from hanging.
    QTimer::singleShot(0, context, [check] {
        if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
            check(*dialog);
            if (dialog->isVisible()) {
                dialog->reject();
            }
        }
    });
}

} // namespace

class LinkWidgetsTest : public QObject {
    Q_OBJECT

  private:
    MemorySettings settings_;
    FakePortList ports_;

    static QComboBox* row(QDialog& dialog, int com) {
        return dialog.findChild<QComboBox*>(QStringLiteral("com%1").arg(com));
    }
    static QString description(QDialog& dialog, int com) {
        return dialog.findChild<QLabel*>(QStringLiteral("description%1").arg(com))->text();
    }

  private slots:
    // Qt's test mode sends standard paths to test locations, so these tests do not touch the
    // user's real files.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Runs before each test, giving each one fresh settings with COM1 on the simulator and two
    // present ports.
    void init() {
        settings_ = {};
        settings_.values_["Korvanel/Ports"]["COM1"] = "simulator";
        ports_.ports = {builtInPort("/dev/ttyS0"), ftdiAdapter()};
    }

    void dialogShowsEachMappingAndKeepsOnlyTheNameOfAPickedPort() {
        PortSetup setup(settings_, ports_);
        PortsDialog dialog(setup);
        QCOMPARE(row(dialog, 1)->currentText(), QString("simulator"));
        QCOMPARE(description(dialog, 1), qs(setup.describe("simulator")));
        // COM2 has no mapping here and shows /dev/ttyS1. Since only /dev/ttyS0 is present, the
        // description marks it as not found.
        QCOMPARE(row(dialog, 2)->currentText(), QString("/dev/ttyS1"));
        QCOMPARE(description(dialog, 2), QString("/dev/ttyS1 - nije pronadjen"));

        // The list shows details; picking an entry leaves only the name to store.
        QComboBox* com2 = row(dialog, 2);
        const std::string stable = ftdiAdapter().stableNames.front();
        const int index = com2->findData(qs(stable));
        QVERIFY(index >= 0);
        QVERIFY(com2->itemText(index).contains("FTDI"));
        com2->setCurrentIndex(index);
        // setCurrentIndex alone does not emit activated, which Qt raises only on user interaction,
        // so it is emitted by hand to run the dialog's handler.
        emit com2->activated(index);
        QCOMPARE(com2->currentText(), qs(stable));
        QVERIFY(description(dialog, 2).contains("/dev/ttyUSB0"));

        // The surrounding spaces are stripped when the dialog is accepted.
        row(dialog, 3)->setEditText("  /dev/ttyACM0 ");
        dialog.accept();
        QCOMPARE(setup.device(1), std::string("simulator"));
        QCOMPARE(setup.device(2), stable);
        QCOMPARE(setup.device(3), std::string("/dev/ttyACM0"));
        // COM1 keeps its stored name, so it is not reported as changed; only 2 and 3 are.
        QVERIFY(!setup.changed(1) && setup.changed(2) && setup.changed(3) && !setup.changed(4));
    }

    void cancellingKeepsTheMappings() {
        PortSetup setup(settings_, ports_);
        PortsDialog dialog(setup);
        row(dialog, 1)->setEditText("/dev/ttyUSB0");
        dialog.reject();
        QCOMPARE(setup.device(1), std::string("simulator"));
    }

    void rescanFindsAPortPluggedInMeanwhileAndKeepsWhatWasTyped() {
        ports_.ports.clear();
        PortSetup setup(settings_, ports_);
        PortsDialog dialog(setup);
        auto* summary = dialog.findChild<QLabel*>("summary");
        QCOMPARE(summary->text(), qs(texts::window().portSetupFoundNone));
        // With no ports present, the list holds only the simulator. After the rescan with one
        // adapter present, it holds three entries, and the typed text is kept.
        QCOMPARE(row(dialog, 2)->count(), 1); // the simulator
        row(dialog, 2)->setEditText("/dev/ttyUSB0");

        ports_.ports = {ftdiAdapter()};
        QTest::mouseClick(dialog.findChild<QPushButton*>("rescan"), Qt::LeftButton);
        QCOMPARE(summary->text(), qs(texts::window().portSetupFoundStart) + "1");
        QCOMPARE(row(dialog, 2)->count(), 3);
        QCOMPARE(row(dialog, 2)->currentText(), QString("/dev/ttyUSB0"));
        QVERIFY(description(dialog, 2).contains("FT232R USB UART"));
    }

    void logWindowListsEntriesAndCopiesTheSelectedLines() {
        OperationLog log;
        log.add(entry("24C02", Outcome::Ok));
        LogWindow window(log);
        auto* table = window.findChild<QTableWidget*>("entries");
        // The window follows later additions to the log; the table grows from 1 to 3 rows without
        // being rebuilt.
        QCOMPARE(table->rowCount(), 1);

        log.add(entry("24C04", Outcome::Stopped));
        log.add(entry("24C08", Outcome::NotBlank));
        QCOMPARE(table->rowCount(), 3);
        QCOMPARE(table->item(2, 4)->text(), qs(logFields(log.entries()[2])[4]));

        const QString all = qs(logLine(log.entries()[0]) + "\n" + logLine(log.entries()[1]) + "\n" +
                               logLine(log.entries()[2]) + "\n");
        // With nothing selected, selectedText gives every entry, one line each.
        QCOMPARE(window.selectedText(), all);

        table->selectRow(0);
        // Rows 0 and 2 are both selected, so the copy skips row 1.
        table->selectionModel()->select(table->model()->index(2, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QTest::mouseClick(window.findChild<QPushButton*>("copy"), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 qs(logLine(log.entries()[0]) + "\n" + logLine(log.entries()[2]) + "\n"));
    }

    void aClosedLogWindowStopsListening() {
        OperationLog log;
        { LogWindow window(log); }
        // The window has been destroyed before this add, which must not reach it. The log still
        // stores the entry.
        log.add(entry("24C02", Outcome::Ok));
        QCOMPARE(log.entries().size(), std::size_t{1});
    }

    void statusBarSitsBelowTheDesignedArea() {
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* client = window.findChild<QWidget*>("client");
        // The client area keeps a fixed 552 by 307, and the window's height is exactly the menu
        // bar, client and status bar added together.
        QCOMPARE(client->size(), QSize(552, 307));
        QStatusBar* bar = window.statusBar();
        QVERIFY(bar->isVisible());
        QVERIFY(bar->geometry().top() >= client->geometry().bottom());
        QCOMPARE(window.height(), window.menuBar()->height() + client->height() + bar->height());
        QCOMPARE(window.width(), client->width());

        LinkStatus status;
        status.setPort(2, "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A10K7QX2-if00-port0-long");
        status.setState(ProgrammerState::Lost);
        status.operationStarted(0);
        // With 1'000'000'000 as one second since the start at 0, 32 bytes took a second, so the
        // remaining 96 bytes are shown as 0:03.
        status.progress(32, 128, 1'000'000'000);
        window.showLinkStatus(status);
        QCOMPARE(window.findChild<QLabel*>("linkPort")->text(), qs(status.portText()));
        QCOMPARE(window.findChild<QLabel*>("linkState")->text(), qs(texts::window().linkLost));
        QCOMPARE(window.findChild<QLabel*>("linkProgress")->text(),
                 QString("32 / 128 bajtova, preostalo 0:03"));
        // A long device name does not widen the fixed window.
        QCOMPARE(window.width(), client->width());
    }

    // Each row pairs a state with one of the longest outcome texts the window can get, up to
    // 16777216 bytes or 32768 differing bytes.
    void theOutcomeFitsBesideTheProgrammersState_data() {
        QTest::addColumn<ProgrammerState>("state");
        QTest::addColumn<std::string>("outcome");
        QTest::newRow("lost in a read")
            << ProgrammerState::Lost
            << texts::window().outcome(texts::window().outcomeReading, texts::window().outcomeLost);
        QTest::newRow("lost while programming")
            << ProgrammerState::Lost << std::string(texts::window().outcomePartlyWritten);
        QTest::newRow("not identified")
            << ProgrammerState::NotIdentified
            << texts::window().outcome(texts::window().outcomeProgramming,
                                       texts::window().outcomeRefused);
        QTest::newRow("unit off") << ProgrammerState::Identified
                                  << texts::window().outcome(texts::window().outcomeProgramming,
                                                             texts::window().outcomeUnitOff);
        QTest::newRow("the largest buffer")
            << ProgrammerState::Identified
            << texts::window().outcome(texts::window().outcomeProgramming,
                                       texts::window().outcomeTooLarge(16777216, 32768));
        QTest::newRow("every byte of the largest chip differs")
            << ProgrammerState::Identified
            << texts::window().outcome(texts::window().outcomeVerification,
                                       texts::window().outcomeMismatch(32768, "0x0000"));
    }

    // The fixed window keeps its width; the port's name gives way, never the state or outcome.
    void theOutcomeFitsBesideTheProgrammersState() {
        QFETCH(ProgrammerState, state);
        QFETCH(std::string, outcome);
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const int width = window.width();
        LinkStatus status;
        status.setPort(2, "/dev/ttyUSB0");
        status.setState(state);
        status.setOutcome(outcome);
        window.showLinkStatus(status);
        // Lets the layout settle before widths are measured.
        QApplication::processEvents();
        QCOMPARE(window.width(), width);
        for (const char* name : {"linkState", "linkOutcome"}) {
            const auto* label = window.findChild<QLabel*>(name);
            // A label narrower than its size hint would cut its text, so the state and outcome
            // must each have their full width.
            QVERIFY2(label->width() >= label->sizeHint().width(), name);
        }
        QCOMPARE(window.findChild<QLabel*>("linkOutcome")->text(), qs(outcome));
    }

    void portSetupFromTheMenuSavesAndReportsTheChangedNumbers() {
        MainWindow window;
        PortCommands commands;
        window.setCommands(commands);
        window.setPortSetup(settings_, ports_);
        window.show();

        // The check is scheduled before the trigger because the dialog runs modally inside the
        // trigger. Setting COM1 to its stored value is not a change, so only port 4 is reported.
        whenModal<PortsDialog>(this, [](PortsDialog& dialog) {
            row(dialog, 1)->setEditText("simulator");
            row(dialog, 4)->setEditText("/dev/ttyUSB0");
            dialog.accept();
        });
        window.findChild<QAction*>("mnuPortSetup")->trigger();
        QCOMPARE(commands.changes, std::vector<std::vector<int>>{{4}});
        QCOMPARE(settings_.values_["Korvanel/Ports"]["COM4"], std::string("/dev/ttyUSB0"));

        // A rejected dialog reports nothing, so changes keeps its single entry.
        whenModal<PortsDialog>(this, [](PortsDialog& dialog) {
            row(dialog, 2)->setEditText("simulator");
            dialog.reject();
        });
        window.findChild<QAction*>("mnuPortSetup")->trigger();
        QCOMPARE(commands.changes.size(), std::size_t{1});
    }

    void anOfferedAdapterIsFilledInForItsNumber() {
        MainWindow window;
        PortCommands commands;
        window.setCommands(commands);
        window.setPortSetup(settings_, ports_);
        QString offered;
        whenModal<PortsDialog>(this, [&](PortsDialog& dialog) {
            offered = row(dialog, 3)->currentText();
            dialog.accept();
        });
        // The offered device is filled into COM3's row when the dialog opens, and accepting it
        // reports port 3 as changed.
        window.openPortSetup(3, "/dev/ttyUSB0");
        QCOMPARE(offered, QString("/dev/ttyUSB0"));
        QCOMPARE(commands.changes, std::vector<std::vector<int>>{{3}});
    }

    void statusBarFollowsTheLinkAndEscStopsARead() {
        WindowRig rig;
        rig.form.Form_Load();
        rig.clock.advanceBy(150 * ms);
        rig.window.show();
        rig.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&rig.window));
        QCOMPARE(rig.shown("linkPort"), QString("COM1: simulator"));
        QCOMPARE(rig.shown("linkState"), qs(texts::window().linkIdentified));
        QCOMPARE(rig.shown("linkProgress"), QString());

        QString midway;
        QString outcomeMidway = "?";
        bool stopEnabled = false;
        // At 200 ms of virtual time, partway through the read, the bar and the Stop action are
        // sampled and Esc is pressed on the window.
        rig.clock.schedule(200 * ms, [&] {
            midway = rig.shown("linkProgress");
            outcomeMidway = rig.shown("linkOutcome");
            stopEnabled = rig.window.findChild<QAction*>("mnuStop")->isEnabled();
            QTest::keyClick(&rig.window, Qt::Key_Escape);
        });
        rig.form.mnuRead_Click();

        // Progress counts toward the 512-byte chip, and the time left is under ten seconds.
        QVERIFY2(
            QRegularExpression("^\\d+ / 512 bajtova, preostalo 0:0\\d$").match(midway).hasMatch(),
            qPrintable(midway));
        QVERIFY(stopEnabled);
        QVERIFY(!rig.window.findChild<QAction*>("mnuStop")->isEnabled());
        QCOMPARE(rig.shown("linkProgress"), QString());
        QCOMPARE(rig.shown("linkState"), qs(texts::window().linkIdentified));
        QVERIFY(rig.alerts.log.empty());
        // The logged entry's fifth field begins with "PREKINUTO:", and the bar's outcome, empty
        // while the read ran, reads "Prekinuto" afterwards.
        QCOMPARE(qs(logFields(rig.monitor.log().entries().back())[4]).left(10),
                 QString("PREKINUTO:"));
        QCOMPARE(outcomeMidway, QString());
        QCOMPARE(rig.shown("linkOutcome"), QString("Prekinuto"));

        // The next operation's progress takes the outcome's place until its own outcome shows.
        rig.clock.schedule(1200 * ms, [&] { outcomeMidway = rig.shown("linkOutcome"); });
        rig.form.mnuRead_Click();
        QCOMPARE(outcomeMidway, QString());
        QCOMPARE(rig.shown("linkOutcome"), QString("Citanje: OK"));
        QCOMPARE(rig.shown("linkProgress"), QString());
    }

    void portSetupReopensThePortAndTheBarShowsIt() {
        WindowRig rig;
        rig.form.Form_Load();
        rig.clock.advanceBy(150 * ms);
        rig.window.show();

        whenModal<PortsDialog>(this, [](PortsDialog& dialog) {
            row(dialog, 1)->setEditText("/dev/ttyUSB7");
            dialog.accept();
        });
        rig.window.findChild<QAction*>("mnuPortSetup")->trigger();
        // /dev/ttyUSB7 cannot be opened, so the only alert is the COM1 open error and the bar
        // shows the port as closed.
        QCOMPARE(rig.alerts.messages(),
                 std::vector<std::string>{"Greska pri otvaranju COM1 porta !"});
        QCOMPARE(rig.shown("linkPort"), QString("COM1: /dev/ttyUSB7"));
        QCOMPARE(rig.shown("linkState"), qs(texts::window().linkPortClosed));

        whenModal<PortsDialog>(this, [](PortsDialog& dialog) {
            const int simulator = row(dialog, 1)->findData(QString("simulator"));
            row(dialog, 1)->setCurrentIndex(simulator);
            // Choosing the simulator through the list reopens COM1. The unit is identified again
            // and its port entry is checked.
            emit row(dialog, 1)->activated(simulator);
            dialog.accept();
        });
        rig.window.findChild<QAction*>("mnuPortSetup")->trigger();
        QCOMPARE(rig.shown("linkPort"), QString("COM1: simulator"));
        QCOMPARE(rig.shown("linkState"), qs(texts::window().linkIdentified));
        QVERIFY(rig.window.findChild<QAction*>("selcom1")->isChecked());
    }

    void theLogOpensFromTheToolsMenuAndOnlyOnce() {
        MainWindow window;
        OperationLog log;
        window.setOperationLog(log);
        window.show();
        QAction* open = window.findChild<QAction*>("mnuLog");
        // The second trigger reuses the window already open, so there is exactly one LogWindow,
        // and it is not modal.
        open->trigger();
        open->trigger();
        const auto windows = window.findChildren<LogWindow*>();
        QCOMPARE(windows.size(), 1);
        QVERIFY(windows.front()->isVisible());
        QVERIFY(!windows.front()->isModal());
    }
};

QTEST_MAIN(LinkWidgetsTest)
#include "LinkWidgetsTest.moc"
