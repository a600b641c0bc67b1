// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/SerialLink.h"
#include "platform/SettingsStore.h"

#include <functional>
#include <memory>
#include <string>

namespace korvanel {

// The highest COM number a port can be opened by.
inline constexpr int lastComNumber = 255;
// The name under which a COM number reaches the built-in programmer simulator.
inline constexpr const char* simulatorDeviceName = "simulator";

// Maps COM numbers to devices through the settings store (section "Ports", keys "COM1",
// "COM2", ...), so any number can reach a USB adapter or the simulator, and opens the device
// the number maps to.
class PortRouter final : public SerialLink {
  public:
    using DeviceFactory = std::function<std::unique_ptr<SerialLink>(const std::string& name)>;

    PortRouter(SettingsStore& settings, DeviceFactory makeDevice);

    // The device a COM number maps to when the store names none.
    static std::string defaultDeviceName(int port);
    // The device a COM number maps to in these settings.
    static std::string deviceName(const SettingsStore& store, int port);
    std::string deviceName(int port) const { return deviceName(settings_, port); }

    int commPort() const override { return commPort_; }
    bool setCommPort(int port) override;
    bool portOpen() const override { return device_ != nullptr; }
    bool setPortOpen(bool open) override;
    bool dsrHolding() const override { return device_ && device_->dsrHolding(); }
    int inBufferCount() const override { return device_ ? device_->inBufferCount() : 0; }
    void discardInput() override;
    void beginExchange() override;
    int outBufferCount() const override { return device_ ? device_->outBufferCount() : 0; }
    std::optional<std::uint8_t> input() override;
    void output(std::uint8_t byte) override;
    std::optional<std::uint32_t> dsrChangeCount() const override {
        return device_ ? device_->dsrChangeCount() : std::nullopt;
    }
    bool handOver(std::uint8_t byte, std::uint32_t sinceCount) override {
        return device_ && device_->handOver(byte, sinceCount);
    }
    std::optional<std::uint32_t> handedByteWritten() override {
        return device_ ? device_->handedByteWritten() : std::nullopt;
    }
    std::optional<std::uint32_t> takeBackHandedByte() override {
        return device_ ? device_->takeBackHandedByte() : std::nullopt;
    }
    bool portLost() const override { return device_ && device_->portLost(); }
    std::string errorText() const override { return errorText_; }
    bool accessDenied() const override { return accessDenied_; }
    std::optional<PortInUse> inUse() const override { return inUse_; }

  private:
    SettingsStore& settings_;
    DeviceFactory makeDevice_;
    std::unique_ptr<SerialLink> device_;
    int commPort_ = 1;
    std::string errorText_;
    bool accessDenied_ = false;
    std::optional<PortInUse> inUse_;
};

} // namespace korvanel
