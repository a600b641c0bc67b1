// SPDX-License-Identifier: GPL-3.0-or-later
#include "monitor/OperationLog.h"

#include "monitor/LinkStatus.h"
#include "texts/NumberText.h"
#include "texts/OperationNames.h"
#include "texts/SharedTexts.h"
#include "texts/WindowTexts.h"

#include <cstdio>

namespace korvanel {

namespace {

// Reason::None yields empty text, so a refusal or stop without a reason shows only its prefix.
std::string_view reasonText(Reason reason) {
    switch (reason) {
    case Reason::None:
        return {};
    case Reason::UnitSilent:
        return texts::window().logUnitSilent;
    case Reason::UnitNotReady:
        return texts::window().logUnitNotReady;
    case Reason::UserStop:
        return texts::window().logUserStop;
    case Reason::NoPart:
        return texts::window().noPartSelected;
    case Reason::NotIdentified:
        return texts::window().logNotIdentified;
    case Reason::DsrLow:
        return texts::shared().programmerOff;
    case Reason::BufferTooLarge:
        return texts::window().bufferTooLargeForChip;
    case Reason::Busy:
        return texts::window().logBusy;
    }
    // Reached only for a value outside the enumerators.
    return {};
}

// The first address is shown as stored, zero-based; the count covers every difference, not just
// the first.
std::string resultText(const OperationResult& r, bool programmerLost, std::int32_t bufferLength) {
    switch (r.outcome) {
    case Outcome::Ok:
        return std::string(texts::window().logOk);
    case Outcome::Mismatch:
        return std::string(texts::window().logMismatchStart) + addressText(r.firstAddress) +
               std::string(texts::window().logExpected) + hexByte(r.expected) +
               std::string(texts::window().logRead) + hexByte(r.actual) +
               std::string(texts::window().logMismatchCount) + std::to_string(r.mismatchCount);
    case Outcome::NotBlank:
        return std::string(texts::window().logNotBlankStart) + addressText(r.firstAddress) +
               std::string(texts::window().logValue) + hexByte(r.actual);
    case Outcome::Stopped: {
        // A silent unit that had been identified is a lost programmer.
        const bool lost = programmerLost && r.reason == Reason::UnitSilent;
        std::string text = std::string(texts::window().logStopped) +
                           std::string(lost ? texts::window().logLost : reasonText(r.reason));
        // A chip size of 0 means the stop came before the size was taken, so the byte count would
        // say nothing.
        if (r.chipSize > 0) {
            text += std::string(texts::window().logAfter) + std::to_string(r.bytesMoved) +
                    std::string(texts::window().progressOf) + std::to_string(r.chipSize) +
                    std::string(texts::window().progressBytes);
        }
        return text;
    }
    case Outcome::Refused: {
        std::string text =
            std::string(texts::window().logRefused) + std::string(reasonText(r.reason));
        // Only this reason adds both sizes, e.g. a 40000-byte buffer against a 32768-byte chip.
        if (r.reason == Reason::BufferTooLarge) {
            text += texts::window().logSizes(bufferLength, r.chipSize);
        }
        return text;
    }
    }
    // Reached only for an outcome outside the enumerators.
    return {};
}

// A message's line breaks, or a tab in a typed device name, would split the entry in a copy.
std::string oneLine(std::string text) {
    for (char& c : text) {
        // Each of these is replaced in place rather than removed, so the text keeps its length.
        if (c == '\r' || c == '\n' || c == '\t') {
            c = ' ';
        }
    }
    return text;
}

std::string fileText(const OperationData& data) {
    // The edited marker needs a file name to follow; an edited buffer that has none shows an empty
    // column.
    return data.fileEdited && !data.file.empty()
               ? data.file + std::string(texts::window().bufferEdited)
               : data.file;
}

std::string crcText(const std::optional<std::uint32_t>& crc) {
    if (!crc) {
        return {};
    }
    char text[16];
    // Sixteen bytes hold the eight padded hex digits and the terminator, e.g. 0x1A2B gives
    // "00001A2B".
    std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(*crc));
    return text;
}

} // namespace

std::array<std::string, logColumns> logFields(const LogEntry& entry) {
    char time[16];
    std::snprintf(time, sizeof time, "%02d:%02d:%02d", entry.started.hour, entry.started.minute,
                  entry.started.second);
    // A failed identification replaces only the operation and result columns; time, part, port,
    // duration, file and CRC still come from the entry.
    const auto& failed = entry.failedIdentification;
    return {time,
            std::string(failed ? texts::window().logIdentification
                               : texts::namesOf(entry.result.kind).logged),
            oneLine(entry.part),
            oneLine(portStatusText(entry.com, entry.device)),
            oneLine(failed
                        ? std::string(texts::window().logIdentificationFailed) + *failed
                        : resultText(entry.result, entry.programmerLost, entry.data.bufferLength)),
            durationText(entry.duration),
            oneLine(fileText(entry.data)),
            crcText(entry.data.crc32)};
}

std::string logLine(const LogEntry& entry) {
    const auto fields = logFields(entry);
    // Fields are joined with a tab before each one after the first, so the line has no trailing
    // tab.
    std::string line = fields.front();
    for (std::size_t column = 1; column < fields.size(); ++column) {
        line += '\t' + fields[column];
    }
    return line;
}

void OperationLog::add(LogEntry entry) {
    // The stored element is handed to the callbacks, the recorder before the listener, so both see
    // the same entry the log keeps.
    entries_.push_back(std::move(entry));
    if (recorder_) {
        recorder_(entries_.back());
    }
    if (listener_) {
        listener_(entries_.back());
    }
}

void OperationLog::setListener(std::function<void(const LogEntry&)> listener) {
    // Passing an empty function turns the notifications off, as add checks it before each call.
    listener_ = std::move(listener);
}

void OperationLog::setRecorder(std::function<void(const LogEntry&)> recorder) {
    recorder_ = std::move(recorder);
}

} // namespace korvanel
