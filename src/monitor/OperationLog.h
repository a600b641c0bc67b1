// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/FormObserver.h"
#include "operations/OperationResult.h"
#include "platform/Scheduler.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace korvanel {

struct TimeOfDay {
    int hour = 0;
    int minute = 0;
    int second = 0;
};

struct LogEntry {
    TimeOfDay started;
    std::string part;
    int com = 1;
    std::string device;
    OperationResult result;      // its kind names the operation
    bool programmerLost = false; // the programmer was reported lost while it ran
    Nanos duration = 0;          // up to the operation's end, not to the closing of its message
    OperationData data;          // its CRC-32 only where every byte moved
    // Set: the entry is a failed identification, with its cause, and no operation.
    std::optional<std::string> failedIdentification;
    // Set: the entry is a programming with the verification that followed it; result is then
    // the verification's, and this the programming's own.
    std::optional<OperationResult> programming;
    Nanos programmingDuration = 0; // of the programming alone, when programming is set
};

// The operation an entry stands for: a programming with its verification is one.
OperationKind loggedKind(const LogEntry& entry);
// The result that decides the entry's outcome: a programming that did not send all its bytes
// decides it, else the last phase that ran.
const OperationResult& decidingResult(const LogEntry& entry);

// The columns of one entry: time, operation, part, port, result with its details, duration,
// the buffer's file and the CRC-32 of the bytes programmed, compared or read.
inline constexpr std::size_t logColumns = 8;
std::array<std::string, logColumns> logFields(const LogEntry& entry);
// One entry as a line of text, its columns separated by tabs, ready to paste elsewhere.
std::string logLine(const LogEntry& entry);

// Every operation of this run, oldest first.
class OperationLog {
  public:
    void add(LogEntry entry);
    const std::vector<LogEntry>& entries() const { return entries_; }
    // Told about each entry added.
    void setListener(std::function<void(const LogEntry&)> listener);
    // Also told about each entry added, before the listener: a copy of the log kept elsewhere.
    void setRecorder(std::function<void(const LogEntry&)> recorder);

  private:
    std::vector<LogEntry> entries_;
    std::function<void(const LogEntry&)> listener_;
    std::function<void(const LogEntry&)> recorder_;
};

} // namespace korvanel
