// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/QtSerialLink.h"

#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

using korvanel::QtSerialLink;

namespace {

// Exit codes of the child that tries the port as another user.
enum ChildResult { Denied = 10, Opened = 11, FailedOtherwise = 12, NoUser = 13 };

// Qt calls a port in use a permission error too: a refused user is not told it is busy, but
// that the device named is out of reach.
bool refusedAccess(const QtSerialLink& link, const std::string& device) {
    return link.accessDenied() && link.errorText() == "pristup " + device + " nije dozvoljen" &&
           !link.inUse().has_value();
}

} // namespace

class QtSerialAccessTest : public QObject {
    Q_OBJECT

  private slots:
    // The hint to join a group helps only when the system refuses this user; a port that is
    // missing is no matter of rights.
    void aPortThisUserMayNotOpenIsToldApart() {
        const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
        QVERIFY(master >= 0 && ::grantpt(master) == 0 && ::unlockpt(master) == 0);
        const std::string terminal = ::ptsname(master);
        QCOMPARE(::chmod(terminal.c_str(), 0600), 0);

        int result = 0;
        if (::geteuid() == 0) {
            // Root may open anything: try as nobody, in a child.
            QCOMPARE(::chown(terminal.c_str(), 0, 0), 0);
            const pid_t child = ::fork();
            QVERIFY(child >= 0);
            if (child == 0) {
                if (::setgid(65534) != 0 || ::setuid(65534) != 0) {
                    ::_exit(NoUser);
                }
                QtSerialLink link(terminal);
                if (link.setPortOpen(true)) {
                    ::_exit(Opened);
                }
                ::_exit(refusedAccess(link, terminal) ? Denied : FailedOtherwise);
            }
            int status = 0;
            QCOMPARE(::waitpid(child, &status, 0), child);
            QVERIFY(WIFEXITED(status));
            result = WEXITSTATUS(status);
        } else {
            QCOMPARE(::chmod(terminal.c_str(), 0), 0);
            QtSerialLink link(terminal);
            result = link.setPortOpen(true)          ? Opened
                     : refusedAccess(link, terminal) ? Denied
                                                     : FailedOtherwise;
        }
        ::close(master);
        if (result == NoUser) {
            QSKIP("no unprivileged user to try the port as");
        }
        QCOMPARE(result, int(Denied));

        QtSerialLink missing("/dev/korvanel-no-such-port");
        QVERIFY(!missing.setPortOpen(true));
        QVERIFY(!missing.accessDenied());
        QVERIFY(!missing.inUse().has_value());
        QCOMPARE(missing.errorText(), std::string("/dev/korvanel-no-such-port ne postoji"));
    }
};

QTEST_GUILESS_MAIN(QtSerialAccessTest)
#include "qt_serial_access_test.moc"
