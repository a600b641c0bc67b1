// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/EventPump.h"
#include "platform/SerialLink.h"
#include "platform/Timer.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace korvanel {

// What happened to the link, for whoever drives the session and for a log.
enum class SessionEvent {
    Opened,
    OpenFailed, // reason holds the system's text where the port gave one
    Identified,
    NotOpen,    // identification asked for with no open port
    DsrLow,     // the unit is switched off or not connected
    WrongReply, // the first byte was not the unit's answer
    NoReply,
    Lost, // an identified unit fell silent
};

struct SessionReport {
    SessionEvent event;
    int port = 0;
    std::string reason;
};

// How the session tells its driver what to show; every member may be left as it is.
class SessionListener {
  public:
    virtual ~SessionListener() = default;
    virtual void reported(const SessionReport&) {}
    // A wait on the unit begins or ends; commands are held off in between.
    virtual void waiting(bool) {}
    // The start byte of an operation with this command byte is out: the progress display
    // returns to 0.
    virtual void operationStarting(std::uint8_t cmdByte) { (void)cmdByte; }
    // The watchdog ended a wait. identified: the unit had been identified and is now lost.
    virtual void timedOut(bool identified) { (void)identified; }
    // After a lost unit's message, once ProgOk is cleared.
    virtual void programmerLost() {}
};

// The link to the programmer unit: the port, the identification, the start of an operation and
// the watchdog that ends any wait on a unit that has fallen silent. Waits call the event pump
// and end when the watchdog has stopped the timer or a stop was asked for.
class ProgrammerSession {
  public:
    ProgrammerSession(SerialLink& link, Timer& timer, EventPump& pump);
    ProgrammerSession(const ProgrammerSession&) = delete;
    ProgrammerSession& operator=(const ProgrammerSession&) = delete;

    void setListener(SessionListener* listener);

    SerialLink& link() { return link_; }

    bool progOk() const { return progOk_; }
    bool stale() const { return stale_; }

    // Closes the open port first. False when the port could not be closed or opened.
    bool OpenPort(int port);
    // Forgets the identification.
    void ClearPortMarks() { progOk_ = false; }
    // Identifies the unit on the open port; ProgOk tells the outcome.
    SessionEvent CheckProgrammer();
    // After a failed identification: closes the port and moves to the next of portCount.
    void moveToNextPort(int portCount);
    // Sends the start byte, waits for the unit's readiness and sends the command byte. False
    // when the wait ended first.
    bool StartOperation(std::uint8_t cmdByte);

    // The watchdog.
    void armWatchdog();
    void stopWatchdog() { timer_.setEnabled(false); }
    void activity() { stale_ = false; }
    void watchdogTick();
    // A wait goes on while the watchdog runs and nobody asked to stop.
    bool waitGoesOn() const { return timer_.enabled() && !stopRequested(); }
    void pumpEvents() { pump_.pumpEvents(); }
    void pumpEventsWithin(std::chrono::microseconds latency) { pump_.pumpEventsWithin(latency); }

    // Ends the running wait at its next look. Safe from a signal handler: only sets a flag.
    void requestStop() { stopRequested_.store(true); }
    bool stopRequested() const { return stopRequested_.load(); }
    void clearStop() { stopRequested_.store(false); }

  private:
    void report(SessionEvent event, std::string reason = {});

    SerialLink& link_;
    Timer& timer_;
    EventPump& pump_;
    SessionListener* listener_;
    bool progOk_ = false;
    bool stale_ = false;
    std::atomic<bool> stopRequested_{false};
};

} // namespace korvanel
