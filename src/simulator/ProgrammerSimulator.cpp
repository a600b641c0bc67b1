// SPDX-License-Identifier: GPL-3.0-or-later
#include "simulator/ProgrammerSimulator.h"

#include "catalogue/Catalogue.h"
#include "link/Protocol.h"

#include <algorithm>

namespace korvanel {

namespace {

std::optional<int> chipSizeForCode(std::uint8_t code) {
    const auto it = std::find_if(catalogue.begin(), catalogue.end(), [code](const DeviceEntry& e) {
        return e.code == code || e.suffixCode == code;
    });
    if (it == catalogue.end()) {
        return std::nullopt;
    }
    return it->size;
}

// The MDA2062 keeps two factory bytes that programming never touches.
bool mdaProtected(int chipAddress) {
    return isMdaSkippedAddress(chipAddress + 1);
}

} // namespace

ProgrammerSimulator::ProgrammerSimulator(Scheduler& scheduler, SimulatorConfig config)
    : scheduler_(scheduler), config_(std::move(config)), dsr_(config_.switchedOn) {}

ProgrammerSimulator::~ProgrammerSimulator() {
    for (auto event : {hostTxEvent_, deviceTxEvent_, dsrEvent_, replyEvent_, quietEvent_}) {
        if (event) {
            scheduler_.cancel(*event);
        }
    }
}

void ProgrammerSimulator::setSwitchedOn(bool on) {
    config_.switchedOn = on;
    if (!on) {
        // A unit without power finishes nothing it had begun.
        stopStreaming();
        for (auto* event : {&dsrEvent_, &replyEvent_, &quietEvent_}) {
            if (*event) {
                scheduler_.cancel(**event);
                event->reset();
            }
        }
        mode_ = Mode::Idle;
    }
    setDsr(on);
    writeHandedIfReady(scheduler_.now());
}

std::vector<std::uint8_t>& ProgrammerSimulator::memory(std::uint8_t deviceCode) {
    auto it = memories_.find(deviceCode);
    if (it == memories_.end()) {
        const auto size = static_cast<std::size_t>(chipSizeForCode(deviceCode).value_or(0));
        it = memories_.emplace(deviceCode, std::vector<std::uint8_t>(size, 0xFF)).first;
    }
    return it->second;
}

std::vector<std::uint8_t> ProgrammerSimulator::bytesFromHost() const {
    std::vector<std::uint8_t> bytes;
    for (const auto& e : record_) {
        if (e.kind == LineEvent::Kind::HostToDevice) {
            bytes.push_back(e.byte);
        }
    }
    return bytes;
}

std::vector<std::uint8_t> ProgrammerSimulator::bytesToHost() const {
    std::vector<std::uint8_t> bytes;
    for (const auto& e : record_) {
        if (e.kind == LineEvent::Kind::DeviceToHost) {
            bytes.push_back(e.byte);
        }
    }
    return bytes;
}

void ProgrammerSimulator::connect(bool connected) {
    connected_ = connected;
    hostRx_.clear();
    exchangeFiltering_ = false;
    dsrChanges_ = 0;
    handed_.reset();
    handedWritten_.reset();
    if (!connected) {
        // What the host had queued dies with the port.
        hostTx_.clear();
        if (hostTxEvent_) {
            scheduler_.cancel(*hostTxEvent_);
            hostTxEvent_.reset();
        }
    }
}

std::optional<std::uint8_t> ProgrammerSimulator::hostInput() {
    if (hostRx_.empty()) {
        return std::nullopt;
    }
    const auto byte = hostRx_.front();
    hostRx_.pop_front();
    return byte;
}

void ProgrammerSimulator::hostBeginExchange() {
    hostRx_.clear();
    exchangeFiltering_ = true;
    lastHostByteAt_.reset();
}

bool ProgrammerSimulator::countsForExchange() const {
    return lastHostByteAt_ && deviceTxDue_ >= *lastHostByteAt_ + byteTime;
}

void ProgrammerSimulator::hostOutput(std::uint8_t byte) {
    hostOutputAt(byte, scheduler_.now());
}

bool ProgrammerSimulator::hostHandOver(std::uint8_t byte, std::uint32_t sinceCount) {
    if (!connected_ || handed_ || handedWritten_) {
        return false;
    }
    handed_ = HandedByte{byte, sinceCount};
    writeHandedIfReady(scheduler_.now());
    return true;
}

std::optional<std::uint32_t> ProgrammerSimulator::hostTakeBack() {
    handed_.reset();
    return hostHandedWritten();
}

void ProgrammerSimulator::writeHandedIfReady(Nanos at) {
    if (!handed_ || !dsr() || dsrChanges_ == handed_->sinceCount) {
        return;
    }
    const std::uint8_t byte = handed_->byte;
    handed_.reset();
    handedWritten_ = dsrChanges_;
    hostOutputAt(byte, at);
}

// at: when the host wrote the byte, which a real clock's event may run after.
void ProgrammerSimulator::hostOutputAt(std::uint8_t byte, Nanos at) {
    hostTx_.push_back(byte);
    if (!hostTxEvent_) {
        scheduleHostByte(std::max(at, hostTxDue_) + byteTime);
    }
    if (afterHostWrite_) {
        afterHostWrite_(byte);
    }
}

void ProgrammerSimulator::scheduleHostByte(Nanos due) {
    hostTxDue_ = due;
    hostTxEvent_ = scheduler_.schedule(due - scheduler_.now(), [this] { hostByteSent(); });
}

void ProgrammerSimulator::hostByteSent() {
    hostTxEvent_.reset();
    const auto byte = hostTx_.front();
    hostTx_.pop_front();
    lastHostByteAt_ = hostTxDue_;
    record(LineEvent::Kind::HostToDevice, byte, hostTxDue_);
    deviceReceive(byte);
    if (!hostTx_.empty()) {
        scheduleHostByte(hostTxDue_ + byteTime);
    }
}

void ProgrammerSimulator::deviceSend(std::uint8_t byte) {
    deviceTx_.push_back(byte);
    if (!deviceTxEvent_) {
        scheduleDeviceByte(scheduler_.now() + byteTime);
    }
}

void ProgrammerSimulator::scheduleDeviceByte(Nanos due) {
    deviceTxDue_ = due;
    deviceTxEvent_ = scheduler_.schedule(due - scheduler_.now(), [this] { deviceByteSent(); });
}

void ProgrammerSimulator::deviceByteSent() {
    deviceTxEvent_.reset();
    const auto byte = deviceTx_.front();
    deviceTx_.pop_front();
    record(LineEvent::Kind::DeviceToHost, byte, deviceTxDue_);
    if (connected_) {
        if (!exchangeFiltering_) {
            hostRx_.push_back(byte);
        } else if (countsForExchange()) {
            exchangeFiltering_ = false;
            hostRx_.push_back(byte);
        }
    }
    if (!deviceTx_.empty()) {
        scheduleDeviceByte(deviceTxDue_ + byteTime);
    } else if (mode_ == Mode::Streaming) {
        mode_ = Mode::Idle;
    }
}

void ProgrammerSimulator::deviceReceive(std::uint8_t byte) {
    if (!config_.switchedOn) {
        return;
    }
    if (quietEvent_) {
        scheduler_.cancel(*quietEvent_);
        quietEvent_.reset();
    }
    switch (mode_) {
    case Mode::Programming:
        programByte(byte);
        return;
    case Mode::AwaitCommand:
        command(byte);
        return;
    case Mode::Silent:
        // The last bytes it moved may still be going out; a new request stops them as it
        // would any read, though the unit answers nothing more.
        cutStreamShort();
        return;
    case Mode::Streaming:
        // A new request cuts a read short; the unit listens while it sends.
        cutStreamShort();
        mode_ = Mode::Idle;
        break;
    case Mode::Programmed:
        // The host pads a short buffer to the chip; the unit takes the padding it has no room
        // for without writing it, ready again at once.
        if (byte != protocol::identify && byte != protocol::start) {
            acknowledge(0);
            return;
        }
        mode_ = Mode::Idle;
        break;
    case Mode::Idle:
        break;
    }
    if (byte == protocol::identify) {
        const auto reply = config_.identReply;
        auto answer = [this, reply] {
            replyEvent_.reset();
            for (auto b : reply) {
                deviceSend(b);
            }
        };
        if (config_.replyDelay > 0) {
            replyEvent_ = scheduler_.schedule(config_.replyDelay, answer);
        } else {
            answer();
        }
    } else if (byte == protocol::start) {
        startOperation();
    }
}

void ProgrammerSimulator::startOperation() {
    mode_ = Mode::AwaitCommand;
    moved_ = 0;
    if (config_.commandDsrDelay > 0) {
        setDsr(false);
        dsrEvent_ = scheduleAfterReceived(config_.commandDsrDelay, [this] {
            dsrEvent_.reset();
            setDsr(true);
            awaitHost();
        });
    } else {
        awaitHost();
    }
}

void ProgrammerSimulator::awaitHost() {
    if (quietEvent_) {
        scheduler_.cancel(*quietEvent_);
    }
    quietEvent_ = scheduler_.schedule(config_.hostQuietReset, [this] {
        quietEvent_.reset();
        if (mode_ == Mode::AwaitCommand || mode_ == Mode::Programming) {
            mode_ = Mode::Idle;
        }
    });
}

void ProgrammerSimulator::command(std::uint8_t byte) {
    code_ = static_cast<std::uint8_t>(byte & ~protocol::readFlag);
    const auto size = chipSizeForCode(code_);
    if (!size) {
        mode_ = Mode::Idle;
        return;
    }
    if ((byte & protocol::readFlag) == 0) {
        mode_ = Mode::Programming;
        chipAddress_ = 0;
        expected_ = code_ == protocol::mdaCommand ? *size - 2 : *size;
        // Ready for the first byte to program, which a host cut off now never sends.
        awaitHost();
        return;
    }
    mode_ = Mode::Streaming;
    for (auto b : memory(code_)) {
        if (!countDataByte()) {
            return;
        }
        deviceSend(b);
    }
    for (int i = 0; i < config_.extraBytes; ++i) {
        deviceSend(config_.extraByteValue);
    }
}

// False once the unit has moved the bytes it may move before it falls silent.
bool ProgrammerSimulator::countDataByte() {
    if (config_.silentAfter && moved_ >= *config_.silentAfter) {
        mode_ = Mode::Silent;
        return false;
    }
    ++moved_;
    return true;
}

void ProgrammerSimulator::programByte(std::uint8_t byte) {
    if (!countDataByte()) {
        setDsr(false, hostTxDue_);
        return;
    }
    if (code_ == protocol::mdaCommand) {
        while (mdaProtected(chipAddress_)) {
            ++chipAddress_;
        }
    }
    auto& chip = memory(code_);
    const bool cellTakesWrites =
        !config_.ignoresWritesFrom || chipAddress_ < *config_.ignoresWritesFrom;
    if (cellTakesWrites && chipAddress_ < static_cast<int>(chip.size())) {
        chip[static_cast<std::size_t>(chipAddress_)] = byte;
    }
    ++chipAddress_;
    if (--expected_ == 0) {
        mode_ = Mode::Programmed;
    }
    acknowledge(config_.writeTime);
}

// DSR falls while the unit takes the byte and rises when it is ready for the next.
void ProgrammerSimulator::acknowledge(Nanos busyFor) {
    if (!config_.showsBusy) {
        awaitHost();
        return;
    }
    setDsr(false, hostTxDue_);
    const Nanos readyAt = hostTxDue_ + busyFor;
    dsrEvent_ = scheduleAfterReceived(busyFor, [this, readyAt] {
        dsrEvent_.reset();
        if (mode_ != Mode::Silent) {
            setDsr(true, readyAt);
            awaitHost();
            writeHandedIfReady(readyAt);
        }
    });
}

// On a real clock the event for the host's byte runs a little after the byte ended; timing the
// unit's answer from then would add that lateness to every byte, and the demo would run slower
// than the line.
Scheduler::Id ProgrammerSimulator::scheduleAfterReceived(Nanos delay,
                                                         std::function<void()> callback) {
    return scheduler_.schedule(hostTxDue_ + delay - scheduler_.now(), std::move(callback));
}

void ProgrammerSimulator::cutStreamShort() {
    // A byte whose first bit is already on the line arrives whole; one that would only start
    // now never does.
    const bool byteInFlight = deviceTxEvent_ && deviceTxDue_ - byteTime < scheduler_.now();
    if (config_.finishesByteInFlight && byteInFlight) {
        deviceTx_.resize(1);
        return;
    }
    stopStreaming();
}

void ProgrammerSimulator::stopStreaming() {
    deviceTx_.clear();
    if (deviceTxEvent_) {
        scheduler_.cancel(*deviceTxEvent_);
        deviceTxEvent_.reset();
    }
}

void ProgrammerSimulator::setDsr(bool level, std::optional<Nanos> at) {
    if (level == dsr_) {
        return;
    }
    dsr_ = level;
    ++dsrChanges_;
    record(level ? LineEvent::Kind::DsrRise : LineEvent::Kind::DsrFall, 0,
           at.value_or(scheduler_.now()));
}

void ProgrammerSimulator::record(LineEvent::Kind kind, std::uint8_t byte, Nanos at) {
    if (!recording_) {
        return;
    }
    record_.push_back({at, kind, byte});
}

} // namespace korvanel
