// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/QtSettingsStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using korvanel::QtSettingsStore;

class TestQtSettingsStore : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test calls init before every test function, so each test gets a fresh temporary folder;
    // reassigning dir_ deletes the previous folder and its files.
    void init();

    void missingKeyGivesFallback();
    void textRoundTripsExactlyThroughTheFile_data();
    void textRoundTripsExactlyThroughTheFile();
    void sectionsKeepTheirOwnKeys();
    void saveReportsAFileItCannotWrite();

  private:
    // Only a path: the file appears once a save writes it.
    QString iniPath() const { return dir_->filePath("settings.ini"); }

    std::unique_ptr<QTemporaryDir> dir_;
};

void TestQtSettingsStore::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

void TestQtSettingsStore::missingKeyGivesFallback() {
    QtSettingsStore store(iniPath());
    QCOMPARE(store.get("Korvanel", "Ports", "COM1", "fallback"), std::string("fallback"));
    // A save under a different key must not make COM1 readable.
    QVERIFY(store.save("Korvanel", "Ports", "COM2", "/dev/ttyUSB0"));
    QCOMPARE(store.get("Korvanel", "Ports", "COM1", "fallback"), std::string("fallback"));
}

void TestQtSettingsStore::textRoundTripsExactlyThroughTheFile_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("device name") << "/dev/ttyUSB0";
    // Stored empty is not the same as never stored.
    QTest::newRow("empty") << "";
    QTest::newRow("number") << "3";
    // Characters that INI files give meaning to; each must come back as plain text.
    QTest::newRow("ini syntax") << "a=b; c, d [e] #f \"g\"";
    QTest::newRow("outer spaces") << "  padded  ";
    // A carriage return and a line feed inside the value, which must not split it.
    QTest::newRow("line breaks") << "one\rtwo\nthree";
    QTest::newRow("non-ASCII") << QString::fromUtf8("Gerät µC 24C256 – ö");
}

void TestQtSettingsStore::textRoundTripsExactlyThroughTheFile() {
    QFETCH(QString, text);
    // toStdString gives UTF-8, so the non-ASCII row is stored and compared as UTF-8 bytes.
    const std::string stored = text.toStdString();
    {
        // This store is destroyed at the end of its block, so the read through reopened below must
        // come from the file, not from memory.
        QtSettingsStore store(iniPath());
        QVERIFY(store.save("Korvanel", "Section", "Key", stored));
        QCOMPARE(store.get("Korvanel", "Section", "Key", "fallback"), stored);
    }
    QVERIFY(QFile::exists(iniPath()));
    QtSettingsStore reopened(iniPath());
    QCOMPARE(reopened.get("Korvanel", "Section", "Key", "fallback"), stored);
}

void TestQtSettingsStore::sectionsKeepTheirOwnKeys() {
    QtSettingsStore store(iniPath());
    // The key Last appears in two sections; the third save replaces only the value under Ports.
    QVERIFY(store.save("Korvanel", "Ports", "Last", "COM1"));
    QVERIFY(store.save("Korvanel", "Files", "Last", "dump.bin"));
    QVERIFY(store.save("Korvanel", "Ports", "Last", "COM4"));
    QCOMPARE(store.get("Korvanel", "Ports", "Last", ""), std::string("COM4"));
    QCOMPARE(store.get("Korvanel", "Files", "Last", ""), std::string("dump.bin"));
}

// A path below a plain file cannot be created, not even by root.
void TestQtSettingsStore::saveReportsAFileItCannotWrite() {
    // An empty plain file sits where the store's path needs a folder.
    QFile blocker(dir_->filePath("blocker"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    QtSettingsStore store(dir_->filePath("blocker/settings.ini"));
    // save must report the failure by returning false.
    QVERIFY(!store.save("Korvanel", "Ports", "COM1", "/dev/ttyS0"));
}

QTEST_GUILESS_MAIN(TestQtSettingsStore)
#include "qt_settings_store_test.moc"
