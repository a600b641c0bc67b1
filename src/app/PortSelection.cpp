// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Form1.h"
#include "app/OpenFailure.h"
#include "app/View.h"
#include "portsetup/PortSetup.h"
#include "texts/SharedTexts.h"
#include "texts/WindowTexts.h"

namespace korvanel {

void Form1::selcom_Click(int index) {
    if (busy()) {
        return;
    }
    OpenPort(static_cast<std::uint8_t>(index));
}

void Form1::ClearPortMarks() {
    for (int port = 1; port <= settings::comCount; ++port) {
        view_.setPortChecked(port, false);
    }
    session_.ClearPortMarks();
}

void Form1::OpenPort(std::uint8_t port) {
    ClearPortMarks();
    if (!session_.OpenPort(port)) {
        showOpenFailure(port);
        return;
    }
    CheckProgrammer();
    // A start-up whose identification failed and could not store the next port closed it.
    if (!p_.link.portOpen()) {
        return;
    }
    if (port >= 1 && port <= settings::comCount) {
        view_.setPortChecked(port, true);
    }
}

void Form1::showOpenFailure(int port) {
    OpenFailureDetails failure;
    failure.port = port;
    failure.reason = p_.link.errorText();
    failure.permissionDenied = p_.link.accessDenied();
    failure.inUse = p_.link.inUse();
    if (loading_ && portList_ != nullptr) {
        failure.soleAdapter = PortSetup(p_.settings, *portList_).adapterToOffer(port);
    }
    p_.alerts.showMessage(openFailureMessage(failure));
    if (failure.soleAdapter) {
        view_.offerPortSetup(port, PortSetup::preferredName(*failure.soleAdapter));
    }
}

void Form1::waiting(bool waiting) {
    // The identification's wait holds commands off until its outcome has been shown.
    if (waiting && !identificationHeld_) {
        identificationHeld_ = true;
        holdBusy();
    }
}

void Form1::CheckProgrammer() {
    // Released also when the program ends below.
    struct ReleaseHold {
        Form1& form;
        ~ReleaseHold() {
            if (form.identificationHeld_) {
                form.identificationHeld_ = false;
                form.releaseBusy();
            }
        }
    } releaseHold{*this};
    const auto outcome = session_.CheckProgrammer();
    switch (outcome) {
    case SessionEvent::Identified:
        break;
    case SessionEvent::NotOpen:
        p_.alerts.showMessage(std::string(texts::window().selectPort));
        break;
    case SessionEvent::DsrLow:
        p_.alerts.showMessage(std::string(texts::shared().programmerOff));
        break;
    default:
        // A user's stop ends the wait without a verdict on the unit.
        if (session_.stopRequested()) {
            break;
        }
        p_.alerts.showMessage(std::string(texts::shared().versionMismatch));
        // The next start tries the next port. When that cannot be stored, every start would
        // end here again and the user would never reach the port menu, so the window shows.
        // Unsaved edits keep it open too when the user would rather save them first.
        session_.moveToNextPort(settings::comCount);
        if (!buffer_.mayDiscardEdits()) {
            break;
        }
        if (!saveOnUnload() && loading_) {
            break;
        }
        p_.exit.endProgram();
    }
}

} // namespace korvanel
