// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/ChipJob.h"
#include "cli/Interrupt.h"
#include "texts/ExitCode.h"

#include <QJsonObject>

#include <cstdint>

namespace korvanel::cli {

struct CliEnvironment;

// The one record of a chip command's run: its line in the log (--log) and, when asked for
// (--json), the JSON object on standard output. The fields gather as the run goes.
class RunRecord {
  public:
    RunRecord(const ChipJob& job, const Arguments& arguments, CliEnvironment& env);

    QJsonObject& fields() { return fields_; }
    const QJsonObject& fields() const { return fields_; }

    // The record of a run that ended with code, with the ending's fields over the gathered
    // ones. A log that cannot be written fails a run that would have succeeded; the code the
    // run ends with is returned.
    ExitCode write(const QJsonObject& ending, ExitCode code);

    // The record a signal that ends the program at once writes in place of this one, once the
    // run has taken its serial number: the fields gathered, the run stopped, the number named.
    UnrecordedRun unrecorded(std::uint64_t serial, std::int64_t elapsedMs) const;

  private:
    ExitCode writeLog(QJsonObject& object, ExitCode code);
    // The log's own fields over object: the time, the host, the device behind the port.
    QJsonObject logLine(const QJsonObject& object) const;

    const ChipJob& job_;
    const Arguments& arguments_;
    CliEnvironment& env_;
    QJsonObject fields_;
};

} // namespace korvanel::cli
