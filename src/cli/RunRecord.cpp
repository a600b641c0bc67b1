// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/RunRecord.h"

#include "cli/CliApp.h"
#include "cli/FileNames.h"
#include "platform/qt/AppendLine.h"
#include "platform/qt/QtWallClock.h"
#include "texts/ErrorKey.h"
#include "texts/CliTexts.h"

#include <QJsonDocument>

namespace korvanel::cli {

RunRecord::RunRecord(const ChipJob& job, const Arguments& arguments, CliEnvironment& env)
    : job_(job), arguments_(arguments), env_(env) {
    fields_["command"] = QString::fromStdString(arguments.commandWord);
    fields_["part"] = QString::fromStdString(std::string(job.part->name));
    fields_["port"] = QString::fromStdString(job.port.device);
    if (takesFile(job.command)) {
        fields_["file"] = QString::fromStdString(job.file);
    }
}

std::string RunRecord::logProblem() {
    if (!arguments_.logFile) {
        return {};
    }
    std::string reason = appendableProblem(*arguments_.logFile);
    logRefused_ = !reason.empty();
    return reason;
}

ExitCode RunRecord::write(const QJsonObject& ending, ExitCode code) {
    QJsonObject object = fields_;
    for (auto it = ending.begin(); it != ending.end(); ++it) {
        object[it.key()] = it.value();
    }
    if (arguments_.json) {
        env_.console.out(QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString() + "\n");
        if (code == ExitCode::Success && !env_.console.outFailure().empty()) {
            code = ExitCode::FileError;
            object["exitCode"] = toInt(code);
            object["error"] = error_key::fileError;
        }
    }
    // The line and the code it gives are one: a signal that comes meanwhile ends the program
    // with that code, and never writes a second line for the run.
    const HeldSignals held;
    code = writeLog(object, code);
    settleExitCode(toInt(code));
    return code;
}

ExitCode RunRecord::writeLog(const QJsonObject& object, ExitCode code) {
    if (!arguments_.logFile || logRefused_) {
        return code;
    }
    const QJsonObject line = logLine(object);
    const std::string error =
        appendLineToFile(*arguments_.logFile,
                         QJsonDocument(line).toJson(QJsonDocument::Compact).toStdString() + "\n");
    if (error.empty()) {
        return code;
    }
    env_.console.err(texts::cli().cliLogUnwritable(*arguments_.logFile, error));
    return code == ExitCode::Success ? ExitCode::FileError : code;
}

QJsonObject RunRecord::logLine(const QJsonObject& object) const {
    QJsonObject line = object;
    const QtWallClock clock;
    line["time"] = QString::fromStdString(clock.isoTime());
    line["host"] = QString::fromStdString(clock.hostName());
    const std::string& port = job_.port.device;
    line["device"] = QString::fromStdString(
        port == simulatorDeviceName || !env_.resolveDevice ? port : env_.resolveDevice(port));
    return line;
}

UnrecordedRun RunRecord::unrecorded(std::uint64_t serial, std::int64_t elapsedMs) const {
    UnrecordedRun run;
    run.logFile = arguments_.logFile;
    run.message = texts::cli().cliSerialUnrecorded(serial);
    run.elapsedMs = elapsedMs;
    if (!run.logFile) {
        return run;
    }
    QJsonObject object = fields_;
    object["serial"] = serialJson(serial);
    object["result"] = "stopped";
    object["error"] = error_key::interrupted;
    object["verified"] = false;
    object["message"] = QString::fromStdString(run.message).trimmed();
    std::string line = QJsonDocument(logLine(object)).toJson(QJsonDocument::Compact).toStdString();
    line.pop_back(); // the closing brace, which the signal's handler writes after its fields
    run.jsonWithoutEnd = std::move(line);
    return run;
}

} // namespace korvanel::cli
