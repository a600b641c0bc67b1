// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliApp.h"
#include "cli/Interrupt.h"
#include "platform/qt/CommandLine.h"
#include "platform/qt/DeviceLock.h"
#include "platform/qt/QtBinaryFile.h"
#include "platform/qt/QtEventPump.h"
#include "platform/qt/QtScheduler.h"
#include "platform/qt/QtSerialPortList.h"
#include "platform/qt/QtSettingsStore.h"
#include "platform/qt/QtTimer.h"
#include "wiring/Devices.h"

#include <QCoreApplication>
#include <QLocale>

#include <memory>
#include <string>

using namespace korvanel;

int main(int argc, char* argv[]) {
    // The application object is made first, before any of the Qt-backed services below.
    QCoreApplication app(argc, argv);
    // A save cut short by a second Ctrl+C leaves no temporary file behind.
    cli::installInterruptHandlers(&QtBinaryFile::discardUnfinishedSave);

    QtSettingsStore settings;
    QtScheduler scheduler;
    Devices devices(scheduler);
    QtTimer timer;
    QtBinaryFile files;
    QtSerialPortList portList;
    cli::StdConsole console;
    // The services are locals of main, made before cli and so destroyed after it. CliApp gets each
    // of them by reference or as a function.
    cli::CliApp cli({
        .console = console,
        .settings = settings,
        .listPorts = [&] { return portList.available(); },
        .makeDevice = devices.factory(),
        .timer = timer,
        .makePump = [](SerialLink& link) -> std::unique_ptr<EventPump> {
            // The pump's test for whether the link has unread bytes holds the link by reference,
            // so the link must outlive the pump.
            return std::make_unique<QtEventPump>([&link] { return link.inBufferCount() > 0; });
        },
        .files = files,
        .now = [&scheduler] { return scheduler.now(); },
        .interrupted = cli::pendingInterrupt,
        .simulator = &devices.simulator(),
        .resolveDevice = resolveDevice,
        .systemLocale = QLocale::system().name().toStdString(),
    });
    // toInt turns run's result into the process's exit code.
    return toInt(cli.run(commandLineArguments(argc, argv)));
}
