// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/QtSerialLink.h"

#include "link/Protocol.h"
#include "texts/SharedTexts.h"

#include <QMetaObject>
#include <QtGlobal>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <utility>

// Windows only, never built: no Qt 6 for Windows where we build (README, "Windows").
#if defined(Q_OS_WIN)
#include <qt_windows.h>
#else
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace korvanel {

namespace {

constexpr int maxCount = 32767;

using protocol::byteTime;

long long descriptorOf(const QSerialPort& port) {
// Windows only, never built: no Qt 6 for Windows where we build (README, "Windows").
#if defined(Q_OS_WIN)
    return reinterpret_cast<long long>(port.handle());
#else
    return port.handle();
#endif
}

// The user's words for the causes met every day, naming the device; the system's for the rest.
std::string openErrorText(int error, const std::string& device) {
    switch (error) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
        return texts::shared().deviceMissing(device);
    case EACCES:
    case EPERM:
        return texts::shared().deviceAccessDenied(device);
    default:
        return std::generic_category().message(error);
    }
}

// From the DSR watcher's thread, beside Qt's own use of the port, which has nothing queued
// while a byte is handed over.
bool writeToPort(long long descriptor, std::uint8_t byte) {
// Windows only, never built: no Qt 6 for Windows where we build (README, "Windows").
#if defined(Q_OS_WIN)
    // Qt opens the port for overlapped use, so every write needs an OVERLAPPED of its own.
    const HANDLE port = reinterpret_cast<HANDLE>(descriptor);
    OVERLAPPED overlapped{};
    overlapped.hEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (overlapped.hEvent == nullptr) {
        return false;
    }
    DWORD written = 0;
    bool ok = ::WriteFile(port, &byte, 1, &written, &overlapped) != 0;
    if (!ok && ::GetLastError() == ERROR_IO_PENDING) {
        ok = ::GetOverlappedResult(port, &overlapped, &written, TRUE) != 0;
    }
    ::CloseHandle(overlapped.hEvent);
    return ok && written == 1;
#else
    for (;;) {
        const ssize_t written = ::write(static_cast<int>(descriptor), &byte, 1);
        if (written == 1) {
            return true;
        }
        if (written < 0 && errno == EINTR) {
            continue;
        }
        return false;
    }
#endif
}

int clampCount(qint64 count) {
    return static_cast<int>(std::clamp<qint64>(count, 0, maxCount));
}

} // namespace

QtSerialLink::QtSerialLink(std::string deviceName, ModemLinesFactory modemLines,
                           std::chrono::microseconds dsrPollInterval)
    : deviceName_(std::move(deviceName)), makeModemLines_(std::move(modemLines)),
      dsrPollInterval_(dsrPollInterval) {
    port_.setPortName(QString::fromStdString(deviceName_));
    port_.setBaudRate(QSerialPort::Baud9600);
    port_.setDataBits(QSerialPort::Data8);
    port_.setParity(QSerialPort::NoParity);
    port_.setStopBits(QSerialPort::OneStop);
    port_.setFlowControl(QSerialPort::NoFlowControl);
}

QtSerialLink::~QtSerialLink() {
    close();
}

bool QtSerialLink::setCommPort(int port) {
    if (portOpen() || port < 1 || port > 255) {
        return false;
    }
    commPort_ = port;
    return true;
}

bool QtSerialLink::setPortOpen(bool open) {
    if (!open) {
        close();
        return true;
    }
    // Opened once only: a second open of the same port is a port in use.
    if (portOpen()) {
        return false;
    }
    accessDenied_ = false;
    inUse_.reset();
    // Every name of the device, a /dev/serial/by-id link or the node itself, opens the same.
    const std::string device = resolveDevice(deviceName_);
    switch (lock_.acquire(device)) {
    case DeviceLock::Outcome::Busy:
        lastError_ = std::generic_category().message(EBUSY);
        inUse_ = findHolder(device);
        return false;
    case DeviceLock::Outcome::Failed:
        lastError_ = openErrorText(lock_.error(), device);
        accessDenied_ = deniedToThisUser(device);
        return false;
    case DeviceLock::Outcome::Locked:
        break;
    }
    // A file or a device of another kind opens and locks like a port; only a terminal has the
    // line settings of one.
    if (!lock_.lockedTerminal()) {
        lock_.release();
        lastError_ = texts::shared().notSerialPort(device);
        return false;
    }
    port_.setPortName(QString::fromStdString(device));
    if (!port_.open(QIODevice::ReadWrite)) {
        lock_.release();
        const QSerialPort::SerialPortError error = port_.error();
        const bool permission = error == QSerialPort::PermissionError;
        lastError_ = port_.errorString().toStdString();
        port_.clearError();
        accessDenied_ = deniedToThisUser(device);
        if (error == QSerialPort::DeviceNotFoundError) {
            lastError_ = texts::shared().deviceMissing(device);
        } else if (accessDenied_) {
            lastError_ = texts::shared().deviceAccessDenied(device);
        }
        // What is left of Qt's permission errors is a port in use: its lock file held by a
        // program that takes no lock of ours, or a Windows port open elsewhere.
        if (permission && !accessDenied_) {
            inUse_ = findHolder(device);
        }
        return false;
    }
    const long long descriptor = descriptorOf(port_);
    setLowLatency(descriptor);
    lines_ = makeModemLines_(deviceName_, descriptor);
    if (!lines_) {
        lastError_ = std::generic_category().message(errno);
        close();
        return false;
    }
    lastError_.clear();
    dsrChangesAtOpen_ = lines_->dsrChanges();
    dsrCountSeenMoving_ = false;
    lastByteLeaves_ = {};
    exchangeQuiet_ = false;
    watcher_ = std::make_unique<DsrWatcher>(
        lines_, [this] { wakeEventLoop(); }, dsrPollInterval_,
        [descriptor](std::uint8_t byte) { return writeToPort(descriptor, byte); });
    return true;
}

bool QtSerialLink::deniedToThisUser([[maybe_unused]] const std::string& device) {
// Windows only, never built: no Qt 6 for Windows where we build (README, "Windows").
#if defined(Q_OS_WIN)
    return false;
#else
    return ::access(device.c_str(), R_OK | W_OK) != 0 && errno == EACCES;
#endif
}

void QtSerialLink::close() {
    // The watcher goes first: it uses the port's lines until it has stopped.
    watcher_.reset();
    lines_.reset();
    port_.close();
    lock_.release();
    exchangeQuiet_ = false;
}

// Runs on the watcher's thread. The queued call does nothing itself: the event loop, once
// woken, returns to the waiting code, which looks at the line again.
void QtSerialLink::wakeEventLoop() {
    if (wakePending_.exchange(true)) {
        return;
    }
    QMetaObject::invokeMethod(
        &wakeTarget_, [this] { wakePending_ = false; }, Qt::QueuedConnection);
}

bool QtSerialLink::dsrHolding() const {
    if (!portOpen() || !lines_) {
        return false;
    }
    // A pseudo-terminal has no modem lines: DSR reads as low there.
    const std::optional<bool> level = lines_->dsr();
    if (!level) {
        return false;
    }
    watcher_->levelSeen(*level);
    return *level;
}

std::optional<std::uint32_t> QtSerialLink::dsrChangeCount() const {
    if (!portOpen() || !lines_ || !dsrChangesAtOpen_) {
        return std::nullopt;
    }
    const std::optional<std::uint32_t> count = lines_->dsrChanges();
    if (!count) {
        return std::nullopt;
    }
    // Some drivers answer the query but never count: a count is trusted once it has moved.
    if (!dsrCountSeenMoving_) {
        if (*count == *dsrChangesAtOpen_) {
            return std::nullopt;
        }
        dsrCountSeenMoving_ = true;
    }
    return *count - *dsrChangesAtOpen_;
}

bool QtSerialLink::handOver(std::uint8_t byte, std::uint32_t sinceCount) {
    // Only a count that has been seen moving tells a new readiness; Qt's own queue must be
    // empty, or the byte would overtake it.
    if (!portOpen() || !watcher_ || !dsrChangeCount() || port_.bytesToWrite() > 0) {
        return false;
    }
    return watcher_->handOver(byte, sinceCount + *dsrChangesAtOpen_);
}

std::optional<std::uint32_t> QtSerialLink::handedByteWritten() {
    return watcher_ ? accountFor(watcher_->written(), true) : std::nullopt;
}

std::optional<std::uint32_t> QtSerialLink::takeBackHandedByte() {
    return watcher_ ? accountFor(watcher_->takeBack(), false) : std::nullopt;
}

std::optional<std::uint32_t>
QtSerialLink::accountFor(const std::optional<DsrWatcher::Written>& written, bool writeFailedAgain) {
    if (!written || (!written->ok && !writeFailedAgain)) {
        return std::nullopt;
    }
    if (!written->ok) {
        const std::optional<std::uint32_t> count = dsrChangeCount();
        output(written->byte);
        return count.value_or(written->countBefore - *dsrChangesAtOpen_);
    }
    lastByteLeaves_ = std::max(lastByteLeaves_, written->at) + byteTime;
    sentInExchange_ = true;
    return written->countBefore - *dsrChangesAtOpen_;
}

// Asked of the device now rather than of Qt's last error, which stays until cleared.
bool QtSerialLink::portLost() const {
    if (!portOpen()) {
        return false;
    }
// Windows only, never built: no Qt 6 for Windows where we build (README, "Windows").
#if defined(Q_OS_WIN)
    return port_.error() == QSerialPort::ResourceError;
#else
    // A terminal whose device went away is hung up.
    pollfd status{port_.handle(), 0, 0};
    return ::poll(&status, 1, 0) == 1 && (status.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
#endif
}

int QtSerialLink::inBufferCount() const {
    if (!portOpen()) {
        return 0;
    }
    dropLeftovers();
    return clampCount(port_.bytesAvailable());
}

void QtSerialLink::discardInput() {
    if (!portOpen()) {
        return;
    }
    // Empties Qt's buffer and the driver's input queue alike.
    port_.clear(QSerialPort::Input);
}

void QtSerialLink::beginExchange() {
    discardInput();
    exchangeQuiet_ = portOpen();
    sentInExchange_ = false;
}

// The time a byte arrived is not known here, only the time it is looked at, which is later. So
// a byte is dropped only when it is certain not to be an answer: when it is seen before an
// answer to the host's latest byte could have ended (one byte time after that byte left), or
// when more bytes wait than an answer could have sent since then, the oldest being the extra.
// A leftover that reaches the program late enough may still count; an answer never is dropped,
// since the time the host's byte left is taken at its earliest.
void QtSerialLink::dropLeftovers() const {
    if (!exchangeQuiet_ || port_.bytesAvailable() == 0) {
        return;
    }
    const Clock::time_point firstAnswerEnds = lastByteLeaves_ + byteTime;
    const Clock::time_point now = Clock::now();
    if (!sentInExchange_ || now < firstAnswerEnds) {
        port_.clear(QSerialPort::Input);
        return;
    }
    const qint64 possibleAnswers = (now - firstAnswerEnds) / byteTime + 1;
    const qint64 extra = port_.bytesAvailable() - possibleAnswers;
    if (extra > 0) {
        port_.skip(extra);
    }
    exchangeQuiet_ = false;
}

int QtSerialLink::outBufferCount() const {
    if (!portOpen()) {
        return 0;
    }
    const qint64 queued = port_.bytesToWrite() + driverOutQueue();
    if (queued > 0) {
        return clampCount(queued);
    }
    // The driver's queue is empty before the last byte has left: the UART's shift register,
    // or a USB adapter's own buffer, still holds it.
    return transmitterBusy() || Clock::now() < lastByteLeaves_ ? 1 : 0;
}

int QtSerialLink::driverOutQueue() const {
// Windows only, never built: no Qt 6 for Windows where we build (README, "Windows").
#if defined(Q_OS_WIN)
    COMSTAT status{};
    DWORD errors = 0;
    if (!ClearCommError(port_.handle(), &errors, &status)) {
        return 0;
    }
    return static_cast<int>(std::min<DWORD>(status.cbOutQue, maxCount));
#else
    int queued = 0;
    if (::ioctl(port_.handle(), TIOCOUTQ, &queued) != 0) {
        return 0;
    }
    return queued;
#endif
}

bool QtSerialLink::transmitterBusy() const {
#if defined(TIOCSERGETLSR)
    unsigned int status = 0;
    return ::ioctl(port_.handle(), TIOCSERGETLSR, &status) == 0 && (status & TIOCSER_TEMT) == 0;
#else
    return false;
#endif
}

std::optional<std::uint8_t> QtSerialLink::input() {
    if (!portOpen()) {
        return std::nullopt;
    }
    dropLeftovers();
    char byte = 0;
    if (!port_.getChar(&byte)) {
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(byte);
}

void QtSerialLink::output(std::uint8_t byte) {
    if (!portOpen()) {
        return;
    }
    lastByteLeaves_ = std::max(lastByteLeaves_, Clock::now()) + byteTime;
    sentInExchange_ = true;
    port_.putChar(static_cast<char>(byte));
    // Qt otherwise hands the byte to the driver only on a later pass of the event loop, and
    // the protocol times each byte from the moment it goes out.
    port_.flush();
}

} // namespace korvanel
