// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/OperationRunner.h"

#include "app/ToolBar.h"
#include "app/View.h"
#include "buffer/BufferDocument.h"
#include "buffer/formats/Checksums.h"
#include "catalogue/PartSelection.h"
#include "link/ProgrammerSession.h"
#include "operations/Operations.h"
#include "platform/Alerts.h"
#include "platform/EventPump.h"
#include "platform/Timer.h"
#include "texts/OperationNames.h"
#include "texts/SharedTexts.h"
#include "texts/WindowTexts.h"

#include <cmath>

namespace korvanel {

namespace {

// Any kind that none of the first three cases match falls out of the switch to button::read, so
// the function returns for every value, including one outside the four enumerators.
int buttonOf(OperationKind kind) {
    switch (kind) {
    case OperationKind::Programming:
        return button::program;
    case OperationKind::Verification:
        return button::verify;
    case OperationKind::BlankCheck:
        return button::blank;
    case OperationKind::Reading:
        break;
    }
    return button::read;
}

using Operation = OperationResult (*)(OperationContext&);

// Same shape as buttonOf: it picks the function run() calls with the context, and any kind that
// the first three cases don't match gets Reading.
Operation operationOf(OperationKind kind) {
    switch (kind) {
    case OperationKind::Programming:
        return &Programming;
    case OperationKind::Verification:
        return &Verification;
    case OperationKind::BlankCheck:
        return &BlankCheck;
    case OperationKind::Reading:
        break;
    }
    return &Reading;
}

// Commands stay held off until the operation has returned, also when the program ends in it.
class CommandsHeld {
  public:
    // Pairs holdCommands with releaseCommands by scope. Copying is deleted so that one hold can
    // never be released twice.
    explicit CommandsHeld(OperationHost& host) : host_(host) { host_.holdCommands(); }
    ~CommandsHeld() { host_.releaseCommands(); }
    CommandsHeld(const CommandsHeld&) = delete;
    CommandsHeld& operator=(const CommandsHeld&) = delete;

  private:
    OperationHost& host_;
};

} // namespace

// Only references are stored, so every object passed here has to outlive the runner.
OperationRunner::OperationRunner(View& view, Alerts& alerts, EventPump& pump, Timer& timer,
                                 ProgrammerSession& session, BufferDocument& document,
                                 const PartSelection& selection, OperationHost& host)
    : view_(view), alerts_(alerts), pump_(pump), timer_(timer), session_(session),
      document_(document), selection_(selection), host_(host) {}

// Runs synchronously. The operation function reports back through this object's OperationDisplay
// overrides, passed as *this in the context, and run() returns only once it has ended, with
// programming and its verification inside one call.
void OperationRunner::run(OperationKind kind) {
    // A read replaces the buffer as a load does.
    if (kind == OperationKind::Reading && !host_.commandsHeld() && !host_.mayReplaceBuffer()) {
        // The read is dropped here with no observer call. The commandsHeld test in front means a
        // read that would be refused as busy never asks the user about the buffer and falls
        // through to the Busy refusal instead.
        return;
    }
    OperationResult refusal;
    refusal.kind = kind;
    refusal.outcome = Outcome::Refused;
    if (host_.commandsHeld()) {
        // A busy refusal goes to the observer only: no beep, no message and no reportEnd, unlike
        // the missing-part refusal below.
        refusal.reason = Reason::Busy;
        if (observer_ != nullptr) {
            observer_->operationFinished(refusal);
        }
        return;
    }
    const DeviceEntry* part = selection_.part();
    if (part == nullptr) {
        refusal.reason = Reason::NoPart;
        // reportEnd comes before the message box, so the observer's end of the refusal does not
        // wait for the user to close it; operationFinished still comes last.
        reportEnd(refusal);
        beepAndShow(texts::window().noPartSelected);
        if (observer_ != nullptr) {
            observer_->operationFinished(refusal);
        }
        return;
    }
    // From here until run() returns, commands stay held, whichever way the function is left.
    CommandsHeld held(host_);
    running_ = true;
    // A stop left over from earlier is cleared, so only a stop requested during this operation
    // counts.
    session_.clearStop();
    if (observer_ != nullptr) {
        observer_->operationStarted(kind, selection_.name());
        // The observer learns what the operation works on before any byte moves. afterProgramming
        // is false because this is the operation as the user started it.
        observer_->operationData(dataOf(kind, false, part->size));
    }
    // The last member is a callable the operation can use to identify the unit: it has the host
    // identify the programmer, then returns what session_.progOk() reports.
    OperationContext context{session_, document_, *part, *selection_.deviceCode(), *this, [this] {
                                 host_.identifyProgrammer();
                                 return session_.progOk();
                             }};
    // A unit cut off a moment ago may still be busy with its last byte; the operation's own
    // checks of the unit come after it has given up.
    OperationResult result;
    // A false return is treated as a user stop, and the operation function is not called at all.
    if (session_.awaitQuietLine()) {
        result = operationOf(kind)(context);
    } else {
        result.kind = kind;
        result.outcome = Outcome::Stopped;
        result.reason = Reason::UserStop;
    }
    // A stop during the identification in front of the operation is the user's doing, not a
    // refusal.
    if (session_.stopRequested() && result.outcome == Outcome::Refused &&
        result.reason == Reason::NotIdentified) {
        // Only a Refused result with NotIdentified is rewritten, and only while a stop was
        // requested; every other refusal keeps its reason.
        result.outcome = Outcome::Stopped;
        result.reason = Reason::UserStop;
    }
    // running_ and the stop flag are reset before the observer hears of the end, so a stop() from
    // the observer finds nothing running and does nothing.
    running_ = false;
    session_.clearStop();
    if (observer_ != nullptr) {
        observer_->operationFinished(result);
    }
}

// It only sets the session's stop request and resets the view; it does not wait for the operation
// to return.
void OperationRunner::stop() {
    if (!running_ || session_.stopRequested()) {
        return;
    }
    session_.requestStop();
    // The watchdog's silent end, without its message: the unit is still there.
    timer_.setEnabled(false);
    view_.setProgress(0);
    view_.setPercentText("");
    view_.setStatus("");
    // With the button constants this walks indexes 9 to 12: program, verify, blank and read.
    for (int index = button::program; index <= button::read; ++index) {
        view_.setButtonPressed(index, false);
    }
}

OperationData OperationRunner::dataOf(OperationKind kind, bool afterProgramming,
                                      std::int32_t chipSize) const {
    OperationData data;
    data.bufferLength = document_.len();
    data.chipSize = chipSize;
    // A read and a blank check leave the buffer's file aside; a read's bytes come at its end.
    if (kind == OperationKind::Reading || kind == OperationKind::BlankCheck) {
        return data;
    }
    if (document_.source() == BufferSource::File) {
        data.file = document_.path();
        data.fileEdited = document_.changed();
        // The file's CRC is taken over the buffer only while it is unedited, when the buffer's
        // bytes still stand for the file.
        if (!data.fileEdited) {
            data.fileCrc32 = formats::checksums(document_.bytes()).crc32;
        }
    }
    // Programming sends the buffer and then 0xFF up to the chip's size, and its verification
    // compares all of that; a verification on its own compares the buffer's length, or the
    // whole chip with 0xFF for an empty buffer.
    const bool wholeChip =
        kind == OperationKind::Programming || afterProgramming || document_.empty();
    // For example, a 100-byte buffer on a 256-byte chip: programming and the verification after it
    // pass 256, while a verification started on its own passes 0 and sums the buffer as it is.
    data.crc32 =
        formats::checksums(document_.bytes(), wholeChip ? static_cast<std::size_t>(chipSize) : 0)
            .crc32;
    return data;
}

// The duration ends and the outcome shows here, before any message box the user has to close.
void OperationRunner::reportEnd(const OperationResult& result) {
    if (observer_ != nullptr) {
        observer_->operationEnded(result);
    }
}

// The beep sounds first, so it is heard before the message the user has to close.
void OperationRunner::beepAndShow(std::string_view text) {
    alerts_.beep();
    alerts_.showMessage(std::string(text));
}

void OperationRunner::pressButton(int index, bool pressed) {
    view_.setButtonPressed(index, pressed);
}

void OperationRunner::clearProgress() {
    view_.setProgress(0);
    view_.setPercentText("");
}

void OperationRunner::pressButton(OperationKind kind, bool pressed) {
    pressButton(buttonOf(kind), pressed);
}

// Events are pumped straight after the status is set, so the view can take it in while the
// operation still holds control.
void OperationRunner::showRunning(OperationKind kind) {
    view_.setStatus(std::string(texts::namesOf(kind).running));
    pump_.pumpEvents();
}

void OperationRunner::showPercent(int percent) {
    view_.setProgress(percent);
    view_.setPercentText(texts::window().percentText(percent));
}

// Byte counts go only to the observer; the view's progress bar comes through showPercent.
void OperationRunner::bytesMoved(std::int32_t done, std::int32_t chipSize) {
    if (observer_ != nullptr) {
        observer_->bytesMoved(done, chipSize);
    }
}

void OperationRunner::clearPercentText() {
    view_.setPercentText("");
}

void OperationRunner::refused(const OperationResult& result) {
    reportEnd(result);
    // Only DsrLow gets the lost-programmer message. Every other reason that reaches this method is
    // shown as the buffer being too large for the chip.
    if (result.reason == Reason::DsrLow) {
        beepAndShow(texts::shared().programmerLost);
    } else {
        beepAndShow(texts::window().bufferTooLargeForChip);
    }
}

// The observer sees programming finish and a separate verification start. Its data is built with
// afterProgramming true, so its CRC covers the whole chip. Only the program button is released
// here.
void OperationRunner::programmingSent(const OperationResult& result) {
    alerts_.beep();
    pressButton(button::program, false);
    if (observer_ != nullptr) {
        observer_->operationFinished(result);
        observer_->operationStarted(OperationKind::Verification, selection_.name());
        observer_->operationData(dataOf(OperationKind::Verification, true, result.chipSize));
    }
}

void OperationRunner::finished(const OperationResult& result) {
    // A read's data reaches the observer only at its end, once the buffer holds the chip's bytes;
    // its CRC covers just the buffer, with no chip size passed.
    if (result.kind == OperationKind::Reading && observer_ != nullptr) {
        OperationData chip;
        chip.bufferLength = document_.len();
        chip.crc32 = formats::checksums(document_.bytes()).crc32;
        observer_->operationData(chip);
    }
    reportEnd(result);
    switch (result.kind) {
    case OperationKind::Reading:
        view_.setStatus(std::string(texts::window().statusOk));
        view_.setBufferSource(std::string(texts::window().bufferFromChip));
        pressButton(button::read, false);
        // The buffer now comes from the chip, so the caption drops back to the title without a
        // file name.
        host_.allowSaving();
        alerts_.beep();
        view_.setCaption(host_.titleText());
        clearProgress();
        return;
    case OperationKind::BlankCheck:
        view_.setPercentText("");
        view_.setProgress(0);
        pressButton(button::blank, false);
        if (result.ok()) {
            view_.setStatus(std::string(texts::window().statusOk));
        } else {
            // On a chip that is not blank, the status is cleared after the message rather than
            // left showing anything.
            alerts_.showMessage(std::string(texts::window().chipNotBlank));
            view_.setStatus("");
        }
        alerts_.beep();
        return;
    case OperationKind::Verification:
    case OperationKind::Programming:
        break;
    }
    // Programming arrives here too, after its verification, so the verify button is the one still
    // pressed.
    pressButton(button::verify, false);
    alerts_.beep();
    if (result.ok()) {
        view_.setStatus(std::string(texts::window().statusOk));
        clearProgress();
        return;
    }
    view_.setStatusStyle(StatusStyle::Failure);
    // For example, a first bad address of 300 on a 1024-byte chip gives 30000 / 1024 = 29 percent.
    // The 64-bit product keeps a large address times 100 from overflowing.
    showPercent(
        static_cast<int>(static_cast<std::int64_t>(result.firstAddress) * 100 / result.chipSize));
    // For example, 20 mismatches on 1024 bytes gives 1.95, floored to 1.
    const auto share = static_cast<long long>(std::floor(
        static_cast<double>(result.mismatchCount) / static_cast<double>(result.chipSize) * 100.0));
    view_.setStatus(texts::window().firstError(result.firstAddress, share));
    alerts_.beep();
    alerts_.showMessage(std::string(texts::window().verifyFailed));
    // The first-error status stays up while the message is shown; after it, the status, progress
    // and style go back to normal.
    view_.setStatus("");
    clearProgress();
    view_.setStatusStyle(StatusStyle::Normal);
}

} // namespace korvanel
