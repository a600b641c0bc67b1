// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/QtEventPump.h"

#include <QCoreApplication>

#include <thread>

namespace korvanel {

QtEventPump::QtEventPump(std::function<bool()> inputWaiting, std::chrono::milliseconds longestSleep)
    : inputWaiting_(std::move(inputWaiting)) {
    sleepLimit_.setSingleShot(true);
    sleepLimit_.setTimerType(Qt::PreciseTimer);
    sleepLimit_.setInterval(longestSleep);
}

void QtEventPump::pumpEvents() {
    if (inputWaiting_ && inputWaiting_()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        return;
    }
    // Callers pump in a tight loop while they wait, so an idle pass must block until something
    // happens: received bytes, a DSR change the serial link's watcher posts, a timer. The
    // one-flag overload hands WaitForMoreEvents to the dispatcher, which handles what is
    // pending and sleeps only when nothing is. (The overload taking a time limit strips that
    // flag and never sleeps.) The limit covers what posts nothing; it is started only when not
    // already running, so that the passes it does not end cost no timer of their own.
    if (!sleepLimit_.isActive()) {
        sleepLimit_.start();
    }
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void QtEventPump::pumpEventsWithin(std::chrono::microseconds latency) {
    if (latency <= std::chrono::microseconds::zero() || (inputWaiting_ && inputWaiting_())) {
        pumpEvents();
        return;
    }
    std::this_thread::sleep_for(latency);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace korvanel
