// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliRig.h"
#include "TestPrinting.h"
#include "cli/Progress.h"

#include <QTest>

#include <algorithm>

using namespace korvanel;
using namespace korvanel::cli;
using namespace korvanel::test;

namespace {

// One second in nanoseconds, the unit of the elapsed column and of the rig's clock.
constexpr qint64 second = 1'000'000'000;

long count(const std::string& text, char c) {
    return std::count(text.begin(), text.end(), c);
}

} // namespace

class CliProgressTest : public QObject {
    Q_OBJECT

  private slots:
    void statusText_data() {
        QTest::addColumn<int>("done");
        QTest::addColumn<int>("total");
        QTest::addColumn<qint64>("elapsed");
        QTest::addColumn<std::string>("text");
        QTest::newRow("nothing yet")
            << 0 << 32768 << qint64{0} << std::string("0/32768 B  0 %  -- B/s  jos --:--");
        // 16000 bytes in 16 s is 1000 B/s, and the remaining 16000 bytes take 16 s, shown as 0:16.
        QTest::newRow("half way") << 16000 << 32000 << qint64{16 * second}
                                  << std::string("16000/32000 B  50 %  1000 B/s  jos 0:16");
        // 1 byte in 1 ms is 1000 B/s. The remaining 32767 bytes need 32.767 s, which rounds up to
        // 0:33.
        QTest::newRow("time left rounds up")
            << 1 << 32768 << qint64{1'000'000} << std::string("1/32768 B  0 %  1000 B/s  jos 0:33");
        // 100 B/s with 32668 bytes left is 326.68 s. Rounded up to 327 s, that shows as 5:27.
        QTest::newRow("minutes") << 100 << 32768 << qint64{second}
                                 << std::string("100/32768 B  0 %  100 B/s  jos 5:27");
        // 128 bytes in an eighth of a second is 1024 B/s.
        QTest::newRow("done") << 128 << 128 << qint64{second / 8}
                              << std::string("128/128 B  100 %  1024 B/s  jos 0:00");
    }
    void statusText() {
        QFETCH(int, done);
        QFETCH(int, total);
        QFETCH(qint64, elapsed);
        QFETCH(std::string, text);
        QCOMPARE(Progress::statusText(done, total, elapsed), text);
    }

    // A log gets one line per tenth and one at the end, never a carriage return.
    void linesForALog() {
        RecordingConsole console;
        Nanos now = 0;
        // The clock reads now by reference, so the loop moves time by hand and the output does not
        // depend on the real clock.
        Progress progress(console, Progress::Style::Lines, [&] { return now; });
        progress.start("Citanje", 1000);
        for (int done = 1; done <= 1000; ++done) {
            // One millisecond per byte gives 1000 B/s. At the first tenth, 900 bytes are left,
            // which is 0.9 s, rounded up to 0:01.
            now += nanosPerMilli;
            progress.update(done);
        }
        progress.finish();
        // Ten line feeds: start writes nothing, and the 100 % tenth is also the end line, so
        // finish adds no eleventh.
        QCOMPARE(count(console.err_, '\n'), 10);
        QCOMPARE(count(console.err_, '\r'), 0);
        QVERIFY(console.err_.starts_with("Citanje  100/1000 B  10 %  1000 B/s  jos 0:01\n"));
        QVERIFY(console.err_.ends_with("Citanje  1000/1000 B  100 %  1000 B/s  jos 0:00\n"));
    }

    // A terminal gets one line redrawn in place, only when the shown percent changes or time
    // has moved on, and a line feed at the end.
    void barForAPerson() {
        RecordingConsole console;
        Nanos now = 0;
        Progress progress(console, Progress::Style::Bar, [&] { return now; });
        progress.start("Citanje", 32768);
        for (int done = 1; done <= 32768; ++done) {
            // About 1.04 ms per byte: 32768 bytes take 34.133 s, which is 959.9997 B/s, and the
            // bar shows 959.
            now += 1'041'667;
            progress.update(done);
        }
        progress.finish();
        const long draws = count(console.err_, '\r');
        // At least one draw for each percent from 0 to 100 makes 101. The upper bound leaves room
        // for redraws made because time moved on.
        QVERIFY2(draws >= 101 && draws < 101 + 140, std::to_string(draws).c_str());
        QCOMPARE(count(console.err_, '\n'), 1);
        const std::string last = console.err_.substr(console.err_.rfind('\r') + 1);
        QCOMPARE(last, std::string("Citanje [########################] 32768/32768 B  100 %  "
                                   "959 B/s  jos 0:00\n"));
        // The first line is the longest text; every later one is padded over it.
        const std::string first = console.err_.substr(1, console.err_.find('\r', 1) - 1);
        QCOMPARE(first, std::string("Citanje [........................] 0/32768 B  0 %  "
                                    "-- B/s  jos --:--"));
        // 25 % fills 6 of the bar's 24 cells.
        QVERIFY(console.err_.find("\rCitanje [######..................] 8192/32768 B  25 %") !=
                std::string::npos);
    }

    // Every redraw fits the terminal without reaching its last column, where a line may
    // already wrap; below 40 columns a bar is no use and plain lines come instead.
    void barFitsTheTerminal_data() {
        QTest::addColumn<int>("columns");
        QTest::addColumn<bool>("bar");
        QTest::newRow("wide: the whole bar") << 200 << true;
        QTest::newRow("a shorter bar") << 80 << true;
        QTest::newRow("no room for the bar") << 60 << false;
        QTest::newRow("40 columns: the line cut") << 40 << false;
    }
    void barFitsTheTerminal() {
        QFETCH(int, columns);
        QFETCH(bool, bar);
        RecordingConsole console;
        console.columns = columns;
        Nanos now = 0;
        Progress progress(console, Progress::Style::Bar, [&] { return now; });
        progress.start("Provera praznog cipa", 32768);
        for (int done = 1; done <= 32768; done += 7) {
            now += 7 * 1'041'667;
            progress.update(done);
        }
        progress.update(32768);
        progress.finish();
        // Above 60 columns a bar appears; at 60 and 40 columns there is none.
        QCOMPARE(console.err_.find('[') != std::string::npos, bar);
        std::size_t at = 0;
        while ((at = console.err_.find('\r', at)) != std::string::npos) {
            const std::size_t end = console.err_.find_first_of("\r\n", at + 1);
            // The width is the text between a carriage return and the next carriage return or line
            // feed, or the end of the output.
            const std::size_t width =
                (end == std::string::npos ? console.err_.size() : end) - at - 1;
            // The width must be strictly below the column count, so the last column is never
            // written.
            QVERIFY2(width < static_cast<std::size_t>(columns), std::to_string(width).c_str());
            ++at;
        }
        QCOMPARE(count(console.err_, '\n'), 1);
    }

    void aNarrowTerminalGetsPlainLines() {
        RecordingConsole console;
        // One column below the narrowest bar makes the Bar style fall back to plain lines.
        console.columns = Progress::narrowestBar - 1;
        Nanos now = 0;
        Progress progress(console, Progress::Style::Bar, [&] { return now; });
        progress.start("Citanje", 1000);
        for (int done = 1; done <= 1000; ++done) {
            now += nanosPerMilli;
            progress.update(done);
        }
        progress.finish();
        QCOMPARE(count(console.err_, '\r'), 0);
        // These are the same ten lines as the log case, with no redraws.
        QCOMPARE(count(console.err_, '\n'), 10);
    }

    void quietWritesNothing() {
        RecordingConsole console;
        // With the Off style nothing is drawn, so a clock fixed at zero is enough.
        Progress progress(console, Progress::Style::Off, [] { return Nanos{0}; });
        progress.start("Citanje", 10);
        progress.update(5);
        progress.finish();
        QCOMPARE(console.err_, std::string());
    }
};

QTEST_GUILESS_MAIN(CliProgressTest)
#include "cli_progress_test.moc"
