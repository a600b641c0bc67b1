// SPDX-License-Identifier: GPL-3.0-or-later
// Form1's family and part selection: the tool bar's family buttons, the lists, the suffix box.
#include "app/Form1.h"
#include "app/View.h"

namespace korvanel {

void Form1::showPackageForSelection() {
    view_.showPackage(selection_.package());
}

// Only the MDA2062 of the fourth family sits in a DIP14; only the 93xx have the X suffix.
void Form1::showFamilyButton(int family) {
    view_.showPackage(family == 4 && selection_.mdaSelected() ? Package::Dip14 : Package::Dip8);
    view_.setSuffixVisible(family == 2);
}

void Form1::selectFamily(int family) {
    selection_.setFamily(family);
    view_.showList(family);
    view_.setSelectedName(selection_.name());
}

void Form1::DEVICE_Click(int index, int position) {
    if (index < 1 || index > familyCount) {
        return;
    }
    if (busy()) {
        view_.setListPosition(index, selection_.position(index));
        return;
    }
    selection_.setPosition(index, position);
    view_.setSelectedName(selection_.name());
    showPackageForSelection();
}

void Form1::s93x_Click(bool checked) {
    if (busy()) {
        view_.setSuffixChecked(selection_.suffixChecked());
        return;
    }
    selection_.setSuffixChecked(checked);
    view_.focusBufferSource();
}

} // namespace korvanel
