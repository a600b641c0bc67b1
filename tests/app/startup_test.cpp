// SPDX-License-Identifier: GPL-3.0-or-later
#include "Rig.h"
#include "TestMain.h"
#include "TestPrinting.h"
#include "texts/SharedTexts.h"

#include <QTest>

using namespace korvanel;
using namespace korvanel::test;

namespace {

using Properties = std::map<std::string, std::string>;

// The one alert UnwritableSettingsTest expects when identification at start fails.
const std::string mismatch(texts::shared().versionMismatch);

// Each list's name when its family is in front; "" where the list has no selected part.
std::string shownName(Rig& rig, int family) {
    // Button 16 + family brings that family's list to the front, so family 1 is button 17, the
    // button the start tests find pressed.
    rig.form.Toolbar1_ButtonClick(16 + family, "");
    return rig.view.selectedName;
}

} // namespace

class StartupTest : public QObject {
    Q_OBJECT

  private slots:
    // With nothing stored, the start falls back to family 1 and its default part, a DIP8 picture,
    // and port 2; shownName then reads the default part of each other list.
    void firstRunWithEmptyStore() {
        Rig rig;
        QVERIFY(!rig.start());
        const auto& s = rig.form.state();
        QCOMPARE(rig.view.caption, "Korvanel V1.6");
        QCOMPARE(rig.view.bufferSource, "P r a z a n");
        QCOMPARE(rig.view.status, "");
        QCOMPARE(rig.view.percentText, "");
        QCOMPARE(s.buf.len(), 0);
        QVERIFY(!rig.view.saveEnabled);
        QCOMPARE(int(s.curFamily), 1);
        QCOMPARE(rig.view.selectedName, "24C04/LC04");
        QCOMPARE(rig.view.frontList, 1);
        QCOMPARE(rig.view.package, Package::Dip8);
        QVERIFY(!rig.view.suffixVisible);
        QVERIFY(!rig.view.suffixChecked);
        // Button 17 is 16 + family 1.
        QVERIFY(rig.view.pressed[17]);
        QCOMPARE(rig.link.commPort(), 2);
        QVERIFY(rig.view.portChecked[2] && !rig.view.portChecked[1]);
        QVERIFY(s.progOk);
        QCOMPARE(shownName(rig, 2), "93C46/LC46");
        QCOMPARE(shownName(rig, 3), "25LC040");
        QCOMPARE(shownName(rig, 4), "MDA2062");
    }

    // Every key is present: family 2 fronts list 2 at stored position 10, Sufiks_x "1" both shows
    // and checks the suffix, and each SelDevN lands at index N of listPosition, with index 0 at
    // -1.
    void storeWithEveryKey() {
        Rig rig;
        rig.settings.properties() =
            Properties{{"Family", "2"},  {"SelDev1", "19"}, {"SelDev2", "10"}, {"SelDev3", "6"},
                       {"SelDev4", "1"}, {"CommPort", "3"}, {"Sufiks_x", "1"}};
        QVERIFY(!rig.start());
        QCOMPARE(rig.view.selectedName, "CAT35C104");
        QCOMPARE(rig.view.frontList, 2);
        QVERIFY(rig.view.suffixVisible);
        QVERIFY(rig.view.suffixChecked);
        // Button 18 is 16 + family 2.
        QVERIFY(rig.view.pressed[18]);
        QVERIFY(rig.view.portChecked[3]);
        QCOMPARE(rig.view.listPosition, (std::array<int, 5>{-1, 19, 10, 6, 1}));
    }

    // In family 4 the picture follows the stored part: position 0 gives DIP14, position 1 gives
    // DIP8.
    void familyFourPicture_data() {
        QTest::addColumn<std::string>("selDev4");
        QTest::addColumn<Package>("package");
        QTest::newRow("MDA2062") << std::string("0") << Package::Dip14;
        QTest::newRow("NVM3060") << std::string("1") << Package::Dip8;
    }

    void familyFourPicture() {
        QFETCH(std::string, selDev4);
        QFETCH(Package, package);
        Rig rig;
        rig.settings.properties() = Properties{{"Family", "4"}, {"SelDev4", selDev4}};
        rig.start();
        QCOMPARE(rig.view.package, package);
        // Family 4 never shows the suffix box, whichever part is stored.
        QVERIFY(!rig.view.suffixVisible);
    }

    // A stored value that cannot be used never stops the start.
    void badStoredValues_data() {
        // Each row stores one bad value and names the family, the list-1 position and the part
        // expected after start; a bad family falls back to family 1 at position 2, and a bad
        // position leaves -1 and no part.
        QTest::addColumn<std::string>("key");
        QTest::addColumn<std::string>("value");
        QTest::addColumn<int>("family");
        QTest::addColumn<int>("selDev1");
        QTest::addColumn<std::string>("selchip");
        QTest::newRow("family not a number")
            << std::string("Family") << std::string("x") << 1 << 2 << std::string("24C04/LC04");
        QTest::newRow("family 0") << std::string("Family") << std::string("0") << 1 << 2
                                  << std::string("24C04/LC04");
        QTest::newRow("family 9") << std::string("Family") << std::string("9") << 1 << 2
                                  << std::string("24C04/LC04");
        QTest::newRow("position past the list")
            << std::string("SelDev1") << std::string("25") << 1 << -1 << std::string();
        QTest::newRow("position not a number")
            << std::string("SelDev1") << std::string("two") << 1 << -1 << std::string();
        QTest::newRow("position -1")
            << std::string("SelDev1") << std::string("-1") << 1 << -1 << std::string();
        // 4294967296 is 2^32: a value kept in 32 bits would read as position 0, which is valid, so
        // the test demands -1.
        QTest::newRow("position wrapping onto 0")
            << std::string("SelDev1") << std::string("4294967296") << 1 << -1 << std::string();
        // 4294967298 is 2^32 + 2, which would wrap onto the default position 2 itself.
        QTest::newRow("position wrapping onto 2")
            << std::string("SelDev1") << std::string("4294967298") << 1 << -1 << std::string();
        // 2^64 + 2 does not fit even 64 bits and must still be refused.
        QTest::newRow("position past 64 bits")
            << std::string("SelDev1") << std::string("18446744073709551618") << 1 << -1
            << std::string();
        QTest::newRow("family wrapping onto 2")
            << std::string("Family") << std::string("4294967298") << 1 << 2
            << std::string("24C04/LC04");
        // 2^32 + 1 must not check the suffix, although 1 would.
        QTest::newRow("suffix wrapping onto 1")
            << std::string("Sufiks_x") << std::string("4294967297") << 1 << 2
            << std::string("24C04/LC04");
        QTest::newRow("suffix not a number")
            << std::string("Sufiks_x") << std::string("yes") << 1 << 2 << std::string("24C04/LC04");
    }

    // Whatever the bad value, the start goes on with the unit identified, the suffix unchecked,
    // and button 16 + family pressed.
    void badStoredValues() {
        QFETCH(std::string, key);
        QFETCH(std::string, value);
        QFETCH(int, family);
        QFETCH(int, selDev1);
        QFETCH(std::string, selchip);
        Rig rig;
        rig.settings.properties()[key] = value;
        QVERIFY(!rig.start());
        QCOMPARE(int(rig.form.state().curFamily), family);
        QCOMPARE(int(rig.form.state().listPosition[1]), selDev1);
        QCOMPARE(rig.view.selectedName, selchip);
        QVERIFY(rig.view.pressed[16 + family]);
        QVERIFY(!rig.form.state().suffixChecked);
        QVERIFY(rig.form.state().progOk);
    }

    // A word, 2^32 + 1 and 2^16 + 1 would each read as port 1 if wrapped; none may open a port.
    void portThatIsNotANumberOpensNothing_data() {
        QTest::addColumn<std::string>("stored");
        QTest::newRow("text") << std::string("COM2");
        QTest::newRow("wrapping onto 1") << std::string("4294967297");
        QTest::newRow("wrapping onto 1 in 16 bits") << std::string("65537");
    }

    // No port is opened, so nothing reaches the simulator and no alert is shown, yet the port menu
    // still checks item 1.
    void portThatIsNotANumberOpensNothing() {
        QFETCH(std::string, stored);
        Rig rig;
        rig.settings.properties()["CommPort"] = stored;
        QVERIFY(!rig.start());
        QVERIFY(!rig.link.portOpen());
        QVERIFY(!rig.form.state().progOk);
        QVERIFY(rig.view.portChecked[1]);
        QVERIFY(rig.alerts.log.empty());
        QVERIFY(rig.simulator.record().empty());
    }

    // On port 4 the simulator's reply fails identification, so run reports true: the program ends
    // before the window shows.
    void failedIdentificationEndsBeforeTheWindowShows() {
        Rig rig;
        rig.settings.properties() =
            Properties{{"CommPort", "4"}, {"Family", "3"}, {"SelDev3", "5"}};
        rig.simulator.config().identReply = {0x00};
        QVERIFY(rig.run([&] { rig.form.Form_Load(); }));
        // The store written on the way out holds every key: the stored family and SelDev3,
        // defaults for the other positions and the suffix, and CommPort "1" in place of the 4 that
        // failed.
        QCOMPARE(rig.settings.properties(), (Properties{{"CommPort", "1"},
                                                        {"Family", "3"},
                                                        {"SelDev1", "2"},
                                                        {"SelDev2", "1"},
                                                        {"SelDev3", "5"},
                                                        {"SelDev4", "0"},
                                                        {"Sufiks_x", "0"}}));
    }
};

// A settings folder the user may not write must not lock the user out of the port menu.
class UnwritableSettingsTest : public QObject {
    Q_OBJECT

  private slots:
    // With saves refused, a failed identification at start shows the mismatch alert and keeps the
    // program running with no port checked, so the user can still reach the port menu.
    void failedIdentificationAtStartShowsTheWindow() {
        Rig rig;
        rig.settings.properties()["CommPort"] = "3";
        rig.settings.refuseSaves = true;
        rig.simulator.config().identReply = {};
        QVERIFY(!rig.start());
        QVERIFY(!rig.programExit.ended);
        QCOMPARE(rig.alerts.messages(), std::vector<std::string>{mismatch});
        QVERIFY(!rig.link.portOpen());
        QVERIFY(!rig.form.state().progOk);
        for (int item = 1; item <= 4; ++item) {
            QVERIFY(!rig.view.portChecked[item]);
        }
        QVERIFY(rig.view.pressed[17]);

        // The user can now pick the port the programmer is really on.
        rig.simulator.config().identReply = {0x16};
        // Picking port 2 with a reply the simulator now accepts identifies the unit and checks
        // that port.
        QVERIFY(!rig.run([&] { rig.form.selcom_Click(2); }));
        QVERIFY(rig.form.state().progOk);
        QVERIFY(rig.view.portChecked[2]);
    }

    // The exception holds only at start: once the program is running, a failed identification on
    // another port ends it even with saves refused.
    void laterFailedIdentificationStillEnds() {
        Rig rig;
        rig.settings.properties()["CommPort"] = "1";
        QVERIFY(!rig.start());
        rig.settings.refuseSaves = true;
        rig.simulator.config().identReply = {};
        QVERIFY(rig.run([&] { rig.form.selcom_Click(2); }));
        QVERIFY(rig.programExit.ended);
    }
};

class ShutdownTest : public QObject {
    Q_OBJECT

  private slots:
    // SelDev1 "25" lies past the list and is written back as -1; select(2, 4) and the suffix click
    // give SelDev2 "4" and Sufiks_x "1", and CommPort "2" is still written with the port closed.
    void writesEveryKeyAlsoWithThePortClosed() {
        Rig rig;
        rig.settings.properties()["SelDev1"] = "25";
        rig.start();
        rig.select(2, 4);
        rig.form.s93x_Click(true);
        rig.link.setPortOpen(false);
        QVERIFY(rig.run([&] { rig.form.mnuExit_Click(); }));
        QCOMPARE(rig.settings.properties(), (Properties{{"CommPort", "2"},
                                                        {"Family", "2"},
                                                        {"SelDev1", "-1"},
                                                        {"SelDev2", "4"},
                                                        {"SelDev3", "2"},
                                                        {"SelDev4", "0"},
                                                        {"Sufiks_x", "1"}}));
    }

    // The last select picks family 1, so the second start must front list 1 at position 13 and
    // reopen port 4 from the store copied over.
    void whatShutdownWritesStartupRestores() {
        Rig first;
        first.start();
        first.select(3, 6);
        first.select(4, 2);
        first.select(1, 13);
        first.form.selcom_Click(4);
        QVERIFY(first.run([&] { first.form.mnuExit_Click(); }));
        QVERIFY(!first.link.portOpen());

        Rig second;
        second.settings.values_ = first.settings.values_;
        second.start();
        QCOMPARE(second.form.state().listPosition, first.form.state().listPosition);
        QCOMPARE(second.form.state().curFamily, first.form.state().curFamily);
        QCOMPARE(second.link.commPort(), 4);
        QCOMPARE(second.view.selectedName, "SDA3516-5");
        QVERIFY(second.view.portChecked[4]);
        QVERIFY(second.view.pressed[17]);
    }
};

// One binary runs all three test classes in turn.
int main(int argc, char** argv) {
    return runTests<StartupTest, UnwritableSettingsTest, ShutdownTest>(argc, argv);
}

#include "startup_test.moc"
