// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "texts/WindowTexts.h"

#include "app/RecentFiles.h"
#include "buffer/BufferDocument.h"
#include "platform/Alerts.h"
#include "platform/BinaryFile.h"
#include "platform/FileDialog.h"
#include "platform/SettingsStore.h"

#include <string>
#include <string_view>

namespace korvanel {

class View;

// What only the form knows, asked each time a buffer command runs.
class BufferCommandHost {
  public:
    virtual ~BufferCommandHost() = default;
    // True while an operation or an identification holds the commands off.
    virtual bool commandsHeld() const = 0;
    // The window's caption before the buffer's file name.
    virtual const std::string& titleText() const = 0;
};

// The window's commands on the buffer as a whole: loading, saving, clearing and comparing,
// the recent files and the dialogs' places, and how the buffer's source, its edits and
// whether it is worth saving show in the window.
class BufferCommands {
  public:
    struct World {
        FileDialog& dialog;
        BinaryFile& files;
        Alerts& alerts;
        SettingsStore& settings;
    };

    BufferCommands(BufferCommandHost& host, World world, View& view, BufferDocument& document);
    ~BufferCommands();
    BufferCommands(const BufferCommands&) = delete;
    BufferCommands& operator=(const BufferCommands&) = delete;

    void load();
    void save();
    void clear();
    // A file named by path, loaded as load() loads a chosen one.
    void loadFile(const std::string& path);
    // The entry at index of the recent files, 1 for the newest; dropped when it fails to load.
    void loadRecent(int index);
    void compare();

    // True when nothing unsaved would be lost, or the user agrees to lose it.
    bool mayDiscardEdits(std::string_view question = texts::window().unsavedEdits);
    // The menu item and the tool-bar button that save the buffer.
    void setSaveEnabled(bool enabled);
    bool saveEnabled() const { return saveEnabled_; }

    const RecentFiles& recentFiles() const { return recent_; }
    // Takes the recent files from the settings and lists them in the menu.
    void loadRecentFiles();
    void saveRecentFiles() { recent_.save(); }

  private:
    void showBufferFile(const std::string& path, const std::string& title);
    bool loadPath(const std::string& path, const std::string& title);
    FileDialogOptions openDialogOptions(std::string_view title) const;
    // The message for a file that would not load into the buffer or for a comparison.
    void showLoadFailure(const std::string& path, const LoadOutcome& loaded);
    void rememberFile(const std::string& path);
    void bufferChanged();
    void showEditedCaption();

    BufferCommandHost& host_;
    World w_;
    View& view_;
    BufferDocument& document_;
    RecentFiles recent_{w_.settings};
    bool saveEnabled_ = false;
    bool editsShown_ = false;
    bool captionEdited_ = false;
    int changedSubscription_;
    int captionSubscription_;
};

} // namespace korvanel
