// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/EventPump.h"
#include "platform/Scheduler.h"
#include "platform/SerialLink.h"
#include "platform/Timer.h"

#include <atomic>
#include <cstdint>
#include <optional>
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
    // WrongReply: the byte that came instead of the unit's answer.
    std::optional<std::uint8_t> reply = std::nullopt;
    // NoReply: the user's stop ended the wait, not the unit's silence.
    bool stopped = false;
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
    // The line is kept silent for a unit cut off in an exchange (true), or no longer (false).
    virtual void keepingLineQuiet(bool quiet) { (void)quiet; }
};

// The link to the programmer unit: the port, the identification, the start of an operation and
// the watchdog that ends any wait on a unit that has fallen silent. Waits call the event pump
// and end when the watchdog has stopped the timer or a stop was asked for.
//
// A unit cut off in an exchange (by a stop or the watchdog, after its start byte went out)
// still waits for the rest of it and would take the next bytes as data: a start byte and a
// command byte written into the chip. It gives up on a host that stays silent, so the session
// keeps the line silent that long, counted in ticks of its own timer, before the next byte of
// any exchange.
class ProgrammerSession {
  public:
    // Takes the timer's ticks for the watchdog, until it is destroyed.
    ProgrammerSession(SerialLink& link, Timer& timer, EventPump& pump);
    ~ProgrammerSession();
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
    // One data byte of the open exchange, written now; with handOverData, the only ways one
    // reaches the line.
    void sendData(std::uint8_t byte) { link_.output(byte); }
    // One data byte of the open exchange, handed to a link that writes it itself at the unit's
    // next readiness (DSR high, the change count moved from sinceCount). False where the link
    // takes no byte ahead.
    bool handOverData(std::uint8_t byte, std::uint32_t sinceCount) {
        return link_.handOver(byte, sinceCount);
    }
    // Once the byte handed over is written, and once only: the change count before its write.
    std::optional<std::uint32_t> handedDataWritten();
    // Takes the byte handed over back unless it was written; once this returns, nothing handed
    // over reaches the line. Tells what handedDataWritten would have told. The watchdog takes
    // it back itself the moment it gives up on the unit.
    std::optional<std::uint32_t> takeBackData();
    // The exchange opened by the last start byte has run to its end, though the watchdog
    // still runs: nothing the unit waits for is left.
    void exchangeComplete() { endExchange(false); }
    // Keeps the line silent until a unit cut off in an exchange has given up; at once when
    // none was, or when the port is closed or lost. False when a stop ended the wait first.
    bool awaitQuietLine() { return keepLineQuiet(true); }
    // Before the port closes: keeps the line silent until a unit cut off in an exchange has
    // given up, so whoever opens the port next starts cleanly. A stop does not end this wait.
    void letCutOffUnitGiveUp() { keepLineQuiet(false); }
    // Lets the quiet time end at the first tick by which this clock says it has passed, rather
    // than after all its ticks; a stop long ago then costs nothing. Null (the default): ticks
    // only.
    void setClock(const Scheduler* clock) { clock_ = clock; }

    // The watchdog.
    void armWatchdog();
    void stopWatchdog();
    void activity() { stale_ = false; }
    void watchdogTick();
    // A wait goes on while the watchdog runs and nobody asked to stop.
    bool waitGoesOn() const { return timer_.enabled() && !stopRequested(); }
    void pumpEvents() { pump_.pumpEvents(); }
    void pumpEventsWithin(std::chrono::microseconds latency) { pump_.pumpEventsWithin(latency); }

    // Ends the running wait at its next look. Safe from a signal handler: only sets a flag.
    void requestStop() { stopRequested_.store(true); }
    bool stopRequested() const { return stopRequested_.load(); }
    // An exchange the stop cut off stays cut off.
    void clearStop();

  private:
    void report(SessionEvent event, std::string reason = {});
    // Ends the open exchange, if any; cutOff: the unit may still wait for its bytes.
    void endExchange(bool cutOff);
    // False when a stop ended the wait first (only where stoppable).
    bool keepLineQuiet(bool stoppable);
    bool quietTimePassed() const;
    bool lineGone() const;

    SerialLink& link_;
    Timer& timer_;
    EventPump& pump_;
    SessionListener* listener_;
    bool progOk_ = false;
    bool stale_ = false;
    std::atomic<bool> stopRequested_{false};
    const Scheduler* clock_ = nullptr;
    bool exchangeOpen_ = false; // from the start byte to the exchange's end
    bool cutOff_ = false;       // until the line has been quiet long enough
    Nanos cutOffAt_ = 0;        // on clock_
    int quietTicksLeft_ = 0;    // while the quiet wait runs
    // A byte handed over that was written before the watchdog took the hand-over back.
    std::optional<std::uint32_t> writtenBeforeTimeout_;
};

} // namespace korvanel
