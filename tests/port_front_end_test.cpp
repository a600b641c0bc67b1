// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakePortList.h"
#include "Rig.h"
#include "TestPrinting.h"
#include "app/OpenFailure.h"
#include "app/UserTexts.h"

#include <QTest>

using namespace korvanel;
using namespace korvanel::test;

namespace {

// A device the system will not open, for the reason given.
class RefusingPort final : public SerialLink {
  public:
    RefusingPort(std::string reason, bool denied) : reason_(std::move(reason)), denied_(denied) {}

    int commPort() const override { return 1; }
    bool setCommPort(int) override { return true; }
    bool portOpen() const override { return false; }
    // Only a request to close succeeds (it returns !open), so every attempt to open this device
    // fails.
    bool setPortOpen(bool open) override { return !open; }
    bool dsrHolding() const override { return false; }
    int inBufferCount() const override { return 0; }
    void discardInput() override {}
    int outBufferCount() const override { return 0; }
    std::optional<std::uint8_t> input() override { return std::nullopt; }
    void output(std::uint8_t) override {}
    // The stored reason and denied flag are what the form reads to build its open-failure alert.
    std::string errorText() const override { return reason_; }
    bool accessDenied() const override { return denied_; }

  private:
    std::string reason_;
    bool denied_;
};

// The form on a router whose devices refuse to open, with the ports a test says are present.
struct RefusingRig {
    // The router's factory ignores the device name and always returns a new RefusingPort, so
    // whatever device a COM number maps to, opening it fails with the given reason.
    explicit RefusingRig(std::string reason, bool denied) {
        link = std::make_unique<PortRouter>(
            settings, [reason, denied](const std::string&) -> std::unique_ptr<SerialLink> {
                return std::make_unique<RefusingPort>(reason, denied);
            });
        form = std::make_unique<Form1>(
            Platform{*link, timer, pump, settings, dialog, files, alerts, programExit}, view);
        form->setPortList(&ports);
        // Storing "1" makes start() try COM1, which is why the expected alerts name COM1.
        settings.properties()["CommPort"] = "1";
    }

    void start() {
        form->Form_Load();
        // Moves the virtual clock 150 ms on, so anything the fake timer or pump has due in that
        // span runs before the test checks the results.
        clock.advanceBy(150 * ms);
    }

    // Declaration order matters. The clock comes before the timer and pump that take it, and the
    // form comes last, so it is destroyed before the link and fakes it was given.
    VirtualClock clock;
    MemorySettings settings;
    FakeTimer timer{clock};
    FakePump pump{clock};
    ScriptedFileDialog dialog;
    MemoryFiles files;
    RecordingAlerts alerts;
    ThrowingExit programExit;
    RecordingView view;
    FakePortList ports;
    std::unique_ptr<PortRouter> link;
    std::unique_ptr<Form1> form;
};

// First line of every COM1 open failure. A reason, a hint or an adapter offer follows it after a
// "\r".
const std::string openError1 = "Greska pri otvaranju COM1 porta !";

} // namespace

class PortFrontEndTest : public QObject {
    Q_OBJECT

  private slots:
    void aRefusedPortSaysWhyAndHowToGetAccess_data() {
        QTest::addColumn<std::string>("reason");
        QTest::addColumn<bool>("denied");
        QTest::addColumn<std::string>("message");
        // The permission hint is expected only where dialoutGroupHint is true, so the "permission"
        // row's message depends on the platform the test is built for.
        const std::string hint =
            dialoutGroupHint ? "\r" + std::string(texts::openPermissionHint) : std::string();
        QTest::newRow("permission") << std::string("Permission denied") << true
                                    << openError1 + "\rPermission denied" + hint;
        QTest::newRow("in use") << std::string("Device or resource busy") << false
                                << openError1 + "\rDevice or resource busy";
        // An empty reason leaves the first line alone, with no trailing "\r".
        QTest::newRow("no reason given") << std::string() << false << openError1;
    }

    void aRefusedPortSaysWhyAndHowToGetAccess() {
        QFETCH(std::string, reason);
        QFETCH(bool, denied);
        QFETCH(std::string, message);
        RefusingRig rig(reason, denied);
        rig.start();
        // A refused open gives exactly one alert and leaves progOk false. It also leaves all five
        // port checks clear and offers no adapter, since this rig lists no ports.
        QCOMPARE(rig.alerts.messages(), std::vector<std::string>{message});
        QVERIFY(!rig.form->state().progOk);
        QCOMPARE(rig.view.portChecked, (std::array<bool, 5>{}));
        QVERIFY(rig.view.offers.empty());
    }

    // Only the start offers the adapter: a COM number chosen later is the user's own choice.
    void aSoleUsbAdapterIsNamedAndOfferedWhenTheStoredPortFailsAtStart() {
        RefusingRig rig("No such file or directory", false);
        // One built-in port and one USB adapter make the adapter the only USB one. The alert
        // therefore names its device and description, and the offer pairs COM1 with the adapter's
        // first stable name.
        rig.ports.ports = {builtInPort("/dev/ttyS0"), ftdiAdapter()};
        rig.start();
        QCOMPARE(rig.alerts.messages(),
                 std::vector<std::string>{
                     openError1 + "\rNo such file or directory\rPronadjen je USB adapter "
                                  "/dev/ttyUSB0 (FT232R USB UART);\rpodesite ga u Opcije -> "
                                  "Podesavanje portova..."});
        QCOMPARE(rig.view.offers,
                 std::vector<std::string>{"COM1 " + ftdiAdapter().stableNames.front()});

        rig.alerts.log.clear();
        // Choosing COM2 by hand fails with only the reason. The offer count stays at one, so no
        // new offer is made.
        rig.form->selcom_Click(2);
        QCOMPARE(rig.alerts.messages(),
                 std::vector<std::string>{
                     "Greska pri otvaranju COM2 porta !\rNo such file or directory"});
        QCOMPARE(rig.view.offers.size(), std::size_t{1});
    }

    void twoAdaptersAreNotGuessedBetween() {
        RefusingRig rig("No such file or directory", false);
        // A copy of the adapter on another device gives two USB adapters. Neither is named or
        // offered, and the alert ends at the reason.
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
        QVERIFY(rig.simulator.bytesFromHost().empty());
        QVERIFY(rig.form.state().progOk);

        // COM1 is remapped to a device this rig cannot open. The bare openError1 alert, the closed
        // link and the cleared check at index 1 (the array is indexed by COM number) show that the
        // open port was closed and reopened.
        rig.settings.values_["Korvanel/Ports"]["COM1"] = "/dev/ttyUSB0";
        rig.form.portsChanged({1}, true);
        QCOMPARE(rig.alerts.messages(), std::vector<std::string>{openError1});
        QVERIFY(!rig.link.portOpen());
        QVERIFY(!rig.view.portChecked[1]);

        rig.alerts.log.clear();
        // Mapping COM1 back to the simulator reopens it without an alert. The form then sends 0x56
        // again, the byte the simulator answers during identification.
        rig.settings.values_["Korvanel/Ports"]["COM1"] = "simulator";
        rig.form.portsChanged({1}, true);
        QVERIFY(rig.alerts.log.empty());
        QVERIFY(rig.form.state().progOk);
        QVERIFY(rig.view.portChecked[1]);
        QCOMPARE(rig.simulator.bytesFromHost(), std::vector<std::uint8_t>{0x56});
    }

    void aSetupThatCouldNotBeStoredIsReported() {
        Rig rig;
        rig.startIdentified();
        // The false flag reports that the setup could not be stored, which gives the save-failed
        // alert. With no numbers changed, the open port stays usable.
        rig.form.portsChanged({}, false);
        QCOMPARE(rig.alerts.messages(),
                 std::vector<std::string>{std::string(texts::portSetupSaveFailed)});
        QVERIFY(rig.form.state().progOk);
    }
};

QTEST_GUILESS_MAIN(PortFrontEndTest)
#include "port_front_end_test.moc"
