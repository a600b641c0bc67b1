// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ChipCommand.h"

#include "buffer/FileContent.h"
#include "buffer/formats/Checksums.h"
#include "cli/CliApp.h"
#include "cli/FileNames.h"
#include "cli/InterruptiblePump.h"
#include "cli/SerialNumbers.h"
#include "cli/SimulatorState.h"
#include "operations/Operations.h"
#include "platform/qt/AppendLine.h"
#include "platform/qt/QtWallClock.h"
#include "texts/CliTexts.h"
#include "texts/ErrorKey.h"
#include "texts/NumberText.h"
#include "texts/OperationNames.h"
#include "texts/SharedTexts.h"

#include <QJsonDocument>

#include <algorithm>
#include <cstdio>
#include <vector>

#ifdef __linux__
#include <cerrno>
#include <unistd.h>
#endif

namespace korvanel::cli {

namespace {

// --quiet turns the progress off; otherwise a terminal on standard error gets a bar and a pipe or
// file gets plain lines.
Progress::Style progressStyle(const Arguments& arguments, const Console& console) {
    if (arguments.quiet) {
        return Progress::Style::Off;
    }
    return console.errIsTerminal() ? Progress::Style::Bar : Progress::Style::Lines;
}

// The window's messages separate their lines with a carriage return alone.
std::string asTerminalLines(std::string_view message) {
    // Every carriage return becomes a newline, so a two-line window message prints as two terminal
    // lines.
    std::string text(message);
    for (char& c : text) {
        if (c == '\r') {
            c = '\n';
        }
    }
    return text;
}

// Erasing programs and checks as programming does, under names of its own.
std::string_view progressLabel(Command command, OperationKind kind) {
    if (command == Command::Erase) {
        return kind == OperationKind::Programming ? texts::cli().cliLabelErasing
                                                  : texts::cli().cliLabelEraseCheck;
    }
    return texts::namesOf(kind).progress;
}

// Only the Linux message "Permission denied" has a known cure worth printing.
bool lacksPermission(const std::string& device) {
#ifdef __linux__
    // Both read and write access are tested; only an EACCES failure counts, and other errors fall
    // to the general message.
    return ::access(device.c_str(), R_OK | W_OK) != 0 && errno == EACCES;
#else
    (void)device;
    return false;
#endif
}

// An adapter unplugged, or a name mistyped: the device is not there at all.
bool deviceMissing(const std::string& device) {
#ifdef __linux__
    // Only ENOENT counts as missing; a device that exists but fails in another way is not reported
    // as absent.
    return ::access(device.c_str(), F_OK) != 0 && errno == ENOENT;
#else
    (void)device;
    return false;
#endif
}

// The file "-" is standard input; every other name goes to the files.
class InputFiles final : public BinaryFile {
  public:
    InputFiles(BinaryFile& files, Console& console) : files_(files), console_(console) {}

    // The size limit passes on unchanged to both sources.
    FileReadResult readAll(const std::string& path, std::size_t maxBytes) override {
        return path == standardStreamName ? console_.readIn(maxBytes)
                                          : files_.readAll(path, maxBytes);
    }
    // Writes never go to the console: a read to "-" is written in writeChipToFile itself.
    FileWriteResult writeAll(const std::string& path,
                             std::span<const std::uint8_t> bytes) override {
        return files_.writeAll(path, bytes);
    }

  private:
    BinaryFile& files_;
    Console& console_;
};

// Every CRC-32 of a result reads as zlib's value in eight hex digits, as checksum tools print it.
// paddedSize: the bytes then 0xFF up to that size, as programming sends them.
QString crcText(std::span<const std::uint8_t> bytes, std::size_t paddedSize = 0) {
    // Sixteen characters hold the eight hex digits and the terminating null.
    char text[16];
    std::snprintf(text, sizeof text, "%08X", formats::checksums(bytes, paddedSize).crc32);
    return QString::fromLatin1(text);
}

// Programming counts the unit's readiness after the last byte as one more.
std::int32_t bytesDone(const OperationResult& result) {
    // Clamps that extra count, so on a 512-byte part 513 bytes moved report as 512.
    return std::min(result.bytesMoved, result.chipSize);
}

} // namespace

// The fields every report shares are set once here; report copies json_ and adds its own.
ChipCommand::ChipCommand(const ChipJob& job, const Arguments& arguments, CliEnvironment& env)
    : job_(job), arguments_(arguments), env_(env),
      progress_(env.console, progressStyle(arguments, env.console), env.now) {
    json_["command"] = QString::fromStdString(arguments.commandWord);
    json_["part"] = QString::fromStdString(std::string(job.part->name));
    json_["port"] = QString::fromStdString(job.port.device);
    if (takesFile(job.command)) {
        json_["file"] = QString::fromStdString(job.file);
    }
}

// The order keeps the port closed until every local check passed: the file or output check, then
// the serial place, then a pending interrupt.
ExitCode ChipCommand::run() {
    startTime_ = env_.now();
    // A read checks that its output can be written; every other command loads its input, or only
    // notes the image when it takes no file.
    if (auto failed = job_.command == Command::Read ? checkOutputFile() : takeInputFile()) {
        return *failed;
    }
    if (auto failed = checkSerialPlace()) {
        return *failed;
    }
    if (env_.interrupted() != 0) {
        return interrupted();
    }
    const auto& state = job_.port.simulatorState;
    // Without a state file or a simulator the real port path runs directly.
    if (!state || env_.simulator == nullptr) {
        return runOnPort();
    }
    // A state that fails to load ends the command before the simulator is touched.
    if (const std::string reason = loadSimulatorState(*env_.simulator, env_.files, *state);
        !reason.empty()) {
        return fail(ExitCode::FileError, texts::cli().cliBadSimulatorState(*state, reason), "error",
                    error_key::fileError);
    }
    const ExitCode code = runOnPort();
    if (const std::string reason = saveSimulatorState(*env_.simulator, env_.files, *state);
        !reason.empty()) {
        env_.console.err(texts::cli().cliSimulatorStateUnsaved(*state, reason));
        // A state that cannot be saved turns success into a file error but keeps any earlier
        // failure's code.
        return code == ExitCode::Success ? ExitCode::FileError : code;
    }
    return code;
}

ExitCode ChipCommand::runOnPort() {
    // makeDevice gives no link when the device cannot be made; the message then has no reason
    // text.
    std::unique_ptr<SerialLink> link = env_.makeDevice(job_.port.device);
    if (!link) {
        return fail(ExitCode::Programmer,
                    texts::cli().cliPortOpenFailed(describePort(job_.port), ""), "error",
                    error_key::portError);
    }
    const std::unique_ptr<EventPump> linkPump = env_.makePump(*link);
    // The wrapper watches the interrupt flag; its callback asks the session to stop, so a signal
    // ends a running operation at its next step.
    InterruptiblePump pump(*linkPump, env_.interrupted);
    ProgrammerSession session(*link, env_.timer, pump);
    session.setListener(this);
    pump.onInterrupt([&session] { session.requestStop(); });

    // Each step runs only if the one before succeeded: identify, then stop for identify, then take
    // a serial number, then the operation.
    ExitCode code = ExitCode::Success;
    if (auto failed = openAndIdentify(session)) {
        code = *failed;
    } else if (job_.command == Command::Identify) {
        code = succeed(texts::cli().cliIdentified(describePort(job_.port)));
    } else if (auto refused = takeSerialNumber()) {
        code = *refused;
    } else {
        const OperationResult result = runOperation(session);
        // Before the result is told, and before the port closes: the next process on this port
        // must not find the unit still waiting for the rest of an exchange cut off here.
        session.letCutOffUnitGiveUp();
        code = tellResult(result);
    }
    // Reached on every path once the link exists, so the timer stops and the port closes on
    // failures too.
    env_.timer.setEnabled(false);
    link->setPortOpen(false);
    return code;
}

std::optional<ExitCode> ChipCommand::takeInputFile() {
    if (!takesFile(job_.command)) {
        // Identify, blank and erase take no file; erase still records the CRC of an erased image.
        noteImage();
        return std::nullopt;
    }
    InputFiles files(env_.files, env_.console);
    const LoadOutcome loaded = document_.load(files, job_.file, baseName(job_.file), job_.format);
    // A file over the part's size is refused whether the loader stopped on its size or loaded it
    // whole.
    if (loaded.status == LoadOutcome::Status::TooLarge ||
        (loaded.ok() && document_.len() > job_.part->size)) {
        // Refused before the port is even opened, so nothing reaches the unit.
        return fail(ExitCode::BadInput,
                    texts::cli().cliFileLargerThanChip(job_.file, job_.part->name, job_.part->size),
                    "refused", error_key::badInput);
    }
    if (loaded.formatError) {
        // The window's message, with its line break as a terminal shows one. Data past what
        // any buffer holds is a wrong file, not one that failed to be read.
        std::string message =
            texts::shared().badFile(job_.file, *loaded.formatError, Buffer::maxBytes);
        std::replace(message.begin(), message.end(), '\r', '\n');
        // BeyondLimit becomes BadInput, any other decoding failure FileError.
        const bool beyond = loaded.formatError->failure == formats::DecodeFailure::BeyondLimit;
        return fail(beyond ? ExitCode::BadInput : ExitCode::FileError, message + "\n", "error",
                    beyond ? error_key::badInput : error_key::fileError);
    }
    if (!loaded.ok()) {
        return fail(ExitCode::FileError, texts::cli().cliFileUnreadable(job_.file, loaded.error),
                    "error", error_key::fileError);
    }
    // An empty image would program an erased chip, which only erase is meant to do.
    if (job_.command == Command::Program && document_.len() == 0) {
        return fail(ExitCode::BadInput, texts::cli().cliEmptyImage(job_.file), "refused",
                    error_key::badInput);
    }
    noteImage();
    // Of the file as given, before a serial number changes the image.
    json_["fileCrc32"] = crcText(document_.bytes());
    return std::nullopt;
}

std::optional<ExitCode> ChipCommand::checkSerialPlace() {
    const auto& serial = arguments_.serial;
    // Written as address <= size - bytes so the address is not added to; with size 512 and 4
    // bytes, address 508 passes and 509 is refused.
    if (!serial || serial->address <= job_.part->size - serial->bytes) {
        return std::nullopt;
    }
    return fail(ExitCode::BadInput,
                texts::cli().cliSerialPastEnd(serial->address, serial->bytes, job_.part->name,
                                              job_.part->size),
                "refused", "serial");
}

// Taken once the unit answered, just before the chip is written: a number is only spent on a
// programming that starts.
std::optional<ExitCode> ChipCommand::takeSerialNumber() {
    const auto& serial = arguments_.serial;
    if (!serial) {
        return std::nullopt;
    }
    // A failure caused by a too-large number is bad input; any other failure to take a number is a
    // file error.
    const TakenSerial taken = takeSerial(*serial);
    if (!taken.number) {
        return fail(taken.tooLarge ? ExitCode::BadInput : ExitCode::FileError, taken.error,
                    "refused", "serial");
    }
    serial_ = taken.number;
    json_["serial"] = serialJson(*serial_);
    if (!arguments_.quiet) {
        env_.console.err(texts::cli().cliSerialTaken(*serial_));
    }
    // Past a shorter image the chip gets 0xFF, as programming pads it.
    const auto end = static_cast<std::size_t>(serial->address + serial->bytes);
    std::vector<std::uint8_t> image(document_.bytes().begin(), document_.bytes().end());
    // Example: a 100-byte image with four serial bytes at 0x200 grows to 516 bytes, 0xFF from 100
    // to 511 and the number at 512 to 515.
    image.resize(std::max(image.size(), end), 0xFF);
    // The result of encodeSerial is dereferenced without a check.
    const auto bytes = *encodeSerial(*serial_, serial->bytes, serial->format);
    std::copy(bytes.begin(), bytes.end(), image.begin() + serial->address);
    // The whole grown image replaces the document, so the programming and its verification both
    // see the number.
    document_.write(0, image, image.size());
    return std::nullopt;
}

// What programming sends (the image, then 0xFF to the chip's size) or a verification compares.
void ChipCommand::noteImage() {
    const auto bytes = document_.bytes();
    std::size_t padded = 0;
    // Program and erase send the image padded to the chip size; a verify of a nonempty file
    // compares only the file's own length.
    switch (job_.command) {
    case Command::Program:
    case Command::Erase:
        padded = static_cast<std::size_t>(job_.part->size);
        break;
    case Command::Verify:
        // An empty file is compared with an erased chip.
        padded = bytes.empty() ? static_cast<std::size_t>(job_.part->size) : 0;
        break;
    default:
        return;
    }
    json_["imageCrc32"] = crcText(bytes, padded);
}

// A read takes half a minute on the largest part; an output that cannot be written is told
// before it, not after.
std::optional<ExitCode> ChipCommand::checkOutputFile() {
    if (writesToStandardOutput()) {
        return std::nullopt;
    }
    // An empty reason means the output can be written.
    const std::string reason = outputProblem(job_.file);
    if (reason.empty()) {
        return std::nullopt;
    }
    return fail(ExitCode::FileError, texts::cli().cliFileUnwritable(job_.file, reason), "error",
                error_key::fileError);
}

bool ChipCommand::writesToStandardOutput() const {
    return job_.command == Command::Read && job_.file == standardStreamName;
}

bool ChipCommand::programs() const {
    return job_.command == Command::Program || job_.command == Command::Erase;
}

std::optional<ExitCode> ChipCommand::openAndIdentify(ProgrammerSession& session) {
    const std::string port = describePort(job_.port);
    // A port description without a number opens COM1.
    if (!session.OpenPort(job_.port.com.value_or(1))) {
        return portOpenFailed(session);
    }
    const SessionEvent answer = session.CheckProgrammer();
    // A stop requested during the question wins over whatever answer came.
    if (session.stopRequested()) {
        return interrupted();
    }
    switch (answer) {
    case SessionEvent::Identified:
        return std::nullopt;
    case SessionEvent::DsrLow:
        return fail(ExitCode::Programmer,
                    texts::cli().cliOnPort(texts::shared().programmerOff, port), "error",
                    error_key::noProgrammer);
    case SessionEvent::WrongReply:
        return fail(ExitCode::Programmer,
                    asTerminalLines(texts::shared().versionMismatch) + "\n" +
                        texts::cli().cliOnPort(texts::cli().cliWrongReply, port),
                    "error", error_key::noProgrammer);
    // No reply, or any other event, is told as no answer on the port.
    default:
        return fail(ExitCode::Programmer,
                    asTerminalLines(texts::shared().versionMismatch) + "\n" +
                        texts::cli().cliOnPort(texts::cli().cliNoReply, port),
                    "error", error_key::noProgrammer);
    }
}

ExitCode ChipCommand::portOpenFailed(ProgrammerSession& session) {
    // A process holding the port is told first, with its device, process id and name, ahead of the
    // general open failure.
    if (const auto inUse = session.link().inUse()) {
        return fail(ExitCode::Programmer,
                    texts::shared().portBusy(inUse->device, inUse->pid, inUse->processName) + "\n",
                    "error", error_key::portBusy);
    }
    // The reason comes from the OpenFailed report the session sent to reported, if any.
    std::string message = texts::cli().cliPortOpenFailed(describePort(job_.port),
                                                         openFailure_ ? openFailure_->reason : "");
    const char* error = error_key::portError;
    // A permission failure adds the hint and its own error key; a missing device only changes the
    // key.
    if (lacksPermission(job_.port.device)) {
        message += texts::cli().cliDialoutHint;
        error = error_key::accessDenied;
    } else if (deviceMissing(job_.port.device)) {
        error = error_key::portMissing;
    }
    return fail(ExitCode::Programmer, message, "error", error);
}

OperationResult ChipCommand::runOperation(ProgrammerSession& session) {
    // The command identified the unit before; a unit lost on the way is not asked again.
    OperationContext context{session,         document_, *job_.part,
                             job_.deviceCode, *this,     [] { return false; }};
    // Erasing always checks the chip afterwards; programming does so unless --no-verify was given.
    context.verifyAfterProgramming = job_.verifyAfterProgram || job_.command == Command::Erase;
    switch (job_.command) {
    case Command::Program:
    case Command::Erase:
        // Set before programming starts, so a stop at any point reports that the chip may have
        // changed.
        chipTouched_ = true;
        return Programming(context);
    case Command::Verify:
        return Verification(context);
    case Command::Blank:
        return BlankCheck(context);
    default:
        // Read is the only command that reaches this default, since identify returned earlier.
        return Reading(context);
    }
}

void ChipCommand::reported(const SessionReport& report) {
    if (report.event == SessionEvent::OpenFailed) {
        // Kept for portOpenFailed, which puts its reason in the message.
        openFailure_ = report;
    } else if (report.event == SessionEvent::Lost) {
        programmerLost_ = true;
    }
}

void ChipCommand::showRunning(OperationKind kind) {
    // The progress total is always the chip size.
    progress_.start(std::string(progressLabel(job_.command, kind)), job_.part->size);
}

void ChipCommand::bytesMoved(std::int32_t done, std::int32_t) {
    progress_.update(done);
}

void ChipCommand::programmingSent(const OperationResult& result) {
    // Kept so tellResult can report the programming's byte count separately from the verification
    // that follows.
    programmed_ = result;
    progress_.update(bytesDone(result));
    progress_.finish();
}

void ChipCommand::finished(const OperationResult& result) {
    progress_.update(bytesDone(result));
    progress_.finish();
}

ExitCode ChipCommand::tellResult(const OperationResult& result) {
    // Ends any progress still shown before a message is printed.
    progress_.finish();
    result_ = result;
    json_["chipSize"] = job_.part->size;
    // After programming, the bytes moved are the programming's and the verification's count
    // is its own: a stop in the verification still tells that the programming was whole.
    const bool verifying = result.kind == OperationKind::Verification;
    // Example: a verification stopped after 200 of 512 bytes reports bytesMoved 512 from the
    // programming and bytesVerified 200.
    if (programs() && programmed_ && verifying) {
        json_["bytesMoved"] = bytesDone(*programmed_);
        json_["bytesVerified"] = bytesDone(result);
    } else {
        json_["bytesMoved"] = bytesDone(result);
    }
    switch (result.outcome) {
    case Outcome::Ok:
        break;
    case Outcome::Mismatch:
    case Outcome::NotBlank:
        return tellDifferences(result);
    case Outcome::Stopped:
        // Only a user's stop counts as interrupted; any other stop means the unit was lost.
        if (result.reason == Reason::UserStop) {
            return interrupted();
        }
        return fail(ExitCode::Programmer,
                    texts::cli().cliOnPort(asTerminalLines(texts::shared().programmerLost),
                                           describePort(job_.port)),
                    "lost", error_key::programmerLost);
    case Outcome::Refused:
        // A buffer too large for the chip is bad input; any other refusal is told as a lost
        // programmer under the noProgrammer key.
        if (result.reason == Reason::BufferTooLarge) {
            return fail(
                ExitCode::BadInput,
                texts::cli().cliFileLargerThanChip(job_.file, job_.part->name, job_.part->size),
                "refused", error_key::badInput);
        }
        return fail(ExitCode::Programmer,
                    texts::cli().cliOnPort(asTerminalLines(texts::shared().programmerLost),
                                           describePort(job_.port)),
                    "refused", error_key::noProgrammer);
    }
    // Reached only with Outcome::Ok; each command then has its own success message.
    switch (job_.command) {
    case Command::Read:
        return writeChipToFile();
    case Command::Verify:
        return succeed(texts::cli().cliVerifyOk(job_.part->name, job_.file));
    case Command::Program:
        return succeed(
            texts::cli().cliProgramOk(job_.part->name, job_.file, job_.verifyAfterProgram));
    case Command::Erase:
        return succeed(texts::cli().cliEraseOk(job_.part->name));
    default:
        return succeed(texts::cli().cliBlankOk(job_.part->name));
    }
}

ExitCode ChipCommand::tellDifferences(const OperationResult& result) {
    // The first difference and the count go into the report whichever message is chosen below.
    json_["firstAddress"] = result.firstAddress;
    json_["expected"] = result.expected;
    json_["actual"] = result.actual;
    json_["count"] = result.mismatchCount;
    const std::string address = addressText(result.firstAddress);
    // An erased chip that kept other bytes is not blank, whichever check found it.
    if (result.outcome == Outcome::NotBlank || job_.command == Command::Erase) {
        const std::string message =
            job_.command == Command::Erase
                ? texts::cli().cliEraseFailed(address, hexByte(result.actual), result.mismatchCount)
                : texts::cli().cliNotBlank(address, hexByte(result.actual), result.mismatchCount);
        return fail(ExitCode::CheckFailed, message, "notBlank", error_key::notBlank);
    }
    // A mismatch names both the expected and the actual byte.
    return fail(ExitCode::CheckFailed,
                texts::cli().cliMismatch(address, hexByte(result.expected), hexByte(result.actual),
                                         result.mismatchCount),
                "mismatch", error_key::mismatch);
}

// Only a whole chip reaches the file, and the file is replaced in one step.
ExitCode ChipCommand::writeChipToFile() {
    // The CRC of the bytes read, before they are written out in the chosen format.
    json_["chipCrc32"] = crcText(document_.bytes());
    if (writesToStandardOutput()) {
        // Standard output gets the formatted bytes directly, since the console is not one of the
        // files.
        const FileContent content = fileBytesFromBuffer(job_.format, document_.bytes());
        if (!content.ok) {
            return fail(ExitCode::FileError,
                        texts::cli().cliFileUnwritable(job_.file, content.error), "error",
                        error_key::fileError);
        }
        env_.console.out(std::string_view(reinterpret_cast<const char*>(content.bytes.data()),
                                          content.bytes.size()));
        return succeed(texts::cli().cliReadDone(job_.part->name, document_.len(), job_.file));
    }
    // Any other name is saved through the document in the chosen format.
    const SaveOutcome saved = document_.save(env_.files, job_.file, job_.format);
    if (!saved.ok()) {
        return fail(ExitCode::FileError, texts::cli().cliFileUnwritable(job_.file, saved.error),
                    "error", error_key::fileError);
    }
    json_["fileCrc32"] = crcText(document_.bytes());
    return succeed(texts::cli().cliReadDone(job_.part->name, document_.len(), job_.file));
}

ExitCode ChipCommand::fail(ExitCode code, const std::string& message, const char* result,
                           const char* error) {
    // Ends the progress display before the message is printed.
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
    // --quiet hides only the message; a JSON report is still written by report.
    if (!arguments_.quiet) {
        // With --json or chip data on standard output, the message moves to standard error so
        // standard output stays machine-readable.
        if (arguments_.json || writesToStandardOutput()) {
            env_.console.err(message);
        } else {
            env_.console.out(message);
        }
    }
    return report("ok", ExitCode::Success, message, nullptr);
}

ExitCode ChipCommand::interrupted() {
    // The exit code depends on the signal interruptedBy maps from the interrupt value.
    return fail(interruptedBy(env_.interrupted()), stoppedText(), "stopped",
                error_key::interrupted);
}

std::string ChipCommand::stoppedText() const {
    // result_ is set only in tellResult, so a stop before any operation finished never counts as
    // verifying.
    const bool verifying = result_ && result_->kind == OperationKind::Verification;
    if (job_.command == Command::Erase) {
        return std::string(verifying ? texts::cli().cliStoppedCheckingErased
                                     : texts::cli().cliStoppedErasing);
    }
    if (job_.command == Command::Program && verifying) {
        return std::string(texts::cli().cliStoppedVerifyingProgrammed);
    }
    // Any other stop says whether the chip was written to.
    return texts::cli().cliStopped(chipTouched_);
}

ExitCode ChipCommand::report(const char* result, ExitCode code, const std::string& message,
                             const char* error) {
    // A copy, so the per-call fields never stay in json_.
    QJsonObject object = json_;
    object["result"] = result;
    if (error != nullptr) {
        object["error"] = error;
    }
    const bool checks = programs() || job_.command == Command::Verify;
    if (checks) {
        // Verified is true only on success after a verification ran, so program --no-verify
        // reports false.
        object["verified"] =
            code == ExitCode::Success && result_ && result_->kind == OperationKind::Verification;
    }
    if (checks && code != ExitCode::Success && result_) {
        // The phase tells where a program, erase or verify failed, taken from the last result.
        object["phase"] =
            result_->kind == OperationKind::Verification ? "verification" : "programming";
    }
    // Measured from the start of run, so the file checks count too.
    object["durationMs"] = static_cast<qint64>((env_.now() - startTime_) / nanosPerMilli);
    object["exitCode"] = toInt(code);
    object["message"] = QString::fromStdString(message).trimmed();
    // Journalled before the JSON is printed, so a failing log is already in the exit code and
    // object printed.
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
    // The journal line is a copy that adds time, host and device, which standard output does not
    // get.
    QJsonObject line = object;
    const QtWallClock clock;
    line["time"] = QString::fromStdString(clock.isoTime());
    line["host"] = QString::fromStdString(clock.hostName());
    const std::string& port = job_.port.device;
    line["device"] = QString::fromStdString(
        port == simulatorDeviceName || !env_.resolveDevice ? port : env_.resolveDevice(port));
    const std::string error =
        appendLineToFile(*arguments_.logFile,
                         QJsonDocument(line).toJson(QJsonDocument::Compact).toStdString() + "\n");
    if (error.empty()) {
        return code;
    }
    env_.console.err(texts::cli().cliLogUnwritable(*arguments_.logFile, error));
    // A failed log leaves an earlier failure's code alone but turns success into a file error with
    // the "log" error.
    if (code != ExitCode::Success) {
        return code;
    }
    object["exitCode"] = toInt(ExitCode::FileError);
    object["error"] = "log";
    return ExitCode::FileError;
}

} // namespace korvanel::cli
