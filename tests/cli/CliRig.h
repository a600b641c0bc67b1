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

// A port another process holds until the virtual clock reaches heldUntil; the simulated
// programmer behind it once it is free.
class HeldLink final : public SerialLink {
  public:
    HeldLink(std::unique_ptr<SerialLink> inner, VirtualClock& clock, PortInUse holder,
             Nanos heldUntil)
        : inner_(std::move(inner)), clock_(clock), holder_(std::move(holder)),
          heldUntil_(heldUntil) {}

    int commPort() const override { return inner_->commPort(); }
    bool setCommPort(int port) override { return inner_->setCommPort(port); }
    bool portOpen() const override { return inner_->portOpen(); }
    bool setPortOpen(bool open) override {
        if (open && held()) {
            return false;
        }
        return inner_->setPortOpen(open);
    }
    bool dsrHolding() const override { return inner_->dsrHolding(); }
    int inBufferCount() const override { return inner_->inBufferCount(); }
    void discardInput() override { inner_->discardInput(); }
    void beginExchange() override { inner_->beginExchange(); }
    int outBufferCount() const override { return inner_->outBufferCount(); }
    std::optional<std::uint8_t> input() override { return inner_->input(); }
    void output(std::uint8_t byte) override { inner_->output(byte); }
    std::optional<std::uint32_t> dsrChangeCount() const override {
        return inner_->dsrChangeCount();
    }
    std::optional<PortInUse> inUse() const override {
        return held() ? std::optional(holder_) : std::nullopt;
    }

  private:
    bool held() const { return clock_.now() < heldUntil_; }

    std::unique_ptr<SerialLink> inner_;
    VirtualClock& clock_;
    PortInUse holder_;
    Nanos heldUntil_;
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
    // When set, every port is held by this process until the clock reaches heldUntil.
    std::optional<PortInUse> holder;
    Nanos heldUntil = 0;
    // The pumps let the time a waiting caller names pass, as the program's own pump does.
    bool pumpsHonourLatency = false;

    ExitCode run(const std::vector<std::string>& args) {
        cli::CliApp app({
            .console = console,
            .settings = settings,
            .listPorts = [this] { return ports; },
            .makeDevice = [this](const std::string& name) -> std::unique_ptr<SerialLink> {
                opened.push_back(name);
                auto link = std::make_unique<SimulatedLink>(simulator);
                link->setOpenFails(name != simulatorDeviceName);
                if (holder) {
                    return std::make_unique<HeldLink>(std::move(link), clock, *holder, heldUntil);
                }
                return link;
            },
            .timer = timer,
            .makePump = [this](SerialLink&) -> std::unique_ptr<EventPump> {
                auto linkPump = std::make_unique<FakePump>(clock);
                linkPump->setHonoursLatency(pumpsHonourLatency);
                return linkPump;
            },
            .files = files,
            .now = [this] { return clock.now(); },
            .interrupted = [this] { return signal; },
            .simulator = &simulator,
        });
        return app.run(args);
    }
};

} // namespace korvanel::test
