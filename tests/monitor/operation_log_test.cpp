// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestPrinting.h"
#include "VirtualClock.h"
#include "monitor/LinkMonitor.h"
#include "monitor/LinkStatus.h"
#include "monitor/OperationLog.h"

#include <QTest>

using namespace korvanel;

// Registering these two types lets QTest::addColumn and QFETCH carry them through the data-driven
// tests below.
Q_DECLARE_METATYPE(korvanel::OperationResult)
Q_DECLARE_METATYPE(korvanel::OutcomeFacts)

namespace {

// Nanos count nanoseconds, and every duration below is built from this constant.
constexpr Nanos second = 1'000'000'000;

// The kind defaults to Verification; every helper below starts from this, and of() changes the
// kind where a row needs another operation.
OperationResult result(Outcome outcome, Reason reason = Reason::None) {
    OperationResult made;
    made.kind = OperationKind::Verification;
    made.outcome = outcome;
    made.reason = reason;
    return made;
}

// Sets the first differing address, the expected and read bytes, and the total count that the
// mismatch and not-blank texts print.
OperationResult difference(Outcome outcome, std::int32_t address, std::uint8_t expected,
                           std::uint8_t actual, std::int32_t count) {
    OperationResult made = result(outcome);
    made.firstAddress = address;
    made.expected = expected;
    made.actual = actual;
    made.mismatchCount = count;
    return made;
}

// A stopped result carries the bytes moved out of the chip size, which the log prints as "posle
// moved / size".
OperationResult stoppedAfter(Reason reason, std::int32_t moved, std::int32_t size) {
    OperationResult made = result(Outcome::Stopped, reason);
    made.bytesMoved = moved;
    made.chipSize = size;
    return made;
}

// Only the chip size is set here; the buffer length in the refusal text comes from the entry's
// data.bufferLength, which verifyEntry sets to 3000.
OperationResult refusedFor(std::int32_t chipSize) {
    OperationResult made = result(Outcome::Refused, Reason::BufferTooLarge);
    made.chipSize = chipSize;
    return made;
}

OperationResult of(OperationKind kind, OperationResult made) {
    made.kind = kind;
    return made;
}

// OutcomeFacts carry what the monitor knew beyond the result: the link was lost, the verification
// followed a programming, or a cut programming left the chip partly written.
OutcomeFacts facts(bool lost, bool afterProgramming, bool partlyWritten) {
    OutcomeFacts made;
    made.programmerLost = lost;
    made.afterProgramming = afterProgramming;
    made.chipPartlyWritten = partlyWritten;
    return made;
}

// A fixed entry, so each log line differs only in its result field. The 3.42 s duration prints as
// "3.4 s", and the CRC prints as eight upper-case hex digits.
LogEntry verifyEntry(OperationResult outcome) {
    LogEntry entry;
    entry.started = {9, 5, 7};
    entry.part = "24C16";
    entry.com = 2;
    entry.device = "/dev/ttyUSB0";
    entry.result = outcome;
    entry.duration = 3 * second + 420'000'000;
    entry.data.file = "/home/ana/slika.hex";
    entry.data.bufferLength = 3000;
    entry.data.crc32 = 0x0BADF00D;
    return entry;
}

} // namespace

class OperationLogTest : public QObject {
    Q_OBJECT

  private slots:
    // minutesText rounds up to whole seconds, so 1 ns reads "0:01" and 4.25 s reads "0:05".
    // durationText rounds to tenths, so 4.25 s reads "4.3 s". At 59.96 s the tenths reach 60.0,
    // and the short form switches to minutes, "1:00".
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

    // Bytes left are timed at the pace so far. 8192 of 32768 bytes in 10 s leaves 24576 bytes,
    // which is 30 s. One byte in 20 ms leaves 32767 × 20 ms = 655.34 s, rounded up to 10:56. That
    // product in nanoseconds is far beyond 32 bits. With no byte done there is no pace, so only
    // the count shows.
    void timeLeftFollowsThePaceSoFar_data() {
        QTest::addColumn<int>("done");
        QTest::addColumn<int>("size");
        QTest::addColumn<Nanos>("elapsed");
        QTest::addColumn<std::string>("shown");
        QTest::newRow("before the first byte no estimate")
            << 0 << 32768 << 2 * second << std::string("0 / 32768 bajtova");
        QTest::newRow("a quarter in 10 s leaves 30 s")
            << 8192 << 32768 << 10 * second << std::string("8192 / 32768 bajtova, preostalo 0:30");
        // When every byte is done, the estimate still shows, as "0:00".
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

    // Each row pairs a result with the monitor's facts. The count rows fix the noun form: 3 and 22
    // take "razlike", while 1, 5 and 12 take "razlika". Addresses print as four hex digits, so 3
    // is "0x0003".
    void outcomesNameTheOperationAndWhatCameOfIt_data() {
        QTest::addColumn<OperationResult>("outcome");
        QTest::addColumn<OutcomeFacts>("given");
        QTest::addColumn<std::string>("shown");
        const OutcomeFacts none;
        QTest::newRow("one difference") << difference(Outcome::Mismatch, 0x7FFF, 0, 1, 1) << none
                                        << std::string("Verifikacija: 1 razlika, prva na 0x7FFF");
        QTest::newRow("three differences")
            << difference(Outcome::Mismatch, 3, 0, 1, 3) << none
            << std::string("Verifikacija: 3 razlike, prva na 0x0003");
        QTest::newRow("twelve differences")
            << difference(Outcome::Mismatch, 3, 0, 1, 12) << none
            << std::string("Verifikacija: 12 razlika, prva na 0x0003");
        QTest::newRow("twenty-two differences")
            << difference(Outcome::Mismatch, 3, 0, 1, 22) << none
            << std::string("Verifikacija: 22 razlike, prva na 0x0003");
        // A passing verification that followed a programming is reported under the programming's
        // name.
        QTest::newRow("the verification of a programming passed")
            << result(Outcome::Ok) << facts(false, true, false) << std::string("Programiranje: OK");
        QTest::newRow("the verification of a programming found differences")
            << difference(Outcome::Mismatch, 16, 0, 1, 5) << facts(false, true, false)
            << std::string("Verifikacija: 5 razlika, prva na 0x0010");
        // What a verification compared says what the chip holds, however its programming ended.
        QTest::newRow("the verification of a cut programming ran through")
            << difference(Outcome::Mismatch, 16, 0, 1, 5) << facts(false, false, true)
            << std::string("Verifikacija: 5 razlika, prva na 0x0010");
        // When the verification after a cut programming was refused, nothing was compared. The
        // text therefore warns that the chip may be partly written instead of naming the refusal.
        QTest::newRow("the verification of a cut programming was refused")
            << result(Outcome::Refused, Reason::NotIdentified) << facts(false, false, true)
            << std::string("Prekinuto: cip je mozda delimicno programiran");
        QTest::newRow("silent") << stoppedAfter(Reason::UnitSilent, 9, 16) << none
                                << std::string("Verifikacija: programer ne odgovara");
        // Once the link is known to be lost, a silent unit is reported as a lost connection.
        QTest::newRow("silent, then lost")
            << stoppedAfter(Reason::UnitSilent, 9, 16) << facts(true, false, false)
            << std::string("Verifikacija: veza izgubljena");
        // A unit that never became ready keeps the not-responding wording even when the link is
        // lost afterwards.
        QTest::newRow("never ready, then lost")
            << stoppedAfter(Reason::UnitNotReady, 0, 16) << facts(true, false, false)
            << std::string("Verifikacija: programer ne odgovara");
        // of() switches the kind, so the text opens with the reading operation's name.
        QTest::newRow("no part") << of(OperationKind::Reading,
                                       result(Outcome::Refused, Reason::NoPart))
                                 << none << std::string("Citanje: odbijeno, nije selektovan model");
    }

    void outcomesNameTheOperationAndWhatCameOfIt() {
        QFETCH(OperationResult, outcome);
        QFETCH(OutcomeFacts, given);
        QFETCH(std::string, shown);
        QCOMPARE(outcomeText(outcome, given), shown);
    }

    // Progress text appears only while an operation runs, and stays empty after the start until
    // the first progress report. 64 of 256 bytes in 2 s (from 5 s to 7 s) leaves 192 bytes, which
    // is 6 s.
    void statusShowsProgressOnlyWhileAnOperationRuns() {
        LinkStatus status;
        status.setPort(3, "simulator");
        status.setState(ProgrammerState::Identified);
        QCOMPARE(status.portText(), std::string("COM3: simulator"));
        QCOMPARE(std::string(status.stateText()), std::string("programer identifikovan"));
        QCOMPARE(status.progressText(), std::string());

        status.operationStarted(5 * second);
        QCOMPARE(status.progressText(), std::string());
        status.progress(0, 256, 5 * second);
        QCOMPARE(status.progressText(), std::string("0 / 256 bajtova"));
        status.progress(64, 256, 7 * second);
        QCOMPARE(status.progressText(), std::string("64 / 256 bajtova, preostalo 0:06"));
        status.operationEnded();
        QCOMPARE(status.progressText(), std::string());
    }

    // The lost flag sits on the entry, not on the result, so the same stopped result reads as
    // silent or as lost depending on it.
    void entriesCarryWhatTheMessageBoxDrops_data() {
        QTest::addColumn<OperationResult>("outcome");
        QTest::addColumn<bool>("lost");
        QTest::addColumn<std::string>("shown");
        QTest::newRow("ok") << result(Outcome::Ok) << false << std::string("OK");
        QTest::newRow("mismatch")
            << difference(Outcome::Mismatch, 0x1F0, 0xAB, 0x0F, 5) << false
            << std::string("GRESKA: prva razlika na adresi 0x01F0 (496), ocekivano 0xAB, "
                           "procitano 0x0F; razlika ukupno 5");
        QTest::newRow("not blank")
            << difference(Outcome::NotBlank, 32767, 0xFF, 0x00, 1) << false
            << std::string("NIJE PRAZAN: prvi bajt razlicit od 0xFF na adresi 0x7FFF (32767), "
                           "vrednost 0x00");
        // Unit failures carry "(watchdog)" and end with the bytes moved out of the chip size, here
        // 0 / 2048.
        QTest::newRow("never ready") << stoppedAfter(Reason::UnitNotReady, 0, 2048) << false
                                     << std::string("PREKINUTO: programer nije postao spreman "
                                                    "(watchdog), posle 0 / 2048 bajtova");
        QTest::newRow("silent") << stoppedAfter(Reason::UnitSilent, 700, 2048) << false
                                << std::string("PREKINUTO: programer je prestao da salje "
                                               "(watchdog), posle 700 / 2048 bajtova");
        QTest::newRow("lost") << stoppedAfter(Reason::UnitSilent, 700, 2048) << true
                              << std::string("PREKINUTO: veza sa programerom izgubljena "
                                             "(watchdog), posle 700 / 2048 bajtova");
        QTest::newRow("stop") << stoppedAfter(Reason::UserStop, 1, 2048) << false
                              << std::string("PREKINUTO: prekinuto od strane korisnika, posle 1 "
                                             "/ 2048 bajtova");
        // result() sets no chip size, so this text ends after the reason, with no byte count.
        QTest::newRow("stop before the size was known")
            << result(Outcome::Stopped, Reason::UserStop) << false
            << std::string("PREKINUTO: prekinuto od strane korisnika");
        QTest::newRow("refused, unit off") << result(Outcome::Refused, Reason::DsrLow) << false
                                           << std::string("ODBIJENO: Programer NIJE UKLJUCEN !");
        // The refusal quotes the buffer length from the entry's data (3000) beside the chip size
        // the result carries (2048).
        QTest::newRow("refused, buffer")
            << refusedFor(2048) << false
            << std::string("ODBIJENO: Fajl u baferu veci je od selektovanog cipa !!! (bafer 3000 "
                           "bajtova, cip 2048 bajtova)");
    }

    // Every column except the result comes from verifyEntry. Each row therefore compares a whole
    // line: zero-padded time, operation name, part, port as "COMn: device", result, duration, file
    // and CRC.
    void entriesCarryWhatTheMessageBoxDrops() {
        QFETCH(OperationResult, outcome);
        QFETCH(bool, lost);
        QFETCH(std::string, shown);
        LogEntry entry = verifyEntry(outcome);
        entry.programmerLost = lost;
        QCOMPARE(logLine(entry), "09:05:07\tVerifikacija\t24C16\tCOM2: /dev/ttyUSB0\t" + shown +
                                     "\t3.4 s\t/home/ana/slika.hex\t0BADF00D");
    }

    // A file edited since loading is marked after its name, and the CRC is zero-padded to eight
    // digits, so 0x12 reads "00000012". Once data is reset to its defaults, neither field is
    // written, even with the edited flag set again.
    void anEditedFileIsMarkedAndAMissingCrcLeftEmpty() {
        LogEntry entry = verifyEntry(result(Outcome::Ok));
        entry.data.fileEdited = true;
        entry.data.crc32 = 0x12;
        QCOMPARE(logFields(entry)[6], std::string("/home/ana/slika.hex (izmenjen)"));
        QCOMPARE(logFields(entry)[7], std::string("00000012"));
        entry.data = {};
        entry.data.fileEdited = true;
        QCOMPARE(logFields(entry)[6], std::string());
        QCOMPARE(logFields(entry)[7], std::string());
    }

    // Tabs, carriage returns and a newline inside the device and file names must not add columns
    // or break the entry. The tab count therefore stays one less than logColumns, and no carriage
    // return survives.
    void aBreakInATextDoesNotSplitTheEntry() {
        LogEntry entry = verifyEntry(result(Outcome::Ok));
        entry.device = "my\tport\r";
        entry.data.file = "/tmp/a\tb\n.bin";
        const std::string line = logLine(entry);
        QCOMPARE(std::count(line.begin(), line.end(), '\t'), std::ptrdiff_t{logColumns - 1});
        QCOMPARE(line.find('\r'), std::string::npos);
    }

    // The listener is set after the first add and hears only the second entry, so earlier entries
    // are not replayed to it; both entries stay in entries().
    void theListenerHearsEveryEntry() {
        OperationLog log;
        std::vector<std::string> heard;
        log.add(verifyEntry(result(Outcome::Ok)));
        log.setListener([&](const LogEntry& entry) { heard.push_back(entry.part); });
        LogEntry next = verifyEntry(result(Outcome::Ok));
        next.part = "93C46";
        log.add(next);
        QCOMPARE(heard, std::vector<std::string>{"93C46"});
        QCOMPARE(log.entries().size(), std::size_t{2});
    }

    // The device-name callback maps port 2 to the simulator and other ports to a serial device, so
    // the port text shows which port each session event named. The clock moves 1 s before the
    // start, 2 s to the halfway point and 1.5 s more before the finish, which gives the 3.5 s in
    // the line.
    void monitorTimesEachOperationOnThePortItRanOn() {
        test::VirtualClock clock;
        LinkMonitor monitor(
            clock,
            [] {
                return TimeOfDay{23, 59, 58};
            },
            [](int port) {
                return port == 2 ? std::string("simulator")
                                 : "/dev/ttyS" + std::to_string(port - 1);
            });
        std::vector<std::string> shown;
        // Each status notification records the progress text at that moment, so the list holds
        // both the estimate and the clearing at the end.
        monitor.setStatusListener([&] { shown.push_back(monitor.status().progressText()); });

        // A failed open still names its port, here "COM1: /dev/ttyS0", and sets the state to
        // PortClosed.
        monitor.sessionReported({SessionEvent::OpenFailed, 1, "No such file or directory"});
        QCOMPARE(monitor.status().state(), ProgrammerState::PortClosed);
        QCOMPARE(monitor.status().portText(), std::string("COM1: /dev/ttyS0"));
        monitor.sessionReported({SessionEvent::Opened, 2, {}});
        QCOMPARE(monitor.status().state(), ProgrammerState::NotIdentified);
        monitor.sessionReported({SessionEvent::Identified, 2, {}});
        QCOMPARE(monitor.status().portText(), std::string("COM2: simulator"));
        QCOMPARE(monitor.status().state(), ProgrammerState::Identified);

        clock.advanceBy(second);
        monitor.operationStarted(OperationKind::BlankCheck, "25LC640");
        clock.advanceBy(2 * second);
        // 4096 of 8192 bytes in 2 s leaves the other half at the same pace, which is "0:02".
        monitor.bytesMoved(4096, 8192);
        QCOMPARE(monitor.status().progressText(),
                 std::string("4096 / 8192 bajtova, preostalo 0:02"));
        // The status bar hears of a byte only when the share done changes, not per byte.
        const std::size_t told = shown.size();
        // 4177 × 100 / 8192 is 50.99 and 4178 × 100 / 8192 is 51.00. The loop therefore stays
        // within the same whole percent as 4096, and only 4178 is expected to notify.
        for (std::int32_t done = 4097; done <= 4177; ++done) {
            monitor.bytesMoved(done, 8192);
        }
        QCOMPARE(shown.size(), told);
        monitor.bytesMoved(4178, 8192);
        QCOMPARE(shown.size(), told + 1);
        // Another command refused meanwhile leaves the running one alone.
        OperationResult busy = result(Outcome::Refused, Reason::Busy);
        // The Busy refusal neither logs nor ends the running blank check, as the single entry
        // logged later confirms.
        monitor.operationFinished(busy);
        QVERIFY(monitor.log().entries().empty());
        clock.advanceBy(second + 500'000'000);
        // The link is reported lost before the finish, so the stopped result below is logged with
        // the lost wording although its reason is UnitSilent.
        monitor.sessionReported({SessionEvent::Lost, 2, {}});
        OperationResult silent = stoppedAfter(Reason::UnitSilent, 5000, 8192);
        silent.kind = OperationKind::BlankCheck;
        monitor.operationFinished(silent);

        QCOMPARE(monitor.status().progressText(), std::string());
        QCOMPARE(monitor.status().state(), ProgrammerState::Lost);
        QCOMPARE(monitor.log().entries().size(), std::size_t{1});
        // No file or CRC was attached to the blank check, so the last two fields are empty.
        QCOMPARE(logLine(monitor.log().entries().front()),
                 std::string("23:59:58\tProvera praznog cipa\t25LC640\tCOM2: simulator\t"
                             "PREKINUTO: veza sa programerom izgubljena (watchdog), posle 5000 / "
                             "8192 bajtova\t3.5 s\t\t"));
        QVERIFY(std::find(shown.begin(), shown.end(), "4096 / 8192 bajtova, preostalo 0:02") !=
                shown.end());
        // The last notification comes from the finish and carries the cleared progress text.
        QCOMPARE(shown.back(), std::string());

        // Refused before it began: logged at once, without a duration.
        OperationResult noPart = result(Outcome::Refused, Reason::NoPart);
        noPart.kind = OperationKind::Reading;
        // With no operation running, this refusal is logged on its own. Field 4 is the result and
        // field 5 the duration, shown as "0.0 s".
        monitor.operationFinished(noPart);
        QCOMPARE(logFields(monitor.log().entries().back())[4],
                 std::string("ODBIJENO: Nije selektovan model chipa !"));
        QCOMPARE(logFields(monitor.log().entries().back())[5], std::string("0.0 s"));
    }
};

QTEST_GUILESS_MAIN(OperationLogTest)
#include "operation_log_test.moc"
