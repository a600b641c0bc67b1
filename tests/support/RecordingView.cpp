// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordingView.h"

namespace korvanel::test {

// The style recorded is the one current when the text is set, so a style must be set before its
// status text to be paired with it.
void RecordingView::setStatus(const std::string& text) {
    status = text;
    statusHistory.push_back(text);
    statusStyleHistory.push_back(statusStyle);
}

void RecordingView::setPercentText(const std::string& text) {
    percentText = text;
    percentHistory.push_back(text);
}

void RecordingView::setProgress(int percent) {
    progress = percent;
    progressHistory.push_back(percent);
}

// Buttons 17 to 20 form a group: pressing any one of them releases all four first. Releasing a
// button touches no other. at() throws for an index outside the array.
void RecordingView::setButtonPressed(int index, bool isPressed) {
    if (isPressed && index >= 17) {
        for (int family = 17; family <= 20; ++family) {
            pressed.at(family) = false;
        }
    }
    pressed.at(index) = isPressed;
}

// Counts every call, including calls that repeat the current value.
void RecordingView::setBusy(bool isBusy) {
    busy = isBusy;
    ++busyChanges;
}

} // namespace korvanel::test
