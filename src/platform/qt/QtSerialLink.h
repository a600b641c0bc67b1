// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/SerialLink.h"
#include "platform/qt/DeviceLock.h"
#include "platform/qt/DsrWatcher.h"
#include "platform/qt/ModemLines.h"

#include <QObject>
#include <QSerialPort>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace korvanel {

// One real serial device, named the way the system names it (/dev/ttyUSB0, COM3, ...). A
// watcher thread wakes the event loop when DSR changes; everything else runs on the thread
// that owns the link. An open link holds its device for itself, whatever name another link or
// program reaches it by.
class QtSerialLink final : public SerialLink {
  public:
    using ModemLinesFactory = std::function<std::unique_ptr<ModemLines>(
        const std::string& deviceName, long long descriptor)>;

    explicit QtSerialLink(
        std::string deviceName, ModemLinesFactory modemLines = systemModemLines,
        std::chrono::microseconds dsrPollInterval = DsrWatcher::defaultPollInterval);
    ~QtSerialLink() override;
    QtSerialLink(const QtSerialLink&) = delete;
    QtSerialLink& operator=(const QtSerialLink&) = delete;

    const std::string& deviceName() const { return deviceName_; }
    // Whether DSR changes are watched by looking at the line now and then, for want of a
    // driver that tells of them.
    bool dsrPolled() const { return watcher_ && watcher_->polling(); }

    int commPort() const override { return commPort_; }
    bool setCommPort(int port) override;
    bool portOpen() const override { return port_.isOpen(); }
    bool setPortOpen(bool open) override;
    bool dsrHolding() const override;
    int inBufferCount() const override;
    void discardInput() override;
    int outBufferCount() const override;
    void beginExchange() override;
    std::optional<std::uint8_t> input() override;
    void output(std::uint8_t byte) override;
    std::optional<std::uint32_t> dsrChangeCount() const override;
    // Written by the DSR watcher's thread at the unit's readiness, where the driver counts DSR
    // changes.
    bool handOver(std::uint8_t byte, std::uint32_t sinceCount) override;
    std::optional<std::uint32_t> handedByteWritten() override;
    std::optional<std::uint32_t> takeBackHandedByte() override;
    // The device went away under the open port (a USB adapter pulled, a pseudo-terminal's other
    // side closed).
    bool portLost() const override;
    // Why the last attempt to open the device failed.
    std::string errorText() const override { return lastError_; }
    bool accessDenied() const override { return accessDenied_; }
    std::optional<PortInUse> inUse() const override { return inUse_; }

  private:
    using Clock = std::chrono::steady_clock;

    void close();
    // Qt reports a port in use and a port this user may not open alike; only the second is
    // mended by the user's groups.
    static bool deniedToThisUser(const std::string& device);
    void wakeEventLoop();
    void dropLeftovers() const;
    int driverOutQueue() const;
    // What the watcher's write means for the link: counted as the link's own output; a write
    // that failed is made again the usual way, where the byte may still go.
    std::optional<std::uint32_t> accountFor(const std::optional<DsrWatcher::Written>& written,
                                            bool writeFailedAgain);
    bool transmitterBusy() const;

    std::string deviceName_;
    ModemLinesFactory makeModemLines_;
    std::chrono::microseconds dsrPollInterval_;
    std::string lastError_;
    bool accessDenied_ = false;
    std::optional<PortInUse> inUse_;
    DeviceLock lock_;
    // Reading the modem lines and dropping leftovers happen in const queries.
    mutable QSerialPort port_;
    int commPort_ = 1;

    // Receives the watcher's wake-ups on the link's thread; one at a time is enough.
    QObject wakeTarget_;
    std::atomic<bool> wakePending_{false};
    std::shared_ptr<ModemLines> lines_;
    std::unique_ptr<DsrWatcher> watcher_;
    std::optional<std::uint32_t> dsrChangesAtOpen_;
    mutable bool dsrCountSeenMoving_ = false;

    // The earliest time the last byte sent can have left the port: its write, or the byte
    // before it leaving, plus one byte time.
    Clock::time_point lastByteLeaves_{};
    // Set by beginExchange until the first byte that counts.
    mutable bool exchangeQuiet_ = false;
    bool sentInExchange_ = false;
};

} // namespace korvanel
