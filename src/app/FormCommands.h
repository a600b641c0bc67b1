// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korvanel {

// Every user event the main window forwards. Form1 handles them; a window test can record them.
class FormCommands {
  public:
    virtual ~FormCommands() = default;

    virtual void mnuLoad_Click() = 0;
    virtual void mnuSave_Click() = 0;
    virtual void mnuClear_Click() = 0;
    // Also what closing the window from its title bar runs.
    virtual void mnuExit_Click() = 0;
    virtual void mnuProgram_Click() = 0;
    virtual void mnuVerify_Click() = 0;
    virtual void mnuBlank_Click() = 0;
    virtual void mnuRead_Click() = 0;
    virtual void mnuAutor_Click() = 0;
    virtual void selcom_Click(int index) = 0; // 1 to 4
    // Ends the running operation, the only command besides leaving that works while one runs.
    virtual void mnuStop_Click() {}

    virtual void Toolbar1_ButtonClick(int index, std::string_view key) = 0;
    // The user picked the entry at position in the list of family index.
    virtual void DEVICE_Click(int index, int position) = 0;
    virtual void s93x_Click(bool checked) = 0;

    // A file dropped on the window or named when the program starts: loaded as F3 loads one.
    virtual void loadFile(const std::string& /*path*/) {}
    // An entry of the recent files in the "Bafer" menu, 1 for the newest.
    virtual void mnuRecent_Click(int /*index*/) {}
    // "Uporedi sa fajlom...": the buffer against a file the user picks.
    virtual void mnuCompare_Click() {}
    // The user confirmed the port setup: the COM numbers whose device changed, and whether
    // the settings could be written.
    virtual void portsChanged([[maybe_unused]] const std::vector<int>& coms,
                              [[maybe_unused]] bool saved) {}
    // "JSON dnevnik...": a file to append the log to from now on, or none while one is set.
    virtual void mnuJsonLog_Click() {}
};

} // namespace korvanel
