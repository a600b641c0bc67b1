// SPDX-License-Identifier: GPL-3.0-or-later
#include "VirtualClock.h"
#include "platform/qt/QtSerialLink.h"
#include "simulator/SimulatedLink.h"
#include "wiring/Devices.h"

#include <QTest>

#include <cstdint>
#include <optional>

using namespace korvanel;

// A device name opens the built-in simulator only when it is the simulator's name exactly;
// anything else is a serial port, which a name that merely resembles it must not turn into.
class DevicesTest : public QObject {
    Q_OBJECT

  private slots:
    void onlyTheSimulatorsOwnNameOpensTheSimulator_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("simulated");
        QTest::newRow("the simulator") << "simulator" << true;
        QTest::newRow("capitalised") << "Simulator" << false;
        QTest::newRow("with a space") << "simulator " << false;
        QTest::newRow("a serial port") << "/dev/ttyUSB0" << false;
        QTest::newRow("no name") << "" << false;
    }

    void onlyTheSimulatorsOwnNameOpensTheSimulator() {
        QFETCH(QString, name);
        QFETCH(bool, simulated);
        test::VirtualClock clock;
        Devices devices(clock);
        const auto link = devices.factory()(name.toStdString());
        QVERIFY(link != nullptr);
        QCOMPARE(dynamic_cast<SimulatedLink*>(link.get()) != nullptr, simulated);
        QCOMPARE(dynamic_cast<QtSerialLink*>(link.get()) != nullptr, !simulated);
    }

    // The window and the command line set the simulator up through devices.simulator(): the link
    // a COM number opens must answer from that one.
    void theSimulatedLinkAnswersFromTheDevicesSimulator() {
        test::VirtualClock clock;
        Devices devices(clock);
        devices.simulator().config().identReply = {0x42};
        const auto link = devices.factory()(simulatorDeviceName);
        QVERIFY(link->setPortOpen(true));
        link->output(0x56);
        while (link->inBufferCount() == 0 && clock.runDue()) {
        }
        QCOMPARE(link->input(), std::optional<std::uint8_t>(0x42));
    }
};

QTEST_GUILESS_MAIN(DevicesTest)

#include "devices_test.moc"
