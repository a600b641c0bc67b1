// SPDX-License-Identifier: GPL-3.0-or-later
#include "monitor/JsonLogLine.h"

#include "buffer/formats/Checksums.h"
#include "texts/ErrorKey.h"
#include "texts/ExitCode.h"
#include "texts/OperationNames.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string_view>
#include <utility>

namespace korvanel {

namespace {

std::string quoted(std::string_view text) {
    std::string json = "\"";
    for (const char c : text) {
        switch (c) {
        case '"':
            json += "\\\"";
            break;
        case '\\':
            json += "\\\\";
            break;
        case '\b':
            json += "\\b";
            break;
        case '\f':
            json += "\\f";
            break;
        case '\n':
            json += "\\n";
            break;
        case '\r':
            json += "\\r";
            break;
        case '\t':
            json += "\\t";
            break;
        default:
            // The cast keeps bytes at 0x80 and above from counting as controls where char is
            // signed. Only bytes 0x00 to 0x1F reach the escape, so the cast to unsigned below
            // never sees a negative value.
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                // The escape is six characters plus the terminator, so eight bytes hold it.
                std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                json += escaped;
            } else {
                json += c;
            }
        }
    }
    return json + '"';
}

// The keys in order, as the command line writes them.
class JsonObject {
  public:
    // Each setter stores a finished JSON token: text is quoted here, numbers and flags are written
    // bare, and line() joins the tokens without touching them.
    void text(std::string_view key, std::string_view value) { set(key, quoted(value)); }
    void number(std::string_view key, std::int64_t value) { set(key, std::to_string(value)); }
    void flag(std::string_view key, bool value) { set(key, value ? "true" : "false"); }

    // The map yields its keys sorted by byte value, whatever order they were set in. A comma goes
    // before every field but the first, found by the text holding more than the opening brace. The
    // line ends with a newline.
    std::string line() const {
        std::string json = "{";
        for (const auto& [key, value] : fields_) {
            if (json.size() > 1) {
                json += ',';
            }
            json += quoted(key) + ':' + value;
        }
        return json + "}\n";
    }

  private:
    // Setting a key again replaces its value, so each key appears at most once.
    void set(std::string_view key, std::string value) {
        fields_.insert_or_assign(std::string(key), std::move(value));
    }

    std::map<std::string, std::string> fields_;
};

// How the command line names the same end: its result, its error key and its exit status.
struct Ending {
    // The defaults describe success: no error key and exit status Success, which is what the Ok
    // case relies on.
    std::string_view result;
    const char* error = nullptr;
    ExitCode exitCode = ExitCode::Success;
};

// A Stopped outcome splits on its reason: the user's stop gives "stopped", any other reason gives
// "lost". A refusal counts as bad input only for an oversized buffer or a missing part, and as a
// missing programmer otherwise.
Ending endingOf(const OperationResult& r) {
    switch (r.outcome) {
    case Outcome::Ok:
        return {"ok"};
    case Outcome::Mismatch:
        return {"mismatch", error_key::mismatch, ExitCode::CheckFailed};
    case Outcome::NotBlank:
        return {"notBlank", error_key::notBlank, ExitCode::CheckFailed};
    case Outcome::Stopped:
        if (r.reason == Reason::UserStop) {
            return {"stopped", error_key::interrupted, interruptedBy(0)};
        }
        return {"lost", error_key::programmerLost, ExitCode::Programmer};
    case Outcome::Refused:
        if (r.reason == Reason::BufferTooLarge || r.reason == Reason::NoPart) {
            return {"refused", error_key::badInput, ExitCode::BadInput};
        }
        return {"refused", error_key::noProgrammer, ExitCode::Programmer};
    }
    // Reached only for an outcome value outside the enum: an empty result with no error and exit
    // status Success.
    return {};
}

// The deciding result supplies the command, result, chip size and mismatch details. The
// programming result, when present, supplies only the bytes moved.
void putOperation(JsonObject& json, const LogEntry& entry) {
    const OperationKind kind = loggedKind(entry);
    const OperationResult& r = decidingResult(entry);
    json.text("command", texts::namesOf(kind).command);
    const Ending ending = endingOf(r);
    json.text("result", ending.result);
    if (ending.error != nullptr) {
        json.text("error", ending.error);
    }
    json.number("exitCode", toInt(ending.exitCode));
    if (!entry.data.file.empty()) {
        json.text("file", entry.data.file);
    }
    if (entry.data.fileCrc32) {
        json.text("fileCrc32", formats::crc32Text(*entry.data.fileCrc32));
    }
    if (entry.data.crc32) {
        // The same CRC is named for the chip after a read, and for the image the operation worked
        // from otherwise.
        json.text(kind == OperationKind::Reading ? "chipCrc32" : "imageCrc32",
                  formats::crc32Text(*entry.data.crc32));
    }
    // A refused operation never reached the chip.
    if (r.outcome != Outcome::Refused) {
        json.number("chipSize", entry.data.chipSize);
    }
    // Programming counts the unit's readiness after the last byte as one more.
    const auto bytesDone = [](const OperationResult& done) {
        // The count is capped at the chip size: with a 2048-byte chip and 2049 counted, 2048 is
        // written.
        return std::min(done.bytesMoved, done.chipSize);
    };
    // When a programming went before the verification, bytesMoved comes from the programming.
    // bytesVerified comes from the verification, unless the verification was refused.
    if (entry.programming) {
        json.number("bytesMoved", bytesDone(*entry.programming));
        if (entry.result.kind == OperationKind::Verification &&
            entry.result.outcome != Outcome::Refused) {
            json.number("bytesVerified", bytesDone(entry.result));
        }
    } else if (r.outcome != Outcome::Refused) {
        json.number("bytesMoved", bytesDone(r));
    }
    const bool checks = kind == OperationKind::Programming || kind == OperationKind::Verification;
    if (checks) {
        // True only when the entry ended in a verification and the deciding result passed.
        json.flag("verified", entry.result.kind == OperationKind::Verification && r.ok());
    }
    if (checks && !r.ok()) {
        json.text("phase", r.kind == OperationKind::Verification ? "verification" : "programming");
    }
    if (entry.data.repeatsEvery) {
        json.number("repeatsEvery", *entry.data.repeatsEvery);
    }
    // The address and values come from the first difference; count gives how many differences were
    // found.
    if (r.outcome == Outcome::Mismatch || r.outcome == Outcome::NotBlank) {
        json.number("firstAddress", r.firstAddress);
        json.number("expected", r.expected);
        json.number("actual", r.actual);
        json.number("count", r.mismatchCount);
    }
}

} // namespace

// A failed identification writes fixed identify and error fields in place of the operation's
// fields. The shared fields follow either way.
std::string jsonLogLine(const LogEntry& entry, const WallClock* clock) {
    JsonObject json;
    if (entry.failedIdentification) {
        json.text("command", "identify");
        json.text("result", "error");
        json.text("error", error_key::noProgrammer);
        json.number("exitCode", toInt(ExitCode::Programmer));
    } else {
        putOperation(json, entry);
    }
    if (!entry.part.empty()) {
        json.text("part", entry.part);
    }
    // The window knows the device its COM number leads to, and no other name of it.
    json.text("port", entry.device);
    json.text("device", entry.device);
    // Integer division truncates: 1,999,999 ns gives 1.
    json.number("durationMs", entry.duration / nanosPerMilli);
    // The log window's result column: the window's own words for it.
    json.text("message", logFields(entry)[4]);
    // Without a clock, the time and host keys are left out entirely.
    if (clock != nullptr) {
        json.text("time", clock->isoTime());
        json.text("host", clock->hostName());
    }
    return json.line();
}

} // namespace korvanel
