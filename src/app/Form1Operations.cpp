// SPDX-License-Identifier: GPL-3.0-or-later
// Form1's chip operations: their commands, the user's stop, and what the runner asks of the form.
#include "app/Form1.h"
#include "app/View.h"

namespace korvanel {

void Form1::mnuProgram_Click() {
    runner_.run(OperationKind::Programming);
}

void Form1::mnuVerify_Click() {
    runner_.run(OperationKind::Verification);
}

void Form1::mnuBlank_Click() {
    runner_.run(OperationKind::BlankCheck);
}

void Form1::mnuRead_Click() {
    runner_.run(OperationKind::Reading);
}

void Form1::mnuStop_Click() {
    runner_.stop();
}

void Form1::operationStarting(std::uint8_t /*cmdByte*/) {
    view_.setProgress(0);
}

void Form1::holdCommands() {
    holdBusy();
}

void Form1::releaseCommands() {
    releaseBusy();
}

bool Form1::mayReplaceBuffer() {
    return buffer_.mayDiscardEdits();
}

void Form1::identifyProgrammer() {
    CheckProgrammer();
}

void Form1::allowSaving() {
    buffer_.setSaveEnabled(true);
}

} // namespace korvanel
