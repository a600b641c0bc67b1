// SPDX-License-Identifier: GPL-3.0-or-later
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

namespace {

// Generous: eight programmings of a 128-byte part share two cores.
constexpr int finishWithinMs = 60'000;
constexpr int gang = 8;

} // namespace

// The real program as a production line runs it: several instances at once on one log and
// one serial number file, and chip after chip at a prompt.
class CliLineExecutableTest : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir dir_;

    void start(QProcess& process, const QStringList& args) const {
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", dir_.filePath("config"));
        env.insert("HOME", dir_.path());
        // The messages compared are Serbian, whatever the system's language.
        env.insert("LC_ALL", "C.UTF-8");
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(dir_.path());
        process.start(KORVANEL_CLI, args);
        QVERIFY(process.waitForStarted());
    }

    QByteArray readFile(const QString& name) const {
        QFile file(dir_.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void writeFile(const QString& name, const QByteArray& bytes) const {
        QFile file(dir_.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    // Every line whole JSON; a torn or joined line fails here.
    std::vector<QJsonObject> logLines(const QString& name) const {
        std::vector<QJsonObject> lines;
        const QByteArray text = readFile(name);
        if (!text.endsWith('\n')) {
            return lines;
        }
        for (const QByteArray& line : text.chopped(1).split('\n')) {
            QJsonParseError error{};
            const auto doc = QJsonDocument::fromJson(line, &error);
            if (error.error != QJsonParseError::NoError || !doc.isObject()) {
                qWarning("not a JSON line: %s", line.constData());
                return {};
            }
            lines.push_back(doc.object());
        }
        return lines;
    }

  private slots:
    void init() {
        QFile::remove(dir_.filePath("line.log"));
        QFile::remove(dir_.filePath("serial.txt"));
        writeFile("image.bin", QByteArray(64, '\x5A'));
    }

    // A gang shares the log and the numbers: every line whole, none missing, every number
    // given once, and together the numbers run on without a gap.
    void aGangSharesTheLogAndTheNumbers() {
        writeFile("serial.txt", "500\n");
        std::vector<std::unique_ptr<QProcess>> processes;
        for (int i = 0; i < gang; ++i) {
            processes.push_back(std::make_unique<QProcess>());
            start(*processes.back(),
                  {"--quiet", "--json", "--port", "simulator", "--part", "24C01", "--log",
                   "line.log", "--serial-at", "0x70", "--serial-bytes", "2", "--serial-format",
                   "bcd", "--serial-file", "serial.txt", "program", "image.bin"});
        }
        std::vector<qint64> fromJson;
        for (auto& process : processes) {
            QVERIFY(process->waitForFinished(finishWithinMs));
            QVERIFY2(process->exitCode() == 0, process->readAllStandardError().constData());
            fromJson.push_back(
                QJsonDocument::fromJson(process->readAllStandardOutput())["serial"].toInteger());
        }

        const auto lines = logLines("line.log");
        QCOMPARE(static_cast<int>(lines.size()), gang);
        std::vector<qint64> logged;
        for (const QJsonObject& line : lines) {
            QCOMPARE(line["result"].toString(), QString("ok"));
            logged.push_back(line["serial"].toInteger());
        }
        std::sort(fromJson.begin(), fromJson.end());
        std::sort(logged.begin(), logged.end());
        QCOMPARE(logged, fromJson);
        for (int i = 0; i < gang; ++i) {
            QCOMPARE(logged[static_cast<std::size_t>(i)], 500 + i);
        }
        QCOMPARE(readFile("serial.txt"), QByteArray::number(500 + gang) + "\n");
    }

    // The log names the device a port's other name leads to.
    void theLogNamesTheDeviceBehindALink() {
        const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
        QVERIFY(master >= 0 && ::grantpt(master) == 0 && ::unlockpt(master) == 0);
        const QString node = ::ptsname(master);
        const QString byId = dir_.filePath("usb-Korvanel_Programmer-if00");
        QVERIFY(QFile::link(node, byId));

        QProcess identify;
        start(identify, {"--port", byId, "--part", "24C01", "--log", "line.log", "identify"});
        QVERIFY(identify.waitForFinished(finishWithinMs));
        ::close(master);
        QCOMPARE(identify.exitCode(), 3); // a pseudo-terminal has no programmer behind it
        const auto lines = logLines("line.log");
        QCOMPARE(lines.size(), std::size_t{1});
        QCOMPARE(lines[0]["port"].toString(), byId);
        QCOMPARE(lines[0]["device"].toString(), node);
        QCOMPARE(lines[0]["result"].toString(), QString("error"));
        QCOMPARE(lines[0]["exitCode"].toInt(), 3);
    }

    // The prompt on standard error, the answers on standard input, the summary at the end.
    void repeatsAtThePrompt() {
        writeFile("serial.txt", "9");
        QProcess line;
        start(line, {"--port", "simulator", "--part", "24C01", "--log", "line.log", "--repeat",
                     "--serial-at", "0", "--serial-format", "ascii", "--serial-file", "serial.txt",
                     "program", "image.bin"});
        line.write("\n\nq\n");
        line.closeWriteChannel();
        QVERIFY(line.waitForFinished(finishWithinMs));
        const QByteArray err = line.readAllStandardError();
        QVERIFY2(line.exitCode() == 0, err.constData());
        QCOMPARE(err.count("Umetnite sledeci cip i pritisnite Enter (q za kraj)\n"), 3);
        const QByteArray out = line.readAllStandardOutput();
        QVERIFY2(out.endsWith("  cip 3: ispravan, serijski broj 11\n"
                              "Ukupno cipova: 3, ispravnih: 3, neispravnih: 0.\n"),
                 out.constData());
        QCOMPARE(logLines("line.log").size(), std::size_t{3});
        QCOMPARE(readFile("serial.txt"), QByteArray("12\n"));
    }
};

QTEST_GUILESS_MAIN(CliLineExecutableTest)
#include "cli_line_executable_test.moc"
