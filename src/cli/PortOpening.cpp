// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/PortOpening.h"

#include "texts/ErrorKey.h"
#include "texts/UserTexts.h"

#ifdef __linux__
#include <cerrno>
#include <unistd.h>
#endif

namespace korvanel::cli {

namespace {

// Only the Linux message "Permission denied" has a known cure worth printing.
bool lacksPermission(const std::string& device) {
#ifdef __linux__
    // errno is read only when access() has failed, because && stops early; EACCES tells lacking
    // permission apart from other failures such as a missing device.
    return ::access(device.c_str(), R_OK | W_OK) != 0 && errno == EACCES;
#else
    (void)device;
    return false;
#endif
}

// An adapter unplugged, or a name mistyped: the device is not there at all.
bool deviceMissing(const std::string& device) {
#ifdef __linux__
    // Only ENOENT counts as missing; any other failure of the existence test leaves the general
    // port error.
    return ::access(device.c_str(), F_OK) != 0 && errno == ENOENT;
#else
    (void)device;
    return false;
#endif
}

} // namespace

RunFailure portOpenFailure(ProgrammerSession& session, const PortTarget& port,
                           const std::optional<SessionReport>& openFailure) {
    // A port held by another process is reported alone: the busy message replaces the open
    // failure, and the permission and existence checks are skipped.
    if (const auto inUse = session.link().inUse()) {
        return {ExitCode::Programmer,
                texts::portBusy(inUse->device, inUse->pid, inUse->processName) + "\n", "error",
                error_key::portBusy};
    }
    std::string message =
        texts::cliPortOpenFailed(describePort(port), openFailure ? openFailure->reason : "");
    const char* error = error_key::portError;
    // Permission is tested before existence; only the permission case adds the hint, while a
    // missing device changes the error key and keeps the message.
    if (lacksPermission(port.device)) {
        message += texts::cliDialoutHint;
        error = error_key::accessDenied;
    } else if (deviceMissing(port.device)) {
        error = error_key::portMissing;
    }
    return {ExitCode::Programmer, message, "error", error};
}

std::optional<RunFailure> unitAnswerFailure(SessionEvent answer, const PortTarget& port) {
    const std::string name = describePort(port);
    // Identified is the only answer that returns none; DsrLow and WrongReply have their own
    // messages, and every other answer reaches the no-reply failure after the switch.
    switch (answer) {
    case SessionEvent::Identified:
        return std::nullopt;
    case SessionEvent::DsrLow:
        return RunFailure{ExitCode::Programmer, texts::cliOnPort(texts::programmerOff, name),
                          "error", error_key::noProgrammer};
    case SessionEvent::WrongReply:
        return RunFailure{ExitCode::Programmer,
                          asTerminalLines(texts::versionMismatch) + "\n" +
                              texts::cliOnPort(texts::cliWrongReply, name),
                          "error", error_key::noProgrammer};
    case SessionEvent::Opened:
    case SessionEvent::OpenFailed:
    case SessionEvent::NotOpen:
    case SessionEvent::NoReply:
    case SessionEvent::Lost:
        // These events, and any value outside the enum, leave the switch without a return and
        // reach the no-reply failure below.
        break;
    }
    // The version mismatch text comes first, with its carriage returns turned into newlines, then
    // the no-reply line naming the port.
    return RunFailure{ExitCode::Programmer,
                      asTerminalLines(texts::versionMismatch) + "\n" +
                          texts::cliOnPort(texts::cliNoReply, name),
                      "error", error_key::noProgrammer};
}

} // namespace korvanel::cli
