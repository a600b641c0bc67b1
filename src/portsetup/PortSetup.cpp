// SPDX-License-Identifier: GPL-3.0-or-later
#include "portsetup/PortSetup.h"

#include "link/PortRouter.h"
#include "settings/SettingKeys.h"
#include "texts/NumberText.h"
#include "texts/WindowTexts.h"

#include <algorithm>
#include <cctype>

namespace korvanel {

namespace {

// Each char goes to std::isspace as unsigned char, since a negative char value is not allowed
// there. An empty or all-blank input gives an empty view, which points into the caller's text and
// must not outlive it.
std::string_view trimmed(std::string_view text) {
    const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Numbers inside names compare by value, so /dev/ttyS2 comes before /dev/ttyS10 and COM9
// before COM10.
bool naturalLess(std::string_view a, std::string_view b) {
    // i and j step through both names together; a run of digits in both compares as one number,
    // and any other pair compares byte by byte.
    std::size_t i = 0;
    std::size_t j = 0;
    const auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    while (i < a.size() && j < b.size()) {
        if (digit(a[i]) && digit(b[j])) {
            const std::size_t startA = i;
            const std::size_t startB = j;
            while (i < a.size() && digit(a[i])) {
                ++i;
            }
            while (j < b.size() && digit(b[j])) {
                ++j;
            }
            std::string_view numberA = a.substr(startA, i - startA);
            std::string_view numberB = b.substr(startB, j - startB);
            // Leading zeros are dropped but one digit is always kept, so "007" and "7" count as
            // equal and "0" stays "0".
            while (numberA.size() > 1 && numberA.front() == '0') {
                numberA.remove_prefix(1);
            }
            while (numberB.size() > 1 && numberB.front() == '0') {
                numberB.remove_prefix(1);
            }
            // Once leading zeros are gone, a longer run is the larger number, so runs of any
            // length compare with no conversion and no overflow: "9" against "10" is 1 digit
            // against 2, so it is less.
            if (numberA.size() != numberB.size()) {
                return numberA.size() < numberB.size();
            }
            if (numberA != numberB) {
                return numberA < numberB;
            }
            // Equal numbers: i and j already stand past both runs, so the walk carries on from
            // there.
            continue;
        }
        if (a[i] != b[j]) {
            return a[i] < b[j];
        }
        ++i;
        ++j;
    }
    // When one name runs out, the one with less left over comes first, so "COM1" sorts before
    // "COM1a". Equal names leave 0 against 0 and give false.
    return a.size() - i < b.size() - j;
}

} // namespace

// Slot 0 of devices_ is never filled; COM n uses index n. rescan runs after the stored names are
// loaded, so found_ is ready before the first call to choices or describe.
PortSetup::PortSetup(SettingsStore& settings, const SerialPortList& ports)
    : settings_(settings), ports_(ports) {
    for (int com = 1; com <= comCount; ++com) {
        devices_[com] = stored(com);
    }
    rescan();
}

std::string PortSetup::stored(int com) const {
    return PortRouter::deviceName(settings_, com);
}

void PortSetup::rescan() {
    found_ = ports_.available();
    // Sorting here is what gives choices() its natural order, such as COM9 before COM10.
    std::sort(found_.begin(), found_.end(), [](const SerialPortInfo& a, const SerialPortInfo& b) {
        return naturalLess(a.device, b.device);
    });
}

std::string PortSetup::details(const SerialPortInfo& port) {
    std::vector<std::string> parts;
    // A description equal to the manufacturer is kept once, so "FTDI" and "FTDI" give a single
    // part.
    for (const std::string& text : {port.description, port.manufacturer}) {
        if (!text.empty() && std::find(parts.begin(), parts.end(), text) == parts.end()) {
            parts.push_back(text);
        }
    }
    if (!port.serialNumber.empty()) {
        parts.push_back(std::string(texts::window().portSerialNumber) + port.serialNumber);
    }
    if (port.vendorId) {
        std::string ids = std::string(texts::window().portUsbIds) + usbIdText(*port.vendorId);
        if (port.productId) {
            ids += ":" + usbIdText(*port.productId);
        }
        parts.push_back(ids);
    }
    std::string text;
    for (const std::string& part : parts) {
        // The parts are joined with ", ". A port with nothing known gives an empty string, and
        // describe then adds no " - ".
        text += (text.empty() ? "" : ", ") + part;
    }
    return text;
}

// A port matches by its device name or by any of its stable names. The first match in sorted order
// wins.
const SerialPortInfo* PortSetup::findPort(std::string_view device) const {
    for (const SerialPortInfo& port : found_) {
        if (port.device == device || std::find(port.stableNames.begin(), port.stableNames.end(),
                                               device) != port.stableNames.end()) {
            return &port;
        }
    }
    return nullptr;
}

std::string PortSetup::describe(std::string_view device) const {
    std::string text(device);
    // The simulator is checked first, so its name is never looked up among the found ports.
    if (device == simulatorDeviceName) {
        return text + " - " + std::string(texts::window().portSimulator);
    }
    const SerialPortInfo* port = findPort(device);
    if (port == nullptr) {
        return text + " - " + std::string(texts::window().portMissing);
    }
    // A stable name shows the device it currently resolves to.
    if (port->device != device) {
        text += std::string(texts::window().portLinksTo) + port->device;
    }
    const std::string more = details(*port);
    return more.empty() ? text : text + " - " + more;
}

std::vector<PortChoice> PortSetup::choices() const {
    std::vector<PortChoice> list;
    for (const SerialPortInfo& port : found_) {
        for (const std::string& name : port.stableNames) {
            list.push_back({name, describe(name)});
        }
        list.push_back({port.device, describe(port.device)});
    }
    list.push_back({simulatorDeviceName, describe(simulatorDeviceName)});
    return list;
}

const std::string& PortSetup::device(int com) const {
    return devices_.at(static_cast<std::size_t>(com));
}

void PortSetup::setDevice(int com, std::string_view name) {
    name = trimmed(name);
    // A blank entry falls back to the router's default, so changed() compares two real names.
    devices_.at(static_cast<std::size_t>(com)) =
        name.empty() ? PortRouter::defaultDeviceName(com) : std::string(name);
}

bool PortSetup::changed(int com) const {
    return device(com) != stored(com);
}

PortSetup::SaveResult PortSetup::save() {
    SaveResult result;
    for (int com = 1; com <= comCount; ++com) {
        const std::string before = stored(com);
        if (device(com) == before) {
            continue;
        }
        // Using &= means one failed write clears ok, but the later COM numbers are still written.
        result.ok &=
            settings_.save(std::string(settings::application), std::string(settings::ports),
                           settings::comKey(com), device(com));
        // A store may keep a value for this run that it failed to write for the next one; the
        // router reads what the store holds now.
        if (stored(com) != before) {
            result.changed.push_back(com);
        }
    }
    return result;
}

std::optional<SerialPortInfo> PortSetup::soleUsbAdapter() const {
    const auto usb = [](const SerialPortInfo& port) { return port.usb(); };
    // With no USB adapter, or with several, nothing is offered. Past this check, find_if is sure
    // to hit.
    if (std::count_if(found_.begin(), found_.end(), usb) != 1) {
        return std::nullopt;
    }
    return *std::find_if(found_.begin(), found_.end(), usb);
}

std::optional<SerialPortInfo> PortSetup::adapterToOffer(int com) const {
    auto adapter = soleUsbAdapter();
    const SerialPortInfo* mapped = findPort(stored(com));
    // Nothing is offered when the stored name already resolves to that adapter, directly or
    // through a stable name. With no adapter, nullopt passes straight through.
    if (adapter && mapped != nullptr && mapped->device == adapter->device) {
        return std::nullopt;
    }
    return adapter;
}

std::string PortSetup::preferredName(const SerialPortInfo& port) {
    return port.stableNames.empty() ? port.device : port.stableNames.front();
}

} // namespace korvanel
