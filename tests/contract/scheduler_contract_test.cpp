// SPDX-License-Identifier: GPL-3.0-or-later
#include "VirtualClock.h"
#include "platform/qt/QtScheduler.h"

#include <QTest>

#include <functional>
#include <memory>
#include <string>

using korvanel::Nanos;
using korvanel::nanosPerMilli;
using korvanel::Scheduler;

namespace {

// Interface through which every test below reaches a scheduler, so the same expectations run
// unchanged against the virtual clock and against the Qt event loop.
class SchedulerUnderTest {
  public:
    virtual ~SchedulerUnderTest() = default;
    // Each test schedules and cancels through this reference only; time passes only inside
    // runUntil or runFor.
    virtual Scheduler& scheduler() = 0;
    // Lets time pass until done() holds; false if it never does.
    virtual bool runUntil(const std::function<bool()>& done) = 0;
    // Lets time pass for a while, running whatever falls due.
    virtual void runFor(Nanos span) = 0;
};

// Simulated time: nothing runs until this object is asked to move its clock, so the tests take no
// wall-clock time.
class VirtualScheduler final : public SchedulerUnderTest {
  public:
    Scheduler& scheduler() override { return clock_; }
    // Keeps asking the clock to run what falls due next; when runDue reports false the wait gives
    // up and reports false instead of looping forever.
    bool runUntil(const std::function<bool()>& done) override {
        while (!done()) {
            if (!clock_.runDue()) {
                return false;
            }
        }
        return true;
    }
    // Moves the virtual clock forward by the whole span, running whatever falls due on the way.
    void runFor(Nanos span) override { clock_.advanceBy(span); }

  private:
    korvanel::test::VirtualClock clock_;
};

class QtSchedulerUnderTest final : public SchedulerUnderTest {
  public:
    Scheduler& scheduler() override { return scheduler_; }
    // Spins the real event loop for up to 5000 ms of wall-clock time, checking done() as it goes.
    bool runUntil(const std::function<bool()>& done) override {
        return QTest::qWaitFor(done, 5000);
    }
    // The span is cut to whole milliseconds, because qWait takes an int of milliseconds; for
    // example 10 * nanosPerMilli waits 10 ms, and any remainder under a millisecond is dropped.
    void runFor(Nanos span) override { QTest::qWait(static_cast<int>(span / nanosPerMilli)); }

  private:
    korvanel::QtScheduler scheduler_;
};

} // namespace

class SchedulerContractTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase_data();
    void init();

    void runsInOrderOfTimeThenOfScheduling();
    void neverRunsACallbackBeforeItsTime();
    void cancelledCallbacksNeverRunAndCancellingTwiceIsHarmless();
    void callbacksMayScheduleAndCancelOthers();

  private:
    // Recreated before each test function, so nothing scheduled by one test can run during the
    // next.
    std::unique_ptr<SchedulerUnderTest> under_;
};

// Global data: QtTest runs every test function once per row, first on the virtual clock, then on
// Qt.
void SchedulerContractTest::initTestCase_data() {
    QTest::addColumn<QString>("implementation");
    QTest::newRow("virtual clock") << "virtual";
    QTest::newRow("Qt") << "qt";
}

// Any value other than "virtual" gets the Qt scheduler.
void SchedulerContractTest::init() {
    QFETCH_GLOBAL(QString, implementation);
    if (implementation == "virtual") {
        under_ = std::make_unique<VirtualScheduler>();
    } else {
        under_ = std::make_unique<QtSchedulerUnderTest>();
    }
}

void SchedulerContractTest::runsInOrderOfTimeThenOfScheduling() {
    Scheduler& scheduler = under_->scheduler();
    std::string order;
    // Scheduled out of order on purpose; the expected order is a (negative delay), then b and c
    // (both at 10 ms, in the order they were scheduled), then d at 30 ms, e at 30.2 ms and f at
    // 30.4 ms.
    scheduler.schedule(30 * nanosPerMilli, [&order] { order += 'd'; });
    scheduler.schedule(10 * nanosPerMilli, [&order] { order += 'b'; });
    scheduler.schedule(10 * nanosPerMilli, [&order] { order += 'c'; });
    // A negative delay must not be refused; the comparison below expects it to run before
    // everything else.
    scheduler.schedule(-5 * nanosPerMilli, [&order] { order += 'a'; });
    // Less than a millisecond apart still counts.
    scheduler.schedule(30 * nanosPerMilli + 400'000, [&order] { order += 'f'; });
    // Scheduled after f but due 200 µs sooner, so a scheduler that rounds to milliseconds or keeps
    // only scheduling order puts it in the wrong place.
    scheduler.schedule(30 * nanosPerMilli + 200'000, [&order] { order += 'e'; });
    // All six callbacks must run before the order is checked.
    QVERIFY(under_->runUntil([&order] { return order.size() == 6; }));
    QCOMPARE(order, std::string("abcdef"));
}

void SchedulerContractTest::neverRunsACallbackBeforeItsTime() {
    Scheduler& scheduler = under_->scheduler();
    int ran = 0;
    // Delays below a millisecond, between whole milliseconds and one nanosecond past one; a
    // scheduler that rounds any of them down runs the callback early.
    for (const Nanos delay :
         {Nanos{300'000}, 1 * nanosPerMilli, Nanos{1'041'667}, 3 * nanosPerMilli + 1}) {
        // The due time is taken before scheduling and captured by value, so each callback checks
        // against its own deadline.
        const Nanos due = scheduler.now() + delay;
        scheduler.schedule(delay, [&scheduler, &ran, due] {
            // On failure QVERIFY returns from the callback before the count goes up, so ran stays
            // short of 4 and the wait below fails as well.
            QVERIFY(scheduler.now() >= due);
            ++ran;
        });
    }
    QVERIFY(under_->runUntil([&ran] { return ran == 4; }));
}

void SchedulerContractTest::cancelledCallbacksNeverRunAndCancellingTwiceIsHarmless() {
    Scheduler& scheduler = under_->scheduler();
    std::string ran;
    // The handles returned by schedule are what cancel takes.
    const auto early = scheduler.schedule(1 * nanosPerMilli, [&ran] { ran += 'e'; });
    const auto victim = scheduler.schedule(2 * nanosPerMilli, [&ran] { ran += 'v'; });
    scheduler.schedule(4 * nanosPerMilli, [&ran] { ran += 'l'; });
    // Cancelling the same handle a second time must do nothing.
    scheduler.cancel(victim);
    scheduler.cancel(victim);
    // The 4 ms callback has run, so the 2 ms victim's time is past as well.
    QVERIFY(under_->runUntil([&ran] { return ran.find('l') != std::string::npos; }));
    // Cancelling a callback that has already run, and a handle that was never issued, must both be
    // harmless.
    scheduler.cancel(early);
    scheduler.cancel(12345);
    // Extra time lets any callback that was wrongly kept run before the comparison.
    under_->runFor(10 * nanosPerMilli);
    QCOMPARE(ran, std::string("el"));
}

void SchedulerContractTest::callbacksMayScheduleAndCancelOthers() {
    Scheduler& scheduler = under_->scheduler();
    std::string ran;
    const auto victim = scheduler.schedule(10 * nanosPerMilli, [&ran] { ran += 'v'; });
    // At 2 ms this callback cancels the 10 ms victim, adds one due 3 ms later and one with no
    // delay; the one with no delay must still run before the 3 ms one.
    scheduler.schedule(2 * nanosPerMilli, [&] {
        ran += 'a';
        scheduler.cancel(victim);
        scheduler.schedule(3 * nanosPerMilli, [&ran] { ran += 'c'; });
        scheduler.schedule(0, [&ran] { ran += 'b'; });
    });
    QVERIFY(under_->runUntil([&ran] { return ran.size() >= 3; }));
    // 20 ms more is well past the victim's 10 ms, so it had every chance to run if the cancel had
    // not held.
    under_->runFor(20 * nanosPerMilli);
    QCOMPARE(ran, std::string("abc"));
}

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(SchedulerContractTest)
#include "scheduler_contract_test.moc"
