// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/CommandLine.h"

#include <QTest>

#include <string>
#include <vector>

class TestCommandLine : public QObject {
    Q_OBJECT

  private slots:
    // A file name is bytes on Unix; one that is not UTF-8 reaches the file layer as it is.
    void argumentsKeepTheirBytes() {
#if defined(Q_OS_UNIX)
        const char* const argv[] = {"korvanel", "chip\xFF\xFE.bin", "", "--port", nullptr};
        QCOMPARE(korvanel::commandLineArguments(4, argv),
                 (std::vector<std::string>{"chip\xFF\xFE.bin", "", "--port"}));
#else
        QSKIP("argv holds the ANSI code page here; Qt's Unicode view is used instead");
#endif
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "qt_command_line_test.moc"
