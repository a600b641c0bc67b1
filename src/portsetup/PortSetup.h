// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/SerialPortList.h"
#include "platform/SettingsStore.h"
#include "settings/SettingKeys.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvanel {

// One thing a COM number can be mapped to: the name stored and how it is shown.
struct PortChoice {
    std::string device;
    std::string label;
};

// The mapping of COM1 to COM4 onto devices, as the user edits it: what the settings hold,
// the serial ports found on the machine, and the changes not yet saved.
class PortSetup {
  public:
    static constexpr int comCount = settings::comCount;

    PortSetup(SettingsStore& settings, const SerialPortList& ports);

    // Asks the system again which ports are present; edits are kept.
    void rescan();
    const std::vector<SerialPortInfo>& found() const { return found_; }

    // Every found port by its stable names first, then by its device name, then the simulator.
    std::vector<PortChoice> choices() const;
    // How a device name is shown: the found port's details, the simulator, or a note that
    // nothing of that name is present.
    std::string describe(std::string_view device) const;

    const std::string& device(int com) const;
    // A chosen or typed name; blanks around it are dropped and an empty one means the
    // system's default for that COM number.
    void setDevice(int com, std::string_view name);
    bool changed(int com) const;

    struct SaveResult {
        std::vector<int> changed; // COM numbers whose device is now another one
        bool ok = true;
    };
    // Writes every changed mapping where the port router reads it.
    SaveResult save();

    // The one USB serial adapter present, when there is exactly one.
    std::optional<SerialPortInfo> soleUsbAdapter() const;
    // The sole USB adapter, when COM number com leads elsewhere: what to offer the user when
    // that number cannot be opened.
    std::optional<SerialPortInfo> adapterToOffer(int com) const;
    // The name to map a found port by: a stable one where the system has it.
    static std::string preferredName(const SerialPortInfo& port);

  private:
    const SerialPortInfo* findPort(std::string_view device) const;
    static std::string details(const SerialPortInfo& port);
    std::string stored(int com) const;

    SettingsStore& settings_;
    const SerialPortList& ports_;
    std::vector<SerialPortInfo> found_;
    std::array<std::string, comCount + 1> devices_; // index 1 to 4
};

} // namespace korvanel
