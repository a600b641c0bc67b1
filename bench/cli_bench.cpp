// SPDX-License-Identifier: GPL-3.0-or-later
// Real time: the built korvanel-cli reads and programs the largest part (24LC256, 32768 bytes)
// through its built-in simulator, and the wall time is set against the time the bytes need on
// the line. Run by hand:  build/bench/cli_bench [read|program|gang [PART]]
// "gang" programs a part (24LC64 unless named) with one instance three times, then with sixteen at
// once on the simulator, as a production line runs them, each with its own serial number and all on
// one log; it gives each instance's time against the lone one's and the CPU each took.
#include "simulator/ProgrammerSimulator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>
#include <map>
#include <memory>
#include <vector>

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

constexpr int gangSize = 16;
constexpr int loneRuns = 3;

struct PartSize {
    const char* name;
    int size;
};

constexpr std::array<PartSize, 4> gangParts{{
    {"24C16", 2048},
    {"24C32", 4096},
    {"24LC64", 8192},
    {"24LC256", 32768},
}};

struct Run {
    double wall = 0;
    double cpu = 0; // user and system
    bool ok = false;
};

// The machine's load over the last minute, which the figures are to be read against.
QByteArray loadAverage() {
    QFile file("/proc/loadavg");
    if (!file.open(QIODevice::ReadOnly)) {
        return "unknown";
    }
    return file.readAll().split(' ').value(0, "unknown");
}

QProcessEnvironment benchEnvironment(const QString& folder) {
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", folder + "/config");
    return env;
}

// The shell's "times" gives the CPU of the program it ran: its second line, user and system.
double cpuFromTimes(const QByteArray& err) {
    const QList<QByteArray> lines = err.trimmed().split('\n');
    if (lines.isEmpty()) {
        return -1;
    }
    double total = 0;
    for (const QByteArray& field : lines.back().split(' ')) {
        const auto m = field.indexOf('m');
        if (m < 0 || !field.endsWith('s')) {
            return -1;
        }
        total += field.left(m).toDouble() * 60 + field.mid(m + 1).chopped(1).toDouble();
    }
    return total;
}

// Each instance starts at once and is timed to its own end.
std::vector<Run> runGang(int count, const QStringList& args, const QString& folder) {
    std::vector<std::unique_ptr<QProcess>> processes;
    std::vector<Run> runs(static_cast<std::size_t>(count));
    QEventLoop loop;
    int running = count;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < count; ++i) {
        auto process = std::make_unique<QProcess>();
        process->setWorkingDirectory(folder);
        process->setProcessEnvironment(benchEnvironment(folder));
        QObject::connect(process.get(), &QProcess::finished, [&, i](int code) {
            auto& run = runs[static_cast<std::size_t>(i)];
            run.wall = static_cast<double>(clock.nsecsElapsed()) / nanosPerSecond;
            const QByteArray err = processes[static_cast<std::size_t>(i)]->readAllStandardError();
            run.cpu = cpuFromTimes(err);
            run.ok = code == 0;
            if (!run.ok) {
                std::printf("instance %d failed (exit %d): %s\n", i + 1, code, err.constData());
            }
            if (--running == 0) {
                loop.quit();
            }
        });
        process->start("/bin/sh", QStringList{"-c", "\"$0\" \"$@\"; code=$?; times >&2; exit $code",
                                              KORVANEL_CLI} +
                                      args);
        processes.push_back(std::move(process));
    }
    loop.exec();
    return runs;
}

bool runGangBench(const QString& partName, const QString& folder) {
    const auto part = std::find_if(gangParts.begin(), gangParts.end(),
                                   [&](const PartSize& p) { return partName == p.name; });
    if (part == gangParts.end()) {
        std::printf("gang: one of 24C16, 24C32, 24LC64, 24LC256\n");
        return false;
    }
    QFile image(folder + "/gang.bin");
    image.open(QIODevice::WriteOnly);
    image.write(QByteArray(part->size, '\x3C'));
    image.close();
    QFile state(folder + "/serial.txt");
    state.open(QIODevice::WriteOnly);
    state.write("1\n");
    state.close();

    const double byteSeconds = static_cast<double>(byteTime) / nanosPerSecond;
    const double writeSeconds = static_cast<double>(SimulatorConfig{}.writeTime) / nanosPerSecond;
    const double line = part->size * (2 * byteSeconds + writeSeconds);
    // The image fills the chip: the number replaces its first bytes.
    const QStringList args{
        "--quiet",       "--port",     "simulator",   "--part",  part->name,
        "--log",         "gang.log",   "--serial-at", "0",       "--serial-overwrite",
        "--serial-file", "serial.txt", "program",     "gang.bin"};

    // A lone run varies by a few per cent from one run to the next; the gang is set against the
    // middle one of three.
    std::printf("%s, line %.2f s, load %s\n", part->name, line, loadAverage().constData());
    std::vector<Run> lones;
    for (int i = 0; i < loneRuns; ++i) {
        lones.push_back(runGang(1, args, folder).front());
        if (!lones.back().ok) {
            return false;
        }
        std::printf("lone %d    wall %7.2f s   wall/line %.4f   cpu %.2f s\n", i + 1,
                    lones.back().wall, lones.back().wall / line, lones.back().cpu);
    }
    std::sort(lones.begin(), lones.end(),
              [](const Run& a, const Run& b) { return a.wall < b.wall; });
    const Run lone = lones[lones.size() / 2];
    const QByteArray loadBefore = loadAverage();
    const std::vector<Run> runs = runGang(gangSize, args, folder);
    bool ok = true;
    double totalCpu = 0;
    // Faster than the lone instance shows as a negative figure, not as nought.
    double worst = std::numeric_limits<double>::lowest();
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const Run& run = runs[i];
        ok &= run.ok;
        totalCpu += run.cpu;
        worst = std::max(worst, run.wall / lone.wall - 1);
        std::printf("gang %2zu   wall %7.2f s   wall/line %.4f   vs lone %+6.2f %%   cpu %.2f s\n",
                    i + 1, run.wall, run.wall / line, (run.wall / lone.wall - 1) * 100, run.cpu);
    }
    std::printf("slowest of %d: %+.2f %% against the middle lone run; CPU of all %.2f s; load "
                "%s before, %s after\n",
                gangSize, worst * 100, totalCpu, loadBefore.constData(), loadAverage().constData());
    return ok;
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

    if (which == "gang") {
        return runGangBench(argc > 2 ? QString(argv[2]) : QString("24LC64"), folder.path()) ? 0 : 1;
    }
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
