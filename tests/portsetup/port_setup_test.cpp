// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakePortList.h"
#include "Fakes.h"
#include "TestPrinting.h"
#include "VirtualClock.h"
#include "app/OpenFailure.h"
#include "link/PortRouter.h"
#include "portsetup/PortSetup.h"
#include "simulator/SimulatedLink.h"

#include <QTest>

using namespace korvanel;
using namespace korvanel::test;

namespace {

// A store that keeps nothing: every write fails.
class FullSettings final : public SettingsStore {
  public:
    // Reads always return the caller's fallback, as if nothing were stored, and every save reports
    // failure.
    std::string get(const std::string&, const std::string&, const std::string&,
                    const std::string& fallback) const override {
        return fallback;
    }
    bool save(const std::string&, const std::string&, const std::string&,
              const std::string&) override {
        return false;
    }
};

// Keeps the order of the choices, so tests can compare the order as well as the content.
std::vector<std::string> devicesOf(const std::vector<PortChoice>& choices) {
    std::vector<std::string> devices;
    for (const PortChoice& choice : choices) {
        devices.push_back(choice.device);
    }
    return devices;
}

} // namespace

class PortSetupTest : public QObject {
    Q_OBJECT

  private slots:
    // Expected order: "/dev/ttyS2" comes before "/dev/ttyS10" even though "/dev/ttyS10" sorts
    // first as plain text. The adapter's stable name comes ahead of its device, and "simulator" is
    // last.
    void choicesListStableNamesThenDevicesInNaturalOrderThenTheSimulator() {
        MemorySettings settings;
        FakePortList ports;
        ports.ports = {builtInPort("/dev/ttyS10"), ftdiAdapter(), builtInPort("/dev/ttyS2")};
        PortSetup setup(settings, ports);

        QCOMPARE(devicesOf(setup.choices()),
                 (std::vector<std::string>{"/dev/ttyS2", "/dev/ttyS10",
                                           ftdiAdapter().stableNames.front(), "/dev/ttyUSB0",
                                           "simulator"}));
    }

    // The rows cover each form of description. A found device with details shows "device -
    // description, manufacturer, ser. br. serial, USB vendor:product". A stable name shows "name
    // -> " followed by its device's description. A port without details shows its bare name. An
    // unlisted name gets " - nije pronadjen", and "simulator" has fixed text.
    void describeShowsWhatIsBehindAName_data() {
        QTest::addColumn<std::string>("device");
        QTest::addColumn<std::string>("shown");
        QTest::newRow("found device with every detail")
            << std::string("/dev/ttyUSB0")
            << std::string("/dev/ttyUSB0 - FT232R USB UART, FTDI, ser. br. A10K7QX2, USB "
                           "0403:6001");
        QTest::newRow("stable name leads to its device")
            << ftdiAdapter().stableNames.front()
            << ftdiAdapter().stableNames.front() +
                   " -> /dev/ttyUSB0 - FT232R USB UART, FTDI, ser. br. A10K7QX2, USB 0403:6001";
        QTest::newRow("port without details")
            << std::string("/dev/ttyS0") << std::string("/dev/ttyS0");
        QTest::newRow("nothing of that name")
            << std::string("/dev/ttyACM3") << std::string("/dev/ttyACM3 - nije pronadjen");
        QTest::newRow("simulator") << std::string("simulator")
                                   << std::string("simulator - ugradjeni simulator programera");
    }

    void describeShowsWhatIsBehindAName() {
        QFETCH(std::string, device);
        QFETCH(std::string, shown);
        MemorySettings settings;
        FakePortList ports;
        ports.ports = {builtInPort("/dev/ttyS0"), ftdiAdapter()};
        PortSetup setup(settings, ports);
        QCOMPARE(setup.describe(device), shown);
    }

    void aManufacturerThatRepeatsTheDescriptionIsShownOnce() {
        MemorySettings settings;
        FakePortList ports;
        // The manufacturer repeats the description, so it appears once. With only the vendor id
        // set, the USB part shows "067b" in lowercase hex.
        SerialPortInfo port = builtInPort("COM7");
        port.description = "Prolific";
        port.manufacturer = "Prolific";
        port.vendorId = 0x067b;
        ports.ports = {port};
        PortSetup setup(settings, ports);
        QCOMPARE(setup.describe("COM7"), std::string("COM7 - Prolific, USB 067b"));
    }

    // The mapping the dialog saves must be the one the router opens.
    void savedMappingsAreWhatTheRouterOpens() {
        MemorySettings settings;
        settings.values_["Korvanel/Ports"]["COM1"] = "/dev/ttyUSB3";
        FakePortList ports;
        PortSetup setup(settings, ports);
        // A stored mapping is returned as it is. An unstored number falls back to the same default
        // name the router uses.
        QCOMPARE(setup.device(1), std::string("/dev/ttyUSB3"));
        QCOMPARE(setup.device(2), PortRouter::defaultDeviceName(2));

        // Setting a number to the value it already has is not a change.
        setup.setDevice(1, "/dev/ttyUSB3"); // unchanged
        // Surrounding whitespace is trimmed, so this becomes "simulator" and counts as a change.
        setup.setDevice(2, "  simulator \t");
        // An empty entry means the default. COM4 stores nothing and already uses the default, so
        // it is not a change.
        setup.setDevice(4, "");
        QVERIFY(!setup.changed(1));
        QVERIFY(setup.changed(2));
        QVERIFY(!setup.changed(4));
        const PortSetup::SaveResult saved = setup.save();
        QVERIFY(saved.ok);
        // save reports only the changed numbers. COM4 gets no entry rather than an explicit
        // default.
        QCOMPARE(saved.changed, std::vector<int>{2});
        QVERIFY(settings.values_["Korvanel/Ports"].count("COM4") == 0);

        VirtualClock clock;
        ProgrammerSimulator unit(clock);
        std::vector<std::string> asked;
        // The factory records every device name it is asked for. Opening COM2 must ask for exactly
        // "simulator", the value the setup saved.
        PortRouter router(settings, [&](const std::string& name) -> std::unique_ptr<SerialLink> {
            asked.push_back(name);
            return std::make_unique<SimulatedLink>(unit);
        });
        QVERIFY(router.setCommPort(2));
        QVERIFY(router.setPortOpen(true));
        QCOMPARE(asked, std::vector<std::string>{"simulator"});
    }

    void aMappingBackToTheDefaultIsWrittenWhenAnotherWasStored() {
        MemorySettings settings;
        settings.values_["Korvanel/Ports"]["COM3"] = "simulator";
        FakePortList ports;
        PortSetup setup(settings, ports);
        // " " trims to empty, meaning the default. Because "simulator" was stored, save writes the
        // default name out instead of leaving the old mapping in place.
        setup.setDevice(3, " ");
        QCOMPARE(setup.save().changed, std::vector<int>{3});
        QCOMPARE(settings.values_["Korvanel/Ports"]["COM3"], PortRouter::defaultDeviceName(3));
    }

    void aStoreThatCannotWriteReportsItAndChangesNothing() {
        FullSettings settings;
        FakePortList ports;
        PortSetup setup(settings, ports);
        setup.setDevice(1, "simulator");
        // Saving into a store that cannot write reports not ok and lists no changed numbers.
        const PortSetup::SaveResult saved = setup.save();
        QVERIFY(!saved.ok);
        QVERIFY(saved.changed.empty());
    }

    void editsSurviveARescan() {
        MemorySettings settings;
        FakePortList ports;
        PortSetup setup(settings, ports);
        // The edit is made while no such device exists, so describe reports it as not found until
        // a rescan lists it.
        setup.setDevice(1, "/dev/ttyUSB0");
        QCOMPARE(setup.describe("/dev/ttyUSB0"), std::string("/dev/ttyUSB0 - nije pronadjen"));
        ports.ports = {ftdiAdapter()};
        // Rescanning refreshes the found ports and their descriptions but keeps the unsaved edit
        // for COM1.
        setup.rescan();
        QCOMPARE(setup.device(1), std::string("/dev/ttyUSB0"));
        QCOMPARE(setup.found().size(), std::size_t{1});
        QVERIFY(setup.describe("/dev/ttyUSB0").find("FTDI") != std::string::npos);
    }

    void onlyASingleUsbAdapterIsOffered() {
        MemorySettings settings;
        FakePortList ports;
        PortSetup setup(settings, ports);
        // With no ports at all there is no sole adapter.
        QVERIFY(!setup.soleUsbAdapter());

        // Built-in ports do not count, so the FTDI adapter is the only USB adapter.
        ports.ports = {builtInPort("/dev/ttyS0"), builtInPort("/dev/ttyS1"), ftdiAdapter()};
        setup.rescan();
        QCOMPARE(setup.soleUsbAdapter()->device, std::string("/dev/ttyUSB0"));
        QCOMPARE(PortSetup::preferredName(*setup.soleUsbAdapter()),
                 ftdiAdapter().stableNames.front());

        // This copy keeps the adapter's USB details but moves to another device and loses its
        // stable names. preferredName then falls back to the device name, and two USB adapters
        // leave none to offer.
        SerialPortInfo second = ftdiAdapter();
        second.device = "/dev/ttyACM0";
        second.stableNames.clear();
        QCOMPARE(PortSetup::preferredName(second), std::string("/dev/ttyACM0"));
        ports.ports.push_back(second);
        setup.rescan();
        QVERIFY(!setup.soleUsbAdapter());
    }

    // Offering the adapter a failed COM number already leads to would help nobody.
    void theAdapterIsOfferedOnlyForANumberThatLeadsElsewhere() {
        MemorySettings settings;
        settings.values_["Korvanel/Ports"]["COM2"] = ftdiAdapter().stableNames.front();
        settings.values_["Korvanel/Ports"]["COM3"] = "/dev/ttyUSB0";
        FakePortList ports;
        ports.ports = {builtInPort("/dev/ttyS0"), ftdiAdapter()};
        PortSetup setup(settings, ports);
        // Unmapped COM1 uses the default device, which is not the adapter, so the adapter is
        // offered. COM2 reaches the adapter through its stable name and COM3 through its device,
        // so neither gets an offer.
        QCOMPARE(setup.adapterToOffer(1)->device, std::string("/dev/ttyUSB0"));
        QVERIFY(!setup.adapterToOffer(2));
        QVERIFY(!setup.adapterToOffer(3));
    }

    // The hint appears only when permission is denied and groupHint is true. The adapter line,
    // when present, comes after the reason.
    void openFailureAddsTheReasonTheHintAndTheAdapter_data() {
        QTest::addColumn<std::string>("reason");
        QTest::addColumn<bool>("permission");
        QTest::addColumn<bool>("groupHint");
        QTest::addColumn<bool>("adapter");
        QTest::addColumn<std::string>("message");
        const std::string first = "Greska pri otvaranju COM3 porta !";
        const std::string hint = "\rKorisnik nema pravo pristupa portu: dodajte ga u grupu "
                                 "dialout\r(sudo usermod -aG dialout $USER) i ponovo se prijavite.";
        QTest::newRow("no reason: the message alone")
            << std::string() << false << true << false << first;
        QTest::newRow("reason") << std::string("No such file or directory") << false << true
                                << false << first + "\rNo such file or directory";
        QTest::newRow("permission where a group grants it")
            << std::string("Permission denied") << true << true << false
            << first + "\rPermission denied" + hint;
        QTest::newRow("permission elsewhere") << std::string("Access is denied.") << true << false
                                              << false << first + "\rAccess is denied.";
        QTest::newRow("adapter offered")
            << std::string("No such file or directory") << false << true << true
            << first + "\rNo such file or directory\rPronadjen je USB adapter /dev/ttyUSB0 "
                       "(FT232R USB UART);\rpodesite ga u Opcije -> Podesavanje portova...";
    }

    void openFailureAddsTheReasonTheHintAndTheAdapter() {
        QFETCH(std::string, reason);
        QFETCH(bool, permission);
        QFETCH(bool, groupHint);
        QFETCH(bool, adapter);
        QFETCH(std::string, message);
        OpenFailureDetails failure;
        // Port 3 gives "COM3" in the first line.
        failure.port = 3;
        failure.reason = reason;
        failure.permissionDenied = permission;
        if (adapter) {
            failure.soleAdapter = ftdiAdapter();
        }
        QCOMPARE(openFailureMessage(failure, groupHint), message);
    }
};

QTEST_GUILESS_MAIN(PortSetupTest)
#include "port_setup_test.moc"
