// SPDX-License-Identifier: GPL-3.0-or-later
// Real time: the built korvanel-cli reads and programs the largest part (24LC256, 32768 bytes)
// through its built-in simulator, and the wall time is set against the time the bytes need on
// the line. Run by hand:  build/bench/cli_bench [read|program]
#include "simulator/ProgrammerSimulator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

using namespace korvanel;

namespace {

constexpr int chipSize = 32768;
constexpr double nanosPerSecond = 1e9;

bool runTimed(const char* what, const QStringList& args, double lineSeconds,
              const QString& folder) {
    QProcess process;
    process.setWorkingDirectory(folder);
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", folder + "/config");
    process.setProcessEnvironment(env);
    QElapsedTimer clock;
    clock.start();
    process.start(KORVANEL_CLI, args);
    if (!process.waitForFinished(-1) || process.exitCode() != 0) {
        std::printf("%-8s failed (exit %d): %s\n", what, process.exitCode(),
                    process.readAllStandardError().constData());
        return false;
    }
    const double wall = static_cast<double>(clock.nsecsElapsed()) / nanosPerSecond;
    std::printf("%-8s wall %7.2f s   line %7.2f s   wall/line %.4f\n", what, wall, lineSeconds,
                wall / lineSeconds);
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QString which = argc > 1 ? QString(argv[1]) : QString();
    QTemporaryDir folder;

    // One byte every ten bit times; programming adds the unit's write time per byte, and
    // is followed by a read-back of the whole chip.
    const double byteSeconds = static_cast<double>(byteTime) / nanosPerSecond;
    const double writeSeconds = static_cast<double>(SimulatorConfig{}.writeTime) / nanosPerSecond;
    const double readLine = chipSize * byteSeconds;
    const double programLine = chipSize * (byteSeconds + writeSeconds) + readLine;

    bool ok = true;
    if (which.isEmpty() || which == "read") {
        ok &= runTimed("read",
                       {"--quiet", "--port", "simulator", "--part", "24LC256", "read", "chip.bin"},
                       readLine, folder.path());
    }
    if (which.isEmpty() || which == "program") {
        QFile image(folder.filePath("image.bin"));
        image.open(QIODevice::WriteOnly);
        QByteArray bytes(chipSize, '\0');
        for (int i = 0; i < chipSize; ++i) {
            bytes[i] = static_cast<char>(i * 7 + 3);
        }
        image.write(bytes);
        image.close();
        ok &= runTimed(
            "program",
            {"--quiet", "--port", "simulator", "--part", "24LC256", "program", "image.bin"},
            programLine, folder.path());
    }
    return ok ? 0 : 1;
}
