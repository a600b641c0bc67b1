// SPDX-License-Identifier: GPL-3.0-or-later
#include "Fakes.h"
#include "platform/qt/QtSettingsStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <string>

using korvanel::SettingsStore;

namespace {

// Passed as the first argument of every get and save below.
const std::string app = "Korvanel";

// One settings contract, checked against the in-memory fake and against the Qt store on a real
// file.
class StoreUnderTest {
  public:
    virtual ~StoreUnderTest() = default;
    virtual SettingsStore& store() = 0;
    // The store as the next start of the program finds it.
    virtual SettingsStore& reopened() = 0;
    // From now on the store stands where nothing can be written, as in a settings folder the
    // user may not write.
    virtual bool refuseWrites() = 0;
};

class MemoryStoreUnderTest final : public StoreUnderTest {
  public:
    SettingsStore& store() override { return store_; }
    // Returns the same object, so whatever was saved, refused or not, is still there.
    SettingsStore& reopened() override { return store_; }
    // Arranging a refusal always succeeds here; the flag makes later saves fail.
    bool refuseWrites() override {
        store_.refuseSaves = true;
        return true;
    }

  private:
    korvanel::test::MemorySettings store_;
};

class QtStoreUnderTest final : public StoreUnderTest {
  public:
    QtStoreUnderTest() { open(); }
    SettingsStore& store() override { return *store_; }
    // Destroys the store and opens a new one on the same file, so only what reached the file comes
    // back.
    SettingsStore& reopened() override {
        open();
        return *store_;
    }
    // A file where the settings folder should be: root's rights do not help there.
    bool refuseWrites() override {
        // The store is dropped first; then a plain file is created where the folder "blocked"
        // would have to be, so the new path's folder can never be made.
        store_.reset();
        path_ = dir_.filePath("blocked/Korvanel.conf");
        QFile blocker(dir_.filePath("blocked"));
        // The result says whether the blocking file was created; if not, the test cannot show a
        // refusal and fails on it.
        const bool blocked = blocker.open(QIODevice::WriteOnly);
        open();
        return blocked;
    }

  private:
    void open() {
        // The old store is destroyed before the new one opens the same file, so the two never
        // exist at once.
        store_.reset();
        store_ = std::make_unique<korvanel::QtSettingsStore>(path_);
    }

    // Declared before path_, whose initialiser reads it; a new temporary directory for each test,
    // removed with this object.
    QTemporaryDir dir_;
    QString path_ = dir_.filePath("Korvanel.conf");
    std::unique_ptr<korvanel::QtSettingsStore> store_;
};

} // namespace

class SettingsStoreContractTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase_data();
    void init();

    void aMissingKeyGivesTheFallback();
    void aSavedTextComesBackAfterARestart_data();
    void aSavedTextComesBackAfterARestart();
    void aLaterSaveReplacesTheEarlierOne();
    void sectionsKeepTheirKeysApart();
    void aRefusedSaveSaysSoButHoldsForTheRun();

  private:
    std::unique_ptr<StoreUnderTest> under_;
};

void SettingsStoreContractTest::initTestCase_data() {
    QTest::addColumn<QString>("implementation");
    QTest::newRow("memory") << "memory";
    QTest::newRow("Qt") << "qt";
}

// init runs before each test function, so every test starts on an empty store.
void SettingsStoreContractTest::init() {
    QFETCH_GLOBAL(QString, implementation);
    if (implementation == "memory") {
        under_ = std::make_unique<MemoryStoreUnderTest>();
    } else {
        under_ = std::make_unique<QtStoreUnderTest>();
    }
}

void SettingsStoreContractTest::aMissingKeyGivesTheFallback() {
    auto& store = under_->store();
    // The fallback comes back unchanged, including an empty one.
    QCOMPARE(store.get(app, "Properties", "CommPort", "1"), "1");
    QCOMPARE(store.get(app, "Properties", "CommPort", ""), "");
    // Saving another key of the same section does not make CommPort present.
    QVERIFY(store.save(app, "Properties", "Family", "2"));
    QCOMPARE(store.get(app, "Properties", "CommPort", "none"), "none");
}

void SettingsStoreContractTest::aSavedTextComesBackAfterARestart_data() {
    QTest::addColumn<std::string>("text");
    QTest::newRow("a number") << std::string("3");
    // An empty saved text must come back as empty, not as the fallback "fallback".
    QTest::newRow("empty, not the fallback") << std::string();
    QTest::newRow("a device path") << std::string("/dev/serial/by-id/usb-FTDI_FT232R-if00-port0");
    QTest::newRow("spaces at the ends") << std::string("  a b  ");
    QTest::newRow("a comma") << std::string("/data/a,b.bin");
    QTest::newRow("quotes and a backslash") << std::string("C:\\\"x\"\\y.hex");
    // Non-ASCII bytes, which the Qt store must keep through the file.
    QTest::newRow("UTF-8") << std::string("/home/\xc5\xa1\xc4\x87/bafer.bin");
}

void SettingsStoreContractTest::aSavedTextComesBackAfterARestart() {
    QFETCH(std::string, text);
    QVERIFY(under_->store().save(app, "Recent", "File1", text));
    // Checked on the same store and again after a reopen.
    QCOMPARE(under_->store().get(app, "Recent", "File1", "fallback"), text);
    QCOMPARE(under_->reopened().get(app, "Recent", "File1", "fallback"), text);
}

void SettingsStoreContractTest::aLaterSaveReplacesTheEarlierOne() {
    QVERIFY(under_->store().save(app, "Ports", "COM1", "/dev/ttyUSB0"));
    QVERIFY(under_->store().save(app, "Ports", "COM1", "simulator"));
    // Only the later value survives a reopen.
    QCOMPARE(under_->reopened().get(app, "Ports", "COM1", ""), "simulator");
}

void SettingsStoreContractTest::sectionsKeepTheirKeysApart() {
    QVERIFY(under_->store().save(app, "Ports", "COM1", "simulator"));
    QVERIFY(under_->store().save(app, "Properties", "COM1", "x"));
    auto& store = under_->reopened();
    QCOMPARE(store.get(app, "Ports", "COM1", ""), "simulator");
    QCOMPARE(store.get(app, "Properties", "COM1", ""), "x");
    // A key never saved in a section stays missing even though the same section holds other keys.
    QCOMPARE(store.get(app, "Ports", "COM2", "none"), "none");
}

// The program goes on with what it chose; only the next start no longer finds it.
void SettingsStoreContractTest::aRefusedSaveSaysSoButHoldsForTheRun() {
    // The save before the refusal works, so the failure below is caused by refuseWrites alone.
    QVERIFY(under_->store().save(app, "Properties", "CommPort", "2"));
    QVERIFY(under_->refuseWrites());
    QVERIFY(!under_->store().save(app, "Properties", "CommPort", "3"));
    // The refused value is still what get returns for the rest of the run.
    QCOMPARE(under_->store().get(app, "Properties", "CommPort", "none"), "3");
}

QTEST_MAIN(SettingsStoreContractTest)

#include "settings_store_contract_test.moc"
