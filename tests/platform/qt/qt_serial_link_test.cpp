// SPDX-License-Identifier: GPL-3.0-or-later
#include "PseudoTerminal.h"
#include "platform/qt/DsrWatcher.h"
#include "platform/qt/QtEventPump.h"
#include "platform/qt/QtSerialLink.h"

#include <QElapsedTimer>
#include <QTest>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

using korvanel::QtEventPump;
using korvanel::QtSerialLink;

namespace {

constexpr int waitMs = 5000;

// A pseudo-terminal: the link opens the terminal side by name, the test plays the device on
// the controlling side. The test also keeps its own descriptor of the terminal side, opened
// before the link takes the device for itself, to see what waits in the driver.
class PtyPair {
  public:
    PtyPair() {
        if (pty_.valid()) {
            terminal_ = ::open(pty_.terminalName().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        }
    }
    ~PtyPair() {
        if (terminal_ >= 0) {
            ::close(terminal_);
        }
    }
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    bool valid() const { return pty_.valid() && terminal_ >= 0; }
    const std::string& terminalName() const { return pty_.terminalName(); }

    bool send(const std::vector<std::uint8_t>& bytes) const {
        return ::write(master_, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    }

    // Reads what the link sent, waiting up to waitMs for count bytes.
    std::vector<std::uint8_t> receive(std::size_t count) const {
        std::vector<std::uint8_t> bytes;
        while (bytes.size() < count) {
            pollfd ready{master_, POLLIN, 0};
            if (::poll(&ready, 1, waitMs) <= 0) {
                break;
            }
            std::uint8_t chunk[256];
            const ssize_t got = ::read(master_, chunk, sizeof chunk);
            if (got <= 0) {
                break;
            }
            bytes.insert(bytes.end(), chunk, chunk + got);
        }
        return bytes;
    }

    // Bytes the device has been sent and not read yet, looked at without waiting.
    int sentCount() const {
        int count = 0;
        return ::ioctl(master_, FIONREAD, &count) == 0 ? count : -1;
    }

    // The device goes away, as a USB adapter pulled out.
    void vanish() { pty_.closeMaster(); }

    // Bytes the driver holds for the terminal side that nobody has read yet.
    int driverInputCount() const {
        int count = 0;
        return ::ioctl(terminal_, FIONREAD, &count) == 0 ? count : -1;
    }

  private:
    korvanel::test::PseudoTerminal pty_;
    const int master_ = pty_.master();
    int terminal_ = -1;
};

// Modem lines driven by the test, with the kinds of driver met in the field: one that tells of
// every change, one that cannot, and one that accepts the wait for a change but never ends it
// (the interrupt still ends it unless the driver ignores that too).
class FakeModemLines final : public korvanel::ModemLines {
  public:
    enum class Driver { Notifies, CannotNotify, NeverTells, IgnoresInterrupts };

    explicit FakeModemLines(Driver driver, bool counts = true) : driver_(driver), counts_(counts) {}

    void setDsr(bool level) {
        const std::lock_guard lock(mutex_);
        if (level != dsr_) {
            dsr_ = level;
            ++changes_;
            ++notices_;
        }
        changed_.notify_all();
    }
    void release() {
        const std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }

    std::optional<bool> dsr() override {
        const std::lock_guard lock(mutex_);
        return dsr_;
    }
    std::optional<std::uint32_t> dsrChanges() override {
        const std::lock_guard lock(mutex_);
        return counts_ ? std::optional(changes_) : std::nullopt;
    }
    Wait waitForDsrChange() override {
        std::unique_lock lock(mutex_);
        if (driver_ == Driver::CannotNotify) {
            return Wait::Unsupported;
        }
        const std::uint32_t seen = notices_;
        changed_.wait(lock, [&] {
            return released_ || (interrupted_ && driver_ != Driver::IgnoresInterrupts) ||
                   (driver_ == Driver::Notifies && notices_ != seen);
        });
        if (interrupted_ && driver_ != Driver::IgnoresInterrupts) {
            interrupted_ = false;
            return Wait::Interrupted;
        }
        return Wait::Changed;
    }
    void interruptWait() override {
        const std::lock_guard lock(mutex_);
        interrupted_ = true;
        changed_.notify_all();
    }

  private:
    Driver driver_;
    bool counts_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool dsr_ = false;
    std::uint32_t changes_ = 100; // a driver counts from any start
    std::uint32_t notices_ = 0;
    bool interrupted_ = false;
    bool released_ = false;
};

// A link on the pty whose modem lines are the given fake; the link owns them once open.
std::unique_ptr<QtSerialLink> linkWithLines(const PtyPair& pty,
                                            std::shared_ptr<FakeModemLines> lines) {
    return std::make_unique<QtSerialLink>(
        pty.terminalName(),
        [lines](const std::string&, long long) -> std::unique_ptr<korvanel::ModemLines> {
            // Shares the fake with the test, which drives it.
            struct Shared final : korvanel::ModemLines {
                std::shared_ptr<FakeModemLines> fake;
                std::optional<bool> dsr() override { return fake->dsr(); }
                std::optional<std::uint32_t> dsrChanges() override { return fake->dsrChanges(); }
                Wait waitForDsrChange() override { return fake->waitForDsrChange(); }
                void interruptWait() override { fake->interruptWait(); }
            };
            auto shared = std::make_unique<Shared>();
            shared->fake = lines;
            return shared;
        });
}

// How long one pump took to return after DSR changed, in milliseconds, with the pump allowed to
// sleep far longer when nothing wakes it.
double pumpWakeAfterDsrChange(FakeModemLines& lines, bool level) {
    QtEventPump pump([] { return false; }, std::chrono::milliseconds(10'000));
    QCoreApplication::processEvents(); // whatever was pending before
    QElapsedTimer clock;
    std::atomic<qint64> changedAt{0};
    clock.start();
    std::thread device([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        changedAt = clock.nsecsElapsed();
        lines.setDsr(level);
    });
    do {
        pump.pumpEvents();
    } while (changedAt == 0);
    const qint64 returnedAt = clock.nsecsElapsed();
    device.join();
    return static_cast<double>(returnedAt - changedAt) / 1e6;
}

// The unit takes a byte, writes it and asks for the next: DSR falls and rises again. A wait
// for a change counts from its own start, as the driver's does, so a rise that comes before a
// busy machine lets the watcher wait again is not told; the sending loop, not tested here,
// looks at the line itself then. The unit's write time makes that rare.
void unitAsksAgain(FakeModemLines& lines) {
    lines.setDsr(false);
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    lines.setDsr(true);
}

std::vector<std::uint8_t> everyByteValue() {
    std::vector<std::uint8_t> bytes(256);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(i);
    }
    return bytes;
}

} // namespace

class TestQtSerialLink : public QObject {
    Q_OBJECT

  private slots:
    void movesEveryByteValueUnchangedBothWays();
    void inputTakesOneByteAtATime();
    void discardInputDropsBufferedAndDriverHeldBytesOnly();
    void outBufferCountFallsToZeroOnceTheByteHasLeft();
    void portNumberChangesOnlyWhileClosed();
    void reopensAfterClose();
    void reportsADeviceItCannotOpen();
    void dsrChangeWakesASleepingPump_data();
    void dsrChangeWakesASleepingPump();
    void watcherNeverToldOfChangesFallsBackToPolling();
    void closingDoesNotWaitForADriverThatIgnoresInterrupts();
    void dsrChangeCountIsGivenOnlyWhereTheDriverCounts_data();
    void dsrChangeCountIsGivenOnlyWhereTheDriverCounts();
    void newExchangeDropsWhatCameBeforeAnyAnswerCould();
    void newExchangeKeepsOnlyTheBytesAnAnswerCouldHaveSent();
    void outBufferCountHoldsUntilTheByteCanHaveLeft();
    void handedByteLeavesAtTheUnitsAskWithoutTheEventLoop_data();
    void handedByteLeavesAtTheUnitsAskWithoutTheEventLoop();
    void handedByteLeavesAtOnceWhenTheUnitHasAskedAlready();
    void handOverNeedsACountSeenMoving();
    void takenBackByteNeverLeaves();
    void stopRacingTheUnitsAskLeavesNoByteAfterIt();
    void takingBackWaitsForAWriteUnderWay();
    void portWhoseDeviceVanishedIsLost();
    void handedByteWhoseWriteFailsCountsAsTodaysWrite();
};

// Raw mode matters: the protocol's own bytes include XON (0x11), CR and the interrupt
// characters, which a terminal in its default mode would swallow or translate.
void TestQtSerialLink::movesEveryByteValueUnchangedBothWays() {
    PtyPair pty;
    QVERIFY(pty.valid());
    QtSerialLink link(pty.terminalName());
    QVERIFY2(link.setPortOpen(true), link.errorText().c_str());
    // A pseudo-terminal has no modem lines; the failed query must not harm the port.
    QVERIFY(!link.dsrHolding());

    const std::vector<std::uint8_t> all = everyByteValue();
    QVERIFY(pty.send(all));
    QVERIFY(QTest::qWaitFor([&] { return link.inBufferCount() == 256; }, waitMs));
    std::vector<std::uint8_t> received;
    while (const auto byte = link.input()) {
        received.push_back(*byte);
    }
    QCOMPARE(received, all);

    for (const std::uint8_t byte : all) {
        link.output(byte);
    }
    QCOMPARE(pty.receive(all.size()), all);
}

void TestQtSerialLink::inputTakesOneByteAtATime() {
    PtyPair pty;
    QVERIFY(pty.valid());
    QtSerialLink link(pty.terminalName());
    QVERIFY(link.setPortOpen(true));
    QVERIFY(!link.input().has_value());

    QVERIFY(pty.send({0x16, 0x00, 0xFF}));
    QVERIFY(QTest::qWaitFor([&] { return link.inBufferCount() == 3; }, waitMs));
    QCOMPARE(link.input(), std::optional<std::uint8_t>(0x16));
    QCOMPARE(link.inBufferCount(), 2);
    QCOMPARE(link.input(), std::optional<std::uint8_t>(0x00));
    QCOMPARE(link.inBufferCount(), 1);
    QCOMPARE(link.input(), std::optional<std::uint8_t>(0xFF));
    QCOMPARE(link.inBufferCount(), 0);
    QVERIFY(!link.input().has_value());
}

void TestQtSerialLink::discardInputDropsBufferedAndDriverHeldBytesOnly() {
    PtyPair pty;
    QVERIFY(pty.valid());
    QtSerialLink link(pty.terminalName());
    QVERIFY(link.setPortOpen(true));

    // Some bytes already in the link's buffer ...
    QVERIFY(pty.send({1, 2, 3}));
    QVERIFY(QTest::qWaitFor([&] { return link.inBufferCount() == 3; }, waitMs));
    // ... and more still in the driver, with no event processed since they came.
    QVERIFY(pty.send({4, 5}));
    QElapsedTimer waited;
    waited.start();
    while (pty.driverInputCount() < 2 && waited.elapsed() < waitMs) {
        ::usleep(1000);
    }
    QCOMPARE(pty.driverInputCount(), 2);

    link.discardInput();
    QCOMPARE(link.inBufferCount(), 0);
    QCOMPARE(pty.driverInputCount(), 0);

    QVERIFY(pty.send({6}));
    // Any byte that escaped the discard came before this one and would be taken first.
    QVERIFY(QTest::qWaitFor([&] { return link.inBufferCount() > 0; }, waitMs));
    QCOMPARE(link.input(), std::optional<std::uint8_t>(6));
    QVERIFY(!link.input().has_value());
}

void TestQtSerialLink::outBufferCountFallsToZeroOnceTheByteHasLeft() {
    PtyPair pty;
    QVERIFY(pty.valid());
    QtSerialLink link(pty.terminalName());
    QVERIFY(link.setPortOpen(true));
    QCOMPARE(link.outBufferCount(), 0);

    // The driver's queue of a pseudo-terminal always reads as empty, so only the count's return
    // to zero is seen here, not the bytes it held.
    link.output(0x56);
    QCOMPARE(pty.receive(1), std::vector<std::uint8_t>{0x56});
    QVERIFY(QTest::qWaitFor([&] { return link.outBufferCount() == 0; }, waitMs));
}

void TestQtSerialLink::portNumberChangesOnlyWhileClosed() {
    PtyPair pty;
    QVERIFY(pty.valid());
    QtSerialLink link(pty.terminalName());
    QVERIFY(link.setCommPort(255));
    QVERIFY(!link.setCommPort(256));
    QVERIFY(!link.setCommPort(0));
    QCOMPARE(link.commPort(), 255);

    QVERIFY(link.setPortOpen(true));
    QVERIFY(!link.setCommPort(2));
    QCOMPARE(link.commPort(), 255);
}

// Qt guards a device with a lock file while it is open; closing must give it back.
void TestQtSerialLink::reopensAfterClose() {
    PtyPair pty;
    QVERIFY(pty.valid());
    QtSerialLink link(pty.terminalName());
    QVERIFY(link.setPortOpen(true));
    QVERIFY(link.setPortOpen(false));
    QVERIFY(!link.portOpen());
    QCOMPARE(link.inBufferCount(), 0);
    QVERIFY2(link.setPortOpen(true), link.errorText().c_str());

    QVERIFY(pty.send({0x42}));
    QVERIFY(QTest::qWaitFor([&] { return link.inBufferCount() == 1; }, waitMs));
    QCOMPARE(link.input(), std::optional<std::uint8_t>(0x42));
}

void TestQtSerialLink::reportsADeviceItCannotOpen() {
    QtSerialLink link("/dev/ttyKorvanelNoSuchDevice");
    QVERIFY(!link.setPortOpen(true));
    QVERIFY(!link.portOpen());
    QVERIFY(!link.errorText().empty());
    QVERIFY(!link.dsrHolding());
    QCOMPARE(link.inBufferCount(), 0);
    QCOMPARE(link.outBufferCount(), 0);
    QVERIFY(!link.input().has_value());
}

void TestQtSerialLink::dsrChangeWakesASleepingPump_data() {
    QTest::addColumn<FakeModemLines::Driver>("driver");
    QTest::addColumn<bool>("polled");
    QTest::newRow("driver tells of changes") << FakeModemLines::Driver::Notifies << false;
    QTest::newRow("driver cannot tell") << FakeModemLines::Driver::CannotNotify << true;
}

// The pump may sleep ten seconds here; only the watcher can make it return sooner. The bound
// checked is loose so that a busy machine cannot fail it; the time taken is printed.
void TestQtSerialLink::dsrChangeWakesASleepingPump() {
    QFETCH(FakeModemLines::Driver, driver);
    QFETCH(bool, polled);
    PtyPair pty;
    QVERIFY(pty.valid());
    const auto lines = std::make_shared<FakeModemLines>(driver);
    const auto link = linkWithLines(pty, lines);
    QVERIFY(link->setPortOpen(true));
    QVERIFY(!link->dsrHolding());

    for (const bool level : {true, false, true}) {
        const double latencyMs = pumpWakeAfterDsrChange(*lines, level);
        qInfo("DSR %s seen after %.3f ms", level ? "rise" : "fall", latencyMs);
        QVERIFY(latencyMs < 2000);
        QCOMPARE(link->dsrHolding(), level);
    }
    QCOMPARE(link->dsrPolled(), polled);
}

// Some USB adapters accept the wait for a change and never end it. The program then sees
// changes that nobody reported, and the watcher is made to look at the line instead.
void TestQtSerialLink::watcherNeverToldOfChangesFallsBackToPolling() {
    PtyPair pty;
    QVERIFY(pty.valid());
    const auto lines = std::make_shared<FakeModemLines>(FakeModemLines::Driver::NeverTells);
    const auto link = linkWithLines(pty, lines);
    QVERIFY(link->setPortOpen(true));
    bool level = link->dsrHolding();
    for (int change = 0; change < 20 && !link->dsrPolled(); ++change) {
        level = !level;
        lines->setDsr(level);
        QCOMPARE(link->dsrHolding(), level);
        QTest::qWait(60);
        QCOMPARE(link->dsrHolding(), level);
    }
    QVERIFY(link->dsrPolled());
    QVERIFY(pumpWakeAfterDsrChange(*lines, !level) < 2000);
    QCOMPARE(link->dsrHolding(), !level);
}

void TestQtSerialLink::closingDoesNotWaitForADriverThatIgnoresInterrupts() {
    PtyPair pty;
    QVERIFY(pty.valid());
    const auto lines = std::make_shared<FakeModemLines>(FakeModemLines::Driver::IgnoresInterrupts);
    const auto link = linkWithLines(pty, lines);
    QVERIFY(link->setPortOpen(true));
    QElapsedTimer closing;
    closing.start();
    QVERIFY(link->setPortOpen(false));
    QVERIFY(closing.elapsed() < 2000);
    // The port is free again at once, and the stray wait wakes no one when it ends.
    QVERIFY(link->setPortOpen(true));
    lines->release();
    QCoreApplication::processEvents();
}

void TestQtSerialLink::dsrChangeCountIsGivenOnlyWhereTheDriverCounts_data() {
    QTest::addColumn<bool>("driverCounts");
    QTest::addColumn<int>("changes");
    QTest::addColumn<std::optional<std::uint32_t>>("expected");
    QTest::newRow("counting driver, no change yet") << true << 0 << std::optional<std::uint32_t>();
    QTest::newRow("counting driver, three changes") << true << 3 << std::optional<std::uint32_t>(3);
    QTest::newRow("driver without a count") << false << 3 << std::optional<std::uint32_t>();
}

// A count that never moved may come from a driver that answers the query but never counts; it
// is not given until it has moved, and then as changes since the port opened.
void TestQtSerialLink::dsrChangeCountIsGivenOnlyWhereTheDriverCounts() {
    QFETCH(bool, driverCounts);
    QFETCH(int, changes);
    QFETCH(std::optional<std::uint32_t>, expected);
    PtyPair pty;
    QVERIFY(pty.valid());
    const auto lines =
        std::make_shared<FakeModemLines>(FakeModemLines::Driver::Notifies, driverCounts);
    lines->setDsr(true); // before the port opens: not counted
    const auto link = linkWithLines(pty, lines);
    QVERIFY(link->setPortOpen(true));
    for (int i = 0; i < changes; ++i) {
        lines->setDsr(i % 2 != 0);
    }
    QCOMPARE(link->dsrChangeCount(), expected);
}

// Nothing the host sent since the exchange began can have been answered yet.
void TestQtSerialLink::newExchangeDropsWhatCameBeforeAnyAnswerCould() {
    PtyPair pty;
    QVERIFY(pty.valid());
    QtSerialLink link(pty.terminalName());
    QVERIFY(link.setPortOpen(true));
    QVERIFY(pty.send({1, 2}));
    QVERIFY(QTest::qWaitFor([&] { return link.inBufferCount() == 2; }, waitMs));

    link.beginExchange();
    QCOMPARE(link.inBufferCount(), 0);
    QVERIFY(pty.send({3, 4}));
    QTest::qWait(20);
    QCOMPARE(link.inBufferCount(), 0);

    link.output(0x56);
    QCOMPARE(pty.receive(1), std::vector<std::uint8_t>{0x56});
    QTest::qWait(5); // past the earliest time a unit could answer
    QVERIFY(pty.send({0x16}));
    QVERIFY(QTest::qWaitFor([&] { return link.inBufferCount() > 0; }, waitMs));
    QCOMPARE(link.input(), std::optional<std::uint8_t>(0x16));
    // Once a byte counted, the exchange runs as usual.
    QVERIFY(pty.send({5, 6}));
    QVERIFY(QTest::qWaitFor([&] { return link.inBufferCount() == 2; }, waitMs));
}

// A unit still streaming an earlier answer when the host speaks: of a burst seen at once, no
// more bytes count than an answer could have sent since the host's byte left, and those are
// the newest.
void TestQtSerialLink::newExchangeKeepsOnlyTheBytesAnAnswerCouldHaveSent() {
    PtyPair pty;
    QVERIFY(pty.valid());
    QtSerialLink link(pty.terminalName());
    QVERIFY(link.setPortOpen(true));
    link.beginExchange();
    link.output(0x11);
    QCOMPARE(pty.receive(1), std::vector<std::uint8_t>{0x11});
    QTest::qWait(5);
    std::vector<std::uint8_t> burst(200);
    for (std::size_t i = 0; i < burst.size(); ++i) {
        burst[i] = static_cast<std::uint8_t>(i);
    }
    QVERIFY(pty.send(burst));
    QVERIFY(QTest::qWaitFor([&] { return link.inBufferCount() > 0; }, waitMs));
    std::vector<std::uint8_t> kept;
    while (const auto byte = link.input()) {
        kept.push_back(*byte);
    }
    qInfo("%zu of %zu bytes kept", kept.size(), burst.size());
    QVERIFY(!kept.empty());
    QVERIFY(kept.size() < burst.size());
    QVERIFY(std::equal(kept.begin(), kept.end(), burst.end() - static_cast<long>(kept.size())));
}

// A pseudo-terminal takes a byte at once; a 9600-baud line takes about a millisecond, and the
// unit cannot have the byte before then.
void TestQtSerialLink::outBufferCountHoldsUntilTheByteCanHaveLeft() {
    PtyPair pty;
    QVERIFY(pty.valid());
    QtSerialLink link(pty.terminalName());
    QVERIFY(link.setPortOpen(true));
    QElapsedTimer sent;
    sent.start();
    link.output(0x56);
    const bool busyAtOnce = link.outBufferCount() > 0;
    QVERIFY(sent.nsecsElapsed() > 1'000'000 || busyAtOnce);
    QVERIFY(QTest::qWaitFor([&] { return link.outBufferCount() == 0; }, waitMs));
    QVERIFY(sent.nsecsElapsed() >= 1'041'667);
}

void TestQtSerialLink::handedByteLeavesAtTheUnitsAskWithoutTheEventLoop_data() {
    QTest::addColumn<FakeModemLines::Driver>("driver");
    QTest::newRow("driver tells of changes") << FakeModemLines::Driver::Notifies;
    QTest::newRow("watcher polls") << FakeModemLines::Driver::CannotNotify;
}

// The test's thread never runs the event loop here: only the watcher can write the byte.
void TestQtSerialLink::handedByteLeavesAtTheUnitsAskWithoutTheEventLoop() {
    QFETCH(FakeModemLines::Driver, driver);
    PtyPair pty;
    QVERIFY(pty.valid());
    const auto lines = std::make_shared<FakeModemLines>(driver);
    const auto link = linkWithLines(pty, lines);
    QVERIFY(link->setPortOpen(true));
    lines->setDsr(true);
    const std::uint32_t since = link->dsrChangeCount().value();

    QVERIFY(link->handOver(0x5A, since));
    QVERIFY(!link->handOver(0x5B, since)); // one at a time
    ::usleep(20'000);
    QCOMPARE(pty.sentCount(), 0); // DSR high, but no new ask yet
    lines->setDsr(false);
    ::usleep(20'000);
    QCOMPARE(pty.sentCount(), 0);
    QVERIFY(!link->handedByteWritten().has_value());
    lines->setDsr(true);
    QCOMPARE(pty.receive(1), std::vector<std::uint8_t>{0x5A});
    // The watcher says so once its write has returned, which the device may see first.
    std::optional<std::uint32_t> countBefore;
    QVERIFY(QTest::qWaitFor([&] { return (countBefore = link->handedByteWritten()).has_value(); },
                            waitMs));
    QCOMPARE(countBefore, std::optional<std::uint32_t>(since + 2));
    QVERIFY(!link->handedByteWritten().has_value()); // told once
    // The byte counts as the link's own: the queue holds until it can have left the port.
    QVERIFY(QTest::qWaitFor([&] { return link->outBufferCount() == 0; }, waitMs));
}

// A program that hands the byte over late, after the unit asked: no change is left to wake the
// watcher, so the hand-over itself writes it.
void TestQtSerialLink::handedByteLeavesAtOnceWhenTheUnitHasAskedAlready() {
    PtyPair pty;
    QVERIFY(pty.valid());
    const auto lines = std::make_shared<FakeModemLines>(FakeModemLines::Driver::Notifies);
    const auto link = linkWithLines(pty, lines);
    QVERIFY(link->setPortOpen(true));
    lines->setDsr(true);
    const std::uint32_t since = link->dsrChangeCount().value();
    unitAsksAgain(*lines);

    QVERIFY(link->handOver(0x00, since));
    QCOMPARE(link->handedByteWritten(), std::optional<std::uint32_t>(since + 2));
    QCOMPARE(pty.receive(1), std::vector<std::uint8_t>{0x00});
}

// A count never seen moving may be a driver that does not count; and a closed port takes
// nothing.
void TestQtSerialLink::handOverNeedsACountSeenMoving() {
    PtyPair pty;
    QVERIFY(pty.valid());
    const auto lines = std::make_shared<FakeModemLines>(FakeModemLines::Driver::Notifies);
    const auto link = linkWithLines(pty, lines);
    QVERIFY(!link->handOver(1, 0));
    QVERIFY(link->setPortOpen(true));
    QVERIFY(!link->handOver(1, 0));
    lines->setDsr(true);
    QVERIFY(link->handOver(1, 1));
    QVERIFY(link->setPortOpen(false));
    QVERIFY(!link->handOver(1, 1));
    QVERIFY(!link->takeBackHandedByte().has_value());
}

void TestQtSerialLink::takenBackByteNeverLeaves() {
    PtyPair pty;
    QVERIFY(pty.valid());
    const auto lines = std::make_shared<FakeModemLines>(FakeModemLines::Driver::Notifies);
    const auto link = linkWithLines(pty, lines);
    QVERIFY(link->setPortOpen(true));
    lines->setDsr(true);
    QVERIFY(link->handOver(0x42, link->dsrChangeCount().value()));
    QVERIFY(!link->takeBackHandedByte().has_value());
    unitAsksAgain(*lines);
    ::usleep(50'000);
    QCOMPARE(pty.sentCount(), 0);
    QVERIFY(!link->handedByteWritten().has_value());
}

// The unit asks at about the moment the program takes the byte back, a little before, at once
// or a little after, many times over. Either side may win, never both: when the take-back
// returns, the byte has been written (and is counted) or it never is.
void TestQtSerialLink::stopRacingTheUnitsAskLeavesNoByteAfterIt() {
    const auto lines = std::make_shared<FakeModemLines>(FakeModemLines::Driver::Notifies);
    std::atomic<int> writes{0};
    korvanel::DsrWatcher watcher(
        lines, [] {}, korvanel::DsrWatcher::defaultPollInterval,
        [&](std::uint8_t) {
            ++writes;
            return true;
        });
    lines->setDsr(true);
    int written = 0;
    for (int round = 0; round < 300; ++round) {
        const int writesBefore = writes;
        QVERIFY(watcher.handOver(static_cast<std::uint8_t>(round), lines->dsrChanges().value()));
        std::thread unit([&] {
            ::usleep(100);
            unitAsksAgain(*lines);
        });
        std::this_thread::sleep_for(std::chrono::microseconds(2800 + round % 50 * 15));
        const auto taken = watcher.takeBack();
        const int writesAtTakeBack = writes - writesBefore;
        unit.join();
        ::usleep(500);
        QCOMPARE(writesAtTakeBack, taken ? 1 : 0);
        QCOMPARE(writes - writesBefore, writesAtTakeBack);
        written += writesAtTakeBack;
    }
    qInfo("%d of 300 written before the take-back", written);
}

// A byte whose write has begun is the watcher's: taking it back waits for the write to end and
// counts it, and nothing more is written afterwards.
void TestQtSerialLink::takingBackWaitsForAWriteUnderWay() {
    // A watcher that looks at the line misses no ask.
    const auto lines = std::make_shared<FakeModemLines>(FakeModemLines::Driver::CannotNotify);
    std::mutex mutex;
    std::condition_variable changed;
    bool writing = false;
    bool release = false;
    std::vector<std::uint8_t> writes;
    korvanel::DsrWatcher watcher(
        lines, [] {}, korvanel::DsrWatcher::defaultPollInterval,
        [&](std::uint8_t byte) {
            std::unique_lock lock(mutex);
            writing = true;
            changed.notify_all();
            changed.wait(lock, [&] { return release; });
            writes.push_back(byte);
            return true;
        });
    lines->setDsr(true);
    const std::uint32_t since = lines->dsrChanges().value();
    QVERIFY(watcher.handOver(0x77, since));
    unitAsksAgain(*lines);
    {
        std::unique_lock lock(mutex);
        QVERIFY(changed.wait_for(lock, std::chrono::seconds(5), [&] { return writing; }));
    }
    std::atomic<bool> returned{false};
    std::optional<korvanel::DsrWatcher::Written> taken;
    std::thread stopper([&] {
        taken = watcher.takeBack();
        returned = true;
    });
    ::usleep(50'000);
    QVERIFY(!returned);
    {
        const std::lock_guard lock(mutex);
        release = true;
        changed.notify_all();
    }
    stopper.join();
    QVERIFY(taken && taken->ok);
    QCOMPARE(taken->byte, std::uint8_t{0x77});
    QCOMPARE(taken->countBefore, since + 2);
    unitAsksAgain(*lines);
    ::usleep(20'000);
    const std::lock_guard lock(mutex);
    QCOMPARE(writes, std::vector<std::uint8_t>{0x77});
}

void TestQtSerialLink::portWhoseDeviceVanishedIsLost() {
    PtyPair pty;
    QVERIFY(pty.valid());
    QtSerialLink link(pty.terminalName());
    QVERIFY(link.setPortOpen(true));
    QVERIFY(!link.portLost());
    pty.vanish();
    QVERIFY(QTest::qWaitFor([&] { return link.portLost(); }, waitMs));
    QVERIFY(link.setPortOpen(false));
    QVERIFY(!link.portLost());
}

// The watcher's write fails on a port whose device has gone; the byte is then written the way
// every other byte is, whose failure the operation meets as it always has.
void TestQtSerialLink::handedByteWhoseWriteFailsCountsAsTodaysWrite() {
    PtyPair pty;
    QVERIFY(pty.valid());
    const auto lines = std::make_shared<FakeModemLines>(FakeModemLines::Driver::CannotNotify);
    const auto link = linkWithLines(pty, lines);
    QVERIFY(link->setPortOpen(true));
    lines->setDsr(true);
    const std::uint32_t since = link->dsrChangeCount().value();
    QVERIFY(link->handOver(0x42, since));
    pty.vanish();
    unitAsksAgain(*lines);
    QVERIFY(QTest::qWaitFor([&] { return link->handedByteWritten().has_value(); }, waitMs));
    QVERIFY(link->portLost());
}

QTEST_GUILESS_MAIN(TestQtSerialLink)
#include "qt_serial_link_test.moc"
