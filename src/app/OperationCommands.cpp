// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Form1.h"
#include "app/ToolBar.h"
#include "app/View.h"
#include "buffer/formats/Checksums.h"
#include "texts/OperationNames.h"
#include "texts/UserTexts.h"

#include <cmath>

namespace korvanel {

namespace {

// Reading, and any value outside the enumeration, falls through to the read button.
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

} // namespace

void Form1::mnuProgram_Click() {
    runOperation(&Programming, OperationKind::Programming);
}

void Form1::mnuVerify_Click() {
    runOperation(&Verification, OperationKind::Verification);
}

void Form1::mnuBlank_Click() {
    runOperation(&BlankCheck, OperationKind::BlankCheck);
}

// While busy, the discard question is skipped, and runOperation then refuses with Busy.
void Form1::mnuRead_Click() {
    // A read replaces the buffer as a load does.
    if (!busy() && !mayDiscardEdits()) {
        return;
    }
    runOperation(&Reading, OperationKind::Reading);
}

// Refuses first if an operation is running, telling the observer only of the finish, with no
// message; the busy case skips reportEnd and the beep. Refuses next if no part is selected, with
// an end report, a beep and a message. Otherwise it keeps the form busy until it returns, reports
// the start and its data, and runs the operation. The observer's operationFinished always comes
// last.
void Form1::runOperation(OperationResult (*operation)(OperationContext&), OperationKind kind) {
    OperationResult refusal;
    refusal.kind = kind;
    refusal.outcome = Outcome::Refused;
    if (busy()) {
        refusal.reason = Reason::Busy;
        if (observer_ != nullptr) {
            observer_->operationFinished(refusal);
        }
        return;
    }
    const DeviceEntry* part = selection_.part();
    if (part == nullptr) {
        refusal.reason = Reason::NoPart;
        reportEnd(refusal);
        beepAndShow(texts::noPartSelected);
        if (observer_ != nullptr) {
            observer_->operationFinished(refusal);
        }
        return;
    }
    BusyScope running(*this);
    operationRunning_ = true;
    // A stop left over from an earlier operation is cleared, so this one does not end at once.
    session_.clearStop();
    if (observer_ != nullptr) {
        observer_->operationStarted(kind, selection_.name());
        observer_->operationData(dataOf(kind, false, part->size));
    }
    // The context's last member lets the operation identify the unit: it runs CheckProgrammer and
    // returns whether the programmer answered.
    OperationContext context{session_, document_, *part, *selection_.deviceCode(), *this, [this] {
                                 CheckProgrammer();
                                 return session_.progOk();
                             }};
    // A unit cut off a moment ago may still be busy with its last byte; the operation's own
    // checks of the unit come after it has given up.
    OperationResult result;
    // If the line does not go quiet, the operation is not run and the result counts as a user
    // stop.
    if (session_.awaitQuietLine()) {
        result = operation(context);
    } else {
        result.kind = kind;
        result.outcome = Outcome::Stopped;
        result.reason = Reason::UserStop;
    }
    // A stop during the identification in front of the operation is the user's doing, not a
    // refusal.
    if (session_.stopRequested() && result.outcome == Outcome::Refused &&
        result.reason == Reason::NotIdentified) {
        result.outcome = Outcome::Stopped;
        result.reason = Reason::UserStop;
    }
    // Both are reset before the observer hears of the end, so a later mnuStop_Click returns early
    // and no stop request carries into the next run.
    operationRunning_ = false;
    session_.clearStop();
    if (observer_ != nullptr) {
        observer_->operationFinished(result);
    }
}

// Acts once per operation: a second click while a stop is pending returns early. The window is
// reset at once: timer1 is disabled, and the progress, percent, status and every button from
// program to read are cleared. The running operation itself only sees the stop request.
void Form1::mnuStop_Click() {
    if (!operationRunning_ || session_.stopRequested()) {
        return;
    }
    session_.requestStop();
    // The watchdog's silent end, without its message: the unit is still there.
    p_.timer1.setEnabled(false);
    view_.setProgress(0);
    view_.setPercentText("");
    view_.setStatus("");
    for (int index = button::program; index <= button::read; ++index) {
        view_.setButtonPressed(index, false);
    }
}

// afterProgramming marks the verification that follows a programming, which covers the whole chip
// like the programming did.
OperationData Form1::dataOf(OperationKind kind, bool afterProgramming,
                            std::int32_t chipSize) const {
    OperationData data;
    data.bufferLength = document_.len();
    data.chipSize = chipSize;
    // A read and a blank check leave the buffer's file aside; a read's bytes come at its end.
    if (kind == OperationKind::Reading || kind == OperationKind::BlankCheck) {
        return data;
    }
    // fileCrc32 is left empty once the buffer is edited, since its bytes are then no longer the
    // file's.
    if (document_.source() == BufferSource::File) {
        data.file = document_.path();
        data.fileEdited = document_.changed();
        if (!data.fileEdited) {
            data.fileCrc32 = formats::checksums(document_.bytes()).crc32;
        }
    }
    // Programming sends the buffer and then 0xFF up to the chip's size, and its verification
    // compares all of that; a verification on its own compares the buffer's length, or the
    // whole chip with 0xFF for an empty buffer.
    const bool wholeChip =
        kind == OperationKind::Programming || afterProgramming || document_.empty();
    // For example, programming a 100-byte buffer into a 512-byte chip passes 512, so the CRC
    // covers all 512 bytes sent; verifying that buffer alone passes 0, covering its 100 bytes.
    data.crc32 =
        formats::checksums(document_.bytes(), wholeChip ? static_cast<std::size_t>(chipSize) : 0)
            .crc32;
    return data;
}

// The duration ends and the outcome shows here, before any message box the user has to close.
void Form1::reportEnd(const OperationResult& result) {
    if (observer_ != nullptr) {
        observer_->operationEnded(result);
    }
}

void Form1::beepAndShow(std::string_view text) {
    p_.alerts.beep();
    p_.alerts.showMessage(std::string(text));
}

void Form1::pressButton(int index, bool pressed) {
    view_.setButtonPressed(index, pressed);
}

void Form1::clearProgress() {
    view_.setProgress(0);
    view_.setPercentText("");
}

void Form1::operationStarting(std::uint8_t /*cmdByte*/) {
    view_.setProgress(0);
}

void Form1::pressButton(OperationKind kind, bool pressed) {
    pressButton(buttonOf(kind), pressed);
}

// Pending events are pumped so the new status text can be drawn before the operation goes on.
void Form1::showRunning(OperationKind kind) {
    view_.setStatus(std::string(texts::namesOf(kind).running));
    p_.pump.pumpEvents();
}

void Form1::showPercent(int percent) {
    view_.setProgress(percent);
    view_.setPercentText(texts::percentText(percent));
}

void Form1::bytesMoved(std::int32_t done, std::int32_t chipSize) {
    if (observer_ != nullptr) {
        observer_->bytesMoved(done, chipSize);
    }
}

void Form1::clearPercentText() {
    view_.setPercentText("");
}

// Any refusal other than DsrLow that reaches this point is shown as the buffer being too large for
// the chip.
void Form1::refused(const OperationResult& result) {
    reportEnd(result);
    if (result.reason == Reason::DsrLow) {
        beepAndShow(texts::programmerLost);
    } else {
        beepAndShow(texts::bufferTooLargeForChip);
    }
}

// For the observer, the programming ends here as a finished operation of its own, and the
// verification begins within the same command. Its data is computed over the whole chip
// (afterProgramming true).
void Form1::programmingSent(const OperationResult& result) {
    p_.alerts.beep();
    pressButton(button::program, false);
    if (observer_ != nullptr) {
        observer_->operationFinished(result);
        observer_->operationStarted(OperationKind::Verification, selection_.name());
        observer_->operationData(dataOf(OperationKind::Verification, true, result.chipSize));
    }
}

void Form1::finished(const OperationResult& result) {
    // After a read, the buffer holds the chip's bytes, so their length and CRC go out as a second
    // data report before the end.
    if (result.kind == OperationKind::Reading && observer_ != nullptr) {
        OperationData chip;
        chip.bufferLength = document_.len();
        chip.crc32 = formats::checksums(document_.bytes()).crc32;
        observer_->operationData(chip);
    }
    reportEnd(result);
    // Reading and blank check return from their cases. Programming and verification share the tail
    // below, because a programming ends with its verification.
    switch (result.kind) {
    case OperationKind::Reading:
        view_.setStatus(std::string(texts::statusOk));
        view_.setBufferSource(std::string(texts::bufferFromChip));
        pressButton(button::read, false);
        setSaveEnabled(true);
        p_.alerts.beep();
        view_.setCaption(titleText_);
        clearProgress();
        return;
    case OperationKind::BlankCheck:
        view_.setPercentText("");
        view_.setProgress(0);
        pressButton(button::blank, false);
        if (result.ok()) {
            view_.setStatus(std::string(texts::statusOk));
        } else {
            p_.alerts.showMessage(std::string(texts::chipNotBlank));
            view_.setStatus("");
        }
        p_.alerts.beep();
        return;
    case OperationKind::Verification:
    case OperationKind::Programming:
        break;
    }
    pressButton(button::verify, false);
    p_.alerts.beep();
    if (result.ok()) {
        view_.setStatus(std::string(texts::statusOk));
        clearProgress();
        return;
    }
    view_.setStatusStyle(StatusStyle::Failure);
    // The progress bar shows how far into the chip the first mismatch lies, e.g. address 256 of a
    // 1024-byte chip gives 25. The 64-bit product keeps address times 100 from overflowing int.
    showPercent(
        static_cast<int>(static_cast<std::int64_t>(result.firstAddress) * 100 / result.chipSize));
    // share is the mismatching bytes as a whole percent, rounded down: 3 mismatches in 512 bytes
    // give 0.58, shown as 0.
    const auto share = static_cast<long long>(std::floor(
        static_cast<double>(result.mismatchCount) / static_cast<double>(result.chipSize) * 100.0));
    view_.setStatus(texts::firstError(result.firstAddress, share));
    p_.alerts.beep();
    // The first-error status stays visible while showMessage runs, and is cleared only after it
    // returns.
    p_.alerts.showMessage(std::string(texts::verifyFailed));
    view_.setStatus("");
    clearProgress();
    view_.setStatusStyle(StatusStyle::Normal);
}

} // namespace korvanel
