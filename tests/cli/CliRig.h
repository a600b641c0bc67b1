// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Bench.h"
#include "cli/CliApp.h"

#include <memory>
#include <string>
#include <vector>

namespace korvanel::test {

class RecordingConsole final : public cli::Console {
  public:
    void out(std::string_view text) override {
        if (outFails.empty()) {
            out_ += text;
        }
    }
    void err(std::string_view text) override { err_ += text; }
    bool errIsTerminal() const override { return terminal; }
    std::string outFailure() const override { return outFails; }
    int errColumns() const override { return columns; }
    FileReadResult readIn(std::size_t maxBytes) override {
        FileReadResult result;
        result.tooLarge = in_.size() > maxBytes;
        result.ok = !result.tooLarge;
        if (result.ok) {
            result.bytes = in_;
        }
        return result;
    }
    std::optional<std::string> readLine(const std::function<bool()>& giveUp) override {
        if (beforeAnswer) {
            beforeAnswer();
        }
        if (answers.empty() || giveUp()) {
            return std::nullopt;
        }
        std::string answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    }

    std::string out_;
    std::string err_;
    std::vector<std::uint8_t> in_;
    bool terminal = false;
    int columns = 0;
    // When set, standard output takes nothing and gives this reason.
    std::string outFails;
    // Standard input, a line at a time; its end after the last.
    std::vector<std::string> answers;
    // Runs at each prompt, while a person would change the chip.
    std::function<void()> beforeAnswer;
};

// The command line wired as main() wires it, to the simulated programmer on the virtual
// clock; every device name but "simulator" fails to open.
struct CliRig : Bench {
    CliRig() { simulator.setRecording(true); }

    RecordingConsole console;
    std::vector<SerialPortInfo> ports;
    std::vector<std::string> opened;
    // What a signal handler would have noted, set by a test at a moment of its choice.
    int signal = 0;
    // Runs at each pause of a wait on another run's serial number state, once the virtual
    // clock has moved on by it.
    std::function<void()> whileWaiting = [] {};

    ExitCode run(const std::vector<std::string>& args) {
        cli::CliApp app({
            .console = console,
            .settings = settings,
            .listPorts = [this] { return ports; },
            .makeDevice = [this](const std::string& name) -> std::unique_ptr<SerialLink> {
                opened.push_back(name);
                auto link = std::make_unique<SimulatedLink>(simulator);
                link->setOpenFails(name != simulatorDeviceName);
                return link;
            },
            .timer = timer,
            .makePump = [this](SerialLink&) -> std::unique_ptr<EventPump> {
                return std::make_unique<FakePump>(clock);
            },
            .files = files,
            .now = [this] { return clock.now(); },
            .interrupted = [this] { return signal; },
            .simulator = &simulator,
            .sleep =
                [this](std::chrono::milliseconds pause) {
                    clock.advanceBy(
                        std::chrono::duration_cast<std::chrono::nanoseconds>(pause).count());
                    whileWaiting();
                },
        });
        return app.run(args);
    }
};

} // namespace korvanel::test
