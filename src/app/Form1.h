// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/BufferCommands.h"
#include "app/FormCommands.h"
#include "app/FormObserver.h"
#include "app/JsonJournal.h"
#include "app/OperationRunner.h"
#include "app/RecentFiles.h"
#include "app/SelectionMemory.h"
#include "buffer/BufferDocument.h"
#include "catalogue/PartSelection.h"
#include "link/ProgrammerSession.h"
#include "platform/Alerts.h"
#include "platform/BinaryFile.h"
#include "platform/EventPump.h"
#include "platform/FileDialog.h"
#include "platform/ProgramExit.h"
#include "platform/Scheduler.h"
#include "platform/SerialLink.h"
#include "platform/SerialPortList.h"
#include "platform/SettingsStore.h"
#include "platform/Timer.h"
#include "settings/SettingKeys.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korvanel {

class View;

// The facilities the program talks to the world through.
struct Platform {
    SerialLink& link;
    Timer& timer1;
    EventPump& pump;
    SettingsStore& settings;
    FileDialog& dialog;
    BinaryFile& files;
    Alerts& alerts;
    ProgramExit& exit;
    // Lets the quiet time after a cut-off exchange end early once this much time has passed;
    // null: counted in ticks of timer1 alone.
    const Scheduler* clock = nullptr;
};

// The tests' view of the form: its state as it is when asked, in the terms the window shows it;
// buf is the buffer document itself. No code of the program reads it.
struct FormState {
    explicit FormState(const BufferDocument& buffer) : buf(buffer) {}

    std::string titleText;
    bool progOk = false;
    bool stale = false;
    bool startupPending = false;
    std::uint8_t curFamily = 1;                                   // always 1 to 4
    std::array<std::int16_t, 5> listPosition{-1, -1, -1, -1, -1}; // index 1 to 4
    bool suffixChecked = false;
    const BufferDocument& buf;
    bool saveEnabled = false;
};

// The main window's logic: each handler checks that no command runs, hands the work to the
// session, the operations, the buffer document or the part selection, and shows the outcome
// through View. The window itself only shows and forwards user events to the handlers here.
class Form1 final : public FormCommands,
                    private SessionListener,
                    private BufferCommandHost,
                    private OperationHost {
  public:
    Form1(Platform platform, View& view);
    Form1(const Form1&) = delete;
    Form1& operator=(const Form1&) = delete;

    // For tests only: what the window shows, gathered when asked.
    const FormState& state() const;
    bool busy() const { return busyDepth_ > 0; }
    bool operationRunning() const { return runner_.running(); }

    // For a log or another front end; null (the default) for none.
    void setObserver(FormObserver* observer) {
        observer_ = observer;
        runner_.setObserver(observer);
    }
    // The serial ports present, to name a USB adapter when the stored port fails at start;
    // null (the default) for none.
    void setPortList(const SerialPortList* ports) { portList_ = ports; }
    ProgrammerSession& session() { return session_; }
    BufferDocument& document() { return document_; }
    const PartSelection& selection() const { return selection_; }

    // Start-up and shutdown
    void Form_Load();
    [[noreturn]] void Form_Unload();

    // Menu items and shortcuts
    void mnuLoad_Click() override;
    void mnuSave_Click() override;
    void mnuClear_Click() override;
    void mnuExit_Click() override;
    void mnuProgram_Click() override;
    void mnuVerify_Click() override;
    void mnuBlank_Click() override;
    void mnuRead_Click() override;
    void mnuAutor_Click() override;
    void selcom_Click(int index) override;
    // Ends the running operation without a message; the only command besides leaving that
    // works while one runs.
    void mnuStop_Click() override;

    // Tool bar, part lists and suffix box
    void Toolbar1_ButtonClick(int index, std::string_view key) override;
    void DEVICE_Click(int index, int position) override;
    void s93x_Click(bool checked) override;

    // Dropped files, the command line's file and the recent files, each loaded as F3 loads one.
    void loadFile(const std::string& path) override;
    void mnuRecent_Click(int index) override;
    void mnuCompare_Click() override;
    const RecentFiles& recentFiles() const { return buffer_.recentFiles(); }
    // Port setup: reopens and identifies the current port when its device changed.
    void portsChanged(const std::vector<int>& coms, bool saved) override;
    // Switches the JSON log off while it is on, else asks for the file to append to.
    void mnuJsonLog_Click() override;
    // Adds a line to the JSON log, if one is set; a failure shows and is let be.
    void appendToJsonLog(std::string_view line);

    void Timer1_Timer();

    // Programmer link
    void OpenPort(std::uint8_t port);
    void ClearPortMarks();
    void CheckProgrammer();

  private:
    // Holds every command but leaving the program off while an operation or an
    // identification waits on the programmer.
    void holdBusy();
    void releaseBusy();

    // The opening error, with the system's reason and what could help.
    void showOpenFailure(int port);
    // The message of an identification that got no answer or a wrong one, and whether the
    // program ends after it.
    std::string identificationFailure(int nextPort, bool programEnds) const;

    // Start-up
    // Takes the stored part selection and shows it in the lists and the suffix box.
    void restoreSelection();
    void showSelection();
    // What leaving the program stores; false when the COM number could not be stored.
    bool saveOnUnload();

    // Family and part selection
    // The package and the suffix box of a family whose tool-bar button was pressed.
    void showFamilyButton(int family);
    void selectFamily(int family);
    void showPackageForSelection();

    // BufferCommandHost and OperationHost
    bool commandsHeld() const override { return busy(); }
    const std::string& titleText() const override { return titleText_; }

    // SessionListener
    void reported(const SessionReport& report) override;
    void waiting(bool waiting) override;
    void operationStarting(std::uint8_t cmdByte) override;
    void timedOut(bool identified) override;
    void programmerLost() override;
    void keepingLineQuiet(bool quiet) override;

    // OperationHost
    void holdCommands() override;
    void releaseCommands() override;
    bool mayReplaceBuffer() override;
    void identifyProgrammer() override;
    void allowSaving() override;

    Platform p_;
    View& view_;
    BufferDocument document_;
    PartSelection selection_;
    ProgrammerSession session_;
    std::string titleText_;
    bool startupPending_ = false;
    bool loading_ = false; // start-up is opening the stored port
    int busyDepth_ = 0;
    bool identificationHeld_ = false;
    // The byte the last failed identification got instead of the answer; none for silence.
    std::optional<std::uint8_t> identReply_;
    OperationRunner runner_;
    FormObserver* observer_ = nullptr;
    BufferCommands buffer_{*this, {p_.dialog, p_.files, p_.alerts, p_.settings}, view_, document_};
    SelectionMemory selectionMemory_{p_.settings};
    const SerialPortList* portList_ = nullptr;
    JsonJournal jsonLog_{p_.files, p_.settings};
    mutable FormState shown_{document_};
};

} // namespace korvanel
