// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace korvanel {

// The modem input lines of an open serial port, as far as the driver tells them. Every member
// may be called from any thread, also while another thread waits in waitForDsrChange.
class ModemLines {
  public:
    enum class Wait {
        Changed,     // DSR may have changed level
        Interrupted, // interruptWait was called
        Unsupported, // the driver cannot tell of changes: look at the level instead
    };

    virtual ~ModemLines() = default;

    // The present level of DSR; none where the port has no modem lines.
    virtual std::optional<bool> dsr() = 0;
    // How many times the driver saw DSR change level, counted from any start; none where the
    // driver keeps no count.
    virtual std::optional<std::uint32_t> dsrChanges() = 0;
    // Blocks until DSR changes level or interruptWait is called.
    virtual Wait waitForDsrChange() = 0;
    // Makes a waitForDsrChange that runs now, or the next one, return soon.
    virtual void interruptWait() = 0;
};

// The lines of the device just opened on the descriptor (Linux) or handle (Windows), which the
// caller keeps open while it uses the object; none when they cannot be had.
std::unique_ptr<ModemLines> systemModemLines(const std::string& deviceName, long long descriptor);

// The driver's own latency timer or receive delay cut down, so that a received byte reaches the
// program without waiting for more; quietly nothing where the driver has no such setting.
void setLowLatency(long long descriptor);

} // namespace korvanel
