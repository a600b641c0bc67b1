// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ChipCommand.h"

#include "buffer/formats/Checksums.h"
#include "cli/CliApp.h"
#include "cli/FileNames.h"
#include "cli/InterruptiblePump.h"
#include "cli/JournalFile.h"
#include "cli/SerialNumbers.h"
#include "operations/Operations.h"
#include "texts/UserTexts.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QSysInfo>

#include <algorithm>
#include <cstdio>
#include <vector>

#ifdef __linux__
#include <cerrno>
#include <unistd.h>
#endif

namespace korvanel::cli {

namespace {

constexpr int signalExitBase = 128;

Progress::Style progressStyle(const Arguments& arguments, const Console& console) {
    if (arguments.quiet) {
        return Progress::Style::Off;
    }
    return console.errIsTerminal() ? Progress::Style::Bar : Progress::Style::Lines;
}

std::string hexByte(std::uint8_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", value);
    return text;
}

std::string addressText(std::int32_t address) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%04X (%d)", static_cast<unsigned>(address), address);
    return text;
}

// The window's messages separate their lines with a carriage return alone.
std::string asTerminalLines(std::string_view message) {
    std::string text(message);
    for (char& c : text) {
        if (c == '\r') {
            c = '\n';
        }
    }
    return text;
}

std::string_view progressLabel(OperationKind kind) {
    switch (kind) {
    case OperationKind::Programming:
        return texts::cliLabelProgramming;
    case OperationKind::Verification:
        return texts::cliLabelVerifying;
    case OperationKind::BlankCheck:
        return texts::cliLabelBlankCheck;
    case OperationKind::Reading:
        break;
    }
    return texts::cliLabelReading;
}

// Only the Linux message "Permission denied" has a known cure worth printing.
bool lacksPermission(const std::string& device) {
#ifdef __linux__
    return ::access(device.c_str(), R_OK | W_OK) != 0 && errno == EACCES;
#else
    (void)device;
    return false;
#endif
}

std::string crcText(std::span<const std::uint8_t> bytes) {
    char text[16];
    std::snprintf(text, sizeof text, "%08X", formats::checksums(bytes).crc32);
    return text;
}

// Programming counts the unit's readiness after the last byte as one more.
std::int32_t bytesDone(const OperationResult& result) {
    return std::min(result.bytesMoved, result.chipSize);
}

} // namespace

ChipCommand::ChipCommand(const ChipJob& job, const Arguments& arguments, CliEnvironment& env)
    : job_(job), arguments_(arguments), env_(env),
      progress_(env.console, progressStyle(arguments, env.console), env.now), started_(env.now()) {
    json_["command"] = QString::fromStdString(arguments.commandWord);
    json_["part"] = QString::fromStdString(std::string(job.part->name));
    json_["port"] = QString::fromStdString(job.port.device);
    if (takesFile(job.command)) {
        json_["file"] = QString::fromStdString(job.file);
    }
}

ExitCode ChipCommand::run() {
    if (auto failed = job_.command == Command::Read ? checkOutputFile() : takeInputFile()) {
        return *failed;
    }
    if (auto failed = checkSerialPlace()) {
        return *failed;
    }
    if (env_.interrupted() != 0) {
        return interrupted();
    }
    std::unique_ptr<SerialLink> link = env_.makeDevice(job_.port.device);
    if (!link) {
        return fail(ExitCode::Programmer, texts::cliPortOpenFailed(describePort(job_.port), ""),
                    "error");
    }
    const std::unique_ptr<EventPump> linkPump = env_.makePump(*link);
    InterruptiblePump pump(*linkPump, env_.interrupted);
    ProgrammerSession session(*link, env_.timer, pump);
    session.setListener(this);
    pump.onInterrupt([&session] { session.requestStop(); });
    env_.timer.setTickHandler([&session] { session.watchdogTick(); });

    ExitCode code = ExitCode::Success;
    if (auto failed = openAndIdentify(session)) {
        code = *failed;
    } else if (job_.command == Command::Identify) {
        code = succeed(texts::cliIdentified(describePort(job_.port)));
    } else if (auto refused = takeSerialNumber()) {
        code = *refused;
    } else {
        const OperationResult result = runOperation(session);
        // Before the result is told, and before the port closes: the next process on this port
        // must not find the unit still waiting for the rest of an exchange cut off here.
        session.letCutOffUnitGiveUp();
        code = tellResult(result);
    }
    env_.timer.setEnabled(false);
    env_.timer.setTickHandler({});
    link->setPortOpen(false);
    return code;
}

std::optional<ExitCode> ChipCommand::takeInputFile() {
    if (!takesFile(job_.command)) {
        return std::nullopt;
    }
    const LoadOutcome loaded =
        document_.load(env_.files, job_.file, baseName(job_.file), job_.format);
    if (loaded.status == LoadOutcome::Status::TooLarge ||
        (loaded.ok() && document_.len() > job_.part->size)) {
        // Refused before the port is even opened, so nothing reaches the unit.
        return fail(ExitCode::BadInput,
                    texts::cliFileLargerThanChip(job_.file, job_.part->name, job_.part->size),
                    "refused");
    }
    if (loaded.formatError) {
        // The window's message, with its line break as a terminal shows one.
        std::string message = texts::badFile(job_.file, *loaded.formatError, Buffer::maxBytes);
        std::replace(message.begin(), message.end(), '\r', '\n');
        return fail(ExitCode::FileError, message + "\n", "error");
    }
    if (!loaded.ok()) {
        return fail(ExitCode::FileError, texts::cliFileUnreadable(job_.file, loaded.error),
                    "error");
    }
    // Of the file as given, before a serial number changes the image.
    json_["fileCrc32"] = QString::fromStdString(crcText(document_.bytes()));
    return std::nullopt;
}

std::optional<ExitCode> ChipCommand::checkSerialPlace() {
    const auto& serial = arguments_.serial;
    if (!serial || serial->address <= job_.part->size - serial->bytes) {
        return std::nullopt;
    }
    return fail(
        ExitCode::BadInput,
        texts::cliSerialPastEnd(serial->address, serial->bytes, job_.part->name, job_.part->size),
        "refused", "serial");
}

// Taken once the unit answered, just before the chip is written: a number is only spent on a
// programming that starts.
std::optional<ExitCode> ChipCommand::takeSerialNumber() {
    const auto& serial = arguments_.serial;
    if (!serial) {
        return std::nullopt;
    }
    const TakenSerial taken = takeSerial(*serial);
    if (!taken.number) {
        return fail(taken.tooLarge ? ExitCode::BadInput : ExitCode::FileError, taken.error,
                    "refused", "serial");
    }
    serial_ = taken.number;
    json_["serial"] = serialJson(*serial_);
    if (!arguments_.quiet) {
        env_.console.err(texts::cliSerialTaken(*serial_));
    }
    // Past a shorter image the chip gets 0xFF, as programming pads it.
    const auto end = static_cast<std::size_t>(serial->address + serial->bytes);
    std::vector<std::uint8_t> image(document_.bytes().begin(), document_.bytes().end());
    image.resize(std::max(image.size(), end), 0xFF);
    const auto bytes = *encodeSerial(*serial_, serial->bytes, serial->format);
    std::copy(bytes.begin(), bytes.end(), image.begin() + serial->address);
    document_.write(0, image, image.size());
    return std::nullopt;
}

// A read takes half a minute on the largest part; an output that cannot be written is told
// before it, not after.
std::optional<ExitCode> ChipCommand::checkOutputFile() {
    const std::string reason = outputProblem(job_.file);
    if (reason.empty()) {
        return std::nullopt;
    }
    return fail(ExitCode::FileError, texts::cliFileUnwritable(job_.file, reason), "error");
}

std::optional<ExitCode> ChipCommand::openAndIdentify(ProgrammerSession& session) {
    const std::string port = describePort(job_.port);
    if (!session.OpenPort(job_.port.com.value_or(1))) {
        if (const auto inUse = session.link().inUse()) {
            return fail(ExitCode::Programmer,
                        texts::portBusy(inUse->device, inUse->pid, inUse->processName) + "\n",
                        "error", "port-busy");
        }
        std::string message =
            texts::cliPortOpenFailed(port, openFailure_ ? openFailure_->reason : "");
        if (lacksPermission(job_.port.device)) {
            message += texts::cliDialoutHint;
        }
        return fail(ExitCode::Programmer, message, "error");
    }
    const SessionEvent answer = session.CheckProgrammer();
    if (session.stopRequested()) {
        return interrupted();
    }
    switch (answer) {
    case SessionEvent::Identified:
        return std::nullopt;
    case SessionEvent::DsrLow:
        return fail(ExitCode::Programmer, texts::cliOnPort(texts::programmerOff, port), "error");
    case SessionEvent::WrongReply:
        return fail(ExitCode::Programmer,
                    asTerminalLines(texts::versionMismatch) + "\n" +
                        texts::cliOnPort(texts::cliWrongReply, port),
                    "error");
    default:
        return fail(ExitCode::Programmer,
                    asTerminalLines(texts::versionMismatch) + "\n" +
                        texts::cliOnPort(texts::cliNoReply, port),
                    "error");
    }
}

OperationResult ChipCommand::runOperation(ProgrammerSession& session) {
    // The command identified the unit before; a unit lost on the way is not asked again.
    OperationContext context{session,         document_, *job_.part,
                             job_.deviceCode, *this,     [] { return false; }};
    context.verifyAfterProgramming = job_.verifyAfterProgram;
    switch (job_.command) {
    case Command::Program:
        chipTouched_ = true;
        return Programming(context);
    case Command::Verify:
        return Verification(context);
    case Command::Blank:
        return BlankCheck(context);
    default:
        return Reading(context);
    }
}

void ChipCommand::reported(const SessionReport& report) {
    if (report.event == SessionEvent::OpenFailed) {
        openFailure_ = report;
    } else if (report.event == SessionEvent::Lost) {
        programmerLost_ = true;
    }
}

void ChipCommand::showRunning(OperationKind kind) {
    progress_.start(std::string(progressLabel(kind)), job_.part->size);
}

void ChipCommand::bytesMoved(std::int32_t done, std::int32_t) {
    progress_.update(done);
}

void ChipCommand::programmingSent(const OperationResult& result) {
    progress_.update(bytesDone(result));
    progress_.finish();
}

void ChipCommand::finished(const OperationResult& result) {
    progress_.update(bytesDone(result));
    progress_.finish();
}

ExitCode ChipCommand::tellResult(const OperationResult& result) {
    progress_.finish();
    json_["chipSize"] = job_.part->size;
    json_["bytesMoved"] = bytesDone(result);
    switch (result.outcome) {
    case Outcome::Ok:
        break;
    case Outcome::Mismatch:
    case Outcome::NotBlank: {
        json_["firstAddress"] = result.firstAddress;
        json_["expected"] = result.expected;
        json_["actual"] = result.actual;
        json_["count"] = result.mismatchCount;
        const bool mismatch = result.outcome == Outcome::Mismatch;
        const std::string message =
            mismatch
                ? texts::cliMismatch(addressText(result.firstAddress), hexByte(result.expected),
                                     hexByte(result.actual), result.mismatchCount)
                : texts::cliNotBlank(addressText(result.firstAddress), hexByte(result.actual),
                                     result.mismatchCount);
        return fail(ExitCode::CheckFailed, message, mismatch ? "mismatch" : "notBlank");
    }
    case Outcome::Stopped:
        if (result.reason == Reason::UserStop) {
            return interrupted();
        }
        return fail(
            ExitCode::Programmer,
            texts::cliOnPort(asTerminalLines(texts::programmerLost), describePort(job_.port)),
            "lost");
    case Outcome::Refused:
        if (result.reason == Reason::BufferTooLarge) {
            return fail(ExitCode::BadInput,
                        texts::cliFileLargerThanChip(job_.file, job_.part->name, job_.part->size),
                        "refused");
        }
        return fail(
            ExitCode::Programmer,
            texts::cliOnPort(asTerminalLines(texts::programmerLost), describePort(job_.port)),
            "refused");
    }
    switch (job_.command) {
    case Command::Read:
        return writeChipToFile();
    case Command::Verify:
        return succeed(texts::cliVerifyOk(job_.part->name, job_.file));
    case Command::Program:
        return succeed(texts::cliProgramOk(job_.part->name, job_.file, job_.verifyAfterProgram));
    default:
        return succeed(texts::cliBlankOk(job_.part->name));
    }
}

// Only a whole chip reaches the file, and the file is replaced in one step.
ExitCode ChipCommand::writeChipToFile() {
    const SaveOutcome saved = document_.save(env_.files, job_.file, job_.format);
    if (!saved.ok()) {
        return fail(ExitCode::FileError, texts::cliFileUnwritable(job_.file, saved.error), "error");
    }
    json_["fileCrc32"] = QString::fromStdString(crcText(document_.bytes()));
    return succeed(texts::cliReadDone(job_.part->name, document_.len(), job_.file));
}

ExitCode ChipCommand::fail(ExitCode code, const std::string& message, const char* result,
                           const char* error) {
    progress_.finish();
    // A difference found is the command's answer; everything else is an error.
    if (code == ExitCode::CheckFailed && !arguments_.json) {
        env_.console.out(message);
    } else {
        env_.console.err(message);
    }
    return report(result, code, message, error);
}

ExitCode ChipCommand::succeed(const std::string& message) {
    if (!arguments_.quiet) {
        if (arguments_.json) {
            env_.console.err(message);
        } else {
            env_.console.out(message);
        }
    }
    return report("ok", ExitCode::Success, message, nullptr);
}

ExitCode ChipCommand::interrupted() {
    const int signal = env_.interrupted();
    const auto code = static_cast<ExitCode>(signalExitBase + (signal != 0 ? signal : 2));
    return fail(code, texts::cliStopped(chipTouched_), "stopped");
}

ExitCode ChipCommand::report(const char* result, ExitCode code, const std::string& message,
                             const char* error) {
    QJsonObject object = json_;
    object["result"] = result;
    if (error != nullptr) {
        object["error"] = error;
    }
    object["exitCode"] = toInt(code);
    object["message"] = QString::fromStdString(message).trimmed();
    code = writeJournal(object, code);
    if (arguments_.json) {
        env_.console.out(QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString() + "\n");
    }
    return code;
}

ExitCode ChipCommand::writeJournal(QJsonObject& object, ExitCode code) {
    if (!arguments_.logFile) {
        return code;
    }
    QJsonObject line = object;
    const QDateTime now = QDateTime::currentDateTime();
    line["time"] = now.toOffsetFromUtc(now.offsetFromUtc()).toString(Qt::ISODateWithMs);
    line["host"] = QSysInfo::machineHostName();
    const std::string& port = job_.port.device;
    line["device"] = QString::fromStdString(
        port == simulatorDeviceName || !env_.resolveDevice ? port : env_.resolveDevice(port));
    if (!line.contains("durationMs")) {
        line["durationMs"] = static_cast<qint64>((env_.now() - started_) / nanosPerMilli);
    }
    const std::string error =
        appendJournalLine(*arguments_.logFile,
                          QJsonDocument(line).toJson(QJsonDocument::Compact).toStdString() + "\n");
    if (error.empty()) {
        return code;
    }
    env_.console.err(texts::cliLogUnwritable(*arguments_.logFile, error));
    if (code != ExitCode::Success) {
        return code;
    }
    object["exitCode"] = toInt(ExitCode::FileError);
    object["error"] = "log";
    return ExitCode::FileError;
}

} // namespace korvanel::cli
