/*
 * Turns a log entry into text: one field per column (start time, operation, part, port and device,
 * outcome, duration), and a line of those fields joined with tabs. The outcome is a variant,
 * rendered by a visitor with one case per outcome type. Fields that carry part, device or result
 * text are flattened to one line, so that tabs only ever separate columns. OperationLog keeps its
 * entries in order and passes each new one to its listener.
 */
#include "app/OperationLog.h"

#include "app/LinkStatus.h"
#include "app/UserTexts.h"

#include <cstdio>

namespace korvanel {

namespace {

std::string hexAndDecimal(std::int32_t address) {
    char text[48];
    // %04X pads to at least four digits, e.g. 300 gives "0x012C (300)"; a negative address prints
    // as its unsigned bit pattern.
    std::snprintf(text, sizeof text, "0x%04X (%d)", static_cast<unsigned>(address), address);
    return text;
}

std::string hexByte(std::uint8_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", static_cast<unsigned>(value));
    return text;
}

std::string_view operationName(OperationKind kind) {
    switch (kind) {
    case OperationKind::Programming:
        return texts::logProgramming;
    case OperationKind::Verification:
        return texts::logVerification;
    case OperationKind::BlankCheck:
        return texts::logBlankCheck;
    case OperationKind::Reading:
        return texts::logReading;
    }
    // Reached only for a value outside the enumeration, and gives an empty name.
    return {};
}

struct ResultText {
    std::string operator()(const outcome::Ok&) const { return std::string(texts::logOk); }
    std::string operator()(const outcome::Mismatch& m) const {
        return std::string(texts::logMismatchStart) + hexAndDecimal(m.firstAddress) +
               std::string(texts::logExpected) + hexByte(m.expected) + std::string(texts::logRead) +
               hexByte(m.read) + std::string(texts::logMismatchCount) + std::to_string(m.count);
    }
    std::string operator()(const outcome::NotBlank& n) const {
        return std::string(texts::logNotBlankStart) + hexAndDecimal(n.firstAddress) +
               std::string(texts::logValue) + hexByte(n.value);
    }
    std::string operator()(const outcome::Watchdog&) const {
        return std::string(texts::logWatchdog);
    }
    std::string operator()(const outcome::Lost&) const { return std::string(texts::logLost); }
    std::string operator()(const outcome::UserStop&) const {
        return std::string(texts::logUserStop);
    }
    std::string operator()(const outcome::Refused& r) const {
        // The refusal's own reason text follows the label directly.
        return std::string(texts::logRefused) + r.reason;
    }
};

// A message's line breaks, or a tab in a typed device name, would split the entry in a copy.
std::string oneLine(std::string text) {
    // Each break or tab becomes a single space, so the text keeps its length.
    for (char& c : text) {
        if (c == '\r' || c == '\n' || c == '\t') {
            c = ' ';
        }
    }
    return text;
}

} // namespace

std::array<std::string, logColumns> logFields(const LogEntry& entry) {
    char time[16];
    std::snprintf(time, sizeof time, "%02d:%02d:%02d", entry.started.hour, entry.started.minute,
                  entry.started.second);
    // The time and operation name are left as they are; only the part, port, outcome and duration
    // fields are passed through oneLine or produced elsewhere.
    return {time,
            std::string(operationName(entry.operation)),
            oneLine(entry.part),
            oneLine(portStatusText(entry.com, entry.device)),
            oneLine(std::visit(ResultText{}, entry.outcome)),
            durationText(entry.duration)};
}

std::string logLine(const LogEntry& entry) {
    const auto fields = logFields(entry);
    std::string line = fields.front();
    // Each field after the first is preceded by a tab, so a line holds logColumns minus one tabs.
    for (std::size_t column = 1; column < fields.size(); ++column) {
        line += '\t' + fields[column];
    }
    return line;
}

void OperationLog::add(LogEntry entry) {
    entries_.push_back(std::move(entry));
    // The listener is given the entry as stored in the log, after it has been appended.
    if (listener_) {
        listener_(entries_.back());
    }
}

void OperationLog::setListener(std::function<void(const LogEntry&)> listener) {
    listener_ = std::move(listener);
}

} // namespace korvanel
