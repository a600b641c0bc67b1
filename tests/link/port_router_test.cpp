// SPDX-License-Identifier: GPL-3.0-or-later
#include "Fakes.h"
#include "TestPrinting.h"
#include "VirtualClock.h"
#include "link/PortRouter.h"
#include "simulator/SimulatedLink.h"

#include <QTest>

using namespace korvanel;
using namespace korvanel::test;

namespace {

// Opens the simulator for "simulator" and fails every other device, remembering what it was
// asked for.
struct RouterRig {
    VirtualClock clock;
    ProgrammerSimulator unit{clock};
    MemorySettings settings;
    std::vector<std::string> asked;
    // Each device name asked for is recorded in order, and every link except the one named by
    // simulatorDeviceName is set to fail on open, so a test can tell which name the router
    // resolved.
    PortRouter router{settings, [this](const std::string& name) -> std::unique_ptr<SerialLink> {
                          asked.push_back(name);
                          auto link = std::make_unique<SimulatedLink>(unit);
                          link->setOpenFails(name != simulatorDeviceName);
                          return link;
                      }};
};

} // namespace

class PortRouterTest : public QObject {
    Q_OBJECT

  private slots:
    // A COM number found under Korvanel/Ports opens the mapped device; with no mapping the router
    // asks for the default name, which fails here.
    void comNumbersMapThroughTheSettings() {
        RouterRig rig;
        rig.settings.values_["Korvanel/Ports"]["COM3"] = "simulator";
        // Choosing a number succeeds while the port is closed; only opening it reaches the
        // factory.
        QVERIFY(rig.router.setCommPort(2));
        QVERIFY(!rig.router.setPortOpen(true));
        QVERIFY(!rig.router.portOpen());
        QVERIFY(rig.router.setCommPort(3));
        QVERIFY(rig.router.setPortOpen(true));
        QCOMPARE(rig.asked,
                 (std::vector<std::string>{PortRouter::defaultDeviceName(2), "simulator"}));
        // COM numbers count from one, so COM2 falls back to /dev/ttyS1.
        QCOMPARE(PortRouter::defaultDeviceName(2), "/dev/ttyS1");
    }

    void openPortCarriesTheLine() {
        RouterRig rig;
        rig.settings.values_["Korvanel/Ports"]["COM1"] = "simulator";
        QVERIFY(rig.router.setPortOpen(true));
        // Switching the port number while it is open is refused.
        QVERIFY(!rig.router.setCommPort(2));
        QVERIFY(rig.router.dsrHolding());
        rig.router.output(0x56);
        QCOMPARE(rig.router.outBufferCount(), 1);
        // Running every due event lets the simulator answer the 0x56 sent above with 0x16 before
        // it is read.
        while (rig.clock.runDue()) {
        }
        QCOMPARE(rig.router.inBufferCount(), 1);
        QCOMPARE(rig.router.input(), std::optional<std::uint8_t>(0x16));
        QVERIFY(rig.router.setPortOpen(false));
        QVERIFY(!rig.router.dsrHolding());
        QCOMPARE(rig.router.input(), std::optional<std::uint8_t>());
    }

    // A new exchange and the count of DSR changes reach the device behind the number.
    void exchangeStartAndDsrCountReachTheDevice() {
        RouterRig rig;
        rig.settings.values_["Korvanel/Ports"]["COM1"] = "simulator";
        // The count is empty while closed and starts at zero on opening; switching the unit off
        // and on again counts as two changes.
        QCOMPARE(rig.router.dsrChangeCount(), std::optional<std::uint32_t>());
        QVERIFY(rig.router.setPortOpen(true));
        QCOMPARE(rig.router.dsrChangeCount(), std::optional<std::uint32_t>(0));
        rig.unit.setSwitchedOn(false);
        rig.unit.setSwitchedOn(true);
        QCOMPARE(rig.router.dsrChangeCount(), std::optional<std::uint32_t>(2));

        // Nothing the unit sends before the host's next byte has left counts.
        rig.router.output(0x11);
        rig.router.output(0x8A);
        rig.clock.advanceBy(5 * byteTime);
        // Any reply to 0x11 and 0x8A is dropped here, so only the answer to 0x56 is read and the
        // next read is empty.
        rig.router.beginExchange();
        rig.router.output(0x56);
        while (rig.clock.runDue()) {
        }
        QCOMPARE(rig.router.input(), std::optional<std::uint8_t>(0x16));
        QCOMPARE(rig.router.input(), std::optional<std::uint8_t>());
    }

    void unusablePortNumbersAreRefused() {
        RouterRig rig;
        // Neither 0 nor 256 is accepted, and the port stays at its starting number 1.
        QVERIFY(!rig.router.setCommPort(0));
        QVERIFY(!rig.router.setCommPort(256));
        QCOMPARE(rig.router.commPort(), 1);
    }
};

QTEST_GUILESS_MAIN(PortRouterTest)
#include "port_router_test.moc"
