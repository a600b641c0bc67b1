// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/Protocol.h"
#include "platform/Scheduler.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace korvanel {

// The line's byte time, in the simulator's unit.
inline constexpr Nanos byteTime = protocol::byteTime.count();

struct SimulatorConfig {
    bool switchedOn = true; // off: DSR low, nothing answered
    std::vector<std::uint8_t> identReply{
        protocol::identifyReply};        // bytes answered to "V"; empty: no answer
    Nanos replyDelay = 0;                // before the answer to "V"
    Nanos writeTime = 3 * nanosPerMilli; // DSR low while one programmed byte is written
    Nanos commandDsrDelay = 0;           // DSR low this long after the start byte
    std::optional<int> silentAfter; // data bytes an operation moves before the unit goes silent
    int extraBytes = 0;             // sent after the chip's last byte on a read
    std::uint8_t extraByteValue = 0xA5;
    // A request that cuts a read short lets the byte already on the line arrive; otherwise the
    // stream stops at once.
    bool finishesByteInFlight = false;
    // A unit ready for the command byte or for the next byte to program, whose host stopped
    // talking, gives up after this long and is idle again, so the next start byte is one.
    Nanos hostQuietReset = 500 * nanosPerMilli;
    // Cells from this chip address (from 0) up keep what they hold when programmed, as worn or
    // write-protected cells do; the unit still takes each byte as if written.
    std::optional<int> ignoresWritesFrom;
    // Off: DSR stays high while the unit takes a programmed byte, as on a line whose DSR is
    // tied high, so the host sees no sign of the byte being taken.
    bool showsBusy = true;
};

struct LineEvent {
    enum class Kind { HostToDevice, DeviceToHost, DsrRise, DsrFall };
    // When it happened in the unit's own time: a byte when it has crossed the line, an edge when
    // the unit made it. On a real clock the event that makes it may run a little later.
    Nanos time;
    Kind kind;
    std::uint8_t byte; // 0 for DSR edges

    bool operator==(const LineEvent&) const = default;
};

// The programmer unit and the line to it, as the host sees them: "V" answered by 0x16, 0x11
// and a command byte open an operation, programmed bytes are taken one per DSR readiness, a
// read streams the chip back at line speed. Both directions move one byte per byteTime, each
// byte due one byte time after the one before it, however late its event ran. While asked to,
// it records every byte and DSR edge with its time.
class ProgrammerSimulator {
  public:
    ProgrammerSimulator(Scheduler& scheduler, SimulatorConfig config = {});
    ~ProgrammerSimulator();
    ProgrammerSimulator(const ProgrammerSimulator&) = delete;
    ProgrammerSimulator& operator=(const ProgrammerSimulator&) = delete;

    SimulatorConfig& config() { return config_; }
    void setSwitchedOn(bool on);

    // The chip in the socket as the unit sees it, one memory per device code (0xFF when new).
    std::vector<std::uint8_t>& memory(std::uint8_t deviceCode);

    // Off at first: a program that runs for days must not grow a record nobody reads.
    void setRecording(bool on) { recording_ = on; }
    const std::vector<LineEvent>& record() const { return record_; }
    std::vector<std::uint8_t> bytesFromHost() const;
    std::vector<std::uint8_t> bytesToHost() const;
    void clearRecord() { record_.clear(); }

    // The host's side of the line.
    void connect(bool connected);
    bool dsr() const { return connected_ && dsr_; }
    int hostInCount() const { return static_cast<int>(hostRx_.size()); }
    std::optional<std::uint8_t> hostInput();
    void hostDiscardInput() { hostRx_.clear(); }
    // Drops what has come, and then every byte of the unit that completes before it could
    // answer what the host sends from now on, until the first byte that counts.
    void hostBeginExchange();
    std::uint32_t dsrChangeCount() const { return dsrChanges_; }
    int hostOutCount() const { return static_cast<int>(hostTx_.size()); }
    void hostOutput(std::uint8_t byte);
    // A byte handed over ahead of the unit's readiness, as a link whose own thread waits for
    // DSR takes it: written at the first rise of DSR with the change count other than
    // sinceCount, at the very time of the rise, or at once when that has come already. One at
    // a time.
    bool hostHandOver(std::uint8_t byte, std::uint32_t sinceCount);
    // Once the byte handed over is written, and once only: the change count before its write.
    std::optional<std::uint32_t> hostHandedWritten() { return std::exchange(handedWritten_, {}); }
    // Takes the byte handed over back unless it was written; tells what hostHandedWritten would.
    std::optional<std::uint32_t> hostTakeBack();
    // Runs inside each write of the host, once the byte is queued and before the host looks
    // at the line again: a test lets time pass there, as a busy machine holds a program up.
    void setAfterHostWrite(std::function<void(std::uint8_t)> hook) {
        afterHostWrite_ = std::move(hook);
    }

  private:
    enum class Mode { Idle, AwaitCommand, Programming, Programmed, Streaming, Silent };

    struct HandedByte {
        std::uint8_t byte;
        std::uint32_t sinceCount;
    };

    // at: when the edge happens in the unit's own time, where its event may run later.
    void setDsr(bool level, std::optional<Nanos> at = std::nullopt);
    void hostOutputAt(std::uint8_t byte, Nanos at);
    void writeHandedIfReady(Nanos at);
    void hostByteSent();
    void deviceByteSent();
    void deviceSend(std::uint8_t byte);
    void deviceReceive(std::uint8_t byte);
    void startOperation();
    void command(std::uint8_t byte);
    void programByte(std::uint8_t byte);
    void acknowledge(Nanos busyFor);
    // Runs callback delay after the end of the host's latest byte.
    Scheduler::Id scheduleAfterReceived(Nanos delay, std::function<void()> callback);
    // The unit is ready and waits for its host; silence from now on ends the exchange.
    void awaitHost();
    void stopStreaming();
    void cutStreamShort();
    void scheduleHostByte(Nanos due);
    void scheduleDeviceByte(Nanos due);
    bool countsForExchange() const;
    bool countDataByte();
    void record(LineEvent::Kind kind, std::uint8_t byte, Nanos at);

    Scheduler& scheduler_;
    SimulatorConfig config_;
    std::map<std::uint8_t, std::vector<std::uint8_t>> memories_;
    std::vector<LineEvent> record_;
    bool recording_ = false;
    std::function<void(std::uint8_t)> afterHostWrite_;

    bool connected_ = false;
    bool dsr_ = true;
    std::deque<std::uint8_t> hostTx_;
    std::deque<std::uint8_t> hostRx_;
    std::deque<std::uint8_t> deviceTx_;
    std::optional<Scheduler::Id> hostTxEvent_;
    std::optional<Scheduler::Id> deviceTxEvent_;
    Nanos hostTxDue_ = 0;
    Nanos deviceTxDue_ = 0;
    std::uint32_t dsrChanges_ = 0;
    std::optional<HandedByte> handed_;
    std::optional<std::uint32_t> handedWritten_;

    // The quiet start of an exchange, as the host's port sees it.
    bool exchangeFiltering_ = false;
    std::optional<Nanos> lastHostByteAt_; // since the exchange began
    std::optional<Scheduler::Id> dsrEvent_;
    std::optional<Scheduler::Id> replyEvent_;
    std::optional<Scheduler::Id> quietEvent_;

    Mode mode_ = Mode::Idle;
    std::uint8_t code_ = 0;
    int chipAddress_ = 0; // next chip address to program, from 0
    int expected_ = 0;    // programmed bytes the unit takes for this part
    int moved_ = 0;       // data bytes of this operation so far
};

} // namespace korvanel
