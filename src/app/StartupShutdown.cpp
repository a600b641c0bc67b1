// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Form1.h"
#include "app/View.h"
#include "texts/NumberText.h"
#include "texts/UserTexts.h"

#include <cstdint>

namespace korvanel {

std::string Form1::loadSetting(const SettingKey& key) const {
    return key.read(p_.settings);
}

bool Form1::saveSetting(const SettingKey& key, const std::string& text) {
    return key.write(p_.settings, text);
}

void Form1::Form_Load() {
    titleText_ = std::string(texts::titleText);
    session_.ClearPortMarks();
    session_.activity();
    document_.clear();
    view_.setBufferSource(std::string(texts::bufferEmpty));
    view_.setStatus("");
    view_.setPercentText("");
    view_.setCaption(titleText_);

    restoreSelection();
    // Before the port opens: a failed identification there is logged too.
    jsonLog_.load();
    view_.setJsonLogFile(jsonLog_.path());

    const auto port = parseWholeNumber(loadSetting(setting::commPort));
    const auto suffix = parseWholeNumber(loadSetting(setting::suffix));
    selection_.setSuffixChecked(suffix == 1);
    view_.setSuffixChecked(selection_.suffixChecked());
    if (port) {
        if (*port >= INT16_MIN && *port <= INT16_MAX) {
            p_.link.setCommPort(static_cast<int>(*port));
        }
        if (*port >= 0 && *port <= 255) {
            loading_ = true;
            OpenPort(static_cast<std::uint8_t>(*port));
            loading_ = false;
        }
    }

    showSelection();
    recent_.load();
    view_.setRecentFiles(recent_.paths());
    startupPending_ = true;
    p_.timer1.setEnabled(true);
}

// A stored value that is not usable never stops the start: an unknown family falls back to
// the first, an unknown position leaves its list without a selected part. Each number is
// checked whole, so a huge one never wraps onto a valid value.
void Form1::restoreSelection() {
    const auto family = parseWholeNumber(loadSetting(setting::family));
    selection_.setFamily(1);
    if (family && *family >= 1 && *family <= familyCount) {
        selection_.setFamily(static_cast<int>(*family));
    }
    for (int f = 1; f <= familyCount; ++f) {
        const auto position =
            parseWholeNumber(loadSetting(setting::selDev[static_cast<std::size_t>(f)]));
        selection_.setPosition(f, position.value_or(-1));
        view_.setListPosition(f, selection_.position(f));
    }
    view_.setSelectedName(selection_.name());
}

void Form1::showSelection() {
    view_.showList(selection_.family());
    view_.setSuffixVisible(selection_.family() == 2);
    showPackageForSelection();
}

void Form1::Form_Unload() {
    saveOnUnload();
    p_.exit.endProgram();
}

bool Form1::saveOnUnload() {
    document_.clear();
    for (int f = 1; f <= familyCount; ++f) {
        saveSetting(setting::selDev[static_cast<std::size_t>(f)],
                    std::to_string(selection_.position(f)));
    }
    saveSetting(setting::family, std::to_string(selection_.family()));
    saveSetting(setting::suffix, selection_.suffixChecked() ? "1" : "0");
    recent_.save();
    if (p_.link.portOpen()) {
        p_.link.setPortOpen(false);
    }
    return saveSetting(setting::commPort, std::to_string(p_.link.commPort()));
}

} // namespace korvanel
