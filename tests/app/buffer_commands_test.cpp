// SPDX-License-Identifier: GPL-3.0-or-later
#include "Bytes.h"
#include "Rig.h"
#include "TestPrinting.h"
#include "platform/qt/QtBinaryFile.h"
#include "texts/WindowTexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace korvanel;
using namespace korvanel::test;

namespace {

// On a failed open QVERIFY returns from this helper only; the failure is recorded, but the calling
// test carries on without the file.
void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    QFile file(QString::fromStdString(path));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
}

// A file that cannot be opened reads as empty, so an empty result cannot tell a missing file from
// an empty one; callers that care check existence separately.
std::vector<std::uint8_t> readFile(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray data = file.readAll();
    return {data.begin(), data.end()};
}

// Takes what follows the last '/', or the whole string when there is none, since npos plus one
// wraps to 0: "/t/a.bin" gives "a.bin", "x" gives "x".
std::string name(const std::string& path) {
    return path.substr(path.find_last_of('/') + 1);
}

// A started program with real files in a scratch folder.
struct FileRig : Rig {
    // Rig is handed this object's address so the program's file operations reach the real file
    // system, inside a scratch folder that goes away with the rig.
    QtBinaryFile realFiles;
    QTemporaryDir dir;
    // startIdentified runs in the constructor so each test begins with a started program.
    FileRig() : Rig(&realFiles) { startIdentified(); }

    std::string path(const std::string& file) const {
        return dir.filePath(QString::fromStdString(file)).toStdString();
    }
    // The answer is queued before the click so the dialog the menu command opens returns this path
    // and its bare name.
    void load(const std::string& path) {
        dialog.answers.push_back(FileChoice{path, name(path)});
        form.mnuLoad_Click();
    }
    void save(const std::string& path) {
        dialog.answers.push_back(FileChoice{path, name(path)});
        form.mnuSave_Click();
    }
};

// What the window shows about the buffer, and the buffer itself.
struct Shown {
    std::vector<std::uint8_t> bytes;
    std::string caption, source;
    bool saveEnabled;
    // Defaulted equality compares all four fields, so one QCOMPARE checks the buffer and what the
    // window shows of it together.
    bool operator==(const Shown&) const = default;
};

// The bytes are copied out so the snapshot stays fixed when the buffer changes later.
Shown shown(const Rig& rig) {
    const auto bytes = rig.form.state().buf.bytes();
    return {{bytes.begin(), bytes.end()},
            rig.view.caption,
            rig.view.bufferSource,
            rig.view.saveEnabled};
}

} // namespace

namespace QTest {
// Lets QCOMPARE print a Shown when a comparison fails; QTest frees the text with delete[], hence
// qstrdup. Only the byte count is printed, not the bytes.
template <> inline char* toString(const Shown& s) {
    return qstrdup((std::to_string(s.bytes.size()) + " bytes, \"" + s.caption + "\", \"" +
                    s.source + "\", save " + (s.saveEnabled ? "on" : "off"))
                       .c_str());
}
} // namespace QTest

class BufferTest : public QObject {
    Q_OBJECT

  private slots:
    // Sizes cover an empty file, a single byte, 32768 bytes and a size that is not a power of two.
    void loadThenSaveGivesAnIdenticalCopy_data() {
        QTest::addColumn<int>("size");
        QTest::newRow("empty") << 0;
        QTest::newRow("one byte") << 1;
        QTest::newRow("largest chip") << 32768;
        QTest::newRow("odd size") << 1000;
    }

    void loadThenSaveGivesAnIdenticalCopy() {
        QFETCH(int, size);
        FileRig rig;
        const auto original = pattern(std::size_t(size));
        writeFile(rig.path("dump.bin"), original);

        // After the load the caption ends in the file's name, the source shows the full path and
        // saving is enabled.
        rig.load(rig.path("dump.bin"));
        QCOMPARE(rig.form.state().buf.len(), size);
        QCOMPARE(shown(rig),
                 (Shown{original, "Korvanel V1.6 - dump.bin", rig.path("dump.bin"), true}));

        rig.save(rig.path("copy.bin"));
        QCOMPARE(readFile(rig.path("copy.bin")), original);
        // Needed because readFile gives an empty vector for a missing file too, which alone would
        // not prove that saving the empty buffer wrote anything.
        QVERIFY(QFile::exists(QString::fromStdString(rig.path("copy.bin"))));
        // A save makes the saved file the buffer's source, so caption and source switch to
        // copy.bin.
        QCOMPARE(shown(rig),
                 (Shown{original, "Korvanel V1.6 - copy.bin", rig.path("copy.bin"), true}));
        QVERIFY(rig.alerts.log.empty());
    }

    void dialogsAreOfferedAsTheUserKnowsThem() {
        FileRig rig;
        rig.form.mnuLoad_Click();
        rig.form.mnuSave_Click();
        // No answers are queued, so both dialogs are shown and left without a choice; only what
        // they were offered is checked, the flags as raw values.
        QCOMPARE(rig.dialog.shown.size(), std::size_t(2));
        const auto& open = rig.dialog.shown[0];
        QCOMPARE(open.flags, 0x80004u);
        QCOMPARE(open.title, "Upis datoteke u bafer");
        // The raw filters exactly as they always were; the text formats come after them.
        QCOMPARE(open.filter, "Binarni fajlovi (*.bin)|*.bin|Svi fajlovi (*.*)|*.*");
        QCOMPARE(open.moreFilters, "Intel HEX fajlovi (*.hex;*.ihx;*.ihex)|*.hex;*.ihx;*.ihex"
                                   "|S-record fajlovi (*.srec;*.s19;*.s28;*.s37;*.mot)"
                                   "|*.srec;*.s19;*.s28;*.s37;*.mot");
        QCOMPARE(open.fileName, "");
        const auto& save = rig.dialog.shown[1];
        QCOMPARE(save.flags, 6u);
        QCOMPARE(save.title, "Save - bafer u fajl");
        QCOMPARE(save.filter, "Binarni fajl (*.bin)|*.bin");
        QCOMPARE(save.moreFilters, "Intel HEX fajl (*.hex)|*.hex;*.ihx;*.ihex"
                                   "|S-record fajl (*.srec)|*.srec;*.s19;*.s28;*.s37;*.mot");
        // The save dialog proposes a default name and suffix even though the buffer holds no file
        // yet.
        QCOMPARE(save.fileName, "novi1.bin");
        QCOMPARE(save.defaultSuffix, "bin");
    }

    void cancelledDialogsChangeNothing() {
        FileRig rig;
        writeFile(rig.path("a.bin"), pattern(10));
        rig.load(rig.path("a.bin"));
        const Shown before = shown(rig);
        // No answer is queued for these clicks, so both dialogs end without a choice; the buffer,
        // the window and the folder's contents stay as they were, with no file written by the
        // save.
        rig.form.mnuLoad_Click();
        rig.form.mnuSave_Click();
        QCOMPARE(shown(rig), before);
        QVERIFY(rig.alerts.log.empty());
        QCOMPARE(QDir(rig.dir.path()).entryList(QDir::Files), QStringList{"a.bin"});
    }

    void clearGivesTheSameStateWhateverTheBufferHeld_data() {
        QTest::addColumn<int>("filled");
        QTest::newRow("empty") << 0;
        QTest::newRow("from a file") << 1;
        QTest::newRow("from the chip") << 2;
    }

    // Whatever the buffer held, clearing ends in one state: no bytes, the bare title, the
    // empty-buffer source text and saving disabled.
    void clearGivesTheSameStateWhateverTheBufferHeld() {
        QFETCH(int, filled);
        FileRig rig;
        if (filled == 1) {
            writeFile(rig.path("a.bin"), pattern(300));
            rig.load(rig.path("a.bin"));
        } else if (filled == 2) {
            // Reading the chip fills the buffer from it, and the source then shows the chip text
            // instead of a path.
            rig.form.mnuRead_Click();
            QCOMPARE(rig.view.bufferSource, "Novi chip");
        }
        rig.form.mnuClear_Click();
        QCOMPARE(shown(rig), (Shown{{}, "Korvanel V1.6", "P r a z a n", false}));
    }

    // A load that fails leaves everything as it was and never creates a file; its message
    // names the file and the load before the reason.
    void loadFailures_data() {
        QTest::addColumn<std::string>("file");
        QTest::addColumn<std::string>("reason");
        QTest::newRow("missing") << std::string("missing.bin") << std::string("fajl ne postoji");
        QTest::newRow("missing folder")
            << std::string("nowhere/x.bin") << std::string("fajl ne postoji");
        QTest::newRow("a file for a folder")
            << std::string("a.bin/x.bin") << std::string("folder ne postoji");
        QTest::newRow("link loop")
            << std::string("loop.bin") << std::string("Too many levels of symbolic links");
        QTest::newRow("unreadable")
            << std::string("secret.bin") << std::string("pristup nije dozvoljen");
    }

    void loadFailures() {
        QFETCH(std::string, file);
        QFETCH(std::string, reason);
        // Skipped for root, which reads the file whatever its permissions; the other rows still
        // run.
        if (file == "secret.bin" && geteuid() == 0) {
            QSKIP("permissions do not stop root from reading");
        }
        FileRig rig;
        // Every row builds the same folder: a loadable a.bin, secret.bin with only owner write
        // permission and loop.bin linked to itself; the "a.bin/x.bin" row treats the regular file
        // a.bin as a folder.
        writeFile(rig.path("a.bin"), pattern(5));
        writeFile(rig.path("secret.bin"), pattern(5));
        QFile::setPermissions(QString::fromStdString(rig.path("secret.bin")), QFile::WriteOwner);
        QVERIFY(QFile::link(QString::fromStdString(rig.path("loop.bin")),
                            QString::fromStdString(rig.path("loop.bin"))));
        // a.bin is loaded first so the failed load has a non-empty state to leave alone.
        rig.load(rig.path("a.bin"));
        const Shown before = shown(rig);
        // Recorded beforehand so the last check proves the failed load neither created nor removed
        // the file.
        const bool existed = QFileInfo(QString::fromStdString(rig.path(file))).isFile();
        rig.load(rig.path(file));
        // The message holds the full path, then " !", a carriage return and the reason, in that
        // order.
        QCOMPARE(rig.alerts.messages(), std::vector<std::string>{"Greska pri ucitavanju fajla " +
                                                                 rig.path(file) + " !\r" + reason});
        QCOMPARE(shown(rig), before);
        QCOMPARE(QFileInfo(QString::fromStdString(rig.path(file))).isFile(), existed);
    }

    // Their size says nothing about what reading gives, and a FIFO without a writer would
    // hold the window forever.
    void specialFilesAreRefused() {
        FileRig rig;
        writeFile(rig.path("a.bin"), pattern(5));
        rig.load(rig.path("a.bin"));
        const Shown before = shown(rig);
        // A FIFO, a folder, two device files and a proc file are each loaded in turn and must each
        // be refused for their kind.
        QVERIFY(::mkfifo(rig.path("fifo").c_str(), 0600) == 0);
        QDir(rig.dir.path()).mkdir("folder");
        for (const std::string& path :
             {rig.path("fifo"), rig.path("folder"), std::string("/dev/zero"),
              std::string("/dev/null"), std::string("/proc/self/status")}) {
            // The log is cleared on every pass so messages() holds only this path's refusal.
            rig.alerts.log.clear();
            rig.load(path);
            QCOMPARE(rig.alerts.messages(),
                     std::vector<std::string>{"Nije obican fajl: " + path + " !"});
            QCOMPARE(shown(rig), before);
        }
    }

    void fileInAReadOnlyFolderLoads() {
        FileRig rig;
        QDir(rig.dir.path()).mkdir("ro");
        writeFile(rig.path("ro/a.bin"), pattern(64));
        // The file is left readable only and its folder readable and searchable only; loading
        // needs nothing more.
        QFile::setPermissions(QString::fromStdString(rig.path("ro/a.bin")), QFile::ReadOwner);
        QFile::setPermissions(QString::fromStdString(rig.path("ro")),
                              QFile::ReadOwner | QFile::ExeOwner);
        rig.load(rig.path("ro/a.bin"));
        QCOMPARE(rig.form.state().buf.len(), 64);
        QVERIFY(rig.alerts.log.empty());
        // Write permission is given back so the scratch folder and the file in it can be removed
        // when the rig is destroyed.
        QFile::setPermissions(QString::fromStdString(rig.path("ro")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void fileTooLargeForTheBufferIsRefused() {
        FileRig rig;
        QFile big(QString::fromStdString(rig.path("big.bin")));
        QVERIFY(big.open(QIODevice::WriteOnly));
        // Resizing to one byte past Buffer::maxBytes gives a file just over the limit without
        // writing its contents.
        QVERIFY(big.resize(qint64(Buffer::maxBytes) + 1));
        big.close();
        rig.load(rig.path("big.bin"));
        QCOMPARE(rig.alerts.messages(),
                 std::vector<std::string>{"Fajl je prevelik za bafer: najvise 16777216 bajtova !"});
        // Nothing was loaded before, so the refusal leaves the empty-buffer state.
        QCOMPARE(shown(rig), (Shown{{}, "Korvanel V1.6", "P r a z a n", false}));
    }

    void saveThatFailsKeepsTheOldFileAndSaysWhy() {
        FileRig rig;
        writeFile(rig.path("a.bin"), pattern(20));
        rig.load(rig.path("a.bin"));
        const Shown before = shown(rig);
        // The target's folder does not exist, so the save has to fail.
        const std::string target = rig.path("nowhere/b.bin");
        rig.save(target);
        const auto messages = rig.alerts.messages();
        QCOMPARE(messages.size(), std::size_t(1));
        // The reason comes from the system and varies, so only the prefix and the presence of some
        // text after it are checked.
        QVERIFY(messages[0].starts_with("Greska pri snimanju fajla " + target + " !\r"));
        QVERIFY(messages[0].size() > ("Greska pri snimanju fajla " + target + " !\r").size());
        QCOMPARE(shown(rig), before);
    }

    void saveIntoAReadOnlyFolderFails() {
        // Skipped for root, which can write into a folder without write permission.
        if (geteuid() == 0) {
            QSKIP("permissions do not stop root from writing");
        }
        FileRig rig;
        // The chip read gives something to save; the source still naming the chip afterwards
        // proves the failed save did not become the source.
        rig.form.mnuRead_Click();
        QDir(rig.dir.path()).mkdir("ro");
        QFile::setPermissions(QString::fromStdString(rig.path("ro")),
                              QFile::ReadOwner | QFile::ExeOwner);
        rig.save(rig.path("ro/b.bin"));
        QCOMPARE(rig.alerts.messages().size(), std::size_t(1));
        QCOMPARE(rig.view.bufferSource, "Novi chip");
        QVERIFY(!QFile::exists(QString::fromStdString(rig.path("ro/b.bin"))));
    }

    // Replacing goes through a new file in the folder, which a writable folder allows for a
    // file the user may not write; the window asks the file itself first.
    void readOnlyTargetIsKept() {
        if (geteuid() == 0) {
            QSKIP("permissions do not stop root from writing");
        }
        FileRig rig;
        rig.form.mnuRead_Click();
        // The folder stays writable and only the file is read-only, so the refusal must come from
        // the file's own permission.
        writeFile(rig.path("ro.bin"), {1, 2, 3});
        QFile::setPermissions(QString::fromStdString(rig.path("ro.bin")), QFile::ReadOwner);
        rig.save(rig.path("ro.bin"));
        QCOMPARE(rig.alerts.messages(),
                 std::vector<std::string>{"Greska pri snimanju fajla " + rig.path("ro.bin") +
                                          " !\rfajl je zasticen od upisa"});
        QCOMPARE(readFile(rig.path("ro.bin")), (std::vector<std::uint8_t>{1, 2, 3}));
        QCOMPARE(rig.view.bufferSource, "Novi chip");
    }

    // The same through the fake, which also holds for root, and for a file reached by a
    // name that gains its extension only at the save.
    void readOnlyTargetIsKeptWhoeverRuns_data() {
        QTest::addColumn<std::string>("chosen");
        QTest::newRow("as chosen") << std::string("/d/old.bin");
        QTest::newRow("extension added") << std::string("/d/old");
    }

    void readOnlyTargetIsKeptWhoeverRuns() {
        QFETCH(std::string, chosen);
        // The fake file system is used here; its read-only set holds no matter who runs the test.
        Rig rig;
        rig.startIdentified();
        rig.files.files["/d/old.bin"] = {1, 2, 3};
        rig.files.readOnlyFiles.insert("/d/old.bin");
        rig.loadBuffer(pattern(100));
        const Shown before = shown(rig);
        // With "/d/old" the save adds ".bin" and lands on the protected file, so the message names
        // /d/old.bin in both rows.
        rig.dialog.answers.push_back(FileChoice{chosen, "old.bin"});
        rig.form.mnuSave_Click();
        QCOMPARE(rig.files.files["/d/old.bin"], (std::vector<std::uint8_t>{1, 2, 3}));
        QCOMPARE(rig.alerts.messages(),
                 std::vector<std::string>{
                     "Greska pri snimanju fajla /d/old.bin !\rfajl je zasticen od upisa"});
        QCOMPARE(shown(rig), before);
        // The failed save adds no entry: the list holds only /data/buffer.bin.
        QCOMPARE(rig.form.recentFiles().paths(), std::vector<std::string>{"/data/buffer.bin"});
    }

    void diskFullKeepsTheOldFile() {
        Rig rig;
        rig.startIdentified();
        rig.files.files["/d/old.bin"] = {1, 2, 3};
        rig.loadBuffer(pattern(100));
        const Shown before = shown(rig);
        // With diskFullAfter set to 10 and a 100-byte buffer, the write is expected to fail with
        // the disk-full reason while the old three bytes survive.
        rig.files.diskFullAfter = 10;
        rig.dialog.answers.push_back(FileChoice{"/d/old.bin", "old.bin"});
        rig.form.mnuSave_Click();
        QCOMPARE(rig.files.files["/d/old.bin"], (std::vector<std::uint8_t>{1, 2, 3}));
        QCOMPARE(rig.alerts.messages(),
                 std::vector<std::string>{
                     "Greska pri snimanju fajla /d/old.bin !\rNo space left on device"});
        QCOMPARE(shown(rig), before);
    }

    void saveOverAnExistingFileLeavesExactlyTheBuffer_data() {
        QTest::addColumn<int>("oldSize");
        // A longer old file checks the result is cut to the buffer's 256 bytes; a shorter one
        // checks it grows to them.
        QTest::newRow("longer file") << 5000;
        QTest::newRow("shorter file") << 3;
    }

    void saveOverAnExistingFileLeavesExactlyTheBuffer() {
        QFETCH(int, oldSize);
        FileRig rig;
        writeFile(rig.path("old.bin"), std::vector<std::uint8_t>(std::size_t(oldSize), 0xEE));
        writeFile(rig.path("a.bin"), pattern(256));
        rig.load(rig.path("a.bin"));
        rig.save(rig.path("old.bin"));
        QCOMPARE(readFile(rig.path("old.bin")), pattern(256));
    }

    // Only the file's own name decides whether ".bin" is added.
    void binExtension_data() {
        QTest::addColumn<std::string>("chosen");
        QTest::addColumn<std::string>("written");
        QTest::newRow("no extension") << std::string("image") << std::string("image.bin");
        QTest::newRow("dot in the folder only")
            << std::string("v1.2/image") << std::string("v1.2/image.bin");
        QTest::newRow("own extension") << std::string("image.eep") << std::string("image.eep");
    }

    void binExtension() {
        QFETCH(std::string, chosen);
        QFETCH(std::string, written);
        FileRig rig;
        // The folder "v1.2" is made for the row whose only dot is in the folder name.
        QDir(rig.dir.path()).mkdir("v1.2");
        rig.form.mnuRead_Click();
        rig.save(rig.path(chosen));
        QVERIFY(QFile::exists(QString::fromStdString(rig.path(written))));
        QCOMPARE(rig.view.bufferSource, rig.path(written));
        QCOMPARE(rig.view.caption, "Korvanel V1.6 - " + name(written));
        // When ".bin" was added, no file under the bare chosen name may appear beside it.
        if (chosen != written) {
            QVERIFY(!QFile::exists(QString::fromStdString(rig.path(chosen))));
        }
    }

    // A name that ends in a folder separator, or none at all, names no file to write.
    void saveNameWithoutFileNameIsRefused_data() {
        QTest::addColumn<std::string>("chosen");
        QTest::newRow("empty") << std::string();
        QTest::newRow("folder") << std::string("out/");
        QTest::newRow("windows folder") << std::string("out\\");
    }

    void saveNameWithoutFileNameIsRefused() {
        QFETCH(std::string, chosen);
        FileRig rig;
        QDir(rig.dir.path()).mkdir("out");
        // The empty row stays empty instead of being joined to the scratch folder, which would
        // give the folder's own path.
        const std::string path = chosen.empty() ? chosen : rig.path(chosen);
        rig.form.mnuRead_Click();
        const Shown before = shown(rig);
        rig.alerts.log.clear();
        rig.dialog.answers.push_back(FileChoice{path, ""});
        rig.form.mnuSave_Click();
        QCOMPARE(rig.alerts.messages(),
                 std::vector<std::string>{texts::window().saveNameMissing(path)});
        QCOMPARE(shown(rig), before);
        // Nothing may land in "out", and no ".bin" may appear in the working folder, which an
        // empty name with the extension added would give.
        QVERIFY(QDir(QString::fromStdString(rig.path("out"))).isEmpty());
        QVERIFY(!QFile::exists(".bin"));
    }
};

QTEST_GUILESS_MAIN(BufferTest)
#include "buffer_commands_test.moc"
