// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "buffer/BufferDocument.h"
#include "cli/ChipJob.h"
#include "cli/Progress.h"
#include "cli/RunFailure.h"
#include "cli/RunRecord.h"
#include "link/ProgrammerSession.h"
#include "operations/OperationDisplay.h"
#include "texts/ExitCode.h"

#include <QJsonObject>

#include <memory>
#include <optional>
#include <string>

namespace korvanel::cli {

struct CliEnvironment;

// One chip command from start to end: the file checked (ChipFiles), the port opened and the
// programmer identified (PortOpening), the operation run with its progress shown, the result
// told and recorded (RunRecord) and, for a read, the file written once the whole chip is in.
class ChipCommand final : private SessionListener, private OperationDisplay {
  public:
    ChipCommand(const ChipJob& job, const Arguments& arguments, CliEnvironment& env);
    ChipCommand(const ChipCommand&) = delete;
    ChipCommand& operator=(const ChipCommand&) = delete;

    ExitCode run();
    // The serial number this run took, whether or not its chip passed.
    std::optional<std::uint64_t> serialNumber() const { return serial_; }
    // Whether the chip came out as the command meant it to, whatever befell the record after.
    bool chipPassed() const { return chipPassed_; }
    // Whether the run began to write the chip; a run refused before it left the chip as it was.
    bool chipTouched() const { return chipTouched_; }

  private:
    // SessionListener
    void reported(const SessionReport& report) override;

    // OperationDisplay: the command line shows the bytes and the end, not the window's parts.
    void pressButton(OperationKind, bool) override {}
    void showRunning(OperationKind kind) override;
    void showPercent(int) override {}
    void bytesMoved(std::int32_t done, std::int32_t chipSize) override;
    void clearPercentText() override {}
    void refused(const OperationResult&) override {}
    void programmingSent(const OperationResult& result) override;
    void finished(const OperationResult& result) override;

    ExitCode runSteps();
    ExitCode runOnPort();
    std::optional<ExitCode> takeFile();
    std::optional<ExitCode> openAndIdentify(ProgrammerSession& session, EventPump& pump);
    bool openPort(ProgrammerSession& session, EventPump& pump);
    OperationResult runOperation(ProgrammerSession& session, OperationKind operation);
    ExitCode tellResult(const OperationResult& result);
    ExitCode tellDifferences(const OperationResult& result);
    ExitCode tellSuccess();
    // A read's bytes that repeat one block, as a smaller chip's do.
    void noteRepetition();
    bool programs() const;
    void noteImage();

    ExitCode fail(const RunFailure& failure);
    ExitCode succeed(const std::string& message);
    ExitCode interrupted();
    std::string stoppedText() const;
    // The run's ending, kept for its record, which is written once every step has its outcome.
    ExitCode report(const char* result, ExitCode code, const std::string& message,
                    const char* error);
    ExitCode writeRecord(ExitCode code);
    std::optional<ExitCode> checkSerialPlace();
    std::optional<ExitCode> takeSerialNumber();

    const ChipJob& job_;
    const Arguments& arguments_;
    CliEnvironment& env_;
    Progress progress_;
    BufferDocument document_;
    RunRecord record_;
    std::optional<SessionReport> openFailure_;
    // The operation's own result, once it has one; the programming's, once its data are out.
    std::optional<OperationResult> result_;
    std::optional<OperationResult> programmed_;
    Nanos startTime_ = 0;
    bool programmerLost_ = false;
    bool chipTouched_ = false;
    std::optional<std::uint64_t> serial_;
    bool chipPassed_ = false;
    // The ending told: its fields and the code it ended with.
    QJsonObject ending_;
    ExitCode endingCode_ = ExitCode::Success;
};

} // namespace korvanel::cli
