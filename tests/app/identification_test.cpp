// SPDX-License-Identifier: GPL-3.0-or-later
#include "Rig.h"
#include "TestMain.h"
#include "TestPrinting.h"
#include "monitor/LinkMonitor.h"
#include "texts/SharedTexts.h"
#include "texts/WindowTexts.h"

#include <QTest>

using namespace korvanel;
using namespace korvanel::test;

namespace {

// The mismatch text is copied into a std::string once, so data rows and comparisons can use it
// directly.
const std::string mismatch(texts::shared().versionMismatch);

// A rig started without a usable stored port, so nothing is opened until the user picks one.
struct IdleRig : Rig {
    // A stored port of "none" makes start() open nothing, so each test picks its port itself
    // through selcom_Click.
    IdleRig() {
        settings.properties()["CommPort"] = "none";
        start();
    }
};

// Records every session report in arrival order; the tests read only the last entry, after
// checking that the vector is not empty.
struct EventLog final : FormObserver {
    void sessionReported(const SessionReport& report) override { events.push_back(report); }
    std::vector<SessionReport> events;
};

} // namespace

// Covers what happens when a port is chosen: the port is opened, "V" is sent, the reply is
// awaited, and then the alerts, port marks, saved port, observer events and exit state are
// checked.
class IdentificationTest : public QObject {
    Q_OBJECT

  private slots:
    void choosingPort_data() {
        QTest::addColumn<int>("port");
        QTest::addColumn<bool>("switchedOn");
        QTest::addColumn<bool>("openFails");
        QTest::addColumn<std::vector<std::uint8_t>>("reply");
        QTest::addColumn<bool>("progOk");
        QTest::addColumn<bool>("ended");
        QTest::addColumn<std::string>("message");
        QTest::addColumn<int>("checkedPort");
        QTest::addColumn<std::string>("savedPort");

        using Bytes = std::vector<std::uint8_t>;
        // After a failure the saved port is the next one, wrapping after 4: port 2 saves "3", port
        // 3 saves "4", and port 4 saves "1". An empty savedPort means the stored "none" is left
        // untouched.
        QTest::newRow("answer 0x16") << 2 << true << false << Bytes{0x16} << true << false
                                     << std::string() << 2 << std::string();
        QTest::newRow("wrong byte") << 2 << true << false << Bytes{0x15} << false << true
                                    << mismatch << 0 << std::string("3");
        QTest::newRow("wrong byte, then 0x16") << 3 << true << false << Bytes{0x15, 0x16} << false
                                               << true << mismatch << 0 << std::string("4");
        QTest::newRow("no answer")
            << 4 << true << false << Bytes{} << false << true << mismatch << 0 << std::string("1");
        // When the programmer is switched off, the program does not end and the chosen port stays
        // checked, even though progOk is false.
        QTest::newRow("switched off")
            << 1 << false << false << Bytes{0x16} << false << false
            << std::string(texts::shared().programmerOff) << 1 << std::string();
        // An open failure checks no port, saves nothing and sends no byte; its message names the
        // chosen port.
        QTest::newRow("cannot open")
            << 3 << true << true << Bytes{0x16} << false << false
            << std::string("Greska pri otvaranju COM3 porta !") << 0 << std::string();
    }

    void choosingPort() {
        QFETCH(int, port);
        QFETCH(bool, switchedOn);
        QFETCH(bool, openFails);
        QFETCH(std::vector<std::uint8_t>, reply);
        QFETCH(bool, progOk);
        QFETCH(bool, ended);
        QFETCH(std::string, message);
        QFETCH(int, checkedPort);
        QFETCH(std::string, savedPort);

        IdleRig rig;
        rig.simulator.setSwitchedOn(switchedOn);
        rig.simulator.config().identReply = reply;
        rig.openFails = openFails;
        EventLog log;
        rig.form.setObserver(&log);

        // run() reports whether the program ended during the callback.
        QCOMPARE(rig.run([&] { rig.form.selcom_Click(port); }), ended);
        // What a front end without the window learns of the same outcome.
        const SessionEvent outcome = openFails          ? SessionEvent::OpenFailed
                                     : !switchedOn      ? SessionEvent::DsrLow
                                     : reply.empty()    ? SessionEvent::NoReply
                                     : reply[0] == 0x16 ? SessionEvent::Identified
                                                        : SessionEvent::WrongReply;
        // The expected event is chosen in priority order: open failure, then DSR low, then an
        // empty reply, then the first reply byte alone. That is why {0x15, 0x16} counts as
        // WrongReply.
        QVERIFY(!log.events.empty());
        QCOMPARE(int(log.events.back().event), int(outcome));
        QCOMPARE(log.events.back().port, port);
        QCOMPARE(rig.form.state().progOk, progOk);
        QCOMPARE(rig.alerts.messages(),
                 message.empty() ? std::vector<std::string>{} : std::vector<std::string>{message});
        // At most one of the four port items is checked; a checkedPort of 0 expects all of them
        // cleared.
        for (int item = 1; item <= 4; ++item) {
            QCOMPARE(rig.view.portChecked[item], item == checkedPort);
        }
        QCOMPARE(rig.settings.properties()["CommPort"], savedPort.empty() ? "none" : savedPort);
        if (ended) {
            QVERIFY(!rig.link.portOpen());
        }
        const bool identifying = switchedOn && !openFails;
        // The identification byte 0x56 goes out once, and only when the port opened and the
        // programmer is switched on.
        QCOMPARE(rig.simulator.bytesFromHost(),
                 identifying ? std::vector<std::uint8_t>{0x56} : std::vector<std::uint8_t>{});
        // Whatever the outcome, the watchdog timer is stopped and the view is no longer busy.
        QVERIFY(!rig.timer.enabled());
        QVERIFY(!rig.view.busy);
    }

    // The answer may come as late as the second tick after "V" went out, and no later.
    void answerDeadline_data() {
        // A reply delayed 290 ms still counts, while one delayed 300 ms is rejected. This fixes
        // the deadline at exactly 300 ms after the click.
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("prompt") << 0 << true;
        QTest::newRow("before the second tick") << 290 << true;
        QTest::newRow("after the second tick") << 300 << false;
    }

    void answerDeadline() {
        QFETCH(int, delayMs);
        QFETCH(bool, accepted);
        IdleRig rig;
        rig.simulator.config().replyDelay = delayMs * ms;
        const Nanos sent = rig.clock.now();
        Nanos shownAt = 0;
        // whileShown captures the simulated clock at the moment the alert appears, so the moment
        // of failure can be measured.
        rig.alerts.whileShown = [&](const std::string&) { shownAt = rig.clock.now(); };
        QCOMPARE(rig.run([&] { rig.form.selcom_Click(1); }), !accepted);
        QCOMPARE(rig.form.state().progOk, accepted);
        if (!accepted) {
            // The failure is reported exactly at the 300 ms deadline, not when the late reply
            // arrives.
            QCOMPARE(shownAt - sent, 300 * ms);
        }
    }

    void advancedPortIsSavedAndProgramEnds_data() {
        QTest::addColumn<std::string>("stored");
        QTest::addColumn<std::string>("saved");
        // The saved port is the stored one advanced and wrapped into 1..4: 4 gives 1, and 5 gives
        // 2 (5 % 4 + 1). So even a stored value past 4 is mapped back into range.
        QTest::newRow("4 becomes 1") << std::string("4") << std::string("1");
        QTest::newRow("5 becomes 2") << std::string("5") << std::string("2");
    }

    void advancedPortIsSavedAndProgramEnds() {
        QFETCH(std::string, stored);
        QFETCH(std::string, saved);
        Rig rig;
        rig.settings.properties()["CommPort"] = stored;
        rig.simulator.config().identReply = {};
        // start() returns true here because the failed identification at startup ends the program.
        QVERIFY(rig.start());
        QVERIFY(rig.programExit.ended);
        QCOMPARE(rig.settings.properties()["CommPort"], saved);
        QCOMPARE(rig.alerts.messages(), std::vector<std::string>{mismatch});
        for (int item = 1; item <= 4; ++item) {
            QVERIFY(!rig.view.portChecked[item]);
        }
    }

    // A failed identification that would end the program asks first when an edit is unsaved;
    // "Ne" keeps the window, with the edit and without a programmer.
    void failedIdentificationWithUnsavedEdits_data() {
        QTest::addColumn<bool>("edited");
        QTest::addColumn<bool>("beforeOperation");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("ended");
        QTest::newRow("no edits: ends without a question") << false << false << true << true;
        QTest::newRow("edits, Da: ends") << true << false << true << true;
        QTest::newRow("edits, Ne: stays") << true << false << false << false;
        QTest::newRow("edits, Ne, in front of a verification") << true << true << false << false;
    }

    void failedIdentificationWithUnsavedEdits() {
        QFETCH(bool, edited);
        QFETCH(bool, beforeOperation);
        QFETCH(bool, answer);
        QFETCH(bool, ended);
        IdleRig rig;
        // This first identifies on port 3, then clears the port marks, picks a part and clears the
        // simulator record, so only bytes sent by the verification are checked later.
        if (beforeOperation) {
            rig.form.selcom_Click(3);
            rig.form.ClearPortMarks();
            rig.select(1, 2);
            rig.simulator.clearRecord();
        }
        if (edited) {
            // Overwriting byte 0 makes the document count as changed, which triggers the question
            // before exiting.
            QVERIFY(rig.form.document().overwrite(0, 0x5A));
        }
        rig.simulator.config().identReply = {};
        // The queued answer is consumed by the unsaved-edits question; true stands for the answer
        // that ends the program.
        rig.alerts.answers.push_back(answer);
        EventLog log;
        rig.form.setObserver(&log);

        QCOMPARE(rig.run([&] {
            if (beforeOperation) {
                rig.form.mnuVerify_Click();
            } else {
                rig.form.selcom_Click(3);
            }
        }),
                 ended);

        std::vector<std::string> shown{mismatch};
        if (edited) {
            // Questions appear in the alert log with a "? " prefix, after the mismatch message.
            shown.push_back("? " + std::string(texts::window().unsavedEdits));
        }
        QCOMPARE(rig.alerts.log, shown);
        QCOMPARE(rig.programExit.ended, ended);
        // Ending saves port 4, the one after port 3. Staying saves nothing, so the stored "none"
        // remains.
        QCOMPARE(rig.settings.properties()["CommPort"], ended ? std::string("4") : "none");
        QVERIFY(!rig.link.portOpen());
        QVERIFY(!rig.form.state().progOk);
        QVERIFY(!rig.view.busy);
        if (!ended) {
            QVERIFY(rig.form.document().changed());
            QCOMPARE(rig.form.state().buf.bytes()[0], std::uint8_t{0x5A});
            for (int item = 1; item <= 4; ++item) {
                QVERIFY(!rig.view.portChecked[item]);
            }
            // The next start would try the next port, as after any failed identification.
            QCOMPARE(rig.link.commPort(), 4);
            // Nothing but the identification went to the unit.
            QCOMPARE(rig.simulator.bytesFromHost(), std::vector<std::uint8_t>{0x56});
            QCOMPARE(int(log.events.back().event), int(SessionEvent::NoReply));
        }
    }

    // The message box keeps its words; the status bar and the log say what really happened.
    void causeOfAFailedIdentification_data() {
        QTest::addColumn<bool>("switchedOn");
        QTest::addColumn<std::vector<std::uint8_t>>("reply");
        QTest::addColumn<std::string>("message");
        QTest::addColumn<std::string>("cause");
        using Bytes = std::vector<std::uint8_t>;
        QTest::newRow("no answer")
            << true << Bytes{} << mismatch << std::string("nema odgovora u roku od 300 ms");
        QTest::newRow("wrong byte") << true << Bytes{0x15} << mismatch
                                    << std::string("pogresan odgovor 0x15 (ocekivan 0x16)");
        // Only the first reply byte is judged, so 0xA0 is named even though 0x16 follows it.
        QTest::newRow("wrong byte 0xA0") << true << Bytes{0xA0, 0x16} << mismatch
                                         << std::string("pogresan odgovor 0xA0 (ocekivan 0x16)");
        QTest::newRow("DSR low") << false << Bytes{0x16}
                                 << std::string(texts::shared().programmerOff)
                                 << std::string(texts::window().identDsrLow);
    }

    void causeOfAFailedIdentification() {
        QFETCH(bool, switchedOn);
        QFETCH(std::vector<std::uint8_t>, reply);
        QFETCH(std::string, message);
        QFETCH(std::string, cause);
        IdleRig rig;
        rig.simulator.setSwitchedOn(switchedOn);
        rig.simulator.config().identReply = reply;
        // The monitor gets a fixed time of day and a fixed port description, so the log line can
        // be compared as an exact string.
        LinkMonitor monitor(
            rig.clock,
            [] {
                return TimeOfDay{10, 0, 0};
            },
            [](int) { return std::string("simulator"); });
        rig.form.setObserver(&monitor);

        rig.run([&] { rig.form.selcom_Click(3); });

        QCOMPARE(rig.alerts.messages(), std::vector<std::string>{message});
        QCOMPARE(monitor.status().stateText(), "programer nije identifikovan: " + cause);
        QCOMPARE(monitor.log().entries().size(), std::size_t{1});
        // Fields are tab-separated; the empty fields at the end hold no file and no CRC-32.
        QCOMPARE(logLine(monitor.log().entries().front()),
                 "10:00:00\tIdentifikacija\t\tCOM3: simulator\tNIJE IDENTIFIKOVAN: " + cause +
                     "\t0.0 s\t\t"); // no file, no CRC-32

        // Identified later: the cause goes from the status bar; the log keeps it.
        rig.simulator.setSwitchedOn(true);
        rig.simulator.config().identReply = {0x16};
        // A successful identification replaces the cause in the status bar but adds no second log
        // entry.
        QVERIFY(!rig.run([&] { rig.form.selcom_Click(2); }));
        QCOMPARE(monitor.status().stateText(), std::string(texts::window().linkIdentified));
        QCOMPARE(monitor.log().entries().size(), std::size_t{1});
    }

    // Choosing the already open port sends the identification byte again instead of skipping it,
    // and no alert results.
    void reopeningTheOpenPortIdentifiesAgain() {
        IdleRig rig;
        rig.form.selcom_Click(2);
        rig.form.selcom_Click(2);
        QCOMPARE(rig.simulator.bytesFromHost(), (std::vector<std::uint8_t>{0x56, 0x56}));
        QVERIFY(rig.form.state().progOk);
        QVERIFY(rig.link.portOpen());
        QVERIFY(rig.view.portChecked[2]);
        QVERIFY(rig.alerts.log.empty());
    }

    // A reply delayed 100 ms leaves the form busy at 50 ms. Clear, port change and About are all
    // refused then, so the buffer stays empty, the port stays 1 and About never opens.
    void commandsAreRefusedWhileIdentifying() {
        IdleRig rig;
        rig.simulator.config().replyDelay = 100 * ms;
        bool busyWhileWaiting = false;
        rig.at(50 * ms, [&] {
            busyWhileWaiting = rig.view.busy;
            rig.form.mnuClear_Click();
            rig.form.selcom_Click(3);
            rig.form.mnuAutor_Click();
        });
        rig.form.selcom_Click(1);
        QVERIFY(busyWhileWaiting);
        QVERIFY(!rig.view.busy);
        QVERIFY(rig.form.state().progOk);
        QCOMPARE(rig.link.commPort(), 1);
        QCOMPARE(rig.view.aboutCount, 0);
        QCOMPARE(rig.view.bufferSource, std::string(texts::window().bufferEmpty));
    }

    // Exiting while the reply is awaited ends the program at once, saves the port being identified
    // and closes it without any alert.
    void leavingWhileIdentifyingEndsAtOnce() {
        IdleRig rig;
        rig.simulator.config().replyDelay = 100 * ms;
        rig.at(50 * ms, [&] { rig.form.mnuExit_Click(); });
        QVERIFY(rig.run([&] { rig.form.selcom_Click(1); }));
        QCOMPARE(rig.settings.properties()["CommPort"], "1");
        QVERIFY(!rig.link.portOpen());
        QVERIFY(rig.alerts.log.empty());
    }
};

// Checks what happens when the watchdog timer is left running: it fires 300 ms after it is
// enabled, and the startup one-shot fires at 150 ms.
class WatchdogTest : public QObject {
    Q_OBJECT

  private slots:
    void timeoutWithProgrammerIdentified() {
        Rig rig;
        rig.startIdentified();
        // Buttons 9..12 pressed, together with a status text and progress, stand for an operation
        // in progress.
        for (int index = 9; index <= 12; ++index) {
            rig.view.pressed[index] = true;
        }
        rig.view.setStatus("C I T A N J E");
        rig.view.setProgress(40);
        rig.timer.setEnabled(true);
        // At 299 ms nothing has happened yet; the extra 1 ms reaches the 300 ms expiry.
        rig.clock.advanceBy(299 * ms);
        QVERIFY(rig.alerts.log.empty());
        rig.clock.advanceBy(1 * ms);

        // With a programmer identified, expiry shows the lost-programmer message, beeps, clears
        // progOk and releases buttons 9..12.
        QCOMPARE(rig.alerts.log,
                 (std::vector<std::string>{std::string(texts::shared().programmerLost), "beep"}));
        QVERIFY(!rig.form.state().progOk);
        QVERIFY(!rig.timer.enabled());
        for (int index = 9; index <= 12; ++index) {
            QVERIFY(!rig.view.pressed[index]);
        }
        QCOMPARE(rig.view.progress, 0);
        QCOMPARE(rig.view.percentText, "");
        QCOMPARE(rig.view.status, "");
    }

    // Without an identified programmer, expiry only clears the status and percent texts; pressed
    // buttons and alerts are left alone.
    void timeoutWithoutProgrammerOnlyClearsDisplay() {
        IdleRig rig;
        rig.view.pressed[10] = true;
        rig.view.setStatus("V E R I F I K A C I J A");
        rig.view.setPercentText("50 %");
        rig.timer.setEnabled(true);
        rig.clock.advanceBy(300 * ms);
        QVERIFY(rig.alerts.log.empty());
        QVERIFY(!rig.timer.enabled());
        QVERIFY(rig.view.pressed[10]);
        QCOMPARE(rig.view.status, "");
        QCOMPARE(rig.view.percentText, "");
    }

    void startupOneShotPressesTheFamilyButtonOnly_data() {
        QTest::addColumn<std::string>("family");
        QTest::addColumn<int>("button");
        // The stored Family value maps to button 16 + family: "1" gives 17, "2" gives 18 and "4"
        // gives 20.
        QTest::newRow("iic") << std::string("1") << 17;
        QTest::newRow("mware") << std::string("2") << 18;
        QTest::newRow("ostali") << std::string("4") << 20;
    }

    void startupOneShotPressesTheFamilyButtonOnly() {
        QFETCH(std::string, family);
        QFETCH(int, button);
        Rig rig;
        rig.settings.properties()["Family"] = family;
        rig.settings.properties()["CommPort"] = "1";
        rig.form.Form_Load();
        QVERIFY(rig.timer.enabled());
        QVERIFY(!rig.view.pressed[button]);
        // The one-shot presses the family button on its 150 ms tick and then stops the timer and
        // clears startupPending.
        rig.clock.advanceBy(150 * ms);
        QVERIFY(rig.view.pressed[button]);
        QVERIFY(!rig.timer.enabled());
        QVERIFY(!rig.form.state().stale);
        QVERIFY(!rig.form.state().startupPending);
        QVERIFY(rig.alerts.log.empty());
        QCOMPARE(rig.view.status, "");
    }

    // A command given before the one-shot has ticked keeps its wait: the tick presses the
    // family button and watches the wait like any other tick.
    void startupOneShotLeavesAnEarlyCommandRunning_data() {
        QTest::addColumn<bool>("read");
        QTest::newRow("read") << true;
        QTest::newRow("identification with a slow answer") << false;
    }

    void startupOneShotLeavesAnEarlyCommandRunning() {
        QFETCH(bool, read);
        Rig rig;
        rig.settings.properties()["CommPort"] = "1";
        // Each byte is i * 7 truncated to 8 bits (index 40 gives 280, stored as 24), so a read
        // with misplaced bytes would not match.
        std::vector<std::uint8_t> chip(512);
        for (std::size_t i = 0; i < chip.size(); ++i) {
            chip[i] = static_cast<std::uint8_t>(i * 7);
        }
        rig.simulator.memory(3) = chip;
        // Form_Load identifies on port 1 with an immediate reply, so the program does not end.
        QVERIFY(!rig.run([&] { rig.form.Form_Load(); }));
        rig.simulator.config().replyDelay = 200 * ms;
        bool ended = false;
        // At 100 ms the command starts before the one-shot's 150 ms tick, and its 200 ms reply is
        // still pending when that tick comes.
        rig.at(100 * ms, [&] {
            ended = rig.run([&] {
                if (read) {
                    rig.form.mnuRead_Click();
                } else {
                    rig.form.selcom_Click(1);
                }
            });
        });
        // Two seconds covers the delayed replies and the whole read.
        rig.clock.advanceBy(2000 * ms);
        QVERIFY(!ended);
        QVERIFY(rig.alerts.messages().empty());
        QVERIFY(rig.form.state().progOk);
        QVERIFY(rig.view.pressed[17]);
        QVERIFY(!rig.form.state().startupPending);
        QVERIFY(!rig.timer.enabled());
        if (read) {
            const auto bytes = rig.form.state().buf.bytes();
            QCOMPARE(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), chip);
            QCOMPARE(rig.view.status, std::string(texts::window().statusOk));
            // A finished read releases button 12 and clears the percent text.
            QVERIFY(!rig.view.pressed[12]);
            QCOMPARE(rig.view.percentText, "");
        }
    }
};

int main(int argc, char** argv) {
    // runTests runs both test classes with the same command-line arguments.
    return runTests<IdentificationTest, WatchdogTest>(argc, argv);
}

#include "identification_test.moc"
