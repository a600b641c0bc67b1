// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Form1.h"
#include "app/qt/MainWindow.h"
#include "app/qt/QtTexts.h"
#include "hexview/DocumentHexSource.h"
#include "link/PortRouter.h"
#include "monitor/JsonLogLine.h"
#include "monitor/LinkMonitor.h"
#include "platform/qt/CommandLine.h"
#include "platform/qt/QtBinaryFile.h"
#include "platform/qt/QtEventPump.h"
#include "platform/qt/QtProgramExit.h"
#include "platform/qt/QtScheduler.h"
#include "platform/qt/QtSerialPortList.h"
#include "platform/qt/QtSettingsStore.h"
#include "platform/qt/QtTimer.h"
#include "platform/qt/QtWallClock.h"
#include "platform/qt/widgets/QtAlerts.h"
#include "platform/qt/widgets/QtFileDialog.h"
#include "wiring/Devices.h"

#include "settings/SettingKeys.h"
#include "texts/Language.h"

#include <QApplication>
#include <QLocale>
#include <QTime>

#include <string>
#include <vector>

using namespace korvanel;

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // The settings must exist first, because the stored language choice is read from them.
    QtSettingsStore settings;
    // Every text, the window's and Qt's own, in one language from the first one shown.
    texts::useLanguage(texts::chooseLanguage(std::nullopt, setting::language.read(settings),
                                             QLocale::system().name().toStdString()));
    // The result is not checked: a missing translation leaves Qt's own texts in English.
    installQtTexts(app, texts::language());

    QtScheduler scheduler;
    Devices devices(scheduler);
    PortRouter link(settings, devices.factory());
    QtTimer timer;
    // The pump is given a test of whether the link has unread input bytes.
    QtEventPump pump([&] { return link.inBufferCount() > 0; });
    QtFileDialog dialog;
    QtBinaryFile files;
    QtAlerts alerts;
    QtProgramExit programExit(settings);
    QtSerialPortList portList;
    QtWallClock wallClock;
    // The monitor stamps entries with the local time of day and names ports through the router's
    // current mapping.
    LinkMonitor monitor(
        scheduler,
        [] {
            const QTime now = QTime::currentTime();
            return TimeOfDay{now.hour(), now.minute(), now.second()};
        },
        [&](int port) { return link.deviceName(port); });

    // The window exists before the form, because Form1 takes it at construction. The remaining
    // wiring is done afterwards through setters.
    MainWindow window;
    Form1 form(
        Platform{link, timer, pump, settings, dialog, files, alerts, programExit, &scheduler},
        window);
    window.setCommands(form);
    window.setPortSetup(settings, portList);
    window.setOperationLog(monitor.log());
    monitor.setStatusListener([&] { window.showLinkStatus(monitor.status()); });
    form.setObserver(&monitor);
    // Each entry recorded in the monitor's log is also written as one JSON line to the form's log,
    // timestamped from the wall clock.
    monitor.log().setRecorder(
        [&](const LogEntry& entry) { form.appendToJsonLog(jsonLogLine(entry, &wallClock)); });
    form.setPortList(&portList);
    dialog.setParentWindow(&window);
    alerts.setParentWindow(&window);

    // The source subscribes to the form's document when built. Being declared after the form, it
    // is destroyed first, and its destructor unsubscribes while the document still exists.
    DocumentHexSource hexSource(form, [&] { window.hexSourceChanged(); });
    window.attachHexView(hexSource);

    // Start-up may end the program itself, before the window ever shows.
    form.Form_Load();
    window.show();
    // A file named on the command line loads as if chosen with F3.
    const std::vector<std::string> arguments = commandLineArguments(argc, argv);
    if (!arguments.empty()) {
        // Only the first argument is used; any others are ignored.
        form.loadFile(arguments.front());
    }
    // The event loop runs until the application quits, and its result becomes the exit code.
    return app.exec();
}
