// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Alerts.h"
#include "platform/BinaryFile.h"
#include "platform/FileDialog.h"
#include "platform/ProgramExit.h"
#include "platform/SettingsStore.h"
#include "platform/WallClock.h"

#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace korvanel::test {

class MemorySettings final : public SettingsStore {
  public:
    std::string get(const std::string& application, const std::string& section,
                    const std::string& key, const std::string& fallback) const override;
    bool save(const std::string& application, const std::string& section, const std::string& key,
              const std::string& text) override;

    // Values of the section "Properties" of the application "Korvanel".
    std::map<std::string, std::string>& properties() { return values_["Korvanel/Properties"]; }
    std::map<std::string, std::map<std::string, std::string>> values_;
    // As a settings folder the user may not write: every save fails, and the text holds for the
    // rest of the run all the same, as the real store keeps it.
    bool refuseSaves = false;
};

// Everything the user was shown or heard, in order: "beep" or the message text.
class RecordingAlerts final : public Alerts {
  public:
    void showMessage(const std::string& text) override;
    void beep() override { log.push_back("beep"); }
    // Logged as the question's text after "? "; answered from `answers`, yes when none is left.
    bool confirm(const std::string& text, const std::string& yes, const std::string& no) override;

    std::vector<std::string> messages() const;
    std::deque<bool> answers;
    int beeps() const;

    std::vector<std::string> log;
    // Runs while the message box is open, before the user closes it.
    std::function<void(const std::string&)> whileShown;
};

struct ProgramEnded {};

// Ends the program by unwinding to the test, so nothing after the call runs.
class ThrowingExit final : public ProgramExit {
  public:
    bool ended = false;

  protected:
    void end() override {
        ended = true;
        throw ProgramEnded{};
    }
};

class ScriptedFileDialog final : public FileDialog {
  public:
    std::optional<FileChoice> showOpen(const FileDialogOptions& options) override;
    std::optional<FileChoice> showSave(const FileDialogOptions& options) override;

    // The user's answers, in order; an empty one cancels.
    std::deque<std::optional<FileChoice>> answers;
    std::vector<FileDialogOptions> shown;

  private:
    std::optional<FileChoice> answer(const FileDialogOptions& options);
};

// A fixed moment on a named machine.
class FixedWallClock final : public WallClock {
  public:
    std::string isoTime() const override { return "2026-12-12T23:41:07.512+01:00"; }
    std::string hostName() const override { return "radionica"; }
};

// Files in memory, with failures on demand.
class MemoryFiles final : public BinaryFile {
  public:
    FileReadResult readAll(const std::string& path, std::size_t maxBytes) override;
    FileWriteResult writeAll(const std::string& path, std::span<const std::uint8_t> bytes) override;

    // Relative paths lead into workingFolder; a file is found under either name.
    std::string absolutePath(const std::string& path) const override;
    bool readOnly(const std::string& path) const override { return readOnlyFiles.contains(path); }

    std::map<std::string, std::vector<std::uint8_t>> files;
    // Paths that name folders: neither read nor replaced, as the real files refuse them.
    std::set<std::string> folders;
    std::string workingFolder = "/radni";
    std::set<std::string> readOnlyFiles;
    // A write stops after this many bytes with "No space left on device"; the old file stays.
    std::optional<std::size_t> diskFullAfter;
};

} // namespace korvanel::test
