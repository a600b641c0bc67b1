// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Form1.h"

#include "app/ToolBar.h"
#include "app/View.h"
#include "texts/SharedTexts.h"

#include <algorithm>

namespace korvanel {

Form1::Form1(Platform platform, View& view)
    : p_(platform), view_(view), session_(p_.link, p_.timer1, p_.pump),
      runner_(view_, p_.alerts, p_.pump, p_.timer1, session_, document_, selection_, *this) {
    session_.setListener(this);
    session_.setClock(p_.clock);
    p_.timer1.setEnabled(false);
    // The session took the timer's ticks; the start-up's one-shot comes first in the window.
    p_.timer1.setTickHandler([this] { Timer1_Timer(); });
}

const FormState& Form1::state() const {
    // Everything is copied into the mutable shown_ on each call, so the returned reference
    // reflects the latest call and changes with the next one.
    shown_.titleText = titleText_;
    shown_.progOk = session_.progOk();
    shown_.stale = session_.stale();
    shown_.startupPending = startupPending_;
    shown_.curFamily = static_cast<std::uint8_t>(selection_.family());
    for (int f = 1; f <= familyCount; ++f) {
        shown_.listPosition[static_cast<std::size_t>(f)] =
            static_cast<std::int16_t>(selection_.position(f));
    }
    shown_.suffixChecked = selection_.suffixChecked();
    shown_.saveEnabled = buffer_.saveEnabled();
    return shown_;
}

void Form1::holdBusy() {
    // busyDepth_ counts overlapping holds: only the step from 0 to 1 shows the busy look, and only
    // the step back to 0 in releaseBusy removes it.
    if (busyDepth_++ == 0) {
        view_.setBusy(true);
    }
}

void Form1::releaseBusy() {
    if (--busyDepth_ == 0) {
        view_.setBusy(false);
    }
}

void Form1::Toolbar1_ButtonClick(int index, std::string_view key) {
    if (busy()) {
        return;
    }
    // A button with an empty key never matches, so it runs nothing here.
    const auto entry = std::find_if(toolBar.begin(), toolBar.end(), [key](const ToolButton& b) {
        return !b.key.empty() && b.key == key;
    });
    if (entry != toolBar.end()) {
        if (entry->command != nullptr) {
            (this->*entry->command)();
        } else {
            // An entry with no command is a family button: index firstFamily+2, for example, shows
            // family 3.
            showFamilyButton(entry->index - button::firstFamily + 1);
        }
    }
    // Only the four family buttons exist past the commands, so the family stays 1 to 4.
    if (index >= button::firstFamily && index < button::firstFamily + familyCount) {
        selectFamily(index - button::firstFamily + 1);
    }
}

// From inside a running operation the program still ends at once: no box may stall its wait.
void Form1::mnuExit_Click() {
    // While busy the question about unsaved edits is skipped and the program ends even with edits
    // pending.
    if (!busy() && !buffer_.mayDiscardEdits()) {
        return;
    }
    Form_Unload();
}

void Form1::mnuLoad_Click() {
    buffer_.load();
}

void Form1::mnuSave_Click() {
    buffer_.save();
}

void Form1::mnuClear_Click() {
    buffer_.clear();
}

void Form1::loadFile(const std::string& path) {
    buffer_.loadFile(path);
}

void Form1::mnuRecent_Click(int index) {
    buffer_.loadRecent(index);
}

void Form1::mnuCompare_Click() {
    buffer_.compare();
}

void Form1::mnuAutor_Click() {
    if (busy()) {
        return;
    }
    view_.showAbout();
}

void Form1::Timer1_Timer() {
    if (startupPending_) {
        // The flag is cleared first, so only the first tick presses the selected family's button,
        // at index family + firstFamily − 1.
        startupPending_ = false;
        view_.setButtonPressed(selection_.family() + button::firstFamily - 1, true);
        // A wait started before this tick owns the timer now: this tick watches it like any
        // other instead of ending it.
        if (!busy()) {
            p_.timer1.setEnabled(false);
            return;
        }
    }
    // Every later tick, and the first one while busy, goes to the session's watchdog.
    session_.watchdogTick();
}

void Form1::timedOut(bool identified) {
    // The observer hears of a cut-off only when an operation runs. The progress and texts are
    // cleared in every case, but the message shows only for an identified programmer.
    if (runner_.running() && observer_ != nullptr) {
        observer_->operationCutOff();
    }
    view_.setProgress(0);
    view_.setPercentText("");
    view_.setStatus("");
    if (identified) {
        p_.alerts.showMessage(std::string(texts::shared().programmerLost));
    }
}

void Form1::programmerLost() {
    // Every button from program to read is released, wherever the loss came from.
    for (int index = button::program; index <= button::read; ++index) {
        view_.setButtonPressed(index, false);
    }
    p_.alerts.beep();
}

void Form1::keepingLineQuiet(bool quiet) {
    if (observer_ != nullptr) {
        observer_->lineKeptQuiet(quiet);
    }
}

void Form1::reported(const SessionReport& report) {
    if (observer_ != nullptr) {
        observer_->sessionReported(report);
    }
}

} // namespace korvanel
