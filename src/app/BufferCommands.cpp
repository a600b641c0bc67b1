// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/BufferCommands.h"
#include "app/View.h"
#include "buffer/FileContent.h"
#include "buffer/formats/FileFormat.h"
#include "texts/SharedTexts.h"
#include "texts/WindowTexts.h"

namespace korvanel {

namespace {

// The description of a filter string's pair at index, as the dialog reports its choice.
std::string filterDescription(std::string_view filter, std::size_t index) {
    std::size_t start = 0;
    for (std::size_t separators = 0; separators < 2 * index; ++separators) {
        start = filter.find('|', start);
        if (start == std::string_view::npos) {
            return {};
        }
        ++start;
    }
    return std::string(filter.substr(start, filter.find('|', start) - start));
}

// The save dialog's filter for a file's format, so saving it again keeps the format.
std::string saveFilterFor(const std::string& path) {
    switch (formats::formatForPath(path)) {
    case formats::FileFormat::IntelHex:
        return filterDescription(texts::window().saveDialogFilterFormats, 0);
    case formats::FileFormat::SRecord:
        return filterDescription(texts::window().saveDialogFilterFormats, 1);
    case formats::FileFormat::Raw:
        break;
    }
    return filterDescription(texts::window().saveDialogFilter, 0);
}

} // namespace

BufferCommands::BufferCommands(BufferCommandHost& host, World world, View& view,
                               BufferDocument& document)
    : host_(host), w_(world), view_(view), document_(document),
      changedSubscription_(document_.subscribe([this] { bufferChanged(); })),
      captionSubscription_(document_.subscribe([this] { showEditedCaption(); })) {}

BufferCommands::~BufferCommands() {
    document_.unsubscribe(captionSubscription_);
    document_.unsubscribe(changedSubscription_);
}

void BufferCommands::loadRecentFiles() {
    recent_.load();
    view_.setRecentFiles(recent_.paths());
}

void BufferCommands::setSaveEnabled(bool enabled) {
    saveEnabled_ = enabled;
    view_.setSaveEnabled(enabled);
}

void BufferCommands::showBufferFile(const std::string& path, const std::string& title) {
    view_.setCaption(host_.titleText() + std::string(texts::window().captionSeparator) + title);
    view_.setBufferSource(path);
}

// Every file the user picks to read opens the same dialog: the formats the buffer reads, in
// the folder and under the filter last used.
FileDialogOptions BufferCommands::openDialogOptions(std::string_view title) const {
    FileDialogOptions options;
    options.flags = dialog_flags::explorer | dialog_flags::hideReadOnly;
    options.title = title;
    options.filter = texts::window().loadDialogFilter;
    options.moreFilters = texts::window().loadDialogFilterFormats;
    options.firstFilters = texts::window().loadDialogFilterSupported;
    options.selectedFilter = recent_.loadFilter();
    options.folder = recent_.lastFolder();
    return options;
}

void BufferCommands::load() {
    if (host_.commandsHeld() || !mayDiscardEdits()) {
        return;
    }
    const auto choice = w_.dialog.showOpen(openDialogOptions(texts::window().loadDialogTitle));
    if (!choice) {
        return;
    }
    recent_.chosen(choice->path);
    recent_.setLoadFilter(choice->filter);
    loadPath(choice->path, choice->title);
}

void BufferCommands::loadFile(const std::string& path) {
    if (host_.commandsHeld() || !mayDiscardEdits()) {
        return;
    }
    loadPath(path, path.substr(fileNameStart(path)));
}

void BufferCommands::loadRecent(int index) {
    if (host_.commandsHeld() || index < 1 ||
        static_cast<std::size_t>(index) > recent_.paths().size()) {
        return;
    }
    const std::string path = recent_.paths()[static_cast<std::size_t>(index - 1)];
    if (!mayDiscardEdits()) {
        return;
    }
    if (!loadPath(path, path.substr(fileNameStart(path)))) {
        recent_.remove(path);
        view_.setRecentFiles(recent_.paths());
    }
}

void BufferCommands::showLoadFailure(const std::string& path, const LoadOutcome& loaded) {
    switch (loaded.status) {
    case LoadOutcome::Status::TooLarge:
        w_.alerts.showMessage(texts::window().fileTooLarge(Buffer::maxBytes));
        return;
    case LoadOutcome::Status::NotRegularFile:
        w_.alerts.showMessage(texts::window().notRegularFile(path));
        return;
    case LoadOutcome::Status::Failed:
        w_.alerts.showMessage(loaded.formatError ? texts::shared().badFile(
                                                       path, *loaded.formatError, Buffer::maxBytes)
                                                 : texts::window().loadFailed(path, loaded.error));
        return;
    case LoadOutcome::Status::Loaded:
        break;
    }
}

bool BufferCommands::loadPath(const std::string& path, const std::string& title) {
    const auto loaded = document_.load(w_.files, path, title);
    if (!loaded.ok()) {
        showLoadFailure(path, loaded);
        return false;
    }
    showBufferFile(path, title);
    setSaveEnabled(true);
    rememberFile(path);
    return true;
}

// A path relative to the folder the program started in would lead elsewhere, or nowhere, once
// the list is read by a program started in another folder.
void BufferCommands::rememberFile(const std::string& path) {
    recent_.add(w_.files.absolutePath(path));
    view_.setRecentFiles(recent_.paths());
}

bool BufferCommands::mayDiscardEdits() {
    return !document_.changed() || w_.alerts.confirm(std::string(texts::window().unsavedEdits),
                                                     std::string(texts::window().answerYes),
                                                     std::string(texts::window().answerNo));
}

// An edit shows in the caption and the buffer's source, and makes the buffer worth saving.
// Loading, saving, reading and clearing show their own source, so only the first edit after
// one of them needs anything here.
void BufferCommands::bufferChanged() {
    if (document_.changed() == editsShown_) {
        return;
    }
    editsShown_ = document_.changed();
    if (!editsShown_) {
        return;
    }
    switch (document_.source()) {
    case BufferSource::File:
        view_.setCaption(host_.titleText() + std::string(texts::window().captionSeparator) +
                         document_.title() + std::string(texts::window().bufferEdited));
        view_.setBufferSource(document_.path() + std::string(texts::window().bufferEdited));
        break;
    case BufferSource::Chip:
        view_.setBufferSource(std::string(texts::window().bufferFromChip) +
                              std::string(texts::window().bufferEdited));
        break;
    case BufferSource::Empty:
        view_.setBufferSource(std::string(texts::window().bufferEditedWithoutFile));
        break;
    }
    setSaveEnabled(true);
}

// A file's name carries the edit mark in the caption already; without a file (after a read or
// a clear) the caption marks it itself.
void BufferCommands::showEditedCaption() {
    const bool edited = document_.changed() && document_.source() != BufferSource::File;
    if (edited == captionEdited_) {
        return;
    }
    captionEdited_ = edited;
    if (edited) {
        view_.setCaption(host_.titleText() + std::string(texts::window().bufferEdited));
    }
}

void BufferCommands::save() {
    if (host_.commandsHeld()) {
        return;
    }
    FileDialogOptions options;
    options.flags = dialog_flags::overwritePrompt | dialog_flags::hideReadOnly;
    options.title = texts::window().saveDialogTitle;
    options.filter = texts::window().saveDialogFilter;
    options.moreFilters = texts::window().saveDialogFilterFormats;
    options.fileName = texts::window().saveDialogFileName;
    options.defaultSuffix = "bin";
    options.folder = recent_.lastFolder();
    // Saving again under the name and format the buffer's file was loaded or saved with.
    if (const std::string& last = recent_.lastFile(); !last.empty()) {
        options.fileName = last.substr(fileNameStart(last));
        options.folder = folderOf(last);
        options.selectedFilter = saveFilterFor(last);
    }
    const auto choice = w_.dialog.showSave(options);
    if (!choice) {
        return;
    }
    recent_.chosen(choice->path);
    if (fileNameStart(choice->path) == choice->path.size()) {
        w_.alerts.showMessage(texts::window().saveNameMissing(choice->path));
        return;
    }
    const std::string path = withBinExtension(choice->path);
    // The folder may be writable while the file is not: the rename that replaces the file
    // would still succeed, so the file's own permission is asked first.
    if (w_.files.readOnly(path)) {
        w_.alerts.showMessage(
            texts::window().saveFailed(path, std::string(texts::window().fileReadOnly)));
        return;
    }
    const auto saved = document_.save(w_.files, path);
    if (!saved.ok()) {
        w_.alerts.showMessage(texts::window().saveFailed(path, saved.error));
        return;
    }
    showBufferFile(path, document_.title());
    rememberFile(path);
}

void BufferCommands::clear() {
    if (host_.commandsHeld() || !mayDiscardEdits()) {
        return;
    }
    document_.clear();
    view_.setBufferSource(std::string(texts::window().bufferEmpty));
    view_.setCaption(host_.titleText());
    setSaveEnabled(false);
}

} // namespace korvanel
