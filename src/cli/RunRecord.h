// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/ChipJob.h"
#include "texts/ExitCode.h"

#include <QJsonObject>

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

  private:
    ExitCode writeLog(const QJsonObject& object, ExitCode code);

    const ChipJob& job_;
    const Arguments& arguments_;
    CliEnvironment& env_;
    QJsonObject fields_;
    bool logRefused_ = false;
};

} // namespace korvanel::cli
