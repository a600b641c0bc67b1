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
    FakePump pump;
    ProgrammerSession session;
    BufferDocument buffer;
    RecordingDisplay display;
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
