// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/PortRouter.h"

#include "settings/SettingKeys.h"

namespace korvanel {

PortRouter::PortRouter(SettingsStore& settings, DeviceFactory makeDevice)
    : settings_(settings), makeDevice_(std::move(makeDevice)) {}

std::string PortRouter::defaultDeviceName(int port) {
#ifdef _WIN32
    return "COM" + std::to_string(port);
#else
    // COM numbers start at 1 and ttyS devices at 0, so COM1 maps to /dev/ttyS0.
    return "/dev/ttyS" + std::to_string(port - 1);
#endif
}

std::string PortRouter::deviceName(const SettingsStore& store, int port) {
    // Reads the port's key from the ports section, falling back to the default name when none is
    // stored.
    return store.get(std::string(settings::application), std::string(settings::ports),
                     settings::comKey(port), defaultDeviceName(port));
}

bool PortRouter::setCommPort(int port) {
    // The number cannot change while a device is open, and must lie in 1 to lastComNumber.
    if (device_ || port < 1 || port > lastComNumber) {
        return false;
    }
    commPort_ = port;
    return true;
}

bool PortRouter::setPortOpen(bool open) {
    // Closing always succeeds and drops the device, while opening fails if one is already open.
    if (!open) {
        device_.reset();
        return true;
    }
    if (device_) {
        return false;
    }
    const std::string name = deviceName(commPort_);
    auto device = makeDevice_(name);
    if (!device || !device->setPortOpen(true)) {
        // The failed device's error, access-denied flag and in-use details are kept here so they
        // outlive it; a factory that made no device leaves them empty.
        errorText_ = device ? device->errorText() : std::string();
        accessDenied_ = device && device->accessDenied();
        inUse_ = device ? device->inUse() : std::nullopt;
        return false;
    }
    errorText_.clear();
    accessDenied_ = false;
    inUse_.reset();
    device_ = std::move(device);
    return true;
}

void PortRouter::discardInput() {
    if (device_) {
        device_->discardInput();
    }
}

void PortRouter::beginExchange() {
    if (device_) {
        device_->beginExchange();
    }
}

std::optional<std::uint8_t> PortRouter::input() {
    // With no device open, reads return nothing and writes are dropped.
    return device_ ? device_->input() : std::nullopt;
}

void PortRouter::output(std::uint8_t byte) {
    if (device_) {
        device_->output(byte);
    }
}

} // namespace korvanel
