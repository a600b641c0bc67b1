// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/ProgrammerSession.h"
#include "operations/OperationResult.h"

#include <cstdint>
#include <optional>
#include <string>

namespace korvanel {

// What an operation works on, for the log.
struct OperationData {
    std::string file;        // the buffer's file; empty for a read, a blank check, or no file
    bool fileEdited = false; // the buffer was edited since the file was loaded or saved
    std::int32_t bufferLength = 0;
    std::int32_t chipSize = 0; // of the selected part
    // Of the bytes programmed (the buffer, then 0xFF to the chip's size), compared, or read.
    std::optional<std::uint32_t> crc32;
    // Of the buffer's bytes alone, while they are still the file's as loaded or saved.
    std::optional<std::uint32_t> fileCrc32;
    // A read's bytes repeat a block of this length; repetitionHint says what that suggests.
    std::optional<std::int32_t> repeatsEvery;
    std::string repetitionHint;
};

// Lets a log or another front end follow what the form does, without the window.
class FormObserver {
  public:
    virtual ~FormObserver() = default;
    virtual void sessionReported(const SessionReport&) {}
    virtual void operationFinished(const OperationResult&) {}
    // An operation begins on the selected part, named as the window shows it.
    virtual void operationStarted(OperationKind, const std::string&) {}
    // A programming has sent its bytes (or was cut off by the watchdog) and its verification
    // begins, as part of the same operation: operationFinished follows once, with the
    // verification's result.
    virtual void programmingSent(const OperationResult&) {}
    // The bytes moved so far against the chip's size, after every byte.
    virtual void bytesMoved(std::int32_t, std::int32_t) {}
    // The line is kept silent for a unit cut off in an exchange before the next one starts
    // (true), or no longer (false).
    virtual void lineKeptQuiet(bool) {}
    // What the running operation works on, as soon as it is known: at its start, and for a read
    // once the chip's bytes have all come.
    virtual void operationData(const OperationData&) {}
    // The operation has ended with this result, before any message about it shows;
    // operationFinished follows with the same result once the command returns.
    virtual void operationEnded(const OperationResult&) {}
    // The watchdog has cut the running operation off, before its message shows; the result
    // follows in operationFinished.
    virtual void operationCutOff() {}
};

} // namespace korvanel
