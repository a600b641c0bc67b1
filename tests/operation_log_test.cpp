/*
 * Tests the operation log's wording and the link monitor that feeds it, where an outcome is one of
 * several per-kind structs and the operation's size is given when it starts. The data-driven slots
 * fix how durations, remaining-time estimates and whole log lines are rounded and worded.
 * LinkStatus is checked to show progress only between operationStarted and operationEnded.
 * OperationLog is checked to notify a listener only of entries added after the listener is set.
 * LinkMonitor, driven by a VirtualClock, is checked to time each operation and to log it with the
 * port it started on.
 */
#include "TestPrinting.h"
#include "VirtualClock.h"
#include "app/LinkMonitor.h"
#include "app/LinkStatus.h"
#include "app/OperationLog.h"

#include <QTest>

using namespace korvanel;

// Registered so that OperationOutcome can serve as a QTest data column.
Q_DECLARE_METATYPE(korvanel::OperationOutcome)

namespace {

constexpr Nanos second = 1'000'000'000;

// The entry has no file or CRC, so its line has six fields and ends with the duration.
LogEntry verifyEntry(OperationOutcome outcome) {
    LogEntry entry;
    entry.started = {9, 5, 7};
    entry.operation = OperationKind::Verification;
    entry.part = "24C16";
    entry.com = 2;
    entry.device = "/dev/ttyUSB0";
    entry.outcome = std::move(outcome);
    entry.duration = 3 * second + 420'000'000;
    return entry;
}

} // namespace

class OperationLogTest : public QObject {
    Q_OBJECT

  private slots:
    // minutesText rounds up to whole seconds, so 1 ns is "0:01" and 4.25 s is "0:05". durationText
    // rounds to tenths; at 59.96 s the tenths reach 60.0, which switches it to "1:00".
    void timesRoundTheWayTheyAreRead_data() {
        QTest::addColumn<Nanos>("duration");
        QTest::addColumn<std::string>("minutes");
        QTest::addColumn<std::string>("shortForm");
        QTest::newRow("nothing") << Nanos{0} << std::string("0:00") << std::string("0.0 s");
        QTest::newRow("a moment counts as a second")
            << Nanos{1} << std::string("0:01") << std::string("0.0 s");
        QTest::newRow("tenths round")
            << 4 * second + 250'000'000 << std::string("0:05") << std::string("4.3 s");
        QTest::newRow("just under a minute rounds up to it")
            << 59 * second + 960'000'000 << std::string("1:00") << std::string("1:00");
        QTest::newRow("minutes") << 5 * 60 * second + 7 * second << std::string("5:07")
                                 << std::string("5:07");
    }

    void timesRoundTheWayTheyAreRead() {
        QFETCH(Nanos, duration);
        QFETCH(std::string, minutes);
        QFETCH(std::string, shortForm);
        QCOMPARE(minutesText(duration), minutes);
        QCOMPARE(durationText(duration), shortForm);
    }

    // A quarter done in 10 s leaves 30 s. One byte in 20 ms leaves 32767 × 20 ms = 655.34 s,
    // rounded up to 10:56. With no byte done there is no estimate.
    void timeLeftFollowsThePaceSoFar_data() {
        QTest::addColumn<int>("done");
        QTest::addColumn<int>("size");
        QTest::addColumn<Nanos>("elapsed");
        QTest::addColumn<std::string>("shown");
        QTest::newRow("before the first byte no estimate")
            << 0 << 32768 << 2 * second << std::string("0 / 32768 bajtova");
        QTest::newRow("a quarter in 10 s leaves 30 s")
            << 8192 << 32768 << 10 * second << std::string("8192 / 32768 bajtova, preostalo 0:30");
        QTest::newRow("last byte")
            << 128 << 128 << second << std::string("128 / 128 bajtova, preostalo 0:00");
        // A slow programming run of the largest part: minutes, and no overflow.
        QTest::newRow("one byte of a slow large run")
            << 1 << 32768 << Nanos{20'000'000} << std::string("1 / 32768 bajtova, preostalo 10:56");
    }

    void timeLeftFollowsThePaceSoFar() {
        QFETCH(int, done);
        QFETCH(int, size);
        QFETCH(Nanos, elapsed);
        QFETCH(std::string, shown);
        QCOMPARE(progressText(done, size, elapsed), shown);
    }

    // Here the size is given at the start, so "0 / 256" shows at once. 64 bytes in 2 s leaves 192
    // bytes, which is 6 s.
    void statusShowsProgressOnlyWhileAnOperationRuns() {
        LinkStatus status;
        status.setPort(3, "simulator");
        status.setState(ProgrammerState::Identified);
        QCOMPARE(status.portText(), std::string("COM3: simulator"));
        QCOMPARE(std::string(status.stateText()), std::string("programer identifikovan"));
        QCOMPARE(status.progressText(), std::string());

        status.operationStarted(256, 5 * second);
        QCOMPARE(status.progressText(), std::string("0 / 256 bajtova"));
        status.progress(64, 7 * second);
        QCOMPARE(status.progressText(), std::string("64 / 256 bajtova, preostalo 0:06"));
        status.operationEnded();
        QCOMPARE(status.progressText(), std::string());
    }

    // Each outcome kind carries only its own fields. Mismatch carries the address, expected and
    // read bytes and count; NotBlank carries the address and value read. Each carriage return in a
    // refusal becomes a space, so "\r\r" yields two spaces.
    void entriesCarryWhatTheMessageBoxDrops_data() {
        QTest::addColumn<OperationOutcome>("outcome");
        QTest::addColumn<std::string>("result");
        QTest::newRow("ok") << OperationOutcome{outcome::Ok{}} << std::string("OK");
        QTest::newRow("mismatch")
            << OperationOutcome{outcome::Mismatch{0x1F0, 0xAB, 0x0F, 5}}
            << std::string("GRESKA: prva razlika na adresi 0x01F0 (496), ocekivano 0xAB, "
                           "procitano 0x0F; razlika ukupno 5");
        QTest::newRow("not blank")
            << OperationOutcome{outcome::NotBlank{32767, 0x00}}
            << std::string("NIJE PRAZAN: prvi bajt razlicit od 0xFF na adresi 0x7FFF (32767), "
                           "vrednost 0x00");
        QTest::newRow("watchdog") << OperationOutcome{outcome::Watchdog{}}
                                  << std::string("PREKINUTO: programer ne odgovara");
        QTest::newRow("lost") << OperationOutcome{outcome::Lost{}}
                              << std::string("PREKINUTO: veza sa programerom izgubljena");
        QTest::newRow("stop") << OperationOutcome{outcome::UserStop{}}
                              << std::string("PREKINUTO od strane korisnika");
        // A message of several lines must stay on the entry's one line.
        QTest::newRow("refused") << OperationOutcome{outcome::Refused{
                                        "Programer nije u funkciji !\r\rMOGUCI"}}
                                 << std::string("ODBIJENO: Programer nije u funkciji !  MOGUCI");
    }

    // The result is the only column that changes between rows, and the line ends with the
    // duration.
    void entriesCarryWhatTheMessageBoxDrops() {
        QFETCH(OperationOutcome, outcome);
        QFETCH(std::string, result);
        const LogEntry entry = verifyEntry(outcome);
        QCOMPARE(logLine(entry),
                 "09:05:07\tVerifikacija\t24C16\tCOM2: /dev/ttyUSB0\t" + result + "\t3.4 s");
    }

    // The tab in the device name must not add a column, so the tab count stays at logColumns − 1.
    void aTabInATypedDeviceNameDoesNotAddAColumn() {
        LogEntry entry = verifyEntry(outcome::Ok{});
        entry.device = "my\tport";
        const std::string line = logLine(entry);
        QCOMPARE(std::count(line.begin(), line.end(), '\t'), std::ptrdiff_t{logColumns - 1});
    }

    // Only entries added after setListener reach the listener; the first entry is kept but not
    // replayed.
    void theListenerHearsEveryEntry() {
        OperationLog log;
        std::vector<std::string> heard;
        log.add(verifyEntry(outcome::Ok{}));
        log.setListener([&](const LogEntry& entry) { heard.push_back(entry.part); });
        LogEntry next = verifyEntry(outcome::Lost{});
        next.part = "93C46";
        log.add(next);
        QCOMPARE(heard, std::vector<std::string>{"93C46"});
        QCOMPARE(log.entries().size(), std::size_t{2});
    }

    // The start at 1 s and the finish at 4.5 s give the 3.5 s in the line. 4096 of 8192 bytes in 2
    // s leaves "0:02".
    void monitorTimesEachOperationOnThePortItRanOn() {
        test::VirtualClock clock;
        LinkMonitor monitor(clock, [] { return TimeOfDay{23, 59, 58}; });
        std::vector<std::string> shown;
        monitor.setStatusListener([&] { shown.push_back(monitor.status().progressText()); });

        monitor.portFailed(1, "/dev/ttyS0");
        QCOMPARE(monitor.status().state(), ProgrammerState::PortClosed);
        monitor.portOpened(2, "simulator");
        monitor.identified();
        QCOMPARE(monitor.status().portText(), std::string("COM2: simulator"));
        QCOMPARE(monitor.status().state(), ProgrammerState::Identified);

        clock.advanceBy(second);
        monitor.operationStarted(OperationKind::BlankCheck, "25LC640", 8192);
        clock.advanceBy(2 * second);
        monitor.progress(4096);
        QCOMPARE(monitor.status().progressText(),
                 std::string("4096 / 8192 bajtova, preostalo 0:02"));
        // The port changes under a running operation only in the status bar.
        monitor.portOpened(3, "/dev/ttyUSB0");
        // The entry keeps COM2, the port the operation started on, although port 3 was opened
        // afterwards.
        clock.advanceBy(second + 500'000'000);
        // Reporting the loss first makes the state Lost after the finish.
        monitor.lost();
        monitor.operationFinished(outcome::Lost{});

        QCOMPARE(monitor.status().progressText(), std::string());
        QCOMPARE(monitor.status().state(), ProgrammerState::Lost);
        QCOMPARE(monitor.log().entries().size(), std::size_t{1});
        QCOMPARE(logLine(monitor.log().entries().front()),
                 std::string("23:59:58\tProvera praznog cipa\t25LC640\tCOM2: simulator\t"
                             "PREKINUTO: veza sa programerom izgubljena\t3.5 s"));
        QVERIFY(std::find(shown.begin(), shown.end(), "4096 / 8192 bajtova, preostalo 0:02") !=
                shown.end());
        QCOMPARE(shown.back(), std::string());

        // A finish without a start logs nothing.
        monitor.operationFinished(outcome::Ok{});
        // The Ok finish comes after the operation has ended, so the log still holds one entry.
        QCOMPARE(monitor.log().entries().size(), std::size_t{1});
    }
};

QTEST_GUILESS_MAIN(OperationLogTest)
#include "operation_log_test.moc"
