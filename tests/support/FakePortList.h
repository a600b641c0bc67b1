// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/SerialPortList.h"

#include <vector>

namespace korvanel::test {

// The ports a test says are present.
class FakePortList final : public SerialPortList {
  public:
    // Returns a copy of ports, so changing ports later does not alter a list already handed out.
    std::vector<SerialPortInfo> available() const override { return ports; }

    std::vector<SerialPortInfo> ports;
};

// A USB serial adapter with vendor and product ids, a serial number and a stable by-id name, for
// tests that tell adapters apart from plain built-in ports.
inline SerialPortInfo ftdiAdapter() {
    SerialPortInfo port;
    port.device = "/dev/ttyUSB0";
    port.description = "FT232R USB UART";
    port.manufacturer = "FTDI";
    port.serialNumber = "A10K7QX2";
    port.vendorId = 0x0403;
    port.productId = 0x6001;
    port.stableNames = {"/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A10K7QX2-if00-port0"};
    return port;
}

// Only the device name is set; every other field keeps its default.
inline SerialPortInfo builtInPort(const char* device) {
    SerialPortInfo port;
    port.device = device;
    return port;
}

} // namespace korvanel::test
