#include "app/Form1.h"
#include "app/UserTexts.h"
#include "app/View.h"
#include "buffer/FileContent.h"

namespace korvanel {

void Form1::setSaveEnabled(bool enabled) {
    saveEnabled_ = enabled;
    view_.setSaveEnabled(enabled);
}

void Form1::showBufferFile(const std::string& path, const std::string& title) {
    view_.setCaption(titleText_ + std::string(texts::captionSeparator) + title);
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
    const auto loaded = document_.load(p_.files, choice->path, choice->title);
    switch (loaded.status) {
    case LoadOutcome::Status::TooLarge:
        p_.alerts.showMessage(texts::fileTooLarge(Buffer::maxBytes));
        return;
    case LoadOutcome::Status::Failed:
        p_.alerts.showMessage(loaded.error);
        return;
    case LoadOutcome::Status::Loaded:
        break;
    }
    showBufferFile(choice->path, choice->title);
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
    if (fileNameStart(choice->path) == choice->path.size()) {
        p_.alerts.showMessage(texts::saveNameMissing(choice->path));
        return;
    }
    const std::string path = withBinExtension(choice->path);
    const auto saved = document_.save(p_.files, path);
    if (!saved.ok()) {
        p_.alerts.showMessage(texts::saveFailed(path, saved.error));
        return;
    }
    showBufferFile(path, document_.title());
}

void Form1::mnuClear_Click() {
    if (busy()) {
        return;
    }
    document_.clear();
    view_.setBufferSource(std::string(texts::bufferEmpty));
    view_.setCaption(titleText_);
    setSaveEnabled(false);
}

} // namespace korvanel
