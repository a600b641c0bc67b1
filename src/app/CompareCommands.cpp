// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/BufferCommands.h"
#include "app/View.h"
#include "buffer/FileContent.h"
#include "texts/WindowTexts.h"

namespace korvanel {

void BufferCommands::compare() {
    if (host_.commandsHeld()) {
        return;
    }
    const auto choice = w_.dialog.showOpen(openDialogOptions(texts::window().compareDialogTitle));
    if (!choice) {
        return;
    }
    // Read exactly as a load into the buffer would read it, format by extension included, so
    // the comparison sees what F3 would have put in the buffer.
    BufferDocument file;
    const auto loaded = file.load(w_.files, choice->path, choice->title);
    if (!loaded.ok()) {
        showLoadFailure(choice->path, loaded);
        return;
    }
    const auto bytes = file.bytes();
    view_.showComparison(choice->path.substr(fileNameStart(choice->path)),
                         std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

} // namespace korvanel
