// SPDX-License-Identifier: GPL-3.0-or-later
// The chip operations in real time, on the program's own event loop: Form1 with the Qt timer,
// pump and scheduler, against the built-in simulator or a real serial device. Prints the wall
// time of each operation against the line's own time, the CPU it took (for programming also up
// to the end of its data alone) and the machine's load before and after, which a busy machine's
// figures are to be read against.
//
//   realtime_bench [--device NAME] [--operation read|program|all] [--part FAMILY:POSITION]
//                  [--size BYTES] [--write-time-ms MS] [--window]
//
// NAME is "simulator" (the default) or a device such as /dev/ttyUSB0 with a programmer on it;
// bench/ptymodem_device.py runs it against a device model on a pseudo-terminal. The part
// defaults to the largest, 24LC256 (family 1, position 8, 32768 bytes); --size must match the
// part chosen. --window shows the real main window (QT_QPA_PLATFORM=offscreen works), so that
// the cost of painting the progress counts.
#include "Fakes.h"
#include "RecordingView.h"
#include "app/Form1.h"
#include "app/qt/MainWindow.h"
#include "link/PortRouter.h"
#include "link/Protocol.h"
#include "platform/qt/QtEventPump.h"
#include "platform/qt/QtScheduler.h"
#include "platform/qt/QtTimer.h"
#include "settings/SettingKeys.h"
#include "wiring/Devices.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <ctime>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace korvanel;
using namespace korvanel::test;

namespace {

using Clock = std::chrono::steady_clock;

constexpr double byteMs = std::chrono::duration<double, std::milli>(protocol::byteTime).count();
constexpr int programButton = 9;

struct Options {
    std::string device = simulatorDeviceName;
    std::string operation = "all";
    int family = 1;
    int position = 8;
    long size = 32768;
    double writeTimeMs = 5;
    bool window = false;
};

std::optional<Options> parse(int argc, char* argv[]) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--window") {
            options.window = true;
        } else if (arg == "--device" && hasValue) {
            options.device = argv[++i];
        } else if (arg == "--operation" && hasValue) {
            options.operation = argv[++i];
        } else if (arg == "--part" && hasValue) {
            if (std::sscanf(argv[++i], "%d:%d", &options.family, &options.position) != 2) {
                return std::nullopt;
            }
        } else if (arg == "--size" && hasValue) {
            options.size = std::atol(argv[++i]);
        } else if (arg == "--write-time-ms" && hasValue) {
            options.writeTimeMs = std::atof(argv[++i]);
        } else {
            return std::nullopt;
        }
    }
    return options;
}

double cpuSeconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Passes everything on to the window (or the recording view) and notes what the bench needs:
// the status text, and when programming ends and its verification begins.
class TimingView final : public View {
  public:
    explicit TimingView(View& inner) : inner_(inner) {}

    std::string status;
    std::optional<Clock::time_point> programmingEnded;
    double programmingEndedCpu = 0; // the process's CPU time then

    void setCaption(const std::string& text) override { inner_.setCaption(text); }
    void setBufferSource(const std::string& text) override { inner_.setBufferSource(text); }
    void setStatus(const std::string& text) override {
        status = text;
        inner_.setStatus(text);
    }
    void setStatusStyle(StatusStyle style) override { inner_.setStatusStyle(style); }
    void setPercentText(const std::string& text) override { inner_.setPercentText(text); }
    void setProgress(int percent) override { inner_.setProgress(percent); }
    void setButtonPressed(int index, bool pressed) override {
        if (index == programButton && !pressed) {
            programmingEnded = Clock::now();
            programmingEndedCpu = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        }
        inner_.setButtonPressed(index, pressed);
    }
    void setSaveEnabled(bool enabled) override { inner_.setSaveEnabled(enabled); }
    void setPortChecked(int port, bool checked) override { inner_.setPortChecked(port, checked); }
    void setListPosition(int family, int position) override {
        inner_.setListPosition(family, position);
    }
    void showList(int family) override { inner_.showList(family); }
    void setSelectedName(const std::string& name) override { inner_.setSelectedName(name); }
    void showPackage(Package package) override { inner_.showPackage(package); }
    void setSuffixVisible(bool visible) override { inner_.setSuffixVisible(visible); }
    void setSuffixChecked(bool checked) override { inner_.setSuffixChecked(checked); }
    void setBusy(bool busy) override { inner_.setBusy(busy); }
    void focusBufferSource() override { inner_.focusBufferSource(); }
    void showAbout() override { inner_.showAbout(); }

  private:
    View& inner_;
};

// An operation that ended the program (the programmer stopped answering) ends the bench, with
// what the user was told.
bool runOperation(const std::function<void()>& operation, const RecordingAlerts& alerts) {
    try {
        operation();
        return true;
    } catch (const ProgramEnded&) {
        std::fprintf(stderr, "the program ended;");
        for (const std::string& entry : alerts.log) {
            std::fprintf(stderr, " [%s]", entry.c_str());
        }
        std::fprintf(stderr, "\n");
        return false;
    }
}

// The machine's load over the last minute, which every figure is to be read against: on a busy
// machine the program is held up, and its wall times and wake-ups with it.
std::string loadAverage() {
    std::FILE* file = std::fopen("/proc/loadavg", "r");
    if (file == nullptr) {
        return "unknown";
    }
    char text[64] = {};
    const bool read = std::fgets(text, sizeof text, file) != nullptr;
    std::fclose(file);
    std::string load = read ? text : "unknown";
    return load.substr(0, load.find(' '));
}

// On the simulator: how long the unit, ready for the next byte, waited for it, for each data byte
// of a programming, in the unit's own time. What the host adds to the device's time is their
// sum; the median shows the path itself, the tail what a busy machine held the program up.
void reportUnitWaits(const std::vector<LineEvent>& record, long dataBytes) {
    std::vector<double> waits;
    Nanos readyAt = 0;
    bool ready = false;
    long hostBytes = 0;
    for (const LineEvent& event : record) {
        if (event.kind == LineEvent::Kind::DsrRise) {
            readyAt = event.time;
            ready = true;
        } else if (event.kind == LineEvent::Kind::HostToDevice) {
            // The start and command bytes come first.
            if (++hostBytes > 2 && hostBytes <= dataBytes + 2 && ready) {
                waits.push_back(static_cast<double>(event.time - byteTime - readyAt) / 1000);
            }
            ready = false;
        }
    }
    if (waits.empty()) {
        return;
    }
    std::sort(waits.begin(), waits.end());
    const auto at = [&](double q) {
        const auto index = static_cast<std::size_t>(q * static_cast<double>(waits.size()));
        return waits[std::min(waits.size() - 1, index)];
    };
    double total = 0;
    for (const double wait : waits) {
        total += wait;
    }
    std::printf("unit waited  median %.1f us  mean %.1f us  p99 %.1f us  max %.1f us  total "
                "%.3f s over %zu bytes\n",
                at(0.5), total / static_cast<double>(waits.size()), at(0.99), waits.back(),
                total / 1e6, waits.size());
}

void runEventLoopFor(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

void report(const char* name, double wall, double limit, double processCpu, double threadCpu,
            long bytes, const std::string& status) {
    std::printf("%-12s %9.3f s  limit %9.3f s  ratio %.4f  CPU %5.2f %% of a core (GUI thread "
                "%5.2f %%), %6.2f us per byte  status \"%s\"\n",
                name, wall, limit, wall / limit, 100 * processCpu / wall, 100 * threadCpu / wall,
                1e6 * processCpu / static_cast<double>(bytes), status.c_str());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[]) {
    const auto parsed = parse(argc, argv);
    if (!parsed) {
        std::fprintf(stderr,
                     "usage: %s [--device NAME] [--operation read|program|all] "
                     "[--part FAMILY:POSITION] [--size BYTES] [--write-time-ms MS] "
                     "[--window]\n",
                     argv[0]);
        return 2;
    }
    const Options options = *parsed;
    std::unique_ptr<QCoreApplication> app;
    if (options.window) {
        app = std::make_unique<QApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }

    MemorySettings settings;
    settings.values_[std::string(settings::application) + "/" + std::string(settings::ports)]
                    [settings::comKey(1)] = options.device;
    settings.properties()[std::string(setting::commPort.name)] = "1";
    settings.properties()[std::string(setting::family.name)] = std::to_string(options.family);
    settings.properties()[std::string(setting::selDev.at(options.family).name)] =
        std::to_string(options.position);

    QtScheduler scheduler;
    Devices devices(scheduler);
    devices.simulator().config().writeTime =
        static_cast<Nanos>(options.writeTimeMs * static_cast<double>(nanosPerMilli));
    PortRouter link(settings, devices.factory());
    QtTimer timer;
    QtEventPump pump([&] { return link.inBufferCount() > 0; });
    ScriptedFileDialog dialog;
    MemoryFiles files;
    RecordingAlerts alerts;
    ThrowingExit programExit;

    RecordingView recording;
    std::unique_ptr<MainWindow> window;
    if (options.window) {
        window = std::make_unique<MainWindow>();
    }
    TimingView view(window ? static_cast<View&>(*window) : recording);
    Form1 form(Platform{link, timer, pump, settings, dialog, files, alerts, programExit}, view);
    if (window) {
        window->setCommands(form);
        window->show();
    }

    try {
        form.Form_Load();
    } catch (const ProgramEnded&) {
        std::fprintf(stderr, "no programmer answered on %s\n", options.device.c_str());
        return 1;
    }
    runEventLoopFor(300);

    const bool all = options.operation == "all";
    if (all || options.operation == "read") {
        const std::string loadBefore = loadAverage();
        const auto start = Clock::now();
        const double process = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        const double thread = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        if (!runOperation([&] { form.mnuRead_Click(); }, alerts)) {
            return 1;
        }
        report("read", secondsSince(start), static_cast<double>(options.size) * byteMs / 1000,
               cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - process,
               cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - thread, options.size, view.status);
        std::printf("load         %s before, %s after\n", loadBefore.c_str(),
                    loadAverage().c_str());
    }
    if (all || options.operation == "program") {
        std::vector<std::uint8_t> content(static_cast<std::size_t>(options.size));
        for (std::size_t i = 0; i < content.size(); ++i) {
            content[i] = static_cast<std::uint8_t>(i * 7 + 3);
        }
        files.files["/bench/buffer.bin"] = std::move(content);
        dialog.answers.push_back(FileChoice{"/bench/buffer.bin", "buffer.bin"});
        form.mnuLoad_Click();

        view.programmingEnded.reset();
        devices.simulator().clearRecord();
        devices.simulator().setRecording(options.device == simulatorDeviceName);
        const std::string loadBefore = loadAverage();
        const auto start = Clock::now();
        const double process = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        const double thread = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        if (!runOperation([&] { form.mnuProgram_Click(); }, alerts)) {
            return 1;
        }
        const double wall = secondsSince(start);
        const double processCpu = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - process;
        const double threadCpu = cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - thread;
        const double programmed =
            view.programmingEnded
                ? std::chrono::duration<double>(*view.programmingEnded - start).count()
                : wall;
        const double size = static_cast<double>(options.size);
        const double programmingCpu =
            view.programmingEnded ? view.programmingEndedCpu - process : processCpu;
        std::printf("%-12s %9.3f s  limit %9.3f s  ratio %.4f  CPU %5.2f %% of a core, %6.2f us "
                    "per byte\n",
                    "programming", programmed, size * (byteMs + options.writeTimeMs) / 1000,
                    programmed / (size * (byteMs + options.writeTimeMs) / 1000),
                    100 * programmingCpu / programmed, 1e6 * programmingCpu / size);
        report("program+verify", wall, size * (2 * byteMs + options.writeTimeMs) / 1000, processCpu,
               threadCpu, 2 * options.size, view.status);
        std::printf("load         %s before, %s after\n", loadBefore.c_str(),
                    loadAverage().c_str());
        devices.simulator().setRecording(false);
        reportUnitWaits(devices.simulator().record(), options.size);
    }

    const auto idleStart = Clock::now();
    const double idleCpu = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    runEventLoopFor(2000);
    std::printf("idle         %5.2f %% of a core\n",
                100 * (cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - idleCpu) / secondsSince(idleStart));
    // Leaves the way the program does, without running the window's shutdown.
    std::fflush(stdout);
    std::_Exit(0);
}
