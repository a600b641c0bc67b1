#include "cli/CliApp.h"
#include "cli/QtPortList.h"
#include "link/ProgrammerSimulator.h"
#include "link/SimulatedLink.h"
#include "platform/qt/QtScheduler.h"
#include "platform/qt/QtSerialLink.h"
#include "platform/qt/QtSettingsStore.h"

#include <QCoreApplication>

#include <memory>
#include <string>
#include <vector>

using namespace korvanel;

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);

    QtSettingsStore settings;
    QtScheduler scheduler;
    ProgrammerSimulator simulator(scheduler);
    cli::StdConsole console;
    cli::CliApp cli({console, settings, cli::availableSerialPorts,
                     [&](const std::string& name) -> std::unique_ptr<SerialLink> {
                         if (name == simulatorDeviceName) {
                             return std::make_unique<SimulatedLink>(simulator);
                         }
                         return std::make_unique<QtSerialLink>(name);
                     }});
    // Qt's view of the arguments is Unicode on every system; argv is not on Windows.
    std::vector<std::string> args;
    for (const QString& arg : QCoreApplication::arguments().mid(1)) {
        args.push_back(arg.toStdString());
    }
    return cli::toInt(cli.run(args));
}
