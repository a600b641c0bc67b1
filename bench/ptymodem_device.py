#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A programmer unit on a pseudo-terminal with modem lines, for the real-time benchmark.

Runs realtime_bench (or any host command) against a model of the unit that paces its bytes as
a 9600-baud 8N1 line does, takes the host's bytes when they have crossed the emulated wire,
drops DSR for each programmed byte and raises it again after the write time. The modem lines
come from ptymodem (an LD_PRELOAD library and its Python side, modemlines.py).

    bench/ptymodem_device.py --ptymodem DIR [--size 32768] [--write-time-ms 5] \\
        -- build/bench/realtime_bench --size 32768

DIR holds ptymodem.c and modemlines.py; the library is built there into a temporary folder.
The host command gets "--device <pty>" appended. On a real port, run realtime_bench with
--device /dev/ttyUSB0 (or the like) and leave this model out.
"""
import argparse
import bisect
import ctypes
import heapq
import os
import select
import shutil
import struct
import subprocess
import sys
import tempfile
import time

BYTE_NS = 1_041_667  # ten bits at 9600 baud
IDENTIFY, IDENT_REPLY, START, READ_FLAG = 0x56, 0x16, 0x11, 0x80

# Layout of the shared state (see struct kshm in ptymodem.c).
OFF_HOST_WRITES = 36
OFF_DONE_RING = 128
OFF_WCALL_RING = 2176
OFF_BYTE_RING = 4224
RING = 256


class Unit:
    """The device side: identification, operation start, programming and streaming."""

    def __init__(self, port, master, size, write_ns, dsr):
        self.port, self.master, self.size, self.write_ns, self.dsr = port, master, size, write_ns, dsr
        self.memory = bytearray(b"\xff" * size)
        self.mode = "idle"
        self.events = []  # (time, order, kind, value)
        self.order = 0
        self.stream_end = 0
        self.queued = 0  # bytes to the host not yet sent
        self.address = 0
        self.host_bytes = 0
        # For each programmed byte: how late this model raised DSR, and how long the host took
        # from that rise to its next write (which includes the shim's polling of the lines).
        self.ready_at = None  # (intended, actual) time of the latest DSR rise
        self.handshakes = []  # (intended rise, actual rise, host's next write)
        port.set_lines(dsr)

    def at(self, when, kind, value=0):
        self.order += 1
        heapq.heappush(self.events, (when, self.order, kind, value))

    def send(self, when, value):
        """Queues a byte to the host; it reaches the host when its last bit has."""
        start = max(when, self.stream_end)
        self.stream_end = start + BYTE_NS
        self.queued += 1
        self.at(self.stream_end, "tx", value)

    def host_wrote(self):
        """Takes the host's new bytes with the time each one ends on the emulated wire."""
        state = self.port.state
        (count,) = struct.unpack_from("<I", state, OFF_HOST_WRITES)
        while self.host_bytes != count:
            slot = self.host_bytes % RING
            (done,) = struct.unpack_from("<Q", state, OFF_DONE_RING + 8 * slot)
            if self.ready_at is not None:
                (written,) = struct.unpack_from("<Q", state, OFF_WCALL_RING + 8 * slot)
                self.handshakes.append(self.ready_at + (written,))
                self.ready_at = None
            self.at(done, "rx", state[OFF_BYTE_RING + slot])
            self.host_bytes = (self.host_bytes + 1) & 0xFFFFFFFF

    def stop_streaming(self, now):
        # The byte on the wire goes out whole; the rest is never sent.
        in_flight = [e for e in self.events if e[2] == "tx" and e[0] - BYTE_NS < now]
        self.events = [e for e in self.events if e[2] != "tx"] + in_flight
        heapq.heapify(self.events)
        self.queued = len(in_flight)
        self.stream_end = max([e[0] for e in in_flight], default=now)

    def received(self, now, value):
        if self.mode == "streaming":
            self.stop_streaming(now)
            self.mode = "idle"
        if self.mode == "programming":
            self.memory[self.address] = value
            self.address += 1
            self.port.set_lines(0)
            self.at(now + self.write_ns, "ready")
            if self.address == self.size:
                self.mode = "programmed"
        elif self.mode == "command":
            if value & READ_FLAG:
                self.mode = "streaming"
                for b in self.memory:
                    self.send(now, b)
            else:
                self.mode = "programming"
                self.address = 0
        elif value == IDENTIFY:
            self.send(now, IDENT_REPLY)
        elif value == START:
            self.mode = "command"
        elif self.mode == "programmed":
            # Padding past the chip's end: taken at once, nothing written.
            self.port.set_lines(0)
            self.at(now, "ready")

    def due(self, now):
        while self.events and self.events[0][0] <= now:
            when, _, kind, value = heapq.heappop(self.events)
            if kind == "rx":
                self.received(when, value)
            elif kind == "tx":
                os.write(self.master, bytes([value]))
                self.queued -= 1
                if self.mode == "streaming" and self.queued == 0:
                    self.mode = "idle"
            elif kind == "ready":
                self.port.set_lines(self.dsr)
                if self.mode == "programming":
                    self.ready_at = (when, time.monotonic_ns())
                else:
                    self.ready_at = None

    def report(self, wait_ends):
        """Prints where the time between two programmed bytes went, beyond the line's own.

        wait_ends are the times the host's TIOCMIWAIT calls returned, from the shim's log: they
        split the host's reaction into the shim's polling of the lines and the host's own part.
        """
        def line(name, values):
            if not values:
                return
            ordered = sorted(values)
            pick = lambda q: ordered[min(len(ordered) - 1, int(q * len(ordered)))] / 1000
            print("%-34s median %7.1f us  mean %7.1f us  p99 %7.1f us" % (
                name, pick(0.5), sum(ordered) / len(ordered) / 1000, pick(0.99)), file=sys.stderr)

        line("model: DSR raised late", [actual - intended for intended, actual, _ in self.handshakes])
        line("DSR rise to the host's write", [written - actual for _, actual, written in self.handshakes])
        shim, host = [], []
        for _, actual, written in self.handshakes:
            i = bisect.bisect_left(wait_ends, actual)
            if i < len(wait_ends) and wait_ends[i] <= written:
                shim.append(wait_ends[i] - actual)
                host.append(written - wait_ends[i])
        line("  shim: rise to TIOCMIWAIT's return", shim)
        line("  host: TIOCMIWAIT's return to write", host)


def wait_ends(log_path):
    """The times TIOCMIWAIT calls returned, from the shim's log."""
    R_MIWAIT = 11
    with open(log_path, "rb") as log:
        header = log.read(4096)
        _, rec_size, capacity, count = struct.unpack_from("<IIQQ", header)
        data = log.read(min(count, capacity) * rec_size)
    ends = []
    for offset in range(0, len(data) - rec_size + 1, rec_size):
        t, kind, _, aux = struct.unpack_from("<QBBH", data, offset)
        if kind == R_MIWAIT and aux == 1:
            ends.append(t)
    ends.sort()
    return ends


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--ptymodem", required=True, help="folder with ptymodem.c and modemlines.py")
    parser.add_argument("--size", type=int, default=32768)
    parser.add_argument("--write-time-ms", type=float, default=5.0)
    parser.add_argument("host", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    host = [a for a in args.host if a != "--"]
    if not host:
        parser.error("no host command")

    sys.path.insert(0, args.ptymodem)
    from modemlines import DSR, PtyPort

    work = tempfile.mkdtemp(prefix="korvanel-ptymodem-")
    library = os.path.join(work, "ptymodem.so")
    subprocess.run(["gcc", "-shared", "-fPIC", "-O2", "-o", library,
                    os.path.join(args.ptymodem, "ptymodem.c"), "-ldl"], check=True)
    doorbell = os.path.join(work, "doorbell")
    os.mkfifo(doorbell)

    port = PtyPort(os.path.join(work, "state"))
    env = port.host_env(library)
    log = os.path.join(work, "log")
    env.update(KSHIM_OUTQ="wire", KSHIM_DOORBELL=doorbell, KSHIM_LOG=log)
    # Opened for writing too, so that the FIFO never reads as ended while the host has it shut.
    bell = os.open(doorbell, os.O_RDWR | os.O_NONBLOCK)
    os.set_blocking(port.master, False)
    unit = Unit(port, port.master, args.size, int(args.write_time_ms * 1e6), DSR)

    child = subprocess.Popen(host + ["--device", port.slave_path], env=env)
    # The model's own wake-ups keep time as closely as Linux allows (by default they may come
    # 50 us late), so that its lateness does not pass for the host's. Set after the host has
    # started, which would inherit it.
    PR_SET_TIMERSLACK = 29
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_TIMERSLACK, 1, 0, 0, 0)
    while child.poll() is None:
        wait = 0.05
        if unit.events:
            wait = max(0.0, (unit.events[0][0] - time.monotonic_ns()) / 1e9)
        ready, _, _ = select.select([bell, port.master], [], [], wait)
        if bell in ready:
            try:
                os.read(bell, 4096)
            except BlockingIOError:
                pass
        if port.master in ready:
            try:
                os.read(port.master, 4096)  # the same bytes the ring holds, with their times
            except (BlockingIOError, OSError):
                pass
        unit.host_wrote()
        unit.due(time.monotonic_ns())
    unit.report(wait_ends(log) if os.path.exists(log) else [])
    # The shim's log takes 128 MiB; a few runs would fill a small /tmp.
    shutil.rmtree(work, ignore_errors=True)
    return child.returncode


if __name__ == "__main__":
    sys.exit(main())
