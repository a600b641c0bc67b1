// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Listings.h"

#include "catalogue/Catalogue.h"
#include "cli/TextTable.h"
#include "link/PortRouter.h"
#include "settings/SettingKeys.h"
#include "texts/CliTexts.h"
#include "texts/NumberText.h"

#include <QJsonArray>

#include <algorithm>

namespace korvanel::cli {

namespace {

std::string codeText(std::uint8_t code) {
    return std::to_string(code) + " (" + hexByte(code) + ")";
}

std::string packageName(Package package) {
    return package == Package::Dip14 ? "DIP14" : "DIP8";
}

bool selected(const DeviceEntry& part, std::optional<int> family) {
    return !family || part.family == *family;
}

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

// Each row's cells follow the order of the header split from the localized header text, and only
// the parts selected by family are listed, in catalogue order.
std::string partsText(std::optional<int> family) {
    std::vector<std::vector<std::string>> rows{splitCells(texts::cli().cliPartsHeader)};
    for (const DeviceEntry& part : catalogue) {
        if (!selected(part, family)) {
            continue;
        }
        // A part without a suffix shows the cliNoSuffix text in place of a code, and each code
        // shows as its decimal value followed by hexByte's form in parentheses.
        rows.push_back({std::to_string(part.family), std::to_string(part.position),
                        std::string(part.name), std::to_string(part.size), codeText(part.code),
                        part.suffixCode == noSuffixCode ? std::string(texts::cli().cliNoSuffix)
                                                        : codeText(part.suffixCode),
                        packageName(part.package)});
    }
    return formatTable(rows);
}

QJsonObject partsJson(std::optional<int> family) {
    QJsonArray parts;
    for (const DeviceEntry& part : catalogue) {
        if (!selected(part, family)) {
            continue;
        }
        // Unlike the text table, codes stay plain numbers here, and a missing suffix is JSON null
        // rather than a word, so a script can tell it from a code.
        QJsonObject entry{
            {"family", part.family},
            {"position", part.position},
            {"name", qs(std::string(part.name))},
            {"size", part.size},
            {"code", part.code},
            {"suffixCode", part.suffixCode == noSuffixCode ? QJsonValue(QJsonValue::Null)
                                                           : QJsonValue(part.suffixCode)},
            {"package", qs(packageName(part.package))},
        };
        parts.append(entry);
    }
    return {{"command", "parts"}, {"parts", parts}};
}

// The loop runs to the larger of comCount and the stored port and skips every number above
// comCount except the stored one. With comCount 4 and stored port 7, the result is COM1 to COM4
// and then COM7, and only COM7 is marked default. With no stored port, value_or(0) leaves the
// range at comCount, and since no com equals an empty optional, nothing is marked default.
std::vector<ComMapping> comMappings(const PortRouter& router, std::optional<int> storedPort) {
    std::vector<ComMapping> mappings;
    const int last = std::max(settings::comCount, storedPort.value_or(0));
    for (int com = 1; com <= last; ++com) {
        if (com > settings::comCount && com != storedPort) {
            continue;
        }
        mappings.push_back({com, router.deviceName(com), com == storedPort});
    }
    return mappings;
}

std::string portsText(const std::vector<SerialPortInfo>& ports,
                      const std::vector<ComMapping>& mappings) {
    std::string text(texts::cli().cliPortsFound);
    if (ports.empty()) {
        text += texts::cli().cliNoPortsFound;
    } else {
        std::vector<std::vector<std::string>> rows{splitCells(texts::cli().cliPortsHeader)};
        for (const auto& port : ports) {
            // A port counts as USB when either id is known; the other, if absent, is printed as
            // usbIdText(0).
            const bool usb = port.vendorId || port.productId;
            rows.push_back({port.device, port.description, port.manufacturer, port.serialNumber,
                            usb ? usbIdText(port.vendorId.value_or(0)) + ":" +
                                      usbIdText(port.productId.value_or(0))
                                : ""});
        }
        text += formatTable(rows, "  ");
    }
    text += "\n";
    text += texts::cli().cliMappingTitle;
    std::vector<std::vector<std::string>> rows;
    for (const auto& mapping : mappings) {
        std::vector<std::string> notes;
        // The simulator's device is never looked for among the found ports; any other mapped
        // device that no found port names gets the missing note.
        if (mapping.device == simulatorDeviceName) {
            notes.emplace_back(texts::cli().cliMappingSimulator);
        } else if (std::none_of(ports.begin(), ports.end(),
                                [&](const auto& port) { return port.device == mapping.device; })) {
            notes.emplace_back(texts::cli().cliMappingMissing);
        }
        // The default note can stand beside either of the others, joined by ", ".
        if (mapping.isDefault) {
            notes.emplace_back(texts::cli().cliMappingDefault);
        }
        std::string note;
        for (const auto& n : notes) {
            note += (note.empty() ? "" : ", ") + n;
        }
        // Rows carry no header, unlike the ports table above.
        rows.push_back({"COM" + std::to_string(mapping.com), mapping.device, note});
    }
    text += formatTable(rows, "  ");
    return text;
}

QJsonObject portsJson(const std::vector<SerialPortInfo>& ports,
                      const std::vector<ComMapping>& mappings) {
    QJsonArray found;
    for (const auto& port : ports) {
        // An absent vendor or product id becomes QJsonValue(), which is JSON null.
        found.append(QJsonObject{
            {"device", qs(port.device)},
            {"description", qs(port.description)},
            {"manufacturer", qs(port.manufacturer)},
            {"serialNumber", qs(port.serialNumber)},
            {"vendorId", port.vendorId ? QJsonValue(*port.vendorId) : QJsonValue()},
            {"productId", port.productId ? QJsonValue(*port.productId) : QJsonValue()},
        });
    }
    QJsonArray mapped;
    for (const auto& mapping : mappings) {
        mapped.append(QJsonObject{
            {"com", mapping.com},
            {"device", qs(mapping.device)},
            {"default", mapping.isDefault},
        });
    }
    return {{"command", "ports"}, {"ports", found}, {"mapping", mapped}};
}

} // namespace korvanel::cli
