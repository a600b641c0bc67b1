// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/RunRecord.h"

#include "cli/CliApp.h"
#include "cli/FileNames.h"
#include "platform/qt/AppendLine.h"
#include "platform/qt/QtWallClock.h"
#include "texts/ErrorKey.h"
#include "texts/UserTexts.h"

#include <QJsonDocument>

namespace korvanel::cli {

// The fields known before the run starts; job.part must be set, and "file" is added only for
// commands that take one.
RunRecord::RunRecord(const ChipJob& job, const Arguments& arguments, CliEnvironment& env)
    : job_(job), arguments_(arguments), env_(env) {
    fields_["command"] = QString::fromStdString(arguments.commandWord);
    fields_["part"] = QString::fromStdString(std::string(job.part->name));
    fields_["port"] = QString::fromStdString(job.port.device);
    if (takesFile(job.command)) {
        fields_["file"] = QString::fromStdString(job.file);
    }
}

// With no --log this returns empty and logRefused_ stays false.
std::string RunRecord::logProblem() {
    if (!arguments_.logFile) {
        return {};
    }
    std::string reason = appendableProblem(*arguments_.logFile);
    // A refused log is remembered so that writeLog leaves it out instead of failing when the run
    // ends.
    logRefused_ = !reason.empty();
    return reason;
}

ExitCode RunRecord::write(const QJsonObject& ending, ExitCode code) {
    // Ending fields overwrite gathered fields with the same key.
    QJsonObject object = fields_;
    for (auto it = ending.begin(); it != ending.end(); ++it) {
        object[it.key()] = it.value();
    }
    if (arguments_.json) {
        env_.console.out(QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString() + "\n");
        // A standard output that failed turns only a success into FileError; "exitCode" and
        // "error" are updated too, so the log line below names the code returned.
        if (code == ExitCode::Success && !env_.console.outFailure().empty()) {
            code = ExitCode::FileError;
            object["exitCode"] = toInt(code);
            object["error"] = error_key::fileError;
        }
    }
    return writeLog(object, code);
}

ExitCode RunRecord::writeLog(const QJsonObject& object, ExitCode code) {
    // No log, or one already found wanting: the code passes through unchanged.
    if (!arguments_.logFile || logRefused_) {
        return code;
    }
    QJsonObject line = object;
    const QtWallClock clock;
    line["time"] = QString::fromStdString(clock.isoTime());
    line["host"] = QString::fromStdString(clock.hostName());
    const std::string& port = job_.port.device;
    // The simulator's name is logged as it is; other devices go through resolveDevice when the
    // environment provides one.
    line["device"] = QString::fromStdString(
        port == simulatorDeviceName || !env_.resolveDevice ? port : env_.resolveDevice(port));
    const std::string error =
        appendLineToFile(*arguments_.logFile,
                         QJsonDocument(line).toJson(QJsonDocument::Compact).toStdString() + "\n");
    if (error.empty()) {
        return code;
    }
    env_.console.err(texts::cliLogUnwritable(*arguments_.logFile, error));
    // A log that cannot be written is told on standard error, and only a run that succeeded
    // becomes FileError; a run that already failed keeps its code.
    return code == ExitCode::Success ? ExitCode::FileError : code;
}

} // namespace korvanel::cli
