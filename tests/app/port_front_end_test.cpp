// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakePortList.h"
#include "Rig.h"
#include "TestPrinting.h"
#include "app/OpenFailure.h"
#include "platform/qt/QtSerialLink.h"
#include "texts/WindowTexts.h"

#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

using namespace korvanel;
using namespace korvanel::test;

namespace {

// A device the system will not open, for the reason given.
class RefusingPort final : public SerialLink {
  public:
    RefusingPort(std::string reason, bool denied, std::optional<PortInUse> inUse = std::nullopt)
        : reason_(std::move(reason)), denied_(denied), inUse_(std::move(inUse)) {}

    int commPort() const override { return 1; }
    bool setCommPort(int) override { return true; }
    bool portOpen() const override { return false; }
    // setPortOpen succeeds only when asked to close, so every open attempt fails while portOpen
    // stays false, which is what makes the form report a refusal.
    bool setPortOpen(bool open) override { return !open; }
    bool dsrHolding() const override { return false; }
    int inBufferCount() const override { return 0; }
    void discardInput() override {}
    int outBufferCount() const override { return 0; }
    std::optional<std::uint8_t> input() override { return std::nullopt; }
    void output(std::uint8_t) override {}
    // The reason is handed back unchanged; an empty reason, as in the "no reason given" row,
    // leaves the alert with only its first line.
    std::string errorText() const override { return reason_; }
    bool accessDenied() const override { return denied_; }
    // The optional holder is returned as given, so a row can describe a holder with or without a
    // process id and command, or give none at all.
    std::optional<PortInUse> inUse() const override { return inUse_; }

  private:
    std::string reason_;
    bool denied_;
    std::optional<PortInUse> inUse_;
};

// The form on a router to the devices given, by default ones that refuse to open, with the
// ports a test says are present.
struct PortRig : Bench {
    // Delegates to the factory constructor. The lambda copies the three values and ignores the
    // device name, so each device the router asks for is a fresh RefusingPort with the same
    // reason.
    PortRig(std::string reason, bool denied, std::optional<PortInUse> inUse = std::nullopt)
        : PortRig([reason, denied, inUse](const std::string&) -> std::unique_ptr<SerialLink> {
              return std::make_unique<RefusingPort>(reason, denied, inUse);
          }) {}
    // The link is made before the form because the form's Platform refers to *link. Since link is
    // declared before form, form is destroyed first and never outlives the link it points to.
    explicit PortRig(PortRouter::DeviceFactory devices) {
        link = std::make_unique<PortRouter>(settings, std::move(devices));
        form = std::make_unique<Form1>(
            Platform{*link, timer, pump, settings, dialog, files, alerts, programExit}, view);
        // The port list is set before start, so the form already sees the test's present ports
        // when the stored port fails during the load.
        form->setPortList(&ports);
        // Stores COM 1 as the chosen port, which is why every expected message in this file begins
        // with openError1.
        settings.properties()["CommPort"] = "1";
    }

    // Loads the form, then moves the virtual clock 150 ms forward so that work the load scheduled
    // on the clock has run before a test checks alerts or the view.
    void start() {
        form->Form_Load();
        clock.advanceBy(150 * ms);
    }

    RecordingAlerts alerts;
    RecordingView view;
    FakePortList ports;
    std::unique_ptr<PortRouter> link;
    std::unique_ptr<Form1> form;
};

// The first line of each COM1 open alert. Rows append "\r" and the further lines to it, and an
// alert with nothing to add is exactly this text.
const std::string openError1 = "Greska pri otvaranju COM1 porta !";

} // namespace

class PortFrontEndTest : public QObject {
    Q_OBJECT

  private slots:
    // Each row gives what the refusing device reports and the one alert the form must show. Only
    // the permission row has denied set to true, so only that row can gain the access hint.
    void aRefusedPortSaysWhyAndHowToGetAccess_data() {
        QTest::addColumn<std::string>("reason");
        QTest::addColumn<bool>("denied");
        QTest::addColumn<std::optional<PortInUse>>("inUse");
        QTest::addColumn<std::string>("message");
        // The hint is appended only when dialoutGroupHint is true. When it is false, hint is empty
        // and the permission row expects only the system's words.
        const std::string hint = dialoutGroupHint
                                     ? "\r" + std::string(texts::window().openPermissionHint)
                                     : std::string();
        const std::string busy = "Device or resource busy";
        QTest::newRow("permission")
            << std::string("Permission denied") << true << std::optional<PortInUse>()
            << openError1 + "\rPermission denied" + hint;
        QTest::newRow("in use, the system's words")
            << busy << false << std::optional<PortInUse>() << openError1 + "\r" + busy;
        // When the holder's process id and command are known, they follow the device in
        // parentheses, for example "(proces 1234, korvanel-cli)".
        QTest::newRow("in use by a process seen")
            << busy << false
            << std::optional<PortInUse>(PortInUse{"/dev/ttyUSB0", 1234, "korvanel-cli"})
            << openError1 + "\rPort /dev/ttyUSB0 je zauzet (proces 1234, korvanel-cli)";
        // A holder with no process id or command still names the device, but nothing is added
        // after it.
        QTest::newRow("in use by a process not seen")
            << busy << false << std::optional<PortInUse>(PortInUse{"/dev/ttyUSB0", {}, {}})
            << openError1 + "\rPort /dev/ttyUSB0 je zauzet";
        QTest::newRow("no reason given")
            << std::string() << false << std::optional<PortInUse>() << openError1;
    }

    // After a refused start there must be exactly one alert, progOk stays false, and nothing is
    // offered. The value-initialised std::array<bool, 5>{} holds only false entries, so no port
    // entry may be ticked.
    void aRefusedPortSaysWhyAndHowToGetAccess() {
        QFETCH(std::string, reason);
        QFETCH(bool, denied);
        QFETCH(std::optional<PortInUse>, inUse);
        QFETCH(std::string, message);
        PortRig rig(reason, denied, inUse);
        rig.start();
        QCOMPARE(rig.alerts.messages(), std::vector<std::string>{message});
        QVERIFY(!rig.form->state().progOk);
        QCOMPARE(rig.view.portChecked, (std::array<bool, 5>{}));
        QVERIFY(rig.view.offers.empty());
    }

    // Made real: the system's reason in the user's words, naming the device, under the
    // message's own first line.
    void aRealDeviceThatWillNotOpenIsNamed_data() {
        QTest::addColumn<std::string>("device");
        QTest::addColumn<std::string>("reason");
        QTest::newRow("missing") << std::string("/dev/ttyKorvanelNoSuchDevice")
                                 << std::string(" ne postoji");
        // A bare name is expected back with "/dev/" in front, as the check on `named` below builds
        // it.
        QTest::newRow("bare name, missing")
            << std::string("ttyKorvanelNoSuchDevice") << std::string(" ne postoji");
        QTest::newRow("not a terminal")
            << std::string("/dev/null") << std::string(" nije serijski port");
        // "file" is a marker, not a device; the test body swaps it for a plain file in a temporary
        // directory.
        QTest::newRow("a plain file") << std::string("file") << std::string(" nije serijski port");
    }

    void aRealDeviceThatWillNotOpenIsNamed() {
        QFETCH(std::string, device);
        QFETCH(std::string, reason);
        QTemporaryDir dir;
        // The file must exist so the failure comes from it not being a serial port rather than
        // from a missing path. QTemporaryDir removes the directory when the test returns.
        if (device == "file") {
            device = dir.filePath("plain").toStdString();
            // The temporary ofstream writes one byte and closes at the end of the statement, so
            // the file exists before start.
            std::ofstream(device) << "x";
        }
        // This rig opens real devices through QtSerialLink instead of RefusingPort, so the alert
        // text comes from the real open attempt.
        PortRig rig([](const std::string& name) -> std::unique_ptr<SerialLink> {
            return std::make_unique<QtSerialLink>(name);
        });
        rig.settings.values_["Korvanel/Ports"]["COM1"] = device;
        rig.start();
        // For example, "ttyKorvanelNoSuchDevice" is expected as "/dev/ttyKorvanelNoSuchDevice",
        // while "/dev/null" and the temporary path stay as given.
        const std::string named = device.front() == '/' ? device : "/dev/" + device;
        QCOMPARE(rig.alerts.messages(),
                 std::vector<std::string>{openError1 + "\r" + named + reason});
        QVERIFY(!rig.link->portOpen());
    }

    // Made real: a second window reaching a programmer that is open already, by another of its
    // names, is told who holds it.
    void aPortHeldElsewhereNamesItsHolder() {
        // Opens a pseudo-terminal master. grantpt and unlockpt must both succeed before its slave,
        // found through ptsname, can be opened as the port.
        const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
        QVERIFY(master >= 0 && ::grantpt(master) == 0 && ::unlockpt(master) == 0);
        const std::string node = ::ptsname(master);
        QTemporaryDir dir;
        // The symlink gives the same slave a second path, so the rig reaches a device that `first`
        // already holds under another name.
        const std::string byId = dir.filePath("usb-Korvanel_Programmer-if00").toStdString();
        QCOMPARE(::symlink(node.c_str(), byId.c_str()), 0);
        QtSerialLink first(node);
        // `first` must hold the port before the rig starts; if it cannot, QVERIFY2 shows its error
        // text.
        QVERIFY2(first.setPortOpen(true), first.errorText().c_str());

        PortRig rig([](const std::string& name) -> std::unique_ptr<SerialLink> {
            return std::make_unique<QtSerialLink>(name);
        });
        // The rig is given the symlink, yet the expected message names `node`, so the holder
        // report uses the resolved device and not the path that was stored.
        rig.settings.values_["Korvanel/Ports"]["COM1"] = byId;
        rig.start();
        // This process holds the port through `first`, so the holder named in the message is this
        // test's own pid and the command read from /proc/self/comm.
        std::ifstream comm("/proc/self/comm");
        std::string command;
        std::getline(comm, command);
        QCOMPARE(rig.alerts.messages(),
                 std::vector<std::string>{openError1 + "\rPort " + node + " je zauzet (proces " +
                                          std::to_string(::getpid()) + ", " + command + ")"});
        QVERIFY(!rig.form->state().progOk);
        // The failed second open must leave the first holder's port open.
        QVERIFY(first.portOpen());
        ::close(master);
    }

    // Only the start offers the adapter: a COM number chosen later is the user's own choice.
    void aSoleUsbAdapterIsNamedAndOfferedWhenTheStoredPortFailsAtStart() {
        // The stored port fails, and the present ports are one built-in port plus one adapter. The
        // alert therefore adds lines naming that adapter, and the view gets one offer: COM1 with
        // the adapter's first stable name.
        PortRig rig("No such file or directory", false);
        rig.ports.ports = {builtInPort("/dev/ttyS0"), ftdiAdapter()};
        rig.start();
        QCOMPARE(rig.alerts.messages(),
                 std::vector<std::string>{
                     openError1 + "\rNo such file or directory\rPronadjen je USB adapter "
                                  "/dev/ttyUSB0 (FT232R USB UART);\rpodesite ga u Opcije -> "
                                  "Podesavanje portova..."});
        QCOMPARE(rig.view.offers,
                 std::vector<std::string>{"COM1 " + ftdiAdapter().stableNames.front()});

        // The log is cleared so the next check sees only the alert from choosing COM2.
        rig.alerts.log.clear();
        rig.form->selcom_Click(2);
        QCOMPARE(rig.alerts.messages(),
                 std::vector<std::string>{
                     "Greska pri otvaranju COM2 porta !\rNo such file or directory"});
        // The later failure adds no adapter line and no second offer; offers keeps the single
        // entry made at start.
        QCOMPARE(rig.view.offers.size(), std::size_t{1});
    }

    // The second adapter is a copy of the first with only the device path changed. With two
    // candidates the alert holds only the system's reason and nothing is offered.
    void twoAdaptersAreNotGuessedBetween() {
        PortRig rig("No such file or directory", false);
        SerialPortInfo second = ftdiAdapter();
        second.device = "/dev/ttyACM0";
        rig.ports.ports = {ftdiAdapter(), second};
        rig.start();
        QCOMPARE(rig.alerts.messages(),
                 std::vector<std::string>{openError1 + "\rNo such file or directory"});
        QVERIFY(rig.view.offers.empty());
    }

    void theCurrentPortReopensWhenItsDeviceChanged() {
        Rig rig;
        rig.startIdentified();
        QVERIFY(rig.form.state().progOk);

        // Another number changed: the open port is left alone.
        rig.form.portsChanged({2, 3}, true);
        // Renumbering ports 2 and 3 sends nothing to the unit and keeps it identified, because COM
        // 1, the open port, is not in the list.
        QVERIFY(rig.simulator.bytesFromHost().empty());
        QVERIFY(rig.form.state().progOk);

        // COM1 is remapped to a device this rig cannot open. Reporting COM 1 as changed makes the
        // form reopen it: it shows openError1 alone, closes the link and unticks entry 1.
        rig.settings.values_["Korvanel/Ports"]["COM1"] = "/dev/ttyUSB0";
        rig.form.portsChanged({1}, true);
        QCOMPARE(rig.alerts.messages(), std::vector<std::string>{openError1});
        QVERIFY(!rig.link.portOpen());
        QVERIFY(!rig.view.portChecked[1]);

        rig.alerts.log.clear();
        // Mapping back to the simulator and reporting COM 1 again reopens it with no alert. progOk
        // and the tick return, and exactly one byte, 0x56, reaches the unit.
        rig.settings.values_["Korvanel/Ports"]["COM1"] = "simulator";
        rig.form.portsChanged({1}, true);
        QVERIFY(rig.alerts.log.empty());
        QVERIFY(rig.form.state().progOk);
        QVERIFY(rig.view.portChecked[1]);
        QCOMPARE(rig.simulator.bytesFromHost(), std::vector<std::uint8_t>{0x56});
    }

    // An empty change list with false as the second argument gives only the save-failure text. The
    // unit stays identified because no port was reopened.
    void aSetupThatCouldNotBeStoredIsReported() {
        Rig rig;
        rig.startIdentified();
        rig.form.portsChanged({}, false);
        QCOMPARE(rig.alerts.messages(),
                 std::vector<std::string>{std::string(texts::window().portSetupSaveFailed)});
        QVERIFY(rig.form.state().progOk);
    }
};

// The test class is declared in this .cpp, so the moc output is included here. QTEST_GUILESS_MAIN
// runs it without a GUI application.
QTEST_GUILESS_MAIN(PortFrontEndTest)
#include "port_front_end_test.moc"
