// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/QtSerialPortList.h"

#include <QDir>
#include <QFileInfo>
#include <QSerialPortInfo>

#include <utility>

namespace korvanel {

QString QtSerialPortList::systemStableFolder() {
#if defined(Q_OS_LINUX)
    return QStringLiteral("/dev/serial/by-id");
#else
    return {};
#endif
}

QtSerialPortList::QtSerialPortList(QString stableFolder) : stableFolder_(std::move(stableFolder)) {}

std::map<QString, std::vector<std::string>>
QtSerialPortList::stableNamesByDevice(const QString& folder) {
    std::map<QString, std::vector<std::string>> names;
    if (folder.isEmpty()) {
        return names;
    }
    const QDir dir(folder);
    const QFileInfoList links =
        dir.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& link : links) {
        // A link whose device is gone resolves to nothing and names no port.
        const QString target = link.canonicalFilePath();
        if (!target.isEmpty()) {
            names[target].push_back(link.absoluteFilePath().toStdString());
        }
    }
    return names;
}

std::vector<SerialPortInfo> QtSerialPortList::available() const {
    const auto stable = stableNamesByDevice(stableFolder_);
    std::vector<SerialPortInfo> ports;
    for (const QSerialPortInfo& found : QSerialPortInfo::availablePorts()) {
        SerialPortInfo port;
        // The name QSerialPort opens it by and the user recognises: COM7 on Windows, the
        // device file elsewhere.
// Windows only, never built: no Qt 6 for Windows where we build (README, "Windows").
#ifdef _WIN32
        port.device = found.portName().toStdString();
#else
        port.device = found.systemLocation().toStdString();
#endif
        port.description = found.description().trimmed().toStdString();
        port.manufacturer = found.manufacturer().trimmed().toStdString();
        port.serialNumber = found.serialNumber().trimmed().toStdString();
        if (found.hasVendorIdentifier()) {
            port.vendorId = found.vendorIdentifier();
        }
        if (found.hasProductIdentifier()) {
            port.productId = found.productIdentifier();
        }
        const QString canonical = QFileInfo(found.systemLocation()).canonicalFilePath();
        if (const auto names = stable.find(canonical);
            !canonical.isEmpty() && names != stable.end()) {
            port.stableNames = names->second;
        }
        ports.push_back(std::move(port));
    }
    return ports;
}

} // namespace korvanel
