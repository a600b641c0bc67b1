// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestPrinting.h"
#include "VirtualClock.h"
#include "simulator/ProgrammerSimulator.h"
#include "simulator/SimulatedLink.h"

#include <QTest>

#include <algorithm>

using namespace korvanel;
using namespace korvanel::test;

namespace {

using Kind = LineEvent::Kind;

// Member order matters, since the unit is built on the clock and the link on the unit. The
// constructor turns recording on and opens the port, so each test starts with a live, logged line.
struct Line {
    VirtualClock clock;
    ProgrammerSimulator unit{clock};
    SimulatedLink link{unit};
    Line() {
        unit.setRecording(true);
        link.setPortOpen(true);
    }

    void send(std::initializer_list<std::uint8_t> bytes) {
        for (auto b : bytes) {
            link.output(b);
        }
    }
    // Loops until runDue reports nothing left. The logged times show virtual time moving to each
    // scheduled event, so no advanceBy is needed to finish an exchange.
    void settle() {
        while (clock.runDue()) {
        }
    }
    // Drains the link's input until it returns no byte, which also empties the host-side buffer.
    std::vector<std::uint8_t> received() {
        std::vector<std::uint8_t> bytes;
        while (auto b = link.input()) {
            bytes.push_back(*b);
        }
        return bytes;
    }
};

} // namespace

class SimulatorTest : public QObject {
    Q_OBJECT

  private slots:
    void bytesTakeTenBitTimesEachWay() {
        Line line;
        line.send({0x56});
        // Right after sending, the byte still counts as waiting to go out. It only leaves once the
        // clock reaches one byte time.
        QCOMPARE(line.link.outBufferCount(), 1);
        line.settle();
        // 0x56 arrives one byte time after sending, and the 0x16 answer reaches the host one more
        // byte time later.
        QCOMPARE(line.unit.record(),
                 (std::vector<LineEvent>{{byteTime, Kind::HostToDevice, 0x56},
                                         {2 * byteTime, Kind::DeviceToHost, 0x16}}));
        QCOMPARE(line.link.outBufferCount(), 0);
        QCOMPARE(line.received(), std::vector<std::uint8_t>{0x16});
    }

    void programmingTakesOneBytePerReadiness() {
        Line line;
        line.unit.config().writeTime = 5 * nanosPerMilli;
        // 0x11 starts an exchange, 10 selects memory 10, and 0xAB is the byte to program.
        line.send({0x11, 10, 0xAB});
        line.settle();
        const auto& r = line.unit.record();
        QCOMPARE(r.size(), std::size_t(5));
        QCOMPARE(r[2], (LineEvent{3 * byteTime, Kind::HostToDevice, 0xAB}));
        // DSR falls when the data byte arrives and rises writeTime (5 ms) later, which is the unit
        // asking for the next byte.
        QCOMPARE(r[3], (LineEvent{3 * byteTime, Kind::DsrFall, 0}));
        QCOMPARE(r[4], (LineEvent{3 * byteTime + 5 * nanosPerMilli, Kind::DsrRise, 0}));
        QCOMPARE(line.unit.memory(10)[0], std::uint8_t(0xAB));
        // The next cell is untouched and holds 0xFF.
        QCOMPARE(line.unit.memory(10)[1], std::uint8_t(0xFF));
    }

    // The MDA2062's factory bytes survive programming; its 126 bytes fill the rest in order.
    void mdaKeepsItsFactoryBytes() {
        Line line;
        line.unit.config().writeTime = 0;
        auto& chip = line.unit.memory(0);
        chip[32] = 0x32;
        chip[64] = 0x64;
        // Memory 0 has 128 cells. With cells 32 and 64 kept, data byte i lands in cell i below 32,
        // in cell i+1 up to 63, and in cell i+2 after that. So byte 32 goes to cell 33 and byte
        // 125 to cell 127.
        line.send({0x11, 0});
        for (int i = 0; i < 126; ++i) {
            line.link.output(std::uint8_t(i));
        }
        line.settle();
        QCOMPARE(chip[31], std::uint8_t(31));
        QCOMPARE(chip[32], std::uint8_t(0x32));
        QCOMPARE(chip[33], std::uint8_t(32));
        QCOMPARE(chip[64], std::uint8_t(0x64));
        QCOMPARE(chip[127], std::uint8_t(125));
    }

    // Cells that ignore writes keep their bytes; the unit takes every byte and asks for the
    // next as it would for a good cell.
    void cellsPastAnAddressIgnoreWrites() {
        Line line;
        line.unit.config().writeTime = 0;
        // Only cells 0 and 1 take data here, so bytes 1 and 2 are kept and the rest stay 0x00.
        line.unit.config().ignoresWritesFrom = 2;
        line.unit.memory(10) = std::vector<std::uint8_t>(32, 0x00);
        line.send({0x11, 10});
        for (int i = 1; i <= 32; ++i) {
            line.link.output(std::uint8_t(i));
        }
        line.settle();
        std::vector<std::uint8_t> kept(32, 0x00);
        kept[0] = 1;
        kept[1] = 2;
        QCOMPARE(line.unit.memory(10), kept);
        const auto& r = line.unit.record();
        // One DSR rise per byte sent, 32 in all, even for the ignored cells.
        QCOMPARE(std::count_if(r.begin(), r.end(),
                               [](const LineEvent& e) { return e.kind == Kind::DsrRise; }),
                 32);
    }

    void readStreamsTheChipAndWhatFaultsAdd_data() {
        QTest::addColumn<int>("silentAfter");
        QTest::addColumn<int>("extraBytes");
        QTest::addColumn<int>("expected");
        // -1 means silentAfter is left at its default, and the whole 32-byte memory streams.
        QTest::newRow("whole chip") << -1 << 0 << 32;
        QTest::newRow("silent after 5") << 5 << 0 << 5;
        QTest::newRow("two extra bytes") << -1 << 2 << 34;
    }

    void readStreamsTheChipAndWhatFaultsAdd() {
        QFETCH(int, silentAfter);
        QFETCH(int, extraBytes);
        QFETCH(int, expected);
        Line line;
        if (silentAfter >= 0) {
            line.unit.config().silentAfter = silentAfter;
        }
        line.unit.config().extraBytes = extraBytes;
        for (int i = 0; i < 32; ++i) {
            line.unit.memory(10)[std::size_t(i)] = std::uint8_t(i);
        }
        // Adding 0x80 to the memory number requests a read instead of programming.
        line.send({0x11, 10 + 0x80});
        line.settle();
        const auto bytes = line.received();
        QCOMPARE(int(bytes.size()), expected);
        // Only the first 32 bytes come from memory 10. Extra bytes beyond it have no value checked
        // here.
        for (int i = 0; i < std::min(expected, 32); ++i) {
            QCOMPARE(bytes[std::size_t(i)], std::uint8_t(i));
        }
        // Two command bytes take two byte times and each streamed byte one more. For example, 32
        // bytes end at 34 byte times.
        QCOMPARE(line.unit.record().back().time, (2 + Nanos(expected)) * byteTime);
    }

    // Without this, the tail of the earlier read would arrive after the new command and pass
    // for the new operation's data.
    void unitFallenSilentStopsItsLastBytesAtANewRequest() {
        Line line;
        line.unit.config().silentAfter = 20;
        line.send({0x11, 10 + 0x80});
        // Seven byte times in, the command has arrived and five bytes have streamed.
        line.clock.advanceBy(7 * byteTime);
        line.send({0x11, 10 + 0x80});
        line.settle();
        // Six bytes reach the host, and the last logged event is the host's byte. Nothing of
        // either read streams after the new command.
        QCOMPARE(line.received().size(), std::size_t(6));
        QCOMPARE(line.unit.record().back().kind, Kind::HostToDevice);
    }

    void switchedOffUnitAnswersNothing() {
        Line line;
        line.unit.setSwitchedOn(false);
        QVERIFY(!line.link.dsrHolding());
        // A switched-off unit answers neither the 0x56 request nor a read command.
        line.send({0x56, 0x11, 0x80});
        line.settle();
        QVERIFY(line.received().empty());
    }

    void switchingOffMidWriteLeavesDsrLow() {
        Line line;
        line.send({0x11, 10, 0xAB});
        // By three byte times the data byte has arrived and DSR has fallen for the write.
        line.clock.advanceBy(3 * byteTime);
        QVERIFY(!line.link.dsrHolding());
        line.unit.setSwitchedOn(false);
        line.settle();
        QVERIFY(!line.link.dsrHolding());
        // Switching off during the write means the DSR rise never comes, so the last event is the
        // fall.
        QCOMPARE(line.unit.record().back().kind, Kind::DsrFall);
    }

    // A host request 4.5 bytes into a read: the unit stops streaming, either at once or after
    // the byte it is sending, then answers; the exchange begun before the request sees only
    // the answer.
    void newExchangeSeesOnlyTheAnswer_data() {
        QTest::addColumn<bool>("finishesByte");
        QTest::addColumn<int>("streamed");
        QTest::newRow("stops at once") << false << 4;
        QTest::newRow("finishes the byte in flight") << true << 5;
    }

    void newExchangeSeesOnlyTheAnswer() {
        QFETCH(bool, finishesByte);
        QFETCH(int, streamed);
        Line line;
        line.unit.config().finishesByteInFlight = finishesByte;
        line.send({0x11, 10 + 0x80});
        // At 5.5 byte times, bytes finished at 3, 4 and 5 byte times are in the buffer. The 0x56
        // request then arrives at 6.5, after the fourth byte and halfway through the fifth, which
        // gives the expected 4 or 5.
        line.clock.advanceBy(2 * byteTime + 7 * byteTime / 2);
        QCOMPARE(line.link.inBufferCount(), 3);
        // A new exchange drops whatever the earlier read still delivers. The host receives only
        // 0x16, even though bytesToHost shows every streamed byte followed by the answer.
        line.link.beginExchange();
        line.send({0x56});
        line.settle();
        std::vector<std::uint8_t> toHost = line.unit.bytesToHost();
        QCOMPARE(toHost.size(), std::size_t(streamed + 1));
        QCOMPARE(toHost.back(), std::uint8_t(0x16));
        QCOMPARE(line.received(), std::vector<std::uint8_t>{0x16});
    }

    // Without a new exchange every byte that arrives is kept.
    void discardKeepsLaterArrivals() {
        Line line;
        line.unit.config().finishesByteInFlight = true;
        line.send({0x11, 10 + 0x80});
        line.clock.advanceBy(2 * byteTime + 7 * byteTime / 2);
        // discardInput clears only what is already buffered. The two bytes still on their way,
        // 0xFF from unprogrammed memory, arrive afterwards, ahead of the 0x16.
        line.link.discardInput();
        line.send({0x56});
        line.settle();
        QCOMPARE(line.received(), (std::vector<std::uint8_t>{0xFF, 0xFF, 0x16}));
    }

    void recordsOnlyWhenAsked() {
        VirtualClock clock;
        ProgrammerSimulator unit{clock};
        SimulatedLink link{unit};
        link.setPortOpen(true);
        link.output(0x56);
        while (clock.runDue()) {
        }
        // Without setRecording nothing is logged, but the unit still answers.
        QVERIFY(unit.record().empty());
        QCOMPARE(link.input(), std::optional<std::uint8_t>(0x16));
    }

    void closedPortSeesNothing() {
        Line line;
        line.send({0x56});
        // Closing the port before the byte reaches the unit means nothing is delivered, logged or
        // raised.
        line.link.setPortOpen(false);
        line.settle();
        QVERIFY(!line.link.dsrHolding());
        QCOMPARE(line.link.inBufferCount(), 0);
        QVERIFY(line.unit.record().empty());
    }
    // A unit whose host falls silent in an exchange, wherever it stopped, is idle again half a
    // second after it was last ready: the next "V" is answered, not taken as data.
    void aUnitCutOffGivesUpOnASilentHost_data() {
        QTest::addColumn<std::vector<std::uint8_t>>("cutOffAfter");
        QTest::newRow("start byte") << std::vector<std::uint8_t>{0x11};
        QTest::newRow("command byte") << std::vector<std::uint8_t>{0x11, 10};
        QTest::newRow("a programmed byte") << std::vector<std::uint8_t>{0x11, 10, 0xAB};
    }

    void aUnitCutOffGivesUpOnASilentHost() {
        QFETCH(std::vector<std::uint8_t>, cutOffAfter);
        // Two silences on either side of the half-second limit: after 450 ms the 0x56 is taken as
        // data, and after 520 ms it is answered.
        for (const Nanos silence : {450 * nanosPerMilli, 520 * nanosPerMilli}) {
            Line line;
            line.unit.config().writeTime = 5 * nanosPerMilli;
            for (auto b : cutOffAfter) {
                line.link.output(b);
            }
            // The silence is counted from when the last cut-off byte arrived, one byte time per
            // byte after sending.
            line.clock.advanceBy(static_cast<Nanos>(cutOffAfter.size()) * byteTime + silence);
            line.send({0x56});
            line.settle();
            const bool answered = line.received() == std::vector<std::uint8_t>{0x16};
            QCOMPARE(answered, silence > 500 * nanosPerMilli);
        }
    }
};

QTEST_GUILESS_MAIN(SimulatorTest)
#include "simulator_test.moc"
