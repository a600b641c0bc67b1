// SPDX-License-Identifier: GPL-3.0-or-later
#include "Bytes.h"
#include "Fakes.h"
#include "platform/qt/QtBinaryFile.h"
#include "texts/SharedTexts.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <string>

using korvanel::BinaryFile;
using korvanel::test::pattern;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Lets one set of contract tests run unchanged against both the in-memory and the Qt
// implementation of BinaryFile, with init choosing which one each run gets.
class FilesUnderTest {
  public:
    virtual ~FilesUnderTest() = default;
    virtual BinaryFile& files() = 0;
    // Where a file of that name goes, in a folder of the test's own.
    virtual std::string path(const std::string& name) const = 0;
    // Makes a folder at the path that path() gives for the same name, so a test can point a read
    // or a write at a folder; returns whether the folder was made.
    virtual bool makeFolder(const std::string& name) = 0;
};

class MemoryFilesUnderTest final : public FilesUnderTest {
  public:
    BinaryFile& files() override { return files_; }
    std::string path(const std::string& name) const override { return "/scratch/" + name; }
    bool makeFolder(const std::string& name) override {
        // The memory store only records the folder's path, so this always succeeds.
        files_.folders.insert(path(name));
        return true;
    }

  private:
    korvanel::test::MemoryFiles files_;
};

class QtFilesUnderTest final : public FilesUnderTest {
  public:
    BinaryFile& files() override { return files_; }
    std::string path(const std::string& name) const override {
        return dir_.filePath(QString::fromStdString(name)).toStdString();
    }
    bool makeFolder(const std::string& name) override {
        // QDir::mkdir returns false if the folder already exists, which init's fresh temporary
        // folder rules out.
        return QDir(dir_.path()).mkdir(QString::fromStdString(name));
    }

  private:
    // A new QTemporaryDir is made with each harness and removed when it is destroyed, so no test
    // sees another test's files.
    QTemporaryDir dir_;
    korvanel::QtBinaryFile files_;
};

} // namespace

class BinaryFileContractTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase_data();
    void init();

    void whatIsWrittenReadsBack_data();
    void whatIsWrittenReadsBack();
    void aSaveReplacesTheWholeFile();
    void aMissingFileIsAnError();
    void aFolderIsNoFileToReadOrReplace();
    void aFileLargerThanTheLimitIsRefused_data();
    void aFileLargerThanTheLimitIsRefused();

  private:
    std::unique_ptr<FilesUnderTest> under_;
};

// Global data makes every test function run once per row: once against the memory store and once
// against the real file system.
void BinaryFileContractTest::initTestCase_data() {
    QTest::addColumn<QString>("implementation");
    QTest::newRow("memory") << "memory";
    QTest::newRow("Qt") << "qt";
}

// Runs before each test function and each global row; replacing under_ destroys the previous
// harness together with its files.
void BinaryFileContractTest::init() {
    QFETCH_GLOBAL(QString, implementation);
    if (implementation == "memory") {
        under_ = std::make_unique<MemoryFilesUnderTest>();
    } else {
        under_ = std::make_unique<QtFilesUnderTest>();
    }
}

void BinaryFileContractTest::whatIsWrittenReadsBack_data() {
    QTest::addColumn<Bytes>("bytes");
    QTest::newRow("empty") << Bytes{};
    QTest::newRow("one erased byte") << Bytes{0xFF};
    // 32768 bytes is exactly the limit passed to readAll below, so this row also shows that a file
    // at the limit is read in full.
    QTest::newRow("32 KiB") << pattern(32768);
}

void BinaryFileContractTest::whatIsWrittenReadsBack() {
    QFETCH(Bytes, bytes);
    const auto path = under_->path("image.bin");
    const auto written = under_->files().writeAll(path, bytes);
    QVERIFY2(written.ok, written.error.c_str());
    QVERIFY(written.error.empty());
    const auto read = under_->files().readAll(path, 32768);
    QVERIFY2(read.ok, read.error.c_str());
    QCOMPARE(read.bytes, bytes);
    QVERIFY(!read.tooLarge && !read.notRegularFile);
}

// The second, shorter write has to truncate. Reading back 10 bytes rather than 300 shows that
// nothing of the first write remains after them.
void BinaryFileContractTest::aSaveReplacesTheWholeFile() {
    const auto path = under_->path("image.bin");
    QVERIFY(under_->files().writeAll(path, pattern(300, 1)).ok);
    QVERIFY(under_->files().writeAll(path, pattern(10, 2)).ok);
    QCOMPARE(under_->files().readAll(path, 1000).bytes, pattern(10, 2));
}

void BinaryFileContractTest::aMissingFileIsAnError() {
    const auto read = under_->files().readAll(under_->path("missing.bin"), 1000);
    QVERIFY(!read.ok);
    QCOMPARE(read.error, std::string(korvanel::texts::shared().fileMissing));
    // A missing file is a plain error: neither the too-large flag nor the not-a-regular-file flag
    // is set, and no bytes are returned.
    QVERIFY(!read.tooLarge && !read.notRegularFile);
    QVERIFY(read.bytes.empty());
}

void BinaryFileContractTest::aFolderIsNoFileToReadOrReplace() {
    QVERIFY(under_->makeFolder("dumps"));
    const auto path = under_->path("dumps");
    const auto read = under_->files().readAll(path, 1000);
    QVERIFY(!read.ok);
    QVERIFY(read.notRegularFile);
    QCOMPARE(read.error, std::string(korvanel::texts::shared().fileIsFolder));

    // A write aimed at a folder is refused with the same text as the read. The read after it shows
    // the folder is still a folder and was not replaced by a file.
    const auto written = under_->files().writeAll(path, pattern(10));
    QVERIFY(!written.ok);
    QVERIFY(written.notRegularFile);
    QCOMPARE(written.error, std::string(korvanel::texts::shared().fileIsFolder));
    QVERIFY(under_->files().readAll(path, 1000).notRegularFile);
}

void BinaryFileContractTest::aFileLargerThanTheLimitIsRefused_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("refused");
    // The limit is inclusive: 512 bytes are read, while 513 are refused with tooLarge set and no
    // bytes returned.
    QTest::newRow("at the limit") << 512 << false;
    QTest::newRow("one byte over") << 513 << true;
}

void BinaryFileContractTest::aFileLargerThanTheLimitIsRefused() {
    QFETCH(int, size);
    QFETCH(bool, refused);
    const auto path = under_->path("image.bin");
    QVERIFY(under_->files().writeAll(path, pattern(std::size_t(size))).ok);
    const auto read = under_->files().readAll(path, 512);
    QCOMPARE(read.ok, !refused);
    QCOMPARE(read.tooLarge, refused);
    QVERIFY(!read.notRegularFile);
    QCOMPARE(read.bytes.empty(), refused);
}

QTEST_MAIN(BinaryFileContractTest)

#include "binary_file_contract_test.moc"
