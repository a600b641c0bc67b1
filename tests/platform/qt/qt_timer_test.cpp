// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/QtTimer.h"

#include <QTest>

using korvanel::QtTimer;

namespace {

// Upper bound in milliseconds for each QTest::qWaitFor below, which returns as soon as its
// condition holds, so passing runs do not wait this long.
constexpr int waitMs = 5000;

} // namespace

class TestQtTimer : public QObject {
    Q_OBJECT

  private slots:
    void ticksUntilDisabled();
    void zeroIntervalNeverTicks();
    void handlerMayReplaceItselfWhileRunning();
};

void TestQtTimer::ticksUntilDisabled() {
    QtTimer timer;
    int ticks = 0;
    timer.setTickHandler([&ticks] { ++ticks; });
    timer.setInterval(5);
    timer.setEnabled(true);
    QVERIFY(timer.enabled());
    // At a 5 ms interval three ticks arrive quickly. This proves that the handler installed before
    // enabling is the one that is called.
    QVERIFY(QTest::qWaitFor([&ticks] { return ticks >= 3; }, waitMs));

    timer.setEnabled(false);
    QVERIFY(!timer.enabled());
    // After 30 ms at a 5 ms interval a running timer would tick several more times, so an
    // unchanged count shows that disabling stops the ticks.
    const int ticksWhenDisabled = ticks;
    QTest::qWait(30);
    QCOMPARE(ticks, ticksWhenDisabled);
}

void TestQtTimer::zeroIntervalNeverTicks() {
    QtTimer timer;
    int ticks = 0;
    timer.setTickHandler([&ticks] { ++ticks; });
    // With a zero interval the timer still reports itself enabled and keeps the zero, but it must
    // not tick.
    timer.setInterval(0);
    timer.setEnabled(true);
    QVERIFY(timer.enabled());
    QCOMPARE(timer.interval(), 0);
    QTest::qWait(30);
    QCOMPARE(ticks, 0);

    // Setting a nonzero interval while enabled is enough to start ticking; setEnabled is not
    // called again.
    timer.setInterval(5);
    QVERIFY(QTest::qWaitFor([&ticks] { return ticks > 0; }, waitMs));
}

void TestQtTimer::handlerMayReplaceItselfWhileRunning() {
    QtTimer timer;
    int firstTicks = 0;
    int secondTicks = 0;
    // The first handler replaces itself from inside its own call. The test expects it to run
    // exactly once and the new handler to take every later tick.
    timer.setTickHandler([&] {
        ++firstTicks;
        timer.setTickHandler([&secondTicks] { ++secondTicks; });
    });
    timer.setInterval(5);
    timer.setEnabled(true);
    QVERIFY(QTest::qWaitFor([&secondTicks] { return secondTicks >= 2; }, waitMs));
    QCOMPARE(firstTicks, 1);
}

QTEST_GUILESS_MAIN(TestQtTimer)
#include "qt_timer_test.moc"
