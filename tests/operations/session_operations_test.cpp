// SPDX-License-Identifier: GPL-3.0-or-later
// The session and the operations on their own, as a front end without the window uses them.
#include "Bytes.h"
#include "TestPrinting.h"
#include "VirtualClock.h"
#include "buffer/BufferDocument.h"
#include "catalogue/Catalogue.h"
#include "link/ProgrammerSession.h"
#include "operations/Operations.h"
#include "simulator/SimulatedLink.h"

#include <QTest>

#include <algorithm>
#include <optional>

using namespace korvanel;
using namespace korvanel::test;

namespace {

using Bytes = std::vector<std::uint8_t>;

struct RecordingDisplay final : OperationDisplay {
    void pressButton(OperationKind, bool) override {}
    void showRunning(OperationKind) override {}
    void showPercent(int) override {}
    void bytesMoved(std::int32_t done, std::int32_t) override { lastMoved = done; }
    void clearPercentText() override {}
    void refused(const OperationResult& result) override { results.push_back(result); }
    void programmingSent(const OperationResult& result) override { results.push_back(result); }
    void finished(const OperationResult& result) override { results.push_back(result); }

    std::vector<OperationResult> results;
    std::int32_t lastMoved = 0;
};

// The test pump, which can hold the program up after each pass, as a busy machine does, while
// time and the unit go on.
class HoldingPump final : public EventPump {
  public:
    explicit HoldingPump(VirtualClock& clock) : clock_(clock), pump_(clock) {}
    void pumpEvents() override {
        pump_.pumpEvents();
        clock_.advanceBy(hold);
    }
    void pumpEventsWithin(std::chrono::microseconds latency) override {
        pump_.pumpEventsWithin(latency);
        clock_.advanceBy(hold);
    }
    Nanos hold = 0;

  private:
    VirtualClock& clock_;
    FakePump pump_;
};

// A session on the virtual clock, with its watchdog ticking.
struct SessionRig {
    SessionRig(SerialLink& link, VirtualClock& clock)
        : timer(clock), pump(clock), session(link, timer, pump) {
        timer.setTickHandler([this] { session.watchdogTick(); });
    }

    OperationResult run(OperationResult (*operation)(OperationContext&), int family, int position) {
        const DeviceEntry& part = *findPart(family, position);
        OperationContext context{session, buffer, part, part.code, display, {}};
        return operation(context);
    }

    FakeTimer timer;
    HoldingPump pump;
    ProgrammerSession session;
    BufferDocument buffer;
    RecordingDisplay display;
};

struct Write {
    Nanos time;
    std::uint8_t byte;
};

// The data bytes of a programming with no verification after it: all after the start and
// command bytes.
std::vector<Write> dataWrites(const std::vector<Write>& writes) {
    return writes.size() > 2 ? std::vector<Write>(writes.begin() + 2, writes.end())
                             : std::vector<Write>{};
}

// Every data byte after the first went out with DSR high and after a rise of DSR since the byte
// before it: the unit asked for each.
bool eachByteAnsweredARise(const std::vector<LineEvent>& record, const std::vector<Write>& data) {
    for (std::size_t i = 1; i < data.size(); ++i) {
        bool rose = false;
        bool high = true;
        for (const auto& e : record) {
            if (e.time > data[i].time) {
                break;
            }
            if (e.kind == LineEvent::Kind::DsrRise || e.kind == LineEvent::Kind::DsrFall) {
                high = e.kind == LineEvent::Kind::DsrRise;
                rose |= high && e.time >= data[i - 1].time;
            }
        }
        if (!rose || !high) {
            return false;
        }
    }
    return true;
}

// A programming on the simulator of a 24C02 (256 bytes) with a full image, its writes noted.
struct ProgrammingRig {
    explicit ProgrammingRig(bool takesBytesAhead = true) {
        unit.config().writeTime = 3 * nanosPerMilli;
        link.setTakesBytesAhead(takesBytesAhead);
        rig.emplace(link, clock);
        unit.setAfterHostWrite([this](std::uint8_t byte) {
            writes.push_back({clock.now(), byte});
        });
    }
    bool identify() {
        rig->buffer.takeFromChip(image);
        return link.setPortOpen(true) && rig->session.CheckProgrammer() == SessionEvent::Identified;
    }
    OperationResult program() {
        const DeviceEntry& part = *findPart(1, 1);
        OperationContext context{rig->session, rig->buffer, part, part.code, rig->display, {}};
        context.verifyAfterProgramming = false;
        writes.clear();
        unit.setRecording(true);
        return Programming(context);
    }

    VirtualClock clock;
    ProgrammerSimulator unit{clock};
    SimulatedLink link{unit};
    std::optional<SessionRig> rig;
    std::vector<Write> writes;
    const Bytes image = pattern(256, 3);
};

} // namespace

class SessionOperationsTest : public QObject {
    Q_OBJECT

  private slots:
    // Where the port counts DSR changes, a DSR that merely stays high is no new readiness. The
    // unit is busy too briefly for the port to see DSR low.
    void programmingWaitsForANewReadiness_data() {
        QTest::addColumn<bool>("portCounts");
        QTest::addColumn<bool>("showsBusy");
        QTest::addColumn<Bytes>("sent");
        const Bytes data = concat({{1, 2, 3, 4}, Bytes(28, 0xFF)});
        QTest::newRow("port without a count")
            << false << true << concat({{0x11, 0x0A}, data, {0x11, 0x8A}});
        QTest::newRow("count moves for each byte")
            << true << true << concat({{0x11, 0x0A}, data, {0x11, 0x8A}});
        QTest::newRow("count never moves")
            << true << false << Bytes{0x11, 0x0A, 1, 0x56, 0x11, 0x8A};
    }

    void programmingWaitsForANewReadiness() {
        QFETCH(bool, portCounts);
        QFETCH(bool, showsBusy);
        QFETCH(Bytes, sent);
        VirtualClock clock;
        ProgrammerSimulator unit(clock);
        unit.config().writeTime = 0;
        unit.config().showsBusy = showsBusy;
        SimulatedLink link(unit);
        link.setCountsDsrChanges(portCounts);
        QVERIFY(link.setPortOpen(true));
        SessionRig rig(link, clock);
        QCOMPARE(rig.session.CheckProgrammer(), SessionEvent::Identified);
        unit.setRecording(true);
        // The unit answers no read, so the verification that follows ends silent.
        unit.setAfterHostWrite([&unit](std::uint8_t byte) {
            if (byte == 0x8A) {
                unit.config().silentAfter = 0;
            }
        });
        QVERIFY(rig.buffer.fill(0, 1, 1) && rig.buffer.fill(1, 1, 2) && rig.buffer.fill(2, 2, 3) &&
                rig.buffer.overwrite(3, 4));

        const auto result = rig.run(&Programming, 2, 0); // 93C06: 32 bytes
        QCOMPARE(unit.bytesFromHost(), sent);
        QCOMPARE(rig.display.results.front().kind, OperationKind::Programming);
        QCOMPARE(rig.display.results.front().outcome, showsBusy ? Outcome::Ok : Outcome::Stopped);
        QCOMPARE(result.kind, OperationKind::Verification);
        QCOMPARE(result.outcome, Outcome::Stopped);
        QCOMPARE(result.reason, Reason::UnitSilent);
    }

    // Where the link takes the next byte ahead, it leaves at the very moment the unit asks, however
    // long the program is held up between its looks at the line; where the link does not, the
    // program writes it at its next look. Either way each byte waits for the unit's ask.
    void programmingAtTheUnitsPace_data() {
        QTest::addColumn<bool>("takesBytesAhead");
        QTest::addColumn<Nanos>("hold");
        constexpr Nanos us = 1000;
        for (const bool ahead : {true, false}) {
            const char* way = ahead ? "handed over" : "written by the loop";
            QTest::addRow("%s, never held", way) << ahead << Nanos{0};
            QTest::addRow("%s, held 0.3 ms a pass", way) << ahead << 300 * us;
            QTest::addRow("%s, held 20 ms a pass", way) << ahead << 20'000 * us;
        }
    }

    void programmingAtTheUnitsPace() {
        QFETCH(bool, takesBytesAhead);
        QFETCH(Nanos, hold);
        ProgrammingRig p(takesBytesAhead);
        QVERIFY(p.identify());
        p.rig->pump.hold = hold;

        const auto result = p.program();
        QCOMPARE(result.outcome, Outcome::Ok);
        QCOMPARE(result.bytesMoved, 257);
        QCOMPARE(p.unit.memory(0x02), p.image);
        const auto data = dataWrites(p.writes);
        QCOMPARE(data.size(), p.image.size());
        QVERIFY(eachByteAnsweredARise(p.unit.record(), data));
        // Handed over, each byte leaves at the unit's ask as long as the program is back before
        // the next: one byte time on the line and the write time apart.
        if (hold == 0 || (takesBytesAhead && hold < 3 * nanosPerMilli)) {
            for (std::size_t i = 1; i < data.size(); ++i) {
                QCOMPARE(data[i].time - data[i - 1].time, byteTime + 3 * nanosPerMilli);
            }
        }
    }

    // A stop taken at any moment around one of the unit's asks: before it, in the same instant
    // (before and after the unit's own event), while the byte is on the line, after. No byte is
    // written after the stop, and every byte written is counted and in the chip.
    void aStopAtAnyMomentOfTheHandOverLeavesNoByteAfterIt_data() {
        QTest::addColumn<Nanos>("offset"); // from the unit's 40th ask
        for (const Nanos offset :
             {Nanos{-2'000'000}, -byteTime, Nanos{-1}, Nanos{0}, Nanos{1}, byteTime / 2, byteTime,
              byteTime + 1, Nanos{2'000'000}, Nanos{3'999'999}}) {
            QTest::addRow("%lld ns", static_cast<long long>(offset)) << offset;
        }
    }

    void aStopAtAnyMomentOfTheHandOverLeavesNoByteAfterIt() {
        QFETCH(Nanos, offset);
        Nanos ask = 0;
        {
            ProgrammingRig reference;
            QVERIFY(reference.identify());
            reference.program();
            ask = dataWrites(reference.writes).at(40).time;
        }
        // The same run again, stopped near that ask: the runs agree to the nanosecond.
        ProgrammingRig p;
        QVERIFY(p.identify());
        // Scheduled now, so that at the ask's own instant the stop comes before the unit's
        // event; one nanosecond later it comes after.
        Nanos stoppedAt = 0;
        p.clock.schedule(ask + offset - p.clock.now(), [&] {
            p.rig->session.requestStop();
            stoppedAt = p.clock.now();
        });
        const auto result = p.program();
        QCOMPARE(result.reason, Reason::UserStop);
        p.clock.advanceBy(2000 * nanosPerMilli);

        const auto data = dataWrites(p.writes);
        QVERIFY(!data.empty());
        QVERIFY(data.back().time <= stoppedAt);
        QCOMPARE(result.bytesMoved, static_cast<std::int32_t>(data.size()));
        QCOMPARE(p.rig->display.lastMoved, result.bytesMoved);
        auto chip = p.image;
        std::fill(chip.begin() + static_cast<long>(data.size()), chip.end(), 0xFF);
        // The unit writes a byte once it has come whole, which the last one may not have yet.
        QVERIFY(p.unit.memory(0x02) == chip ||
                std::equal(chip.begin(), chip.begin() + static_cast<long>(data.size()) - 1,
                           p.unit.memory(0x02).begin()));
        // The exchange the stop cut off still owes the unit its quiet time.
        p.rig->session.clearStop();
        const Nanos quietFrom = p.clock.now();
        QVERIFY(p.rig->session.awaitQuietLine());
        QCOMPARE(p.clock.now() - quietFrom, 900 * nanosPerMilli);
    }

    // The byte handed over for a unit that never asks again is taken back by the watchdog, and
    // the programming ends as the watchdog ends it, its bytes counted.
    void aUnitThatNeverAsksAgainEndsByTheWatchdog() {
        ProgrammingRig p;
        QVERIFY(p.identify());
        p.unit.config().silentAfter = 100;
        const auto result = p.program();
        QCOMPARE(result.outcome, Outcome::Stopped);
        QCOMPARE(result.reason, Reason::UnitNotReady);
        QVERIFY(!p.rig->session.progOk());
        // The unit took 100 bytes and went silent at the 101st.
        QCOMPARE(result.bytesMoved, 101);
        const Nanos endedAt = p.clock.now();
        QVERIFY(endedAt - dataWrites(p.writes).back().time <= 300 * nanosPerMilli);
        p.clock.advanceBy(2000 * nanosPerMilli);
        p.unit.setSwitchedOn(false);
        p.unit.setSwitchedOn(true); // a unit that comes back asks for nothing handed over
        p.clock.advanceBy(2000 * nanosPerMilli);
        QCOMPARE(dataWrites(p.writes).size(), std::size_t{101});
    }

    // A port whose device went away, or that was closed, reaches no unit: a read cut off there
    // owes no quiet time before the port closes. The debt stands for when it reaches one again.
    void aGonePortOwesNoQuietTime_data() {
        QTest::addColumn<bool>("lost");
        QTest::newRow("device gone") << true;
        QTest::newRow("port closed") << false;
    }

    void aGonePortOwesNoQuietTime() {
        QFETCH(bool, lost);
        VirtualClock clock;
        ProgrammerSimulator unit(clock);
        SimulatedLink link(unit);
        QVERIFY(link.setPortOpen(true));
        SessionRig rig(link, clock);
        QCOMPARE(rig.session.CheckProgrammer(), SessionEvent::Identified);
        const DeviceEntry& part = *findPart(1, 8); // 24LC256
        OperationContext context{rig.session, rig.buffer, part, part.code, rig.display, {}};
        clock.schedule(100 * nanosPerMilli, [&] {
            if (lost) {
                link.setLost(true);
            } else {
                rig.session.requestStop();
            }
        });
        const auto result = Reading(context);
        QCOMPARE(result.outcome, Outcome::Stopped);
        QVERIFY(link.portLost() == lost);
        if (!lost) {
            QVERIFY(link.setPortOpen(false));
        }

        Nanos waitedFrom = clock.now();
        rig.session.letCutOffUnitGiveUp();
        QCOMPARE(clock.now() - waitedFrom, Nanos{0});
        rig.session.clearStop();

        if (lost) {
            link.setLost(false);
        } else {
            QVERIFY(link.setPortOpen(true));
        }
        waitedFrom = clock.now();
        QVERIFY(rig.session.awaitQuietLine());
        QCOMPARE(clock.now() - waitedFrom, 900 * nanosPerMilli);
    }

    // A stop asked for from outside (Ctrl+C) ends a read the way the stop command does.
    void stopRequestEndsARead() {
        VirtualClock clock;
        ProgrammerSimulator unit(clock);
        SimulatedLink link(unit);
        QVERIFY(link.setPortOpen(true));
        SessionRig rig(link, clock);
        QCOMPARE(rig.session.CheckProgrammer(), SessionEvent::Identified);
        QVERIFY(rig.buffer.fill(0, 3, 0x42));
        const DeviceEntry& part = *findPart(1, 8); // 24LC256
        OperationContext context{rig.session, rig.buffer, part, part.code, rig.display, {}};
        clock.schedule(100 * nanosPerMilli, [&] { rig.session.requestStop(); });

        const auto result = Reading(context);
        QCOMPARE(result.outcome, Outcome::Stopped);
        QCOMPARE(result.reason, Reason::UserStop);
        QVERIFY(result.bytesMoved > 50 && result.bytesMoved < 100);
        QCOMPARE(result.chipSize, 32768);
        QCOMPARE(rig.display.lastMoved, result.bytesMoved);
        QVERIFY(!rig.timer.enabled());
        QVERIFY(rig.session.progOk());
        QCOMPARE(rig.buffer.bytes().size(), std::size_t{3});
        QVERIFY(rig.display.results.empty());
    }

    // After a stop cut a read off, the next start byte waits six ticks of the session's timer;
    // with a clock, only until that much time has passed since the stop.
    void theQuietTimeAfterAStop_data() {
        QTest::addColumn<bool>("withClock");
        QTest::addColumn<Nanos>("idle");
        QTest::addColumn<Nanos>("wait");
        constexpr Nanos ms = nanosPerMilli;
        QTest::newRow("ticks, at once") << false << Nanos{0} << 900 * ms;
        QTest::newRow("ticks, long after") << false << 2000 * ms << 900 * ms;
        QTest::newRow("clock, at once") << true << Nanos{0} << 900 * ms;
        QTest::newRow("clock, half a second after") << true << 500 * ms << 450 * ms;
        QTest::newRow("clock, long after") << true << 2000 * ms << Nanos{0};
    }

    void theQuietTimeAfterAStop() {
        QFETCH(bool, withClock);
        QFETCH(Nanos, idle);
        QFETCH(Nanos, wait);
        VirtualClock clock;
        ProgrammerSimulator unit(clock);
        SimulatedLink link(unit);
        QVERIFY(link.setPortOpen(true));
        SessionRig rig(link, clock);
        if (withClock) {
            rig.session.setClock(&clock);
        }
        QCOMPARE(rig.session.CheckProgrammer(), SessionEvent::Identified);
        const DeviceEntry& part = *findPart(1, 1); // 24C02
        OperationContext context{rig.session, rig.buffer, part, part.code, rig.display, {}};
        clock.schedule(100 * nanosPerMilli, [&] { rig.session.requestStop(); });
        QCOMPARE(Reading(context).reason, Reason::UserStop);
        rig.session.clearStop();

        clock.advanceBy(idle);
        unit.setRecording(true);
        const Nanos start = clock.now();
        const auto result = Reading(context);
        QCOMPARE(result.outcome, Outcome::Ok);
        QCOMPARE(result.bytesMoved, 256);
        // The stopped read's rest may still be arriving meanwhile.
        const auto& record = unit.record();
        const auto first = *std::find_if(record.begin(), record.end(), [](const LineEvent& e) {
            return e.kind == LineEvent::Kind::HostToDevice;
        });
        QCOMPARE(first.byte, std::uint8_t{0x11});
        // The byte is recorded once it has left, one byte time after it was written.
        QCOMPARE(first.time - start, wait + byteTime);
    }
};

QTEST_GUILESS_MAIN(SessionOperationsTest)
#include "session_operations_test.moc"
