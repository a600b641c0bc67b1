// SPDX-License-Identifier: GPL-3.0-or-later
#include "Fakes.h"

#include "texts/SharedTexts.h"

#include <algorithm>

namespace korvanel::test {

// Sections are keyed as "application/section". For example, get("Korvanel", "Ports", "COM1", f)
// looks in values_["Korvanel/Ports"]. A missing section or key gives the fallback.
std::string MemorySettings::get(const std::string& application, const std::string& section,
                                const std::string& key, const std::string& fallback) const {
    const auto group = values_.find(application + "/" + section);
    if (group == values_.end()) {
        return fallback;
    }
    const auto value = group->second.find(key);
    return value == group->second.end() ? fallback : value->second;
}

bool MemorySettings::save(const std::string& application, const std::string& section,
                          const std::string& key, const std::string& text) {
    // The text is stored even when refuseSaves is set; only the returned result reports the
    // failure.
    values_[application + "/" + section][key] = text;
    return !refuseSaves;
}

// whileShown runs after the text is logged, so the callback already finds the message in the log.
void RecordingAlerts::showMessage(const std::string& text) {
    log.push_back(text);
    if (whileShown) {
        whileShown(text);
    }
}

// The yes and no labels are not recorded; only the question's text is.
bool RecordingAlerts::confirm(const std::string& text, const std::string&, const std::string&) {
    log.push_back("? " + text);
    if (answers.empty()) {
        return true;
    }
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
}

// Removes every entry equal to "beep", leaving message texts and "? " questions in their order.
std::vector<std::string> RecordingAlerts::messages() const {
    std::vector<std::string> texts;
    std::copy_if(log.begin(), log.end(), std::back_inserter(texts),
                 [](const std::string& entry) { return entry != "beep"; });
    return texts;
}

int RecordingAlerts::beeps() const {
    return static_cast<int>(std::count(log.begin(), log.end(), "beep"));
}

// Open and save dialogs share one queue of answers and one record of shown options.
std::optional<FileChoice> ScriptedFileDialog::showOpen(const FileDialogOptions& options) {
    return answer(options);
}

std::optional<FileChoice> ScriptedFileDialog::showSave(const FileDialogOptions& options) {
    return answer(options);
}

// The options are recorded even when the answer is a cancel. An empty queue answers std::nullopt,
// as a cancel does.
std::optional<FileChoice> ScriptedFileDialog::answer(const FileDialogOptions& options) {
    shown.push_back(options);
    if (answers.empty()) {
        return std::nullopt;
    }
    auto next = answers.front();
    answers.pop_front();
    return next;
}

// Empty and absolute paths come back unchanged. With the default working folder, "data.bin"
// becomes "/radni/data.bin".
std::string MemoryFiles::absolutePath(const std::string& path) const {
    return path.empty() || path.front() == '/' ? path : workingFolder + "/" + path;
}

// Folders are checked by the exact path only, then the file is looked up by the path as given and
// then by its absolute form. A file that is too large returns with ok false and no error text.
FileReadResult MemoryFiles::readAll(const std::string& path, std::size_t maxBytes) {
    FileReadResult result;
    if (folders.contains(path)) {
        result.notRegularFile = true;
        result.error = std::string(texts::shared().fileIsFolder);
        return result;
    }
    auto it = files.find(path);
    if (it == files.end()) {
        it = files.find(absolutePath(path));
    }
    if (it == files.end()) {
        result.error = std::string(texts::shared().fileMissing);
        return result;
    }
    if (it->second.size() > maxBytes) {
        result.tooLarge = true;
        return result;
    }
    result.ok = true;
    result.bytes = it->second;
    return result;
}

// The folder check uses the path as given, and a successful write stores the bytes under that same
// path, not its absolute form. Only the folder case sets the result's third field.
FileWriteResult MemoryFiles::writeAll(const std::string& path,
                                      std::span<const std::uint8_t> bytes) {
    if (folders.contains(path)) {
        return {false, std::string(texts::shared().fileIsFolder), true};
    }
    // A write larger than the limit fails whole and leaves the stored file untouched; with a limit
    // of 10, ten bytes succeed and eleven fail.
    if (diskFullAfter && bytes.size() > *diskFullAfter) {
        return {false, "No space left on device"};
    }
    files[path].assign(bytes.begin(), bytes.end());
    return {true, {}};
}

} // namespace korvanel::test
