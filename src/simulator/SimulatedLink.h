// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/SerialLink.h"
#include "simulator/ProgrammerSimulator.h"

namespace korvanel {

// A serial port with the simulated programmer on the other end.
class SimulatedLink final : public SerialLink {
  public:
    explicit SimulatedLink(ProgrammerSimulator& simulator) : simulator_(simulator) {}
    ~SimulatedLink() override { simulator_.connect(false); }
    SimulatedLink(const SimulatedLink&) = delete;
    SimulatedLink& operator=(const SimulatedLink&) = delete;

    // Opening fails while set, as for a port that is missing or in use.
    void setOpenFails(bool fails) { openFails_ = fails; }
    // Off: the port reports no count of DSR changes, as on a driver that keeps none.
    void setCountsDsrChanges(bool counts) { countsDsrChanges_ = counts; }
    // Off: the link takes no byte ahead of the unit's readiness, as a link without a thread
    // of its own waiting for DSR.
    void setTakesBytesAhead(bool takes) { takesBytesAhead_ = takes; }
    // The device is gone under the open port: nothing written reaches the unit, and nothing
    // comes from it.
    void setLost(bool lost) {
        lost_ = lost;
        if (lost) {
            simulator_.hostTakeBack();
        }
    }

    int commPort() const override { return commPort_; }
    bool setCommPort(int port) override;
    bool portOpen() const override { return open_; }
    bool setPortOpen(bool open) override;
    bool dsrHolding() const override { return reachable() && simulator_.dsr(); }
    int inBufferCount() const override { return reachable() ? simulator_.hostInCount() : 0; }
    void discardInput() override { simulator_.hostDiscardInput(); }
    void beginExchange() override { simulator_.hostBeginExchange(); }
    int outBufferCount() const override { return open_ ? simulator_.hostOutCount() : 0; }
    std::optional<std::uint8_t> input() override {
        return reachable() ? simulator_.hostInput() : std::nullopt;
    }
    void output(std::uint8_t byte) override;
    std::optional<std::uint32_t> dsrChangeCount() const override {
        return reachable() && countsDsrChanges_ ? std::optional(simulator_.dsrChangeCount())
                                                : std::nullopt;
    }
    bool handOver(std::uint8_t byte, std::uint32_t sinceCount) override {
        return reachable() && countsDsrChanges_ && takesBytesAhead_ &&
               simulator_.hostHandOver(byte, sinceCount);
    }
    std::optional<std::uint32_t> handedByteWritten() override {
        return simulator_.hostHandedWritten();
    }
    std::optional<std::uint32_t> takeBackHandedByte() override { return simulator_.hostTakeBack(); }
    bool portLost() const override { return open_ && lost_; }

  private:
    bool reachable() const { return open_ && !lost_; }

    ProgrammerSimulator& simulator_;
    int commPort_ = 1;
    bool open_ = false;
    bool openFails_ = false;
    bool countsDsrChanges_ = true;
    bool takesBytesAhead_ = true;
    bool lost_ = false;
};

} // namespace korvanel
