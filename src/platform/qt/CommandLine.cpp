// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/CommandLine.h"

#include <QtGlobal>

// Windows only, never built: no Qt 6 for Windows where we build (README, "Windows").
#if !defined(Q_OS_UNIX)
#include <QCoreApplication>
#include <QStringList>
#endif

namespace korvanel {

std::vector<std::string> commandLineArguments(int argc, const char* const* argv) {
    std::vector<std::string> arguments;
#if defined(Q_OS_UNIX)
    for (int i = 1; i < argc; ++i) {
        arguments.emplace_back(argv[i]);
    }
#else
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    for (const QString& argument : QCoreApplication::arguments().mid(1)) {
        arguments.push_back(argument.toStdString());
    }
#endif
    return arguments;
}

} // namespace korvanel
