// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ChipCommand.h"

#include "buffer/Repetition.h"
#include "buffer/formats/Checksums.h"
#include "catalogue/Catalogue.h"
#include "cli/ChipFiles.h"
#include "cli/CliApp.h"
#include "cli/Interrupt.h"
#include "cli/InterruptiblePump.h"
#include "cli/PortOpening.h"
#include "cli/SerialNumbers.h"
#include "cli/SimulatorState.h"
#include "operations/Operations.h"
#include "texts/ErrorKey.h"
#include "texts/NumberText.h"
#include "texts/OperationNames.h"
#include "texts/CliTexts.h"
#include "texts/SharedTexts.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace korvanel::cli {

namespace {

Progress::Style progressStyle(const Arguments& arguments, const Console& console) {
    if (arguments.quiet) {
        return Progress::Style::Off;
    }
    return console.errIsTerminal() ? Progress::Style::Bar : Progress::Style::Lines;
}

// Erasing programs and checks as programming does, under names of its own.
std::string_view progressLabel(Command command, OperationKind kind) {
    if (command == Command::Erase) {
        return kind == OperationKind::Programming ? texts::cli().cliLabelErasing
                                                  : texts::cli().cliLabelEraseCheck;
    }
    return texts::namesOf(kind).progress;
}

// Every CRC-32 of a result reads as zlib's value in eight hex digits, as checksum tools print it.
// paddedSize: the bytes then 0xFF up to that size, as programming sends them.
QString crcText(std::span<const std::uint8_t> bytes, std::size_t paddedSize = 0) {
    return QString::fromStdString(formats::crc32Text(formats::checksums(bytes, paddedSize).crc32));
}

// The name the system gives this program's process.
constexpr std::string_view ownProcessName = "korvanel-cli";
// The quiet time after a cut-off exchange, with a margin.
constexpr Nanos stoppedRunWait = 1500 * nanosPerMilli;
constexpr std::chrono::milliseconds retryPause{100};

// Programming counts the unit's readiness after the last byte as one more.
std::int32_t bytesDone(const OperationResult& result) {
    return std::min(result.bytesMoved, result.chipSize);
}

} // namespace

ChipCommand::ChipCommand(const ChipJob& job, const Arguments& arguments, CliEnvironment& env)
    : job_(job), arguments_(arguments), env_(env),
      progress_(env.console, progressStyle(arguments, env.console), env.now),
      record_(job, arguments, env) {}

ExitCode ChipCommand::run() {
    startTime_ = env_.now();
    // Before the port is touched: a record that cannot be kept would leave a chip no one knows
    // about.
    if (const std::string reason = record_.logProblem(); !reason.empty()) {
        return writeRecord(
            fail({ExitCode::FileError, texts::cli().cliLogRefused(*arguments_.logFile, reason), "error",
                  error_key::log}));
    }
    return writeRecord(runSteps());
}

ExitCode ChipCommand::runSteps() {
    if (auto failed = takeFile()) {
        return *failed;
    }
    if (auto failed = checkSerialPlace()) {
        return *failed;
    }
    if (env_.interrupted() != 0) {
        return interrupted();
    }
    const auto& state = job_.port.simulatorState;
    if (!state || env_.simulator == nullptr) {
        return runOnPort();
    }
    const SimulatorStateLock lock(*state);
    switch (lock.status()) {
    case SimulatorStateLock::Status::Locked:
        break;
    case SimulatorStateLock::Status::Busy:
        // As a port another process holds.
        return fail({ExitCode::Programmer, texts::cli().cliSimulatorStateBusy(*state), "error",
                     error_key::portBusy});
    case SimulatorStateLock::Status::Failed:
        return fail({ExitCode::FileError, texts::cli().cliBadSimulatorState(*state, lock.reason()),
                     "error", error_key::fileError});
    }
    if (const std::string reason = loadSimulatorState(*env_.simulator, env_.files, *state);
        !reason.empty()) {
        return fail({ExitCode::FileError, texts::cli().cliBadSimulatorState(*state, reason), "error",
                     error_key::fileError});
    }
    const ExitCode code = runOnPort();
    if (const std::string reason = saveSimulatorState(*env_.simulator, env_.files, *state);
        !reason.empty()) {
        env_.console.err(texts::cli().cliSimulatorStateUnsaved(*state, reason));
        return code == ExitCode::Success ? ExitCode::FileError : code;
    }
    return code;
}

std::optional<ExitCode> ChipCommand::takeFile() {
    switch (rowOf(job_.command).file) {
    case FileUse::None:
        noteImage();
        return std::nullopt;
    case FileUse::ChipOut:
        // A closed standard output is found before the chip is read, not after.
        if (writesToStandardOutput(job_) && !env_.console.outFailure().empty()) {
            return fail({ExitCode::FileError, std::string(texts::cli().cliStdoutClosed), "error",
                         error_key::fileError});
        }
        if (auto failed = checkOutput(job_)) {
            return fail(*failed);
        }
        return std::nullopt;
    case FileUse::Image:
        break;
    }
    if (auto failed = loadImage(document_, job_, env_.files, env_.console)) {
        return fail(*failed);
    }
    noteImage();
    // Of the file as given, before a serial number changes the image.
    record_.fields()["fileCrc32"] = crcText(document_.bytes());
    return std::nullopt;
}

ExitCode ChipCommand::runOnPort() {
    std::unique_ptr<SerialLink> link = env_.makeDevice(job_.port.device);
    if (!link) {
        return fail({ExitCode::Programmer, texts::cli().cliPortOpenFailed(describePort(job_.port), ""),
                     "error", error_key::portError});
    }
    const std::unique_ptr<EventPump> linkPump = env_.makePump(*link);
    InterruptiblePump pump(*linkPump, env_.interrupted);
    ProgrammerSession session(*link, env_.timer, pump);
    session.setListener(this);
    pump.onInterrupt([&session] { session.requestStop(); });

    const std::optional<OperationKind> operation = rowOf(job_.command).operation;
    ExitCode code = ExitCode::Success;
    if (auto failed = openAndIdentify(session, pump)) {
        code = *failed;
    } else if (!operation) {
        code = tellSuccess();
    } else if (auto refused = takeSerialNumber()) {
        code = *refused;
    } else {
        const OperationResult result = runOperation(session, *operation);
        // Before the result is told, and before the port closes: the next process on this port
        // must not find the unit still waiting for the rest of an exchange cut off here.
        session.letCutOffUnitGiveUp();
        code = tellResult(result);
    }
    env_.timer.setEnabled(false);
    link->setPortOpen(false);
    return code;
}

std::optional<ExitCode> ChipCommand::checkSerialPlace() {
    const auto& serial = arguments_.serial;
    if (!serial) {
        return std::nullopt;
    }
    if (serial->address > job_.part->size - serial->bytes) {
        return fail({ExitCode::BadInput,
                     texts::cli().cliSerialPastEnd(serial->address, serial->bytes, job_.part->name,
                                             job_.part->size),
                     "refused", "serial"});
    }
    const auto overlap = serialOverlap(*serial, document_.bytes());
    if (overlap && !serial->overwrite) {
        return fail({ExitCode::BadInput,
                     texts::cli().cliSerialOverlap(overlap->first, overlap->last,
                                             static_cast<std::int64_t>(document_.len())),
                     "refused", "serial"});
    }
    return std::nullopt;
}

// Taken once the unit answered, just before the chip is written: a number is only spent on a
// programming that starts.
std::optional<ExitCode> ChipCommand::takeSerialNumber() {
    const auto& serial = arguments_.serial;
    if (!serial) {
        return std::nullopt;
    }
    const StateWait wait{env_.now, env_.sleep, [this] { return env_.interrupted() != 0; },
                         [this](const std::string& notice) { env_.console.err(notice); }};
    // From the moment the number is stored, a signal that ends the program at once still
    // leaves a record that names it.
    const auto taking = [this](std::optional<std::uint64_t> number) {
        if (!number) {
            disarmRecord();
            return;
        }
        armRecord(record_.unrecorded(*number, (env_.now() - startTime_) / nanosPerMilli));
    };
    const TakenSerial taken = takeSerial(*serial, wait, taking);
    if (taken.interrupted) {
        return interrupted();
    }
    if (!taken.number) {
        return fail({taken.tooLarge ? ExitCode::BadInput : ExitCode::FileError, taken.error,
                     "refused", "serial"});
    }
    serial_ = taken.number;
    record_.fields()["serial"] = serialJson(*serial_);
    if (!arguments_.quiet) {
        env_.console.err(texts::cli().cliSerialTaken(*serial_));
    }
    // Past a shorter image the chip gets 0xFF, as programming pads it.
    const auto end = static_cast<std::size_t>(serial->address + serial->bytes);
    std::vector<std::uint8_t> image(document_.bytes().begin(), document_.bytes().end());
    image.resize(std::max(image.size(), end), 0xFF);
    const auto bytes = *encodeSerial(*serial_, serial->bytes, serial->format);
    std::copy(bytes.begin(), bytes.end(), image.begin() + serial->address);
    document_.write(0, image, image.size());
    // The record tells what the chip gets, serial number included.
    noteImage();
    return std::nullopt;
}

// What programming sends (the image, then 0xFF to the chip's size) or a verification compares.
void ChipCommand::noteImage() {
    const auto operation = rowOf(job_.command).operation;
    if (!operation) {
        return;
    }
    const auto bytes = document_.bytes();
    const auto chipSize = static_cast<std::size_t>(job_.part->size);
    switch (*operation) {
    case OperationKind::Programming:
        record_.fields()["imageCrc32"] = crcText(bytes, chipSize);
        return;
    case OperationKind::Verification:
        // An empty file is compared with an erased chip.
        record_.fields()["imageCrc32"] = crcText(bytes, bytes.empty() ? chipSize : 0);
        return;
    case OperationKind::BlankCheck:
    case OperationKind::Reading:
        return;
    }
}

bool ChipCommand::programs() const {
    return rowOf(job_.command).operation == OperationKind::Programming;
}

std::optional<ExitCode> ChipCommand::openAndIdentify(ProgrammerSession& session, EventPump& pump) {
    if (!openPort(session, pump)) {
        if (env_.interrupted() != 0) {
            return interrupted();
        }
        return fail(portOpenFailure(session, job_.port, openFailure_));
    }
    const SessionEvent answer = session.CheckProgrammer();
    if (session.stopRequested()) {
        return interrupted();
    }
    if (auto failed = unitAnswerFailure(answer, job_.port)) {
        return fail(*failed);
    }
    return std::nullopt;
}

// A run stopped a moment ago keeps its port only while its unit gives up the cut-off exchange
// (under a second); the next run waits that out rather than call the port busy.
bool ChipCommand::openPort(ProgrammerSession& session, EventPump& pump) {
    const Nanos giveUpAt = env_.now() + stoppedRunWait;
    while (!session.OpenPort(job_.port.com.value_or(1))) {
        const auto holder = session.link().inUse();
        if (!holder || holder->processName != ownProcessName || env_.now() >= giveUpAt ||
            env_.interrupted() != 0) {
            return false;
        }
        pump.pumpEventsWithin(retryPause);
    }
    return true;
}

OperationResult ChipCommand::runOperation(ProgrammerSession& session, OperationKind operation) {
    // The command identified the unit before; a unit lost on the way is not asked again.
    OperationContext context{session,         document_, *job_.part,
                             job_.deviceCode, *this,     [] { return false; }};
    context.verifyAfterProgramming = job_.verifyAfterProgram || job_.command == Command::Erase;
    switch (operation) {
    case OperationKind::Programming:
        chipTouched_ = true;
        return Programming(context);
    case OperationKind::Verification:
        return Verification(context);
    case OperationKind::BlankCheck:
        return BlankCheck(context);
    case OperationKind::Reading:
        break;
    }
    return Reading(context);
}

void ChipCommand::reported(const SessionReport& report) {
    if (report.event == SessionEvent::OpenFailed) {
        openFailure_ = report;
    } else if (report.event == SessionEvent::Lost) {
        programmerLost_ = true;
    }
}

void ChipCommand::showRunning(OperationKind kind) {
    progress_.start(std::string(progressLabel(job_.command, kind)), job_.part->size);
}

void ChipCommand::bytesMoved(std::int32_t done, std::int32_t) {
    progress_.update(done);
}

void ChipCommand::programmingSent(const OperationResult& result) {
    programmed_ = result;
    progress_.update(bytesDone(result));
    progress_.finish();
}

void ChipCommand::finished(const OperationResult& result) {
    progress_.update(bytesDone(result));
    progress_.finish();
}

ExitCode ChipCommand::tellResult(const OperationResult& operationResult) {
    progress_.finish();
    // A programming cut short ends the run there, whatever its verification then met: the
    // chip holds part of the image.
    const bool cutShort = programmed_ && programmed_->outcome != Outcome::Ok;
    const OperationResult& result = cutShort ? *programmed_ : operationResult;
    result_ = result;
    QJsonObject& fields = record_.fields();
    fields["chipSize"] = job_.part->size;
    // After programming, the bytes moved are the programming's and the verification's count
    // is its own: a stop in the verification still tells that the programming was whole.
    const bool verifying = result.kind == OperationKind::Verification;
    if (programs() && programmed_ && verifying) {
        fields["bytesMoved"] = bytesDone(*programmed_);
        fields["bytesVerified"] = bytesDone(result);
    } else {
        fields["bytesMoved"] = bytesDone(result);
    }
    const std::string lost =
        texts::cli().cliOnPort(asTerminalLines(texts::shared().programmerLost), describePort(job_.port));
    switch (result.outcome) {
    case Outcome::Ok:
        return tellSuccess();
    case Outcome::Mismatch:
    case Outcome::NotBlank:
        return tellDifferences(result);
    case Outcome::Stopped:
        if (result.reason == Reason::UserStop) {
            return interrupted();
        }
        return fail({ExitCode::Programmer,
                     cutShort
                         ? lost + texts::cli().cliProgrammingCutOff(bytesDone(result), job_.part->size)
                         : lost,
                     "lost", error_key::programmerLost});
    case Outcome::Refused:
        break;
    }
    if (result.reason == Reason::BufferTooLarge) {
        return fail({ExitCode::BadInput,
                     texts::cli().cliFileLargerThanChip(job_.file, job_.part->name, job_.part->size),
                     "refused", error_key::badInput});
    }
    return fail({ExitCode::Programmer, lost, "refused", error_key::noProgrammer});
}

ExitCode ChipCommand::tellSuccess() {
    const std::string_view part = job_.part->name;
    switch (rowOf(job_.command).told) {
    case Told::Identified:
        return succeed(texts::cli().cliIdentified(describePort(job_.port)));
    case Told::ChipBytes:
        record_.fields()["chipCrc32"] = crcText(document_.bytes());
        noteRepetition();
        if (auto failed = writeChip(document_, job_, env_.files, env_.console)) {
            return fail(*failed);
        }
        if (!writesToStandardOutput(job_)) {
            record_.fields()["fileCrc32"] = crcText(document_.bytes());
        }
        return succeed(texts::cli().cliReadDone(part, document_.len(), job_.file));
    case Told::Verified:
        return succeed(texts::cli().cliVerifyOk(part, job_.file));
    case Told::Programmed:
        return succeed(texts::cli().cliProgramOk(part, job_.file, job_.verifyAfterProgram));
    case Told::Erased:
        return succeed(texts::cli().cliEraseOk(part));
    case Told::Blank:
        return succeed(texts::cli().cliBlankOk(part));
    case Told::Text:
    case Told::Listing:
        // Told before any chip is named; no chip command is told this way.
        break;
    }
    return succeed({});
}

// A smaller chip read as a larger part of its family shows its bytes several times over: the
// commonest mistake with serial EEPROMs, told on standard error and in the record.
void ChipCommand::noteRepetition() {
    const auto block = repeatingBlock(document_.bytes());
    if (!block) {
        return;
    }
    std::vector<std::string_view> sameSize;
    for (const DeviceEntry& candidate : familyParts(job_.part->family)) {
        if (static_cast<std::size_t>(candidate.size) == *block) {
            sameSize.push_back(candidate.name);
        }
    }
    record_.fields()["repeatsEvery"] = static_cast<qint64>(*block);
    if (!arguments_.quiet) {
        env_.console.err(texts::shared().repeatsEvery(*block, sameSize) + ".\n");
    }
}

ExitCode ChipCommand::tellDifferences(const OperationResult& result) {
    QJsonObject& fields = record_.fields();
    fields["firstAddress"] = result.firstAddress;
    fields["expected"] = result.expected;
    fields["actual"] = result.actual;
    fields["count"] = result.mismatchCount;
    const std::string address = addressText(result.firstAddress);
    // An erased chip that kept other bytes is not blank, whichever check found it.
    if (result.outcome == Outcome::NotBlank || job_.command == Command::Erase) {
        const std::string message =
            job_.command == Command::Erase
                ? texts::cli().cliEraseFailed(address, hexByte(result.actual), result.mismatchCount)
                : texts::cli().cliNotBlank(address, hexByte(result.actual), result.mismatchCount);
        return fail({ExitCode::CheckFailed, message, "notBlank", error_key::notBlank});
    }
    return fail({ExitCode::CheckFailed,
                 texts::cli().cliMismatch(address, hexByte(result.expected), hexByte(result.actual),
                                    result.mismatchCount),
                 "mismatch", error_key::mismatch});
}

ExitCode ChipCommand::fail(const RunFailure& failure) {
    progress_.finish();
    // A difference found is the command's answer; everything else is an error.
    if (failure.code == ExitCode::CheckFailed && !arguments_.json) {
        env_.console.out(failure.message);
    } else {
        env_.console.err(failure.message);
    }
    return report(failure.result, failure.code, failure.message, failure.error);
}

ExitCode ChipCommand::succeed(const std::string& message) {
    if (!arguments_.quiet) {
        if (arguments_.json || writesToStandardOutput(job_)) {
            env_.console.err(message);
        } else {
            env_.console.out(message);
        }
    }
    return report("ok", ExitCode::Success, message, nullptr);
}

ExitCode ChipCommand::interrupted() {
    return fail(
        {interruptedBy(env_.interrupted()), stoppedText(), "stopped", error_key::interrupted});
}

std::string ChipCommand::stoppedText() const {
    const bool verifying = result_ && result_->kind == OperationKind::Verification;
    if (job_.command == Command::Erase) {
        return std::string(verifying ? texts::cli().cliStoppedCheckingErased : texts::cli().cliStoppedErasing);
    }
    if (job_.command == Command::Program && verifying) {
        return std::string(texts::cli().cliStoppedVerifyingProgrammed);
    }
    return texts::cli().cliStopped(chipTouched_);
}

ExitCode ChipCommand::report(const char* result, ExitCode code, const std::string& message,
                             const char* error) {
    QJsonObject ending;
    ending["result"] = result;
    if (error != nullptr) {
        ending["error"] = error;
    }
    const bool checks = programs() || job_.command == Command::Verify;
    if (checks) {
        ending["verified"] =
            code == ExitCode::Success && result_ && result_->kind == OperationKind::Verification;
    }
    if (checks && code != ExitCode::Success && result_) {
        ending["phase"] =
            result_->kind == OperationKind::Verification ? "verification" : "programming";
    }
    ending["message"] = QString::fromStdString(message).trimmed();
    ending_ = ending;
    endingCode_ = code;
    chipPassed_ = code == ExitCode::Success;
    return code;
}

ExitCode ChipCommand::writeRecord(ExitCode code) {
    QJsonObject ending = ending_;
    // A step after the ending told (the simulator's state, standard output) failed the run.
    if (code == ExitCode::Success && !env_.console.outFailure().empty()) {
        code = ExitCode::FileError;
    }
    if (code != endingCode_ && !ending.contains("error")) {
        ending["error"] = error_key::fileError;
    }
    ending["durationMs"] = static_cast<qint64>((env_.now() - startTime_) / nanosPerMilli);
    ending["exitCode"] = toInt(code);
    return record_.write(ending, code);
}

} // namespace korvanel::cli
