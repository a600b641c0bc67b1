// SPDX-License-Identifier: GPL-3.0-or-later
#include "VirtualClock.h"
#include "platform/qt/QtEventPump.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>

using korvanel::EventPump;
using korvanel::Nanos;
using korvanel::nanosPerMilli;
using std::chrono::microseconds;

namespace {

// Far enough apart that a busy machine, waking a little late, still sees them in order.
constexpr Nanos soon = 5 * nanosPerMilli;
// 60 ms is well beyond soon (5 ms), so an event scheduled at soon falls due inside a single
// pumpEventsWithin(latency) call.
constexpr microseconds latency{60'000};

// Pairs a pump with a way to schedule events on the clock that pump uses, so the same tests can
// compare event timing against now().
class PumpUnderTest {
  public:
    virtual ~PumpUnderTest() = default;
    virtual EventPump& pump() = 0;
    virtual void schedule(Nanos delay, std::function<void()> event) = 0;
    virtual Nanos now() const = 0;
};

class FakePumpUnderTest final : public PumpUnderTest {
  public:
    explicit FakePumpUnderTest(bool honoursLatency) { pump_.setHonoursLatency(honoursLatency); }
    EventPump& pump() override { return pump_; }
    void schedule(Nanos delay, std::function<void()> event) override {
        clock_.schedule(delay, std::move(event));
    }
    Nanos now() const override { return clock_.now(); }

  private:
    korvanel::test::VirtualClock clock_;
    // Members are built in declaration order, so clock_ already exists when pump_ is constructed
    // from it.
    korvanel::test::FakePump pump_{clock_};
};

class QtPumpUnderTest final : public PumpUnderTest {
  public:
    QtPumpUnderTest() { elapsed_.start(); }
    EventPump& pump() override { return pump_; }
    // The delay is truncated to whole milliseconds, which is exact for soon. Parenting the timer
    // to context_ discards pending events when the harness is destroyed.
    void schedule(Nanos delay, std::function<void()> event) override {
        QTimer::singleShot(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::nanoseconds(delay)),
            Qt::PreciseTimer, &context_, std::move(event));
    }
    // Time counts from the harness's construction. Every event is scheduled after that point, so
    // an event that has run implies now() is at least its delay.
    Nanos now() const override { return elapsed_.nsecsElapsed(); }

  private:
    korvanel::QtEventPump pump_{{}};
    QObject context_;
    QElapsedTimer elapsed_;
};

} // namespace

class EventPumpContractTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase_data();
    void init();

    void aWaitLoopSeesItsEventRunInsideThePump();
    void aWaitWithinALatencyRunsWhatFallsDueInIt();
    void aPumpThatHonoursTheLatencyLetsItPass();
    void noLatencyIsAPlainPump();

  private:
    std::unique_ptr<PumpUnderTest> under_;
};

// The Qt row expects the latency to be honoured. The two fake rows cover both settings of the
// fake.
void EventPumpContractTest::initTestCase_data() {
    QTest::addColumn<QString>("implementation");
    QTest::addColumn<bool>("honoursLatency");
    QTest::newRow("fake") << "fake" << false;
    QTest::newRow("fake honouring the latency") << "fake" << true;
    QTest::newRow("Qt") << "qt" << true;
}

void EventPumpContractTest::init() {
    QFETCH_GLOBAL(QString, implementation);
    QFETCH_GLOBAL(bool, honoursLatency);
    if (implementation == "fake") {
        under_ = std::make_unique<FakePumpUnderTest>(honoursLatency);
    } else {
        under_ = std::make_unique<QtPumpUnderTest>();
    }
}

// The 5 s cap on this clock keeps a pump that never runs the event from hanging the test. The
// final check shows the event did not run before its delay had passed.
void EventPumpContractTest::aWaitLoopSeesItsEventRunInsideThePump() {
    bool ran = false;
    under_->schedule(soon, [&ran] { ran = true; });
    QVERIFY(!ran);
    const Nanos giveUp = under_->now() + 5000 * nanosPerMilli;
    while (!ran && under_->now() < giveUp) {
        under_->pump().pumpEvents();
    }
    QVERIFY(ran);
    QVERIFY(under_->now() >= soon);
}

// A read waits within the time of the bytes it still wants: the byte that came meanwhile is
// handled when the call returns, whether the pump slept through the latency or not.
void EventPumpContractTest::aWaitWithinALatencyRunsWhatFallsDueInIt() {
    // One event is due at once and one at 5 ms. Both must run within repeated 60 ms waits,
    // whichever way the pump treats the latency.
    int ran = 0;
    under_->schedule(0, [&ran] { ++ran; });
    under_->schedule(soon, [&ran] { ++ran; });
    const Nanos start = under_->now();
    while (ran < 2 && under_->now() - start < 5000 * nanosPerMilli) {
        under_->pump().pumpEventsWithin(latency);
    }
    QCOMPARE(ran, 2);
}

// A single 60 ms wait must run the 5 ms event. Whether the full 60 ms then passed has to match
// honoursLatency: a plain fake may return as soon as the event has run.
void EventPumpContractTest::aPumpThatHonoursTheLatencyLetsItPass() {
    QFETCH_GLOBAL(bool, honoursLatency);
    bool ran = false;
    under_->schedule(soon, [&ran] { ran = true; });
    const Nanos start = under_->now();
    under_->pump().pumpEventsWithin(latency);
    QVERIFY(ran);
    const Nanos passed = under_->now() - start;
    const Nanos asked = std::chrono::duration_cast<std::chrono::nanoseconds>(latency).count();
    QCOMPARE(passed >= asked, honoursLatency);
}

// A zero latency still runs an event that is already due, and the call must return well within 1
// s.
void EventPumpContractTest::noLatencyIsAPlainPump() {
    bool ran = false;
    under_->schedule(0, [&ran] { ran = true; });
    const Nanos start = under_->now();
    under_->pump().pumpEventsWithin(microseconds::zero());
    QVERIFY(ran);
    QVERIFY(under_->now() - start < 1000 * nanosPerMilli);
}

QTEST_MAIN(EventPumpContractTest)

#include "event_pump_contract_test.moc"
