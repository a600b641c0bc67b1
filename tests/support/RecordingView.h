// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/View.h"

#include <array>
#include <string>
#include <vector>

namespace korvanel::test {

// Holds what the window would show, starting from the window's designed state, and keeps the
// history of the operation display.
class RecordingView final : public View {
  public:
    // Setters without a history keep only the last value they were given.
    void setCaption(const std::string& text) override { caption = text; }
    void setBufferSource(const std::string& text) override { bufferSource = text; }
    void setStatus(const std::string& text) override;
    void setStatusStyle(StatusStyle style) override { statusStyle = style; }
    void setPercentText(const std::string& text) override;
    void setProgress(int percent) override;
    void setButtonPressed(int index, bool pressed) override;
    void setSaveEnabled(bool enabled) override { saveEnabled = enabled; }
    // at() throws std::out_of_range for a port or family index outside 0 to 4, so a stray index
    // fails the test instead of writing past the array.
    void setPortChecked(int port, bool checked) override { portChecked.at(port) = checked; }
    void setListPosition(int family, int position) override { listPosition.at(family) = position; }
    void showList(int family) override { frontList = family; }
    void setSelectedName(const std::string& name) override { selectedName = name; }
    void showPackage(Package shown) override { package = shown; }
    void setSuffixVisible(bool visible) override { suffixVisible = visible; }
    void setSuffixChecked(bool checked) override { suffixChecked = checked; }
    void setBusy(bool isBusy) override;
    void focusBufferSource() override { ++focusCount; }
    void showAbout() override { ++aboutCount; }
    // Each offer is recorded as "COM" plus number and device, for example "COM3 /dev/ttyUSB0".
    void offerPortSetup(int com, const std::string& device) override {
        offers.push_back("COM" + std::to_string(com) + " " + device);
    }
    void setJsonLogFile(const std::string& path) override { jsonLogFile = path; }
    void showNote(const std::string& message) override { notes.push_back(message); }
    void showJsonLogFailure(const std::string& message) override {
        jsonLogFailures.push_back(message);
    }

    // A text field still holding its initial text, such as "Text1" or "Label4", shows that the
    // form never set it.
    std::string caption = "Univerzalni Korvanel V1.6";
    std::string bufferSource = "Text1";
    std::string status = "operacija";
    StatusStyle statusStyle = StatusStyle::Normal;
    std::string percentText = "Label4";
    int progress = 0;
    // Indexes 0 to 20; 17 to 20 are the group that setButtonPressed releases together.
    std::array<bool, 21> pressed{};
    bool saveEnabled = false;
    // Port 1 starts checked; the stop test expects it still checked after a stopped operation.
    std::array<bool, 5> portChecked{false, true, false, false, false};
    // Each of the five lists starts at -1 until setListPosition sets it.
    std::array<int, 5> listPosition{-1, -1, -1, -1, -1};
    int frontList = 1;
    std::string selectedName = "Selchip";
    Package package = Package::Dip8;
    bool suffixVisible = true;
    bool suffixChecked = false;
    bool busy = false;
    // Counts setBusy calls rather than changes of value.
    int busyChanges = 0;
    int focusCount = 0;
    int aboutCount = 0;
    std::vector<std::string> offers;
    std::string jsonLogFile = "mnuJsonLog";
    // Every message of the status bar's JSON log field, an empty one clearing it.
    std::vector<std::string> jsonLogFailures;
    std::vector<std::string> notes;

    // The histories only grow: each setter call appends and nothing here clears them.
    std::vector<std::string> statusHistory;
    std::vector<std::string> percentHistory;
    std::vector<int> progressHistory;
    // Style of the status line at the moment each status text was set.
    std::vector<StatusStyle> statusStyleHistory;
};

} // namespace korvanel::test
