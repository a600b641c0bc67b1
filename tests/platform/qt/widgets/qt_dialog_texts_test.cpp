// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/widgets/QtAlerts.h"
#include "platform/qt/widgets/QtFileDialog.h"

#include <QTest>

using korvanel::alertText;
using korvanel::qtNameFilters;
using korvanel::suffixForNameFilter;

class TestQtDialogTexts : public QObject {
    Q_OBJECT

  private slots:
    void nameFiltersCarryTheRealPatterns_data();
    void nameFiltersCarryTheRealPatterns();
    void typedNameTakesTheChosenFiltersSuffix_data();
    void typedNameTakesTheChosenFiltersSuffix();
    void alertLinesBreakAtCarriageReturns_data();
    void alertLinesBreakAtCarriageReturns();
};

// Each filter string is a run of description|pattern pairs. The rows cover these cases: "*.*"
// becomes "*". A description with no parentheses gains "(*.bin)". Patterns joined by "; " end up
// separated by spaces. A trailing description with no pattern is dropped. An empty filter gives no
// name filters at all.
void TestQtDialogTexts::nameFiltersCarryTheRealPatterns_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("buffer files") << "Desc A (*.bin)|*.bin|Desc B (*.*)|*.*"
                                  << QStringList{"Desc A (*.bin)", "Desc B (*)"};
    QTest::newRow("description without patterns")
        << "Binary files|*.bin" << QStringList{"Binary files (*.bin)"};
    QTest::newRow("several patterns")
        << "Images (*.bin)|*.bin; *.rom" << QStringList{"Images (*.bin *.rom)"};
    QTest::newRow("no filter") << "" << QStringList{};
    QTest::newRow("description left without pattern")
        << "Desc A (*.bin)|*.bin|Dangling" << QStringList{"Desc A (*.bin)"};
}

// Qt takes the patterns from the parentheses that end a name filter and separates them with
// spaces; "*.*" would hide every name without an extension.
void TestQtDialogTexts::nameFiltersCarryTheRealPatterns() {
    QFETCH(QString, filter);
    QFETCH(QStringList, expected);
    // qtNameFilters takes a std::string and returns a QStringList, so the QString row value is
    // converted first.
    QCOMPARE(qtNameFilters(filter.toStdString()), expected);
}

void TestQtDialogTexts::typedNameTakesTheChosenFiltersSuffix_data() {
    QTest::addColumn<QString>("nameFilter");
    QTest::addColumn<QString>("expected");
    QTest::newRow("binary") << "Binarni fajl (*.bin)"
                            << "bin";
    QTest::newRow("first of several") << "Intel HEX fajl (*.hex *.ihx *.ihex)"
                                      << "hex";
    QTest::newRow("all files") << "Svi fajlovi (*)"
                               << "bin";
    QTest::newRow("wildcard in the suffix") << "Records (*.s?? *.srec)"
                                            << "bin";
    QTest::newRow("no patterns") << "Plain"
                                 << "bin";
}

void TestQtDialogTexts::typedNameTakesTheChosenFiltersSuffix() {
    QFETCH(QString, nameFilter);
    QFETCH(QString, expected);
    // "bin" is the fallback suffix. The last three rows expect it back.
    QCOMPARE(suffixForNameFilter(nameFilter, QStringLiteral("bin")), expected);
}

// Each lone "\r" becomes "\n", so "\r\r" keeps a blank line and a trailing "\r" keeps a trailing
// "\n". A "\r\n" pair becomes a single "\n" rather than two line breaks.
void TestQtDialogTexts::alertLinesBreakAtCarriageReturns_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("one line") << "Device not ready."
                              << "Device not ready.";
    QTest::newRow("two lines") << "Verify failed\rat 0x0010"
                               << "Verify failed\nat 0x0010";
    QTest::newRow("blank line kept") << "Error\r\rRetry?"
                                     << "Error\n\nRetry?";
    QTest::newRow("line break pair") << "one\r\ntwo"
                                     << "one\ntwo";
    QTest::newRow("trailing") << "done\r"
                              << "done\n";
}

void TestQtDialogTexts::alertLinesBreakAtCarriageReturns() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // alertText takes a std::string and returns a QString, which is compared with the expected
    // QString.
    QCOMPARE(alertText(text.toStdString()), expected);
}

QTEST_GUILESS_MAIN(TestQtDialogTexts)
#include "qt_dialog_texts_test.moc"
