// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/QtScheduler.h"

#include <QTest>

#include <string>

using korvanel::Nanos;
using korvanel::nanosPerMilli;
using korvanel::QtScheduler;

namespace {

constexpr int waitMs = 5000;

} // namespace

class TestQtScheduler : public QObject {
    Q_OBJECT

  private slots:
    void cancelledCallbacksNeverRun();
    void callbackThatPumpsEventsLetsOthersRunOnceEach();
    void callbackRescheduledAtOnceDoesNotStarveTheEventLoop();
    void overdueCallbacksKeepTheirTime();
};

void TestQtScheduler::cancelledCallbacksNeverRun() {
    QtScheduler scheduler;
    std::string ran;
    const auto first = scheduler.schedule(2 * nanosPerMilli, [&ran] { ran += 'x'; });
    scheduler.schedule(5 * nanosPerMilli, [&ran] { ran += 'y'; });
    const auto last = scheduler.schedule(8 * nanosPerMilli, [&ran] { ran += 'z'; });
    scheduler.cancel(first);
    scheduler.cancel(last);
    scheduler.cancel(last);
    scheduler.cancel(12345);
    QVERIFY(QTest::qWaitFor([&ran] { return !ran.empty(); }, waitMs));
    QTest::qWait(20);
    QCOMPARE(ran, std::string("y"));

    // Cancelling a callback that has run, and scheduling afterwards, still works.
    const auto again = scheduler.schedule(0, [&ran] { ran += 'w'; });
    QVERIFY(QTest::qWaitFor([&ran] { return ran.size() == 2; }, waitMs));
    scheduler.cancel(again);
    QCOMPARE(ran, std::string("yw"));
}

// Waiting code pumps events inside callbacks, so the scheduler is entered again from within
// one of its own callbacks.
void TestQtScheduler::callbackThatPumpsEventsLetsOthersRunOnceEach() {
    QtScheduler scheduler;
    std::string ran;
    scheduler.schedule(1 * nanosPerMilli, [&] {
        ran += '(';
        const bool othersRan = QTest::qWaitFor([&ran] { return ran.size() >= 3; }, waitMs);
        ran += othersRan ? ')' : '!';
    });
    scheduler.schedule(3 * nanosPerMilli, [&ran] { ran += 'b'; });
    scheduler.schedule(4 * nanosPerMilli, [&ran] { ran += 'c'; });
    QVERIFY(QTest::qWaitFor([&ran] { return ran.size() >= 4; }, waitMs));
    QTest::qWait(20);
    QCOMPARE(ran, std::string("(bc)"));
}

void TestQtScheduler::callbackRescheduledAtOnceDoesNotStarveTheEventLoop() {
    QtScheduler scheduler;
    int runs = 0;
    std::optional<QtScheduler::Id> pending;
    std::function<void()> again = [&] {
        ++runs;
        pending = scheduler.schedule(0, again);
    };
    pending = scheduler.schedule(0, again);

    bool eventLoopRan = false;
    QTimer::singleShot(5, [&eventLoopRan] { eventLoopRan = true; });
    QVERIFY(QTest::qWaitFor([&eventLoopRan] { return eventLoopRan; }, waitMs));
    scheduler.cancel(*pending);
    QVERIFY(runs > 0);
}

// A chain each due one step after the last, begun ten steps late (a model on the line that was
// held up): its overdue links run before what is due later, as if nothing had held them up.
void TestQtScheduler::overdueCallbacksKeepTheirTime() {
    QtScheduler scheduler;
    std::string order;
    scheduler.schedule(0, [&order] { order += 'z'; });
    std::function<void(Nanos)> link = [&](Nanos due) {
        order += 'c';
        if (order.size() < 13) {
            const Nanos next = due + nanosPerMilli;
            scheduler.schedule(next - scheduler.now(), [&link, next] { link(next); });
        }
    };
    const Nanos start = scheduler.now() - 10 * nanosPerMilli;
    scheduler.schedule(start - scheduler.now(), [&link, start] { link(start); });
    QVERIFY(QTest::qWaitFor([&order] { return order.size() == 13; }, waitMs));
    QCOMPARE(order, std::string("ccccccccccz") + "cc");
}

QTEST_GUILESS_MAIN(TestQtScheduler)
#include "qt_scheduler_test.moc"
