// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliRig.h"
#include "TestPrinting.h"
#include "cli/Arguments.h"
#include "cli/ChipJob.h"
#include "cli/PartLookup.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace korvanel;
using namespace korvanel::cli;
using namespace korvanel::test;

using Args = std::vector<std::string>;
// Registering the argument vector lets it be a QTest data column.
Q_DECLARE_METATYPE(Args)

class CliArgumentsTest : public QObject {
    Q_OBJECT

  private slots:
    // Every mistake ends with exit code 2 and a message that names what was wrong, before
    // anything is opened.
    void badInputIsRefusedByName_data() {
        // storedPort is empty when no COM port is saved in the settings. message must appear
        // somewhere in standard error, so a row may give only part of it.
        QTest::addColumn<Args>("args");
        QTest::addColumn<std::string>("storedPort");
        QTest::addColumn<std::string>("message");
        const std::string none;
        QTest::newRow("no command") << Args{} << none << std::string("Nije zadata komanda.");
        QTest::newRow("unknown command")
            << Args{"format"} << none << std::string("Nepoznata komanda: format");
        QTest::newRow("unknown option")
            << Args{"parts", "--bogus"} << none << std::string("Nepoznata opcija: --bogus");
        QTest::newRow("value on a flag")
            << Args{"--quiet=1", "parts"} << none << std::string("Nepoznata opcija: --quiet=1");
        QTest::newRow("option without value")
            << Args{"blank", "--part"} << none << std::string("Opcija --part trazi vrednost.");
        QTest::newRow("empty value")
            << Args{"--part=", "blank"} << none << std::string("Opcija --part trazi vrednost.");
        QTest::newRow("repeated option") << Args{"--part", "24C01", "--part=24C02", "blank"} << none
                                         << std::string("Opcija --part je zadata vise puta.");
        QTest::newRow("file missing") << Args{"--part", "24C01", "read"} << none
                                      << std::string("Komanda read trazi ime fajla.");
        QTest::newRow("extra word") << Args{"--part", "24C01", "blank", "now"} << none
                                    << std::string("Visak argumenata: now");
        QTest::newRow("part missing")
            << Args{"identify"} << none << std::string("Komanda identify trazi model cipa");
        QTest::newRow("option of another command")
            << Args{"parts", "--port", "COM1"} << none
            << std::string("Opcija --port ne vazi za komandu parts.");
        // --no-verify is accepted only with program, so verify and erase both refuse it by command
        // name.
        QTest::newRow("no-verify outside program")
            << Args{"--part", "24C01", "verify", "a.bin", "--no-verify"} << none
            << std::string("Opcija --no-verify ne vazi za komandu verify.");
        QTest::newRow("no-verify with erase")
            << Args{"--part", "24C01", "erase", "--no-verify"} << none
            << std::string("Opcija --no-verify ne vazi za komandu erase.");
        QTest::newRow("a part for the scan")
            << Args{"scan", "--part", "24C01"} << none
            << std::string("Opcija --part ne vazi za komandu scan.");
        QTest::newRow("simulator without its file")
            << Args{"--part", "24C01", "--port", "simulator:", "blank"} << none
            << std::string("Opcija --port simulator: trazi vrednost.");
        QTest::newRow("family out of range")
            << Args{"parts", "--family", "5"} << none << std::string("od 1 do 4, a zadato je: 5");
        QTest::newRow("unknown part")
            << Args{"--part", "24C256", "blank"} << none
            << std::string("Nepoznat model cipa: 24C256\nSlicni modeli: 24C16/LC16, 24LC256");
        QTest::newRow("ambiguous part")
            << Args{"--part", "sda25", "blank"} << none
            << std::string("Model cipa sda25 nije jednoznacan; moguci modeli: SDA2516-5, "
                           "SDA2526-5, SDA2546-5, SDA2586-5");
        QTest::newRow("suffix on a part without one")
            << Args{"--part", "59C11", "--suffix-x", "blank"} << none
            << std::string("Model 59C11 nema kod sa X sufiksom");
        QTest::newRow("unknown format")
            << Args{"--part", "24C01", "--format", "elf", "read", "a.elf"} << none
            << std::string("Nepoznat format fajla: elf");
        QTest::newRow("COM number zero")
            << Args{"--part", "24C01", "--port", "COM0", "blank"} << none
            << std::string("COM broj mora biti od 1 do 255: COM0");
        QTest::newRow("stored port unusable")
            << Args{"--part", "24C01", "blank"} << std::string("4294967298")
            << std::string("Sacuvani COM port prozora (4294967298) nije upotrebljiv");
    }
    void badInputIsRefusedByName() {
        QFETCH(Args, args);
        QFETCH(std::string, storedPort);
        QFETCH(std::string, message);
        CliRig rig;
        if (!storedPort.empty()) {
            // The port the window saved is read from the CommPort property.
            rig.settings.properties()["CommPort"] = storedPort;
        }
        // Each row must end with exit code BadInput, print the message and the help hint on
        // standard error, leave standard output empty, and open no device.
        QCOMPARE(rig.run(args), ExitCode::BadInput);
        QVERIFY2(rig.console.err_.find(message) != std::string::npos, rig.console.err_.c_str());
        QVERIFY(rig.console.err_.find("korvanel-cli --help") != std::string::npos);
        QCOMPARE(rig.console.out_, std::string());
        QCOMPARE(rig.opened, std::vector<std::string>());
    }

    // Standard output takes the chip's bytes alone, so JSON cannot go beside them.
    void jsonReportsAnErrorAsOneObject_data() {
        QTest::addColumn<Args>("args");
        QTest::addColumn<QString>("message");
        // With --json, a bad-input error goes to standard output as a single JSON object.
        QTest::newRow("unknown part")
            << Args{"--json", "--part", "nothing", "blank"} << "Nepoznat model cipa: nothing";
        QTest::newRow("JSON beside the chip's bytes")
            << Args{"--part", "24C01", "--json", "read", "-"}
            << "Opcija --json ne vazi za read na standardni izlaz (-)";
    }
    void jsonReportsAnErrorAsOneObject() {
        QFETCH(Args, args);
        QFETCH(QString, message);
        CliRig rig;
        QCOMPARE(rig.run(args), ExitCode::BadInput);
        // Zero-initialised so that NoError after parsing proves the whole output was one valid
        // JSON document.
        QJsonParseError error{};
        const auto doc =
            QJsonDocument::fromJson(QByteArray::fromStdString(rig.console.out_), &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(doc.object()["result"].toString(), QString("error"));
        QCOMPARE(doc.object()["error"].toString(), QString("bad-input"));
        // Exit code 2 in the object is the same value the process returns for BadInput.
        QCOMPARE(doc.object()["exitCode"].toInt(), 2);
        QVERIFY(doc.object()["message"].toString().startsWith(message));
        QCOMPARE(rig.opened, std::vector<std::string>());
    }

    void helpWinsOverEverythingElse() {
        // -h alone, and --help after an unknown part and a command, both succeed without reporting
        // the bad part.
        for (const Args& args : {Args{"-h"}, Args{"--part", "nothing", "blank", "--help"}}) {
            CliRig rig;
            QCOMPARE(rig.run(args), ExitCode::Success);
            // The help text must list exit codes 0 to 4, each in its indented row.
            for (const char* code : {"  0  uspeh", "  1  ", "  2  ", "  3  ", "  4  "}) {
                QVERIFY(rig.console.out_.find(code) != std::string::npos);
            }
        }
    }

    void optionsTakeEitherFormAnywhere() {
        // Options come before and after the command word program, in both the "--name=value" and
        // "--name value" forms.
        const auto parsed = parseArguments(
            {"program", "--port=/dev/ttyUSB3", "-q", "--part", "24lc256", "--", "-dump.bin"});
        QVERIFY2(parsed.arguments.has_value(), parsed.error.c_str());
        QCOMPARE(parsed.arguments->command, Command::Program);
        QCOMPARE(*parsed.arguments->port, std::string("/dev/ttyUSB3"));
        QCOMPARE(*parsed.arguments->part, std::string("24lc256"));
        // "--" ends the options, so "-dump.bin" is taken as the file name even though it starts
        // with a dash.
        QCOMPARE(parsed.arguments->file, std::string("-dump.bin"));
        QVERIFY(parsed.arguments->quiet);
        // noVerify stays false unless --no-verify is given.
        QVERIFY(!parsed.arguments->noVerify);
    }

    void partNamesAndAliases_data() {
        QTest::addColumn<std::string>("given");
        QTest::addColumn<std::string>("part");
        QTest::newRow("catalogue name, other case")
            << std::string("24c04/lc04") << std::string("24C04/LC04");
        QTest::newRow("before the slash") << std::string("24C04") << std::string("24C04/LC04");
        QTest::newRow("after the slash") << std::string("24lc04") << std::string("24C04/LC04");
        QTest::newRow("93 after the slash") << std::string("93LC57") << std::string("93C57/LC57");
        QTest::newRow("without the brackets")
            << std::string("sda2506") << std::string("SDA(E)2506");
        QTest::newRow("with the bracketed letter")
            << std::string("SDAE2506") << std::string("SDA(E)2506");
        QTest::newRow("plain name") << std::string("25lc640") << std::string("25LC640");
        // A shorter name that only begins a part name is not a match.
        QTest::newRow("prefix is not enough") << std::string("24LC25") << std::string();
        // An ordering code's dash suffix is dropped before lookup, so 24LC256-I/P finds 24LC256.
        // 24LC512-I/P still finds nothing, since no such part exists.
        QTest::newRow("ordering code") << std::string("24LC256-I/P") << std::string("24LC256");
        QTest::newRow("ordering code after the slash")
            << std::string("24lc16-e/sn") << std::string("24C16/LC16");
        // The dash inside SDA2516-5 is part of the name, so only the text after it is dropped.
        QTest::newRow("a dash of the name itself")
            << std::string("SDA2516-5-P") << std::string("SDA2516-5");
        QTest::newRow("package after a slash")
            << std::string("93LC46/P") << std::string("93C46/LC46");
        QTest::newRow("an unknown part with a package")
            << std::string("24LC512-I/P") << std::string();
    }
    void partNamesAndAliases() {
        QFETCH(std::string, given);
        QFETCH(std::string, part);
        const PartLookup found = lookUpPart(given);
        QCOMPARE(found.part ? std::string(found.part->name) : std::string(), part);
    }

    // Every alias of each part must look up that same part, so no alias names two parts.
    void aliasesNeverCollide() {
        std::vector<std::string> all;
        for (const DeviceEntry& part : catalogue) {
            for (const auto& alias : partAliases(part)) {
                const PartLookup found = lookUpPart(alias);
                QVERIFY2(found.part == &part, alias.c_str());
            }
        }
    }

    // The code that reaches the programmer, and the port, as the window would choose them.
    void chipJobTakesCodeAndPortFromNamesAndSettings_data() {
        QTest::addColumn<Args>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<std::string>("device");
        QTest::addColumn<int>("com");
        // With no --port, the stored CommPort 3 goes through the COM3 mapping to "simulator".
        // 93C57 gives code 76.
        QTest::newRow("stored port through the mapping")
            << Args{"--part", "93C57", "blank"} << 76 << std::string("simulator") << 3;
        // The X suffix adds 32 to 76, giving 108.
        QTest::newRow("X suffix") << Args{"--part", "93c57/lc57", "--suffix-x", "blank"} << 108
                                  << std::string("simulator") << 3;
        // The COM number is read in any case and maps to the default device name for COM1. MDA2062
        // has code 0.
        QTest::newRow("COM number, any case")
            << Args{"--part", "MDA2062", "--port", "com1", "blank"} << 0
            << PortRouter::defaultDeviceName(1) << 1;
        // A device path is used as given and carries no COM number, so value_or reports 0.
        QTest::newRow("device name") << Args{"--part", "24LC256", "--port", "/dev/ttyUSB7", "blank"}
                                     << 9 << std::string("/dev/ttyUSB7") << 0;
    }
    void chipJobTakesCodeAndPortFromNamesAndSettings() {
        QFETCH(Args, args);
        QFETCH(int, code);
        QFETCH(std::string, device);
        QFETCH(int, com);
        MemorySettings settings;
        settings.properties()["CommPort"] = "3";
        settings.values_["Korvanel/Ports"]["COM3"] = "simulator";
        // The router is given no link factory; these tests only choose a port and never open one.
        PortRouter router(settings, nullptr);
        // Every row parses, so dereferencing the parsed arguments is fine here.
        const auto job = prepareChipJob(*parseArguments(args).arguments, router, settings);
        QVERIFY(std::holds_alternative<ChipJob>(job));
        QCOMPARE(std::get<ChipJob>(job).deviceCode, code);
        QCOMPARE(std::get<ChipJob>(job).port.device, device);
        QCOMPARE(std::get<ChipJob>(job).port.com.value_or(0), com);
    }

    void defaultPortIsComTwoWhenNothingIsStored() {
        MemorySettings settings;
        PortRouter router(settings, nullptr);
        // With no port given and nothing stored, the port falls back to COM2 and its default
        // device name.
        const auto port = choosePort(std::nullopt, router, settings);
        QCOMPARE(std::get<PortTarget>(port).com, std::optional<int>(2));
        QCOMPARE(std::get<PortTarget>(port).device, PortRouter::defaultDeviceName(2));
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(CliArgumentsTest)
#include "cli_arguments_test.moc"
