// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/PortRouter.h"
#include "platform/SerialPortList.h"

#include <QJsonObject>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace korvanel::cli {

// The catalogue, all of it or one family's parts.
std::string partsText(std::optional<int> family);
QJsonObject partsJson(std::optional<int> family);

// Where the window's COM numbers lead: COM1 to COM4, and the stored port when it lies above.
struct ComMapping {
    int com = 0;
    std::string device;
    bool isDefault = false;
};
std::vector<ComMapping> comMappings(const PortRouter& router, std::optional<int> storedPort);

std::string portsText(const std::vector<SerialPortInfo>& ports,
                      const std::vector<ComMapping>& mappings);
QJsonObject portsJson(const std::vector<SerialPortInfo>& ports,
                      const std::vector<ComMapping>& mappings);

} // namespace korvanel::cli
