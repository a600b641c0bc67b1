// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace korvanel::cli {

// Ctrl+C (SIGINT) and SIGTERM. The first asks the running command to end cleanly; a second one
// of either, or a SIGHUP, SIGQUIT or SIGPIPE, ends the program at once, as it would without the
// handlers, after writing the record of an unrecorded run (armRecord) and running beforeAbort
// (when given), which must be safe in a signal handler.
void installInterruptHandlers(void (*beforeAbort)() = nullptr);
// The signal that asked to end, or 0.
int pendingInterrupt();

// While one lives, a signal that would end the program at once waits, and ends it when the
// last one goes: it keeps together what must not be parted, a number stored and the record
// that names it armed, a record written and the exit code it gives settled.
class HeldSignals {
  public:
    HeldSignals();
    ~HeldSignals();
    HeldSignals(const HeldSignals&) = delete;
    HeldSignals& operator=(const HeldSignals&) = delete;
};

// The record of a run that took a serial number and has not written its own yet, which a
// signal that ends the program first writes in its place: to the log, when there is one, and
// the message to standard error.
struct UnrecordedRun {
    std::optional<std::string> logFile;
    // The log line, a JSON object without its closing brace: durationMs and exitCode (128 plus
    // the signal's number) complete it.
    std::string jsonWithoutEnd;
    std::string message;
    // How long the run had gone on when this was made.
    std::int64_t elapsedMs = 0;
};
void armRecord(UnrecordedRun run);
void disarmRecord();

// The run's record is written and says code: a signal that would end the program at once ends
// it with that code, so that the record stays true. unsettleExitCode() for a run that goes on.
void settleExitCode(int code);
void unsettleExitCode();

} // namespace korvanel::cli
