// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/QtSerialPortList.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace korvanel;

class QtSerialPortListTest : public QObject {
    Q_OBJECT

  private slots:
    // Stable names are symbolic links; a link whose device was unplugged leads nowhere.
    void stableLinksAreGroupedByTheDeviceTheyLeadTo() {
        // The temporary folder and everything made in it is removed when root goes out of scope,
        // so the links never outlive the test.
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QDir dir(root.path());
        QVERIFY(dir.mkdir("by-id"));
        // Two empty files give the links real targets to resolve to; nothing reads their content.
        for (const char* device : {"ttyUSB0", "ttyUSB1"}) {
            QFile file(dir.filePath(device));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        const QString byId = dir.filePath("by-id");
        // Targets are relative, so each resolves from the by-id folder to a file in root.
        QVERIFY(QFile::link("../ttyUSB1", byId + "/usb-Prolific_2303-if00-port0"));
        QVERIFY(QFile::link("../ttyUSB0", byId + "/usb-FTDI_A10K-if00-port0"));
        // A second name for ttyUSB0, so one device has two stable names.
        QVERIFY(QFile::link("../ttyUSB0", byId + "/usb-FTDI_A10K-alias"));
        // ttyUSB9 is never created, so this link dangles; it is expected to be left out, which is
        // why only two devices are counted.
        QVERIFY(QFile::link("../ttyUSB9", byId + "/usb-gone-if00-port0"));

        const auto names = QtSerialPortList::stableNamesByDevice(byId);
        QCOMPARE(names.size(), std::size_t{2});
        // Keys are canonical paths, so the expected keys are resolved the same way, which also
        // follows any symbolic link in the temporary folder's own path.
        const QString usb0 = QFileInfo(dir.filePath("ttyUSB0")).canonicalFilePath();
        const QString usb1 = QFileInfo(dir.filePath("ttyUSB1")).canonicalFilePath();
        // The names of one device are expected in sorted order: "alias" comes before "if00"
        // because "a" sorts before "i".
        QCOMPARE(names.at(usb0),
                 (std::vector<std::string>{(byId + "/usb-FTDI_A10K-alias").toStdString(),
                                           (byId + "/usb-FTDI_A10K-if00-port0").toStdString()}));
        QCOMPARE(names.at(usb1),
                 std::vector<std::string>{(byId + "/usb-Prolific_2303-if00-port0").toStdString()});
    }

    void noFolderNoNames() {
        // An empty path and a folder that does not exist both give an empty map rather than a
        // failure.
        QVERIFY(QtSerialPortList::stableNamesByDevice(QString()).empty());
        QVERIFY(QtSerialPortList::stableNamesByDevice("/nonexistent/by-id").empty());
    }
};

QTEST_GUILESS_MAIN(QtSerialPortListTest)
#include "qt_serial_port_list_test.moc"
