#include "cli/QtPortList.h"

#include <QSerialPortInfo>

namespace korvanel::cli {

std::vector<SerialPortDescription> availableSerialPorts() {
    std::vector<SerialPortDescription> ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        SerialPortDescription port;
        // The name QSerialPort opens it by and the user recognises: COM7 on Windows, the
        // device file elsewhere.
#ifdef _WIN32
        port.device = info.portName().toStdString();
#else
        port.device = info.systemLocation().toStdString();
#endif
        port.description = info.description().toStdString();
        port.manufacturer = info.manufacturer().toStdString();
        port.serialNumber = info.serialNumber().toStdString();
        if (info.hasVendorIdentifier()) {
            port.vendorId = info.vendorIdentifier();
        }
        if (info.hasProductIdentifier()) {
            port.productId = info.productIdentifier();
        }
        ports.push_back(port);
    }
    return ports;
}

} // namespace korvanel::cli
