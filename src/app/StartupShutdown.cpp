// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Form1.h"
#include "app/View.h"
#include "texts/NumberText.h"
#include "texts/WindowTexts.h"

#include <cstdint>

namespace korvanel {

void Form1::Form_Load() {
    titleText_ = std::string(texts::window().titleText);
    session_.ClearPortMarks();
    session_.activity();
    document_.clear();
    view_.setBufferSource(std::string(texts::window().bufferEmpty));
    view_.setStatus("");
    view_.setPercentText("");
    view_.setCaption(titleText_);

    // The selection is restored into the lists before showSelection, further down, shows the
    // family.
    restoreSelection();
    // Before the port opens: a failed identification there is logged too.
    jsonLog_.load();
    view_.setJsonLogFile(jsonLog_.path());

    const auto port = parseWholeNumber(setting::commPort.read(p_.settings));
    if (port) {
        // Any 16-bit value is kept as the port number, but only 0 to 255 is opened, which is the
        // range OpenPort's byte parameter can take.
        if (*port >= INT16_MIN && *port <= INT16_MAX) {
            p_.link.setCommPort(static_cast<int>(*port));
        }
        if (*port >= 0 && *port <= 255) {
            // loading_ is set only around the opening, so a failure there can offer port setup,
            // and a failed save in the identification's exit path keeps the window open.
            loading_ = true;
            OpenPort(static_cast<std::uint8_t>(*port));
            loading_ = false;
        }
    }

    showSelection();
    buffer_.loadRecentFiles();
    startupPending_ = true;
    p_.timer1.setEnabled(true);
}

void Form1::restoreSelection() {
    selectionMemory_.restore(selection_);
    for (int f = 1; f <= familyCount; ++f) {
        view_.setListPosition(f, selection_.position(f));
    }
    view_.setSelectedName(selection_.name());
    view_.setSuffixChecked(selection_.suffixChecked());
}

void Form1::showSelection() {
    view_.showList(selection_.family());
    // The suffix box is shown only for family 2.
    view_.setSuffixVisible(selection_.family() == 2);
    showPackageForSelection();
}

void Form1::Form_Unload() {
    saveOnUnload();
    p_.exit.endProgram();
}

// The result is only whether the port number was written; the results of the selection and
// recent-file saves are not part of it.
bool Form1::saveOnUnload() {
    document_.clear();
    selectionMemory_.save(selection_);
    buffer_.saveRecentFiles();
    if (p_.link.portOpen()) {
        p_.link.setPortOpen(false);
    }
    return setting::commPort.write(p_.settings, std::to_string(p_.link.commPort()));
}

} // namespace korvanel
