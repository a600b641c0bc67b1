// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/FormObserver.h"
#include "operations/OperationDisplay.h"
#include "operations/OperationResult.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace korvanel {

class Alerts;
class BufferDocument;
class EventPump;
class PartSelection;
class Timer;
class View;

// The share of mismatching bytes in whole percent, the fraction dropped; at least 1 when any
// byte differs.
long long mismatchShare(std::int32_t mismatches, std::int32_t chipSize);

// What only the form knows or decides around an operation.
class OperationHost {
  public:
    virtual ~OperationHost() = default;

    // Another operation or an identification holds every command off.
    virtual bool commandsHeld() const = 0;
    // Hold every command but leaving off for the operation's time, and let them go again.
    virtual void holdCommands() = 0;
    virtual void releaseCommands() = 0;
    // True when nothing unsaved would be lost to the chip's bytes, or the user agrees to lose it.
    virtual bool mayReplaceBuffer() = 0;
    // Identifies the programmer on the current port, showing what went wrong.
    virtual void identifyProgrammer() = 0;
    // The buffer holds the chip's bytes, which may now be saved.
    virtual void allowSaving() = 0;
    // The window's caption without a file's name.
    virtual const std::string& titleText() const = 0;
};

// Runs one operation of the window on the selected part and shows its progress and its end in
// the view, the alerts and the observer.
class OperationRunner final : private OperationDisplay {
  public:
    OperationRunner(View& view, Alerts& alerts, EventPump& pump, Timer& timer,
                    ProgrammerSession& session, BufferDocument& document,
                    const PartSelection& selection, OperationHost& host);
    OperationRunner(const OperationRunner&) = delete;
    OperationRunner& operator=(const OperationRunner&) = delete;

    // Refused while commands are held off or without a part; returns when the operation has
    // ended.
    void run(OperationKind kind);
    // Ends the running operation without a message.
    void stop();
    bool running() const { return running_; }
    // Null for none.
    void setObserver(FormObserver* observer) { observer_ = observer; }

  private:
    void pressButton(int index, bool pressed);
    void clearProgress();
    void beepAndShow(std::string_view text);
    // What the operation of this kind works on, for the observer.
    OperationData dataOf(OperationKind kind, std::int32_t chipSize) const;
    void reportEnd(const OperationResult& result);
    // Notes in a read's data when its bytes repeat a block, as a smaller chip's do.
    void noteRepetition(OperationData& chip) const;

    // OperationDisplay
    void pressButton(OperationKind kind, bool pressed) override;
    void showRunning(OperationKind kind) override;
    void showPercent(int percent) override;
    void bytesMoved(std::int32_t done, std::int32_t chipSize) override;
    void clearPercentText() override;
    void refused(const OperationResult& result) override;
    void programmingSent(const OperationResult& result) override;
    void finished(const OperationResult& result) override;

    View& view_;
    Alerts& alerts_;
    EventPump& pump_;
    Timer& timer_;
    ProgrammerSession& session_;
    BufferDocument& document_;
    const PartSelection& selection_;
    OperationHost& host_;
    FormObserver* observer_ = nullptr;
    bool running_ = false;
};

} // namespace korvanel
