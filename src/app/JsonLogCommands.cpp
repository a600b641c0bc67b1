// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Form1.h"
#include "app/View.h"
#include "texts/WindowTexts.h"

namespace korvanel {

// The item is checked while the log is on, and a click clears it, as a user expects of such an
// item; another file is chosen by switching the log on again.
void Form1::mnuJsonLog_Click() {
    if (busy()) {
        return;
    }
    bool stored = true;
    if (!jsonLog_.path().empty()) {
        stored = jsonLog_.setPath({});
    } else {
        FileDialogOptions options;
        // Appending leaves what the file holds, so there is nothing to ask about overwriting.
        options.flags = dialog_flags::explorer | dialog_flags::hideReadOnly;
        options.title = texts::window().jsonLogDialogTitle;
        options.filter = texts::window().jsonLogDialogFilter;
        options.folder = buffer_.recentFiles().lastFolder();
        options.fileName = texts::window().jsonLogFileName;
        options.defaultSuffix = "jsonl";
        const auto choice = p_.dialog.showSave(options);
        if (!choice) {
            return;
        }
        stored = jsonLog_.setPath(choice->path);
    }
    view_.setJsonLogFile(jsonLog_.path());
    view_.showJsonLogFailure(stored ? std::string()
                                    : std::string(texts::window().jsonLogChoiceNotStored));
}

void Form1::appendToJsonLog(std::string_view line) {
    const std::string reason = jsonLog_.append(line);
    if (!reason.empty()) {
        view_.showJsonLogFailure(texts::window().jsonLogUnwritable(jsonLog_.path(), reason));
    } else if (!jsonLog_.path().empty()) {
        view_.showJsonLogFailure({});
    }
}

} // namespace korvanel
