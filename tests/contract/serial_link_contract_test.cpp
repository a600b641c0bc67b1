// SPDX-License-Identifier: GPL-3.0-or-later
#include "PseudoTerminal.h"
#include "VirtualClock.h"
#include "platform/qt/QtSerialLink.h"
#include "simulator/ProgrammerSimulator.h"
#include "simulator/SimulatedLink.h"

#include <QSocketNotifier>
#include <QTest>
#include <QTimer>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

using korvanel::SerialLink;
using Bytes = std::vector<std::uint8_t>;

namespace {

// The only byte the unit on the other end answers; QtLinkOverPty::heard ignores every other byte
// it reads.
constexpr std::uint8_t identify = 0x56;

// A serial link with a unit on the other end that answers "V" with the bytes it is given,
// paced as a 9600-baud line would pace them.
class LinkUnderTest {
  public:
    virtual ~LinkUnderTest() = default;
    virtual SerialLink& link() = 0;
    virtual void answerIdentificationWith(const Bytes& reply) = 0;
    // Lets time pass until done() holds; false if it never does.
    virtual bool waitFor(const std::function<bool()>& done) = 0;
};

// Member order matters: clock_, then the simulator built on it, then the link built on the
// simulator, so each is constructed after what it uses and destroyed before it.
class SimulatedLinkUnderTest final : public LinkUnderTest {
  public:
    SerialLink& link() override { return link_; }
    void answerIdentificationWith(const Bytes& reply) override {
        simulator_.config().identReply = reply;
    }
    // Same stepping as a virtual scheduler: runs whatever is due next until done() holds, and
    // gives up with false once runDue reports false.
    bool waitFor(const std::function<bool()>& done) override {
        while (!done()) {
            if (!clock_.runDue()) {
                return false;
            }
        }
        return true;
    }

  private:
    korvanel::test::VirtualClock clock_;
    korvanel::ProgrammerSimulator simulator_{clock_};
    korvanel::SimulatedLink link_{simulator_};
};

// The unit is played on the controlling side of a pseudo-terminal, on the test's event loop.
class QtLinkOverPty final : public LinkUnderTest {
  public:
    // If the pseudo-terminal could not be made, link_ stays null and valid() reports false, which
    // init checks before any test calls link().
    QtLinkOverPty() {
        if (pty_.valid()) {
            link_ = std::make_unique<korvanel::QtSerialLink>(pty_.terminalName());
            // Watches the controlling side for readable bytes; every activation calls heard(),
            // which plays the unit.
            notifier_ = std::make_unique<QSocketNotifier>(master_, QSocketNotifier::Read);
            QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { heard(); });
        }
    }
    // The body closes the link and stops watching the controlling side before any member is
    // destroyed, so both are gone before the pseudo-terminal is.
    ~QtLinkOverPty() override {
        link_.reset();
        notifier_.reset();
    }
    QtLinkOverPty(const QtLinkOverPty&) = delete;
    QtLinkOverPty& operator=(const QtLinkOverPty&) = delete;

    bool valid() const { return link_ != nullptr; }
    SerialLink& link() override { return *link_; }
    void answerIdentificationWith(const Bytes& reply) override { reply_ = reply; }
    // Real time, up to 5000 ms, on the test's own event loop, which is also where the notifier and
    // the reply timers are delivered.
    bool waitFor(const std::function<bool()>& done) override { return QTest::qWaitFor(done, 5000); }

  private:
    // A unit answers a byte only once it has it whole, and sends one byte per byte time; a
    // pseudo-terminal would deliver everything at once.
    void heard() {
        std::uint8_t chunk[64];
        // Reads in chunks of at most 64 bytes until read returns zero or less, so one activation
        // drains everything that has arrived.
        for (ssize_t got; (got = ::read(master_, chunk, sizeof chunk)) > 0;) {
            for (ssize_t i = 0; i < got; ++i) {
                // Each identify byte starts one full reply of its own; all other bytes are
                // dropped.
                if (chunk[i] != identify) {
                    continue;
                }
                // Reply bytes go out 3, 5, 7, ... ms after the request, one per 2 ms; a three-byte
                // reply is written at 3, 5 and 7 ms.
                int at = 3;
                for (const std::uint8_t byte : reply_) {
                    // The timers use device_ as their context, so a reply still pending when this
                    // object is destroyed is never delivered and never writes to a closed
                    // descriptor.
                    QTimer::singleShot(at, &device_, [this, byte] {
                        // Each byte is written alone, so the link sees them arrive one at a time;
                        // the result of write is ignored.
                        [[maybe_unused]] const auto sent = ::write(master_, &byte, 1);
                    });
                    at += 2;
                }
            }
        }
    }

    korvanel::test::PseudoTerminal pty_{korvanel::test::PseudoTerminal::Reads::NonBlocking};
    // Initialised from pty_, which is declared above and so already exists.
    const int master_ = pty_.master();
    // A single byte by default, which openingAnOpenPortFailsAndClosingTwiceIsHarmless expects
    // without calling answerIdentificationWith.
    Bytes reply_{0x16};
    QObject device_;
    std::unique_ptr<QSocketNotifier> notifier_;
    // Declared last so it is destroyed first if the destructor body has not already reset it.
    std::unique_ptr<korvanel::QtSerialLink> link_;
};

// Takes bytes until input() gives nothing, returning them in the order they came.
Bytes takeAll(SerialLink& link) {
    Bytes taken;
    while (const auto byte = link.input()) {
        taken.push_back(*byte);
    }
    return taken;
}

} // namespace

class SerialLinkContractTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase_data();
    void init();

    void closedPortIsInert();
    void portNumberChangesOnlyWhileClosed();
    void openingAnOpenPortFailsAndClosingTwiceIsHarmless();
    void answerComesOneByteAtATimeInOrder();
    void outBufferCountStaysUpUntilTheByteHasLeft();
    void discardInputDropsOnlyWhatCameSoFar();
    void newExchangeDropsAnUnreadEarlierAnswer();

  private:
    std::unique_ptr<LinkUnderTest> under_;
};

// Every test function runs once on the simulated link and once on Qt over a pseudo-terminal.
void SerialLinkContractTest::initTestCase_data() {
    QTest::addColumn<QString>("implementation");
    QTest::newRow("simulated") << "simulated";
    QTest::newRow("Qt over a pty") << "qt";
}

void SerialLinkContractTest::init() {
    QFETCH_GLOBAL(QString, implementation);
    if (implementation == "simulated") {
        under_ = std::make_unique<SimulatedLinkUnderTest>();
        return;
    }
    // If the pseudo-terminal cannot be made, the QVERIFY fails and returns before under_ is set.
    auto pty = std::make_unique<QtLinkOverPty>();
    QVERIFY(pty->valid());
    under_ = std::move(pty);
}

// Before opening, every query answers empty or zero, and output, discard and beginExchange change
// nothing.
void SerialLinkContractTest::closedPortIsInert() {
    SerialLink& link = under_->link();
    QVERIFY(!link.portOpen());
    QVERIFY(!link.dsrHolding());
    QCOMPARE(link.inBufferCount(), 0);
    QCOMPARE(link.outBufferCount(), 0);
    QVERIFY(!link.input().has_value());
    QVERIFY(!link.dsrChangeCount().has_value());
    link.output(identify);
    link.discardInput();
    link.beginExchange();
    // The byte output while closed was not queued.
    QCOMPARE(link.outBufferCount(), 0);
    // Closing a port that is already closed still reports success.
    QVERIFY(link.setPortOpen(false));
}

void SerialLinkContractTest::portNumberChangesOnlyWhileClosed() {
    SerialLink& link = under_->link();
    // Port numbers run from 1 to 255: 0 and 256 are refused, 255 is taken.
    QVERIFY(!link.setCommPort(0));
    QVERIFY(!link.setCommPort(256));
    QVERIFY(link.setCommPort(255));
    QVERIFY(link.setCommPort(3));
    QVERIFY(link.setPortOpen(true));
    // Refused while open, and the earlier number 3 stays.
    QVERIFY(!link.setCommPort(2));
    QCOMPARE(link.commPort(), 3);
}

void SerialLinkContractTest::openingAnOpenPortFailsAndClosingTwiceIsHarmless() {
    SerialLink& link = under_->link();
    QVERIFY(link.setPortOpen(true));
    // The second open fails but leaves the port open.
    QVERIFY(!link.setPortOpen(true));
    QVERIFY(link.portOpen());
    QVERIFY(link.setPortOpen(false));
    QVERIFY(link.setPortOpen(false));
    QVERIFY(!link.portOpen());
    // After closing, the port opens again and answers identify with the single default byte.
    QVERIFY(link.setPortOpen(true));
    link.output(identify);
    QVERIFY(under_->waitFor([&link] { return link.inBufferCount() == 1; }));
    QCOMPARE(link.input(), std::optional<std::uint8_t>(0x16));
}

// The protocol's own bytes include XON, NUL, CR and the interrupt characters, which a
// terminal in its default mode would swallow or translate.
void SerialLinkContractTest::answerComesOneByteAtATimeInOrder() {
    SerialLink& link = under_->link();
    // Ten reply bytes, each of which must arrive unchanged and in this order.
    const Bytes reply{0x16, 0x11, 0x13, 0x00, 0x0D, 0x0A, 0x03, 0x1A, 0x7F, 0xFF};
    under_->answerIdentificationWith(reply);
    QVERIFY(link.setPortOpen(true));
    link.output(identify);
    const int size = static_cast<int>(reply.size());
    // Waits for the whole reply first, so the counts checked below are exact.
    QVERIFY(under_->waitFor([&] { return link.inBufferCount() == size; }));
    for (int taken = 0; taken < size; ++taken) {
        QCOMPARE(link.input(), std::optional<std::uint8_t>(reply[std::size_t(taken)]));
        // Each input() takes exactly one byte: after the first take, 9 of the 10 remain.
        QCOMPARE(link.inBufferCount(), size - taken - 1);
    }
    // Once drained, input() gives nothing and the count stays at zero.
    QVERIFY(!link.input().has_value());
    QCOMPARE(link.inBufferCount(), 0);
}

void SerialLinkContractTest::outBufferCountStaysUpUntilTheByteHasLeft() {
    SerialLink& link = under_->link();
    QVERIFY(link.setPortOpen(true));
    link.output(identify);
    // Right after output the byte is still counted as waiting to leave; the count must drop to
    // zero later, not at once.
    QVERIFY(link.outBufferCount() > 0);
    QVERIFY(under_->waitFor([&link] { return link.outBufferCount() == 0; }));
}

void SerialLinkContractTest::discardInputDropsOnlyWhatCameSoFar() {
    SerialLink& link = under_->link();
    under_->answerIdentificationWith({1, 2});
    QVERIFY(link.setPortOpen(true));
    link.output(identify);
    QVERIFY(under_->waitFor([&link] { return link.inBufferCount() == 2; }));
    // Both bytes that had arrived are dropped.
    link.discardInput();
    QCOMPARE(link.inBufferCount(), 0);
    QVERIFY(!link.input().has_value());

    // Discarding did not stop the port: the next answer still arrives in full.
    under_->answerIdentificationWith({3});
    link.output(identify);
    QVERIFY(under_->waitFor([&link] { return link.inBufferCount() == 1; }));
    QCOMPARE(takeAll(link), Bytes{3});
}

void SerialLinkContractTest::newExchangeDropsAnUnreadEarlierAnswer() {
    SerialLink& link = under_->link();
    under_->answerIdentificationWith({1, 2, 3});
    QVERIFY(link.setPortOpen(true));
    link.output(identify);
    QVERIFY(under_->waitFor([&link] { return link.inBufferCount() == 3; }));

    // Starting a new exchange drops the three unread bytes of the earlier answer.
    link.beginExchange();
    QCOMPARE(link.inBufferCount(), 0);
    under_->answerIdentificationWith({7, 8});
    link.output(identify);
    QVERIFY(under_->waitFor([&link] { return link.inBufferCount() == 2; }));
    // Only the new answer is read; nothing of the earlier three bytes comes back.
    QCOMPARE(takeAll(link), (Bytes{7, 8}));
}

QTEST_GUILESS_MAIN(SerialLinkContractTest)
#include "serial_link_contract_test.moc"
