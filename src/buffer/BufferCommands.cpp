/*
 * Menu handlers that load a file into the buffer, save the buffer to a file and clear it, plus the
 * helpers they share for the caption and the Save command. Each handler returns at once while
 * busy() holds. Loading and saving go through the platform's file dialog and file access held in
 * p_, and report failures through p_.alerts. When a handler fails, the buffer and caption stay as
 * they were. setSaveEnabled keeps s_.saveEnabled and the view's Save command in step, so Save is
 * on after a load and off after a clear.
 */
#include "app/Form1.h"
#include "app/UserTexts.h"
#include "app/View.h"

namespace korvanel {

namespace {

// The index just past the last forward or back slash, or 0 when there is none. A path ending in a
// separator gives its own length: "C:\dumps\" gives 9.
std::string::size_type fileNameStart(const std::string& path) {
    const auto slash = path.find_last_of("/\\");
    return slash == std::string::npos ? 0 : slash + 1;
}

// Only the file's own name decides whether it has an extension; a dot in a directory name
// does not count.
std::string withBinExtension(const std::string& path) {
    // The search starts at the name: for "dir.v2/chip" it starts at index 7, finds no dot, and the
    // result is "dir.v2/chip.bin".
    if (path.find('.', fileNameStart(path)) != std::string::npos) {
        return path;
    }
    return path + ".bin";
}

} // namespace

void Form1::setSaveEnabled(bool enabled) {
    s_.saveEnabled = enabled;
    view_.setSaveEnabled(enabled);
}

void Form1::showBufferFile(const std::string& path, const std::string& title) {
    view_.setCaption(s_.titleText + std::string(texts::captionSeparator) + title);
    view_.setBufferSource(path);
}

void Form1::mnuLoad_Click() {
    if (busy()) {
        return;
    }
    FileDialogOptions options;
    options.flags = dialog_flags::explorer | dialog_flags::hideReadOnly;
    options.title = texts::loadDialogTitle;
    options.filter = texts::loadDialogFilter;
    const auto choice = p_.dialog.showOpen(options);
    if (!choice) {
        return;
    }
    // The read is capped at the buffer's limit. tooLarge is tested before ok, so an oversized file
    // gets the size message rather than a system error.
    auto file = p_.files.readAll(choice->path, Buffer::maxBytes);
    if (file.tooLarge) {
        p_.alerts.showMessage(std::string(texts::fileTooLargeStart) +
                              std::to_string(Buffer::maxBytes) +
                              std::string(texts::fileTooLargeEnd));
        return;
    }
    if (!file.ok) {
        p_.alerts.showMessage(file.error);
        return;
    }
    // The caption and source change only once the read has succeeded, so a failed load leaves the
    // screen showing the old file.
    showBufferFile(choice->path, choice->title);
    s_.buf.replace(std::move(file.bytes));
    setSaveEnabled(true);
}

void Form1::mnuSave_Click() {
    if (busy()) {
        return;
    }
    FileDialogOptions options;
    options.flags = dialog_flags::overwritePrompt | dialog_flags::hideReadOnly;
    options.title = texts::saveDialogTitle;
    options.filter = texts::saveDialogFilter;
    options.fileName = texts::saveDialogFileName;
    options.defaultSuffix = "bin";
    const auto choice = p_.dialog.showSave(options);
    if (!choice) {
        return;
    }
    // A path ending in a separator names no file; it is refused rather than written as a bare
    // ".bin" in that folder.
    if (fileNameStart(choice->path) == choice->path.size()) {
        p_.alerts.showMessage(texts::saveNameMissing(choice->path));
        return;
    }
    // The path actually written may differ from the dialog's choice, and the caption then shows
    // the name that was written.
    const std::string path = withBinExtension(choice->path);
    const auto written = p_.files.writeAll(path, s_.buf.bytes());
    if (!written.ok) {
        p_.alerts.showMessage(std::string(texts::saveFailedStart) + path +
                              std::string(texts::saveFailedEnd) + "\r" + written.error);
        return;
    }
    showBufferFile(path, path.substr(fileNameStart(path)));
}

void Form1::mnuClear_Click() {
    if (busy()) {
        return;
    }
    // The caption loses its file name and Save is turned off, because there is nothing left to
    // save.
    s_.buf.clear();
    view_.setBufferSource(std::string(texts::bufferEmpty));
    view_.setCaption(s_.titleText);
    setSaveEnabled(false);
}

} // namespace korvanel
