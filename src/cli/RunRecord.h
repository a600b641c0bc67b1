// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/ChipJob.h"
#include "cli/Interrupt.h"
#include "texts/ExitCode.h"

#include <QJsonObject>

#include <cstdint>
#include <string>

namespace korvanel::cli {

struct CliEnvironment;

// The one record of a chip command's run: its line in the log (--log) and, when asked for
// (--json), the JSON object on standard output. The fields gather as the run goes.
class RunRecord {
  public:
    RunRecord(const ChipJob& job, const Arguments& arguments, CliEnvironment& env);

    QJsonObject& fields() { return fields_; }
    const QJsonObject& fields() const { return fields_; }

    // Why the log (--log) cannot take the record, found by opening it for appending without
    // writing: a missing folder, no permission, not a regular file. Empty when it can, or when
    // there is no log; a log found wanting is then left out of the record.
    std::string logProblem();

    // The record of a run that ended with code, with the ending's fields over the gathered
    // ones: the JSON first, then the log line, which so names the code the process ends with.
    // A standard output or a log that refuses it fails a run that would have succeeded; the
    // code the run ends with is returned.
    ExitCode write(const QJsonObject& ending, ExitCode code);

    // The record a signal that ends the program at once writes in place of this one, once the
    // run has taken its serial number: the fields gathered, the run stopped, the number named.
    UnrecordedRun unrecorded(std::uint64_t serial, std::int64_t elapsedMs) const;

  private:
    ExitCode writeLog(const QJsonObject& object, ExitCode code);
    // The log's own fields over object: the time, the host, the device behind the port.
    QJsonObject logLine(const QJsonObject& object) const;

    const ChipJob& job_;
    const Arguments& arguments_;
    CliEnvironment& env_;
    QJsonObject fields_;
    bool logRefused_ = false;
};

} // namespace korvanel::cli
