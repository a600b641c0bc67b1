#pragma once

#include "platform/Scheduler.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace korvanel {

enum class OperationKind { Programming, Verification, BlankCheck, Reading };

struct TimeOfDay {
    int hour = 0;
    int minute = 0;
    int second = 0;
};

namespace outcome {
struct Ok {};
// Addresses count from 0, as on the chip.
struct Mismatch {
    std::int32_t firstAddress = 0;
    std::uint8_t expected = 0;
    std::uint8_t read = 0;
    std::int32_t count = 0;
};
struct NotBlank {
    std::int32_t firstAddress = 0;
    std::uint8_t value = 0;
};
struct Watchdog {};
struct Lost {};
struct UserStop {};
// The operation never started; the reason is what the user was told.
struct Refused {
    std::string reason;
};
} // namespace outcome

using OperationOutcome =
    std::variant<outcome::Ok, outcome::Mismatch, outcome::NotBlank, outcome::Watchdog,
                 outcome::Lost, outcome::UserStop, outcome::Refused>;

struct LogEntry {
    TimeOfDay started;
    OperationKind operation = OperationKind::Programming;
    std::string part;
    int com = 1;
    std::string device;
    OperationOutcome outcome;
    Nanos duration = 0;
};

// The columns of one entry: time, operation, part, port, result with its details, duration.
inline constexpr std::size_t logColumns = 6;
std::array<std::string, logColumns> logFields(const LogEntry& entry);
// One entry as a line of text, its columns separated by tabs, ready to paste elsewhere.
std::string logLine(const LogEntry& entry);

// Every operation of this run, oldest first.
class OperationLog {
  public:
    void add(LogEntry entry);
    const std::vector<LogEntry>& entries() const { return entries_; }
    // Told about each entry added.
    void setListener(std::function<void(const LogEntry&)> listener);

  private:
    std::vector<LogEntry> entries_;
    std::function<void(const LogEntry&)> listener_;
};

} // namespace korvanel
