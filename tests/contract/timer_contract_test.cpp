// SPDX-License-Identifier: GPL-3.0-or-later
#include "VirtualClock.h"
#include "platform/qt/QtTimer.h"

#include <QElapsedTimer>
#include <QTest>

#include <memory>

using korvanel::nanosPerMilli;
using korvanel::Timer;

namespace {

// Periods long enough that a busy machine, waking a little late, still lands on the same side
// of every tick as the virtual clock does.
constexpr int period = 300;

// Timer contract checked against the fake timer on a virtual clock and against the Qt timer in
// real time.
class TimerUnderTest {
  public:
    virtual ~TimerUnderTest() = default;
    virtual Timer& timer() = 0;
    // Lets the given time pass, delivering ticks.
    virtual void pass(int milliseconds) = 0;
};

class FakeTimerUnderTest final : public TimerUnderTest {
  public:
    Timer& timer() override { return timer_; }
    // Widened to Nanos before multiplying, so the product of milliseconds and nanosPerMilli is not
    // computed in int.
    void pass(int milliseconds) override {
        clock_.advanceBy(static_cast<korvanel::Nanos>(milliseconds) * nanosPerMilli);
    }

  private:
    korvanel::test::VirtualClock clock_;
    // Built on clock_, which is declared above it and so exists first.
    korvanel::test::FakeTimer timer_{clock_};
};

class QtTimerUnderTest final : public TimerUnderTest {
  public:
    Timer& timer() override { return timer_; }
    // Real time on the event loop, during which the Qt timer delivers its ticks.
    void pass(int milliseconds) override { QTest::qWait(milliseconds); }

  private:
    korvanel::QtTimer timer_;
};

} // namespace

class TimerContractTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase_data();
    void init();

    void startsDisabledWithTheWindowsInterval();
    void ticksOneIntervalAfterEnablingUntilDisabled();
    void enablingAgainStartsAFreshPeriod();
    void settingTheIntervalOfARunningTimerStartsAFreshPeriod();
    void handlerThatDisablesTheTimerGetsNoFurtherTick();

  private:
    std::unique_ptr<TimerUnderTest> under_;
    // Counts calls of the tick handler installed in init.
    int ticks_ = 0;
};

void TimerContractTest::initTestCase_data() {
    QTest::addColumn<QString>("implementation");
    QTest::newRow("fake") << "fake";
    QTest::newRow("Qt") << "qt";
}

void TimerContractTest::init() {
    QFETCH_GLOBAL(QString, implementation);
    if (implementation == "fake") {
        under_ = std::make_unique<FakeTimerUnderTest>();
    } else {
        under_ = std::make_unique<QtTimerUnderTest>();
    }
    // The test object lives across all functions and rows, so the count is reset for each.
    ticks_ = 0;
    // Installed before every test; handlerThatDisablesTheTimerGetsNoFurtherTick replaces it.
    under_->timer().setTickHandler([this] { ++ticks_; });
}

void TimerContractTest::startsDisabledWithTheWindowsInterval() {
    QVERIFY(!under_->timer().enabled());
    // A new timer is disabled with an interval of 150 ms, and a whole period passes without a
    // tick.
    QCOMPARE(under_->timer().interval(), 150);
    under_->pass(period);
    QCOMPARE(ticks_, 0);
}

void TimerContractTest::ticksOneIntervalAfterEnablingUntilDisabled() {
    Timer& timer = under_->timer();
    timer.setInterval(period);
    timer.setEnabled(true);
    QVERIFY(timer.enabled());
    // Checks fall between tick times: at 150 ms none, at 450 ms the 300 ms tick, at 750 ms the 600
    // ms tick.
    under_->pass(period / 2);
    QCOMPARE(ticks_, 0);
    under_->pass(period);
    QCOMPARE(ticks_, 1);
    under_->pass(period);
    QCOMPARE(ticks_, 2);
    timer.setEnabled(false);
    QVERIFY(!timer.enabled());
    // After disabling, two more periods bring no tick.
    under_->pass(2 * period);
    QCOMPARE(ticks_, 2);
}

void TimerContractTest::enablingAgainStartsAFreshPeriod() {
    Timer& timer = under_->timer();
    timer.setInterval(period);
    timer.setEnabled(true);
    // Enabling again at 200 ms moves the tick from 300 ms to 500 ms: none by 400 ms, one by 600
    // ms.
    under_->pass(2 * period / 3);
    timer.setEnabled(true);
    under_->pass(2 * period / 3);
    QCOMPARE(ticks_, 0);
    under_->pass(2 * period / 3);
    QCOMPARE(ticks_, 1);
}

// Qt restarts a running timer whose interval is set, even to the same value.
void TimerContractTest::settingTheIntervalOfARunningTimerStartsAFreshPeriod() {
    Timer& timer = under_->timer();
    timer.setInterval(period);
    timer.setEnabled(true);
    under_->pass(2 * period / 3);
    // Same numbers as above: setting the interval at 200 ms moves the tick from 300 ms to 500 ms.
    timer.setInterval(period);
    QVERIFY(timer.enabled());
    under_->pass(2 * period / 3);
    QCOMPARE(ticks_, 0);
    under_->pass(2 * period / 3);
    QCOMPARE(ticks_, 1);
}

void TimerContractTest::handlerThatDisablesTheTimerGetsNoFurtherTick() {
    Timer& timer = under_->timer();
    timer.setTickHandler([this, &timer] {
        ++ticks_;
        timer.setEnabled(false);
    });
    // A 100 ms interval over 600 ms would give six ticks; the handler disables the timer on the
    // first, so exactly one comes.
    timer.setInterval(period / 3);
    timer.setEnabled(true);
    under_->pass(2 * period);
    QCOMPARE(ticks_, 1);
    QVERIFY(!timer.enabled());
}

QTEST_GUILESS_MAIN(TimerContractTest)
#include "timer_contract_test.moc"
