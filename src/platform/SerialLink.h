// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace korvanel {

// A port that would not open because another holds it.
struct PortInUse {
    std::string device; // the device the port's name leads to, links followed
    // The process holding it, where the system lets it be seen.
    std::optional<long long> pid;
    std::string processName; // the holder's command name; empty where unknown
};

// The serial port the programmer sits on: 9600 baud, 8 data bits, no parity, one stop bit.
// Writes that can fail report it through their result; the caller decides whether to care.
class SerialLink {
  public:
    virtual ~SerialLink() = default;

    virtual int commPort() const = 0;
    // Only while the port is closed. Fails for a number the platform cannot map to a port.
    virtual bool setCommPort(int port) = 0;

    virtual bool portOpen() const = 0;
    virtual bool setPortOpen(bool open) = 0;

    // The present level of DSR, never latched.
    virtual bool dsrHolding() const = 0;

    virtual int inBufferCount() const = 0;
    // Drops every byte received so far; later arrivals are kept.
    virtual void discardInput() = 0;
    // Bytes queued for sending that have not yet left the port, the OS driver's queue included.
    virtual int outBufferCount() const = 0;

    // Starts a new exchange on a quiet line: drops every byte received so far, and every byte
    // that arrives before the unit could have answered what the host sends from now on (a
    // byte completing within one byte time of the host's latest byte leaving the port), until
    // the first byte that counts. A unit still streaming an earlier answer can otherwise have
    // its leftovers read as the new answer.
    virtual void beginExchange() { discardInput(); }

    // Takes the oldest waiting byte; empty when nothing could be taken.
    virtual std::optional<std::uint8_t> input() = 0;
    virtual void output(std::uint8_t byte) = 0;

    // How many times DSR has changed level since the port opened, where the port can count
    // the changes; none where it cannot. A sender that finds DSR high and the count moved since
    // its last byte knows the unit asked for a new byte, even if DSR fell and rose again
    // between two looks, or never seemed to fall at all.
    virtual std::optional<std::uint32_t> dsrChangeCount() const { return std::nullopt; }

    // Sending at the unit's own pace, where a link can: the sender hands the next data byte over
    // before the unit asks for it, and the link writes it itself the moment it sees the unit
    // ready (DSR high and the change count moved from sinceCount), from wherever it learns of
    // that first; the sender learns afterwards. A link that cannot keeps these defaults, and the
    // sender writes each byte itself when it sees the unit ready. One byte at a time; it may be
    // written before handOver returns. False when the link takes no byte ahead.
    virtual bool handOver(std::uint8_t byte, std::uint32_t sinceCount) {
        static_cast<void>(byte);
        static_cast<void>(sinceCount);
        return false;
    }
    // Once the byte handed over has been written, and only the first time asked: the change
    // count taken just before its write, which the next readiness is measured from.
    virtual std::optional<std::uint32_t> handedByteWritten() { return std::nullopt; }
    // Takes the byte handed over back unless it has been written, and a write under way is
    // waited for: once this returns, nothing handed over reaches the line. Tells what
    // handedByteWritten would have told.
    virtual std::optional<std::uint32_t> takeBackHandedByte() { return std::nullopt; }

    // The open port has failed for good (its device is gone): nothing written reaches a unit.
    virtual bool portLost() const { return false; }

    // The system's description of why the port last failed to open; empty where none is known.
    virtual std::string errorText() const { return {}; }
    // Whether the port last failed to open because the system denies this user access to it.
    virtual bool accessDenied() const { return false; }
    // Whether the port last failed to open because another program, or another link of this
    // one, holds the device.
    virtual std::optional<PortInUse> inUse() const { return std::nullopt; }
};

} // namespace korvanel
