// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/SerialPortList.h"

#include <QString>

#include <map>
#include <string>
#include <vector>

namespace korvanel {

// The ports QSerialPortInfo finds, with the stable names that lead to each, in the order the
// system lists them.
class QtSerialPortList final : public SerialPortList {
  public:
    // Where the system keeps its stable links to serial devices; none on Windows.
    static QString systemStableFolder();

    explicit QtSerialPortList(QString stableFolder = systemStableFolder());

    std::vector<SerialPortInfo> available() const override;

    // The links in folder, by the device file each resolves to, sorted by name.
    static std::map<QString, std::vector<std::string>> stableNamesByDevice(const QString& folder);

  private:
    QString stableFolder_;
};

} // namespace korvanel
