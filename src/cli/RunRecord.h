// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/ChipJob.h"
#include "texts/ExitCode.h"

#include <QJsonObject>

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

  private:
    ExitCode writeLog(QJsonObject& object, ExitCode code);

    const ChipJob& job_;
    const Arguments& arguments_;
    CliEnvironment& env_;
    QJsonObject fields_;
};

} // namespace korvanel::cli
