// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace korvanel {

// One serial port the system offers, as far as the system can tell what sits behind it.
struct SerialPortInfo {
    std::string device; // the name a port is opened by: /dev/ttyUSB0, COM3
    std::string description;
    std::string manufacturer;
    std::string serialNumber;
    // Set for USB devices only.
    std::optional<std::uint16_t> vendorId;
    std::optional<std::uint16_t> productId;
    // Names that lead to the same device whatever order the adapters were plugged in
    // (Linux: /dev/serial/by-id/...).
    std::vector<std::string> stableNames;

    bool usb() const { return vendorId.has_value(); }
};

// The serial ports present on the machine right now.
class SerialPortList {
  public:
    virtual ~SerialPortList() = default;
    virtual std::vector<SerialPortInfo> available() const = 0;
};

} // namespace korvanel
