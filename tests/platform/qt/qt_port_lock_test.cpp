// SPDX-License-Identifier: GPL-3.0-or-later
#include "PseudoTerminal.h"
#include "platform/qt/QtSerialLink.h"

#include <QSerialPort>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

using korvanel::PortInUse;
using korvanel::QtSerialLink;

namespace {

// A pseudo-terminal whose terminal side stands for the programmer's port, reachable also by a
// stable name in a folder of the test's own, as /dev/serial/by-id reaches a USB adapter.
class NamedTerminal {
  public:
    NamedTerminal() {
        if (!pty_.valid()) {
            return;
        }
        node_ = pty_.terminalName();
        link_ = dir_.filePath("usb-Korvanel_Programmer-if00-port0").toStdString();
        linked_ = ::symlink(node_.c_str(), link_.c_str()) == 0;
    }
    NamedTerminal(const NamedTerminal&) = delete;
    NamedTerminal& operator=(const NamedTerminal&) = delete;

    bool valid() const { return pty_.valid() && linked_; }
    const std::string& node() const { return node_; }
    const std::string& link() const { return link_; }
    const std::string& name(bool byLink) const { return byLink ? link_ : node_; }

  private:
    korvanel::test::PseudoTerminal pty_;
    QTemporaryDir dir_;
    std::string node_;
    std::string link_;
    bool linked_ = false;
};

enum class Holder {
    Link,        // another link of this program
    PlainQtPort, // a QSerialPort, as an earlier Korvanel or another Qt program opens it
    LockOnly,    // a program that takes the flock and nothing else
};

std::string ownCommandName() {
    std::ifstream comm("/proc/self/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

// A child process holding the terminal through a link of its own, under the command line's
// name, until released or the guard goes.
class HoldingChild {
  public:
    explicit HoldingChild(const std::string& device) {
        if (::pipe(ready_) != 0 || ::pipe(release_) != 0) {
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready_[0]);
            ::close(release_[1]);
            ::prctl(PR_SET_NAME, "korvanel-cli");
            bool told = false;
            {
                // Closed before the end, as the program closes it: the driver's exclusive mode
                // would otherwise stay while the test has the terminal open.
                QtSerialLink holder(device);
                const char opened = holder.setPortOpen(true) ? 1 : 0;
                char ignored = 0;
                told = ::write(ready_[1], &opened, 1) == 1 && ::read(release_[0], &ignored, 1) >= 0;
            }
            ::_exit(told ? 0 : 1);
        }
        ::close(ready_[1]);
        ::close(release_[0]);
    }
    ~HoldingChild() { release(); }
    HoldingChild(const HoldingChild&) = delete;
    HoldingChild& operator=(const HoldingChild&) = delete;

    pid_t pid() const { return pid_; }
    bool holds() const {
        char opened = 0;
        return pid_ > 0 && ::read(ready_[0], &opened, 1) == 1 && opened == 1;
    }
    // Ends the child, and with it its hold.
    void release() {
        if (pid_ <= 0) {
            return;
        }
        ::close(release_[1]);
        ::close(ready_[0]);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }

  private:
    int ready_[2] = {-1, -1};
    int release_[2] = {-1, -1};
    pid_t pid_ = -1;
};

} // namespace

class QtPortLockTest : public QObject {
    Q_OBJECT

  private slots:
    void aHeldDeviceIsBusyByEveryName_data() {
        QTest::addColumn<Holder>("holder");
        QTest::addColumn<bool>("holderByLink");
        QTest::addColumn<bool>("openerByLink");
        QTest::newRow("both by the node") << Holder::Link << false << false;
        QTest::newRow("held by the node, opened through a link") << Holder::Link << false << true;
        QTest::newRow("held through a link, opened by the node") << Holder::Link << true << false;
        // An earlier Korvanel or another Qt program: Qt's lock file and exclusive mode only.
        QTest::newRow("held by a plain Qt port, opened through a link")
            << Holder::PlainQtPort << false << true;
        QTest::newRow("held by a program that only locks it") << Holder::LockOnly << false << false;
    }

    // Root passes the driver's exclusive mode, so the second link would have cut into the
    // first one's exchanges; as any other user it is refused by the driver. Both are a port in
    // use, named by its device.
    void aHeldDeviceIsBusyByEveryName() {
        QFETCH(Holder, holder);
        QFETCH(bool, holderByLink);
        QFETCH(bool, openerByLink);
        NamedTerminal terminal;
        QVERIFY(terminal.valid());
        std::unique_ptr<QtSerialLink> holderLink;
        std::unique_ptr<QSerialPort> holderPort;
        int holderDescriptor = -1;
        switch (holder) {
        case Holder::Link:
            holderLink = std::make_unique<QtSerialLink>(terminal.name(holderByLink));
            QVERIFY2(holderLink->setPortOpen(true), holderLink->errorText().c_str());
            break;
        case Holder::PlainQtPort:
            holderPort = std::make_unique<QSerialPort>(QString::fromStdString(terminal.node()));
            QVERIFY(holderPort->open(QIODevice::ReadWrite));
            break;
        case Holder::LockOnly:
            holderDescriptor = ::open(terminal.node().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
            QVERIFY(holderDescriptor >= 0 && ::flock(holderDescriptor, LOCK_EX | LOCK_NB) == 0);
            break;
        }

        QtSerialLink opener(terminal.name(openerByLink));
        QVERIFY(!opener.setPortOpen(true));
        QVERIFY(!opener.portOpen());
        QVERIFY(!opener.accessDenied());
        QVERIFY(!opener.errorText().empty());
        const std::optional<PortInUse> inUse = opener.inUse();
        QVERIFY(inUse.has_value());
        QCOMPARE(inUse->device, terminal.node());
        QCOMPARE(inUse->pid.value_or(0), static_cast<long long>(::getpid()));
        QCOMPARE(inUse->processName, ownCommandName());

        holderLink.reset();
        holderPort.reset();
        if (holderDescriptor >= 0) {
            ::close(holderDescriptor);
        }
        QVERIFY2(opener.setPortOpen(true), opener.errorText().c_str());
        QVERIFY(!opener.inUse().has_value());
    }

    // The test keeps a descriptor of its own on the terminal, as a program that merely has it
    // open would: the process named is the one that holds the port.
    void aDeviceHeldByAnotherProcessNamesThatProcess() {
        NamedTerminal terminal;
        QVERIFY(terminal.valid());
        const int bystander = ::open(terminal.node().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        QVERIFY(bystander >= 0);
        HoldingChild child(terminal.link());
        QVERIFY(child.holds());

        QtSerialLink opener(terminal.node());
        QVERIFY(!opener.setPortOpen(true));
        const std::optional<PortInUse> inUse = opener.inUse();
        QVERIFY(inUse.has_value());
        QCOMPARE(inUse->device, terminal.node());
        QCOMPARE(inUse->pid.value_or(0), static_cast<long long>(child.pid()));
        QCOMPARE(inUse->processName, std::string("korvanel-cli"));

        child.release();
        QVERIFY2(opener.setPortOpen(true), opener.errorText().c_str());
        ::close(bystander);
    }
};

QTEST_GUILESS_MAIN(QtPortLockTest)
#include "qt_port_lock_test.moc"
