// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/ProgrammerSession.h"
#include "operations/OperationResult.h"

#include <cstdint>
#include <string>

namespace korvanel {

// Lets a log or another front end follow what the form does, without the window.
class FormObserver {
  public:
    virtual ~FormObserver() = default;
    virtual void sessionReported(const SessionReport&) {}
    virtual void operationFinished(const OperationResult&) {}
    // An operation begins on the selected part, named as the window shows it. The verification
    // that follows a programming begins when the programming has finished.
    virtual void operationStarted(OperationKind, const std::string&) {}
    // The bytes moved so far against the chip's size, after every byte.
    virtual void bytesMoved(std::int32_t, std::int32_t) {}
    // The line is kept silent for a unit cut off in an exchange before the next one starts
    // (true), or no longer (false).
    virtual void lineKeptQuiet(bool) {}
};

} // namespace korvanel
