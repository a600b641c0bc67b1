// SPDX-License-Identifier: GPL-3.0-or-later
#include "Rig.h"
#include "TestPrinting.h"
#include "app/ToolBar.h"

#include <QTest>

#include <string>

using namespace korvanel;
using namespace korvanel::test;

// Each test builds a fresh Rig, starts it with the programmer identified, and then drives the form
// only through list selections, toolbar clicks and the suffix check box, reading the outcome from
// the view and the form state.
class FamilySelectionTest : public QObject {
    Q_OBJECT

  private slots:
    // Each family keeps its own list position, so leaving family 2 and coming back restores its
    // part; the suffix check survives while family 1 hides it.
    void switchingFamiliesKeepsEachListsPart() {
        Rig rig;
        rig.startIdentified();
        rig.select(1, 8);
        rig.select(2, 3);
        // The check-box handler is expected to request focus exactly once and to show the suffix,
        // because family 2 is the one in front.
        rig.form.s93x_Click(true);
        QCOMPARE(rig.view.focusCount, 1);
        QVERIFY(rig.view.suffixVisible);

        // Toolbar button 17 is the family 1 button; the view must fall back to the part stored at
        // family 1's position 8.
        rig.form.Toolbar1_ButtonClick(17, "iic");
        QCOMPARE(rig.view.selectedName, "24LC256");
        QCOMPARE(rig.view.frontList, 1);
        QVERIFY(!rig.view.suffixVisible);
        QVERIFY(rig.form.state().suffixChecked);

        rig.form.Toolbar1_ButtonClick(18, "mware");
        QCOMPARE(rig.view.selectedName, "93C57/LC57");
        QCOMPARE(rig.view.frontList, 2);
        QVERIFY(rig.view.suffixVisible);
        QVERIFY(rig.form.state().suffixChecked);
        // listPosition is indexed by family number, so family 1's entry still holds the 8 selected
        // before both switches.
        QCOMPARE(rig.form.state().listPosition[1], std::int16_t(8));
    }

    // Each row gives a family, a list position in that family and the package picture expected for
    // that part.
    void packagePicture_data() {
        QTest::addColumn<int>("family");
        QTest::addColumn<int>("position");
        QTest::addColumn<Package>("package");
        QTest::newRow("MDA2062") << 4 << 0 << Package::Dip14;
        QTest::newRow("NVM3060") << 4 << 1 << Package::Dip8;
        QTest::newRow("SDA(E)2506") << 4 << 2 << Package::Dip8;
        QTest::newRow("24C01") << 1 << 0 << Package::Dip8;
        QTest::newRow("93C06/LC06") << 2 << 0 << Package::Dip8;
        QTest::newRow("25LC010") << 3 << 0 << Package::Dip8;
    }

    // Both ways to reach a part: picking it in the list, and the family button with the part
    // already picked.
    void packagePicture() {
        QFETCH(int, family);
        QFETCH(int, position);
        QFETCH(Package, package);
        Rig rig;
        rig.startIdentified();
        rig.select(family, position);
        QCOMPARE(rig.view.package, package);
        // 17 + family % 4 is always a different family button than 16 + family: family 4 gives 17,
        // family 1 gives 18, family 2 gives 19 and family 3 gives 20. So this click leaves the
        // family, and the next click returns to it with the part already picked.
        rig.form.Toolbar1_ButtonClick(17 + family % 4, toolBarKey(17 + family % 4));
        rig.form.Toolbar1_ButtonClick(16 + family, toolBarKey(16 + family));
        QCOMPARE(rig.view.package, package);
        // Of the tested families, only family 2 shows the suffix control after the return.
        QCOMPARE(rig.view.suffixVisible, family == 2);
    }

    // Only the four family buttons choose a family; no other index, not even one past them.
    void otherButtonsLeaveTheSelectionAlone_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<std::string>("key");
        // Index 5 is a command, 16 is the button just before family 1, and 21 and 300 lie past
        // family 4; none falls in 17..20.
        QTest::newRow("clear") << 5 << std::string("clear");
        QTest::newRow("separator") << 16 << std::string();
        QTest::newRow("past the family buttons") << 21 << std::string();
        QTest::newRow("far past them") << 300 << std::string();
    }

    void otherButtonsLeaveTheSelectionAlone() {
        QFETCH(int, index);
        QFETCH(std::string, key);
        Rig rig;
        rig.startIdentified();
        rig.select(4, 0);
        rig.form.Toolbar1_ButtonClick(index, key);
        QCOMPARE(int(rig.form.state().curFamily), 4);
        QCOMPARE(rig.view.frontList, 4);
        QCOMPARE(rig.view.package, Package::Dip14);
        QCOMPARE(rig.view.selectedName, "MDA2062");
    }

  private:
    // Toolbar indexes start at 1 while the table starts at 0. at() throws std::out_of_range for an
    // index outside the table, so only real button indexes may be passed.
    static std::string toolBarKey(int index) {
        return std::string(toolBar.at(std::size_t(index - 1)).key);
    }
};

QTEST_GUILESS_MAIN(FamilySelectionTest)

#include "family_selection_test.moc"
