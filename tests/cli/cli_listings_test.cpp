// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliRig.h"
#include "TestPrinting.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <sstream>

using namespace korvanel;
using namespace korvanel::cli;
using namespace korvanel::test;

namespace {

// The cells of each line, blanks between them not counted.
std::vector<std::vector<std::string>> cellsOf(const std::string& text) {
    // Cells are split on runs of two or more spaces, so a single space stays inside a cell. For
    // example, "76 (0x4C)" stays one cell, and "  COM1  /dev/ttyUSB0" gives "COM1" and then
    // "/dev/ttyUSB0".
    std::vector<std::vector<std::string>> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> cells;
        std::size_t start = line.find_first_not_of(' ');
        while (start != std::string::npos) {
            std::size_t end = line.find("  ", start);
            cells.push_back(line.substr(start, end - start));
            // After the last cell, end is npos and the loop stops. Trailing blanks find no further
            // non-space, so they never add an empty cell.
            start = end == std::string::npos ? end : line.find_first_not_of(' ', end);
        }
        // A blank line is still pushed, with no cells, so an index into the result is the output's
        // own line number.
        lines.push_back(cells);
    }
    return lines;
}

QJsonObject jsonOf(const std::string& text) {
    QJsonParseError error{};
    const auto doc = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
    // On a parse error the result is an empty object. Later lookups then give undefined values, so
    // the comparisons fail rather than crash.
    return error.error == QJsonParseError::NoError ? doc.object() : QJsonObject();
}

} // namespace

class CliListingsTest : public QObject {
    Q_OBJECT

  private slots:
    void partsOfOneFamily() {
        CliRig rig;
        QCOMPARE(rig.run({"parts", "--family", "2"}), ExitCode::Success);
        const auto lines = cellsOf(rig.console.out_);
        // The output is a header plus eleven rows, and the part at position n sits on line n + 1.
        QCOMPARE(lines.size(), std::size_t{12});
        QCOMPARE(lines[0], (std::vector<std::string>{"Familija", "Pozicija", "Model", "Velicina",
                                                     "Kod", "Kod X", "Kuciste"}));
        QCOMPARE(lines[4], (std::vector<std::string>{"2", "3", "93C57/LC57", "256", "76 (0x4C)",
                                                     "108 (0x6C)", "DIP8"}));
        // A part without an alternate code shows "-" in that column.
        QCOMPARE(lines[11], (std::vector<std::string>{"2", "10", "CAT35C104", "512", "13 (0x0D)",
                                                      "-", "DIP8"}));
    }

    void partsAsJson() {
        CliRig rig;
        QCOMPARE(rig.run({"parts", "--json"}), ExitCode::Success);
        const QJsonArray parts = jsonOf(rig.console.out_)["parts"].toArray();
        QCOMPARE(parts.size(), 41);
        const QJsonObject first = parts[0].toObject();
        QCOMPARE(first["name"].toString(), QString("24C01"));
        QVERIFY(first["suffixCode"].isNull());
        const QJsonObject mda = parts[38].toObject();
        QCOMPARE(mda["name"].toString(), QString("MDA2062"));
        QCOMPARE(mda["code"].toInt(), 0);
        QCOMPARE(mda["package"].toString(), QString("DIP14"));
        QCOMPARE(parts[20].toObject()["suffixCode"].toInt(), 42);
        QCOMPARE(parts[40].toObject()["family"].toInt(), 4);
    }

    // The COM numbers lead where the window's settings say, the stored one is marked even
    // above COM4, and listing them changes no setting.
    void portsAndWhereTheComNumbersLead() {
        CliRig rig;
        rig.ports = {{"/dev/ttyUSB0", "FT232R USB UART", "FTDI", "A50285BI", 0x0403, 0x6001, {}},
                     {"/dev/ttyS0", "", "", "", std::nullopt, std::nullopt, {}}};
        rig.settings.values_["Korvanel/Ports"]["COM1"] = "/dev/ttyUSB0";
        rig.settings.values_["Korvanel/Ports"]["COM2"] = "simulator";
        // CommPort 7 is the default port and lies above COM4, so it is listed after the four COM
        // numbers.
        rig.settings.properties()["CommPort"] = "7";
        const auto before = rig.settings.values_;

        QCOMPARE(rig.run({"ports"}), ExitCode::Success);
        const auto lines = cellsOf(rig.console.out_);
        // The vendor and product IDs are printed as four hex digits each, joined by a colon.
        QCOMPARE(lines[2], (std::vector<std::string>{"/dev/ttyUSB0", "FT232R USB UART", "FTDI",
                                                     "A50285BI", "0403:6001"}));
        // Empty description fields are blanks, not cells, so only the device name remains.
        QCOMPARE(lines[3], (std::vector<std::string>{"/dev/ttyS0"}));
        QCOMPARE(lines[6], (std::vector<std::string>{"COM1", "/dev/ttyUSB0"}));
        QCOMPARE(lines[7],
                 (std::vector<std::string>{"COM2", "simulator", "ugradjeni simulator programera"}));
        // The line after COM2 is COM3, which has no stored setting; its third cell says the device
        // is not on the computer.
        QCOMPARE(lines[8][2], std::string("nema ga na racunaru"));
        QCOMPARE(lines[10],
                 (std::vector<std::string>{"COM7", PortRouter::defaultDeviceName(7),
                                           "nema ga na racunaru, podrazumevani port (--port)"}));
        QCOMPARE(lines.size(), std::size_t{11});

        QCOMPARE(rig.run({"ports", "--json"}), ExitCode::Success);
        // The console's output is not cleared between runs, so the first run's table is skipped by
        // starting at the first brace.
        const QJsonObject json = jsonOf(rig.console.out_.substr(rig.console.out_.find('{')));
        QCOMPARE(json["ports"].toArray()[0].toObject()["vendorId"].toInt(), 0x0403);
        QVERIFY(json["ports"].toArray()[1].toObject()["vendorId"].isNull());
        const QJsonArray mapping = json["mapping"].toArray();
        // COM1 to COM4 plus the stored COM7 make five entries.
        QCOMPARE(mapping.size(), 5);
        QCOMPARE(mapping[4].toObject()["com"].toInt(), 7);
        QVERIFY(mapping[4].toObject()["default"].toBool());
        QVERIFY(!mapping[0].toObject()["default"].toBool());

        // The snapshot was taken before both runs, so neither the table nor the JSON listing may
        // write a setting.
        QCOMPARE(rig.settings.values_, before);
    }

    void noPortsFound() {
        CliRig rig;
        QCOMPARE(rig.run({"ports"}), ExitCode::Success);
        // With no ports given to the rig, the list says none, yet the COM mapping with its default
        // port is still printed.
        QVERIFY(rig.console.out_.starts_with("Serijski portovi na racunaru:\n  nijedan\n"));
        QVERIFY(rig.console.out_.find("podrazumevani port") != std::string::npos);
    }
};

QTEST_GUILESS_MAIN(CliListingsTest)
#include "cli_listings_test.moc"
