// SPDX-License-Identifier: GPL-3.0-or-later
// The program's Ctrl+C handlers with the real file layer, in a child process that the signals
// may end.
#include "cli/Interrupt.h"
#include "platform/qt/QtBinaryFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// The file size limit stops the save's first write past it with SIGXFSZ, a moment inside the
// save that does not depend on timing; the user's two Ctrl+C come right then.
extern "C" void twoInterruptsMidSave(int) {
    std::raise(SIGINT);
    std::raise(SIGINT);
}

} // namespace

class CliInterruptTest : public QObject {
    Q_OBJECT

  private slots:
    void secondInterruptDuringASaveLeavesNoTemporaryFile() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const std::string target = QFile::encodeName(dir.filePath("chip.bin")).toStdString();
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            const rlimit limit{16, 16};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            std::signal(SIGXFSZ, twoInterruptsMidSave);
            korvanel::cli::installInterruptHandlers(&korvanel::QtBinaryFile::discardUnfinishedSave);
            korvanel::QtBinaryFile files;
            files.writeAll(target, std::vector<std::uint8_t>(4096, 0x55));
            ::_exit(0);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFSIGNALED(status));
        QCOMPARE(WTERMSIG(status), SIGINT);
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());
    }
};

QTEST_GUILESS_MAIN(CliInterruptTest)
#include "cli_interrupt_test.moc"
