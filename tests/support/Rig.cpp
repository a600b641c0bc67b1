// SPDX-License-Identifier: GPL-3.0-or-later
#include "Rig.h"

#include "app/ToolBar.h"

namespace korvanel::test {

// Returns true only when the command ends the program through ThrowingExit; any other exception
// propagates to the test.
bool Rig::run(const std::function<void()>& command) {
    try {
        command();
    } catch (const ProgramEnded&) {
        return true;
    }
    return false;
}

// Loads the form and then advances virtual time by 150 ms. Returns true if either step ends the
// program, and skips the advance if loading already did.
bool Rig::start() {
    if (run([this] { form.Form_Load(); })) {
        return true;
    }
    return run([this] { clock.advanceBy(150 * ms); });
}

// CommPort is set to 1 before start, so the form starts on COM1. Alerts and the simulator's record
// are then cleared, so a test sees only its own traffic.
void Rig::startIdentified() {
    settings.properties()["CommPort"] = "1";
    start();
    alerts.log.clear();
    simulator.clearRecord();
}

void Rig::at(Nanos delay, std::function<void()> command) {
    clock.schedule(delay, std::move(command));
}

void Rig::select(int family, int position) {
    // The toolbar button for a family is entry family + 15; family 1 uses entry 16.
    const auto& button = toolBar.at(static_cast<std::size_t>(family + 15));
    form.Toolbar1_ButtonClick(button.index, button.key);
    form.DEVICE_Click(family, position);
    view.setListPosition(family, position);
}

// Loads the buffer through the menu: the bytes are stored as a file in memory, and the dialog's
// next answer names that file.
void Rig::loadBuffer(std::vector<std::uint8_t> bytes) {
    files.files["/data/buffer.bin"] = std::move(bytes);
    dialog.answers.push_back(FileChoice{"/data/buffer.bin", "buffer.bin"});
    form.mnuLoad_Click();
}

} // namespace korvanel::test
