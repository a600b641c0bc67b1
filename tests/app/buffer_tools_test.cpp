// SPDX-License-Identifier: GPL-3.0-or-later
// The buffer tools through the form: file formats by extension, refusals that name file and
// line, recent files, edits that show and the question before they are lost.
#include "Rig.h"
#include "TestMain.h"

#include "buffer/formats/FileFormat.h"

#include <QTest>

#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace korvanel;
using namespace korvanel::test;

namespace {

using Bytes = std::vector<std::uint8_t>;

// The characters of the text as bytes, with no terminator.
Bytes textOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

const std::string title = "Korvanel V1.6";

// Loads path as the user would with F3.
void loadWithDialog(Rig& rig, const std::string& path) {
    // Queues the path and its last component as the dialog's answer before opening it; the
    // component is the whole path when it holds no '/'.
    rig.dialog.answers.push_back(FileChoice{path, path.substr(path.rfind('/') + 1)});
    rig.form.mnuLoad_Click();
}

void saveWithDialog(Rig& rig, const std::string& path) {
    rig.dialog.answers.push_back(FileChoice{path, path.substr(path.rfind('/') + 1)});
    rig.form.mnuSave_Click();
}

// Log entries that start with "? " are taken as questions; they are returned in the order asked,
// with the prefix removed.
std::vector<std::string> questions(const Rig& rig) {
    std::vector<std::string> asked;
    for (const auto& entry : rig.alerts.log) {
        if (entry.starts_with("? ")) {
            asked.push_back(entry.substr(2));
        }
    }
    return asked;
}

} // namespace

class BufferFilesTest : public QObject {
    Q_OBJECT

  private slots:
    void loadsByExtension_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("bytes");
        // The record ":0100020044B9" puts the one byte 0x44 at address 2, so the buffer gets three
        // bytes with the two before it filled with 0xFF.
        QTest::newRow("Intel HEX") << "/d/dump.hex" << QByteArray(":0100020044B9\n:00000001FF\n")
                                   << QByteArray("\xFF\xFF\x44");
        // The S1 record places 0x11 0x22 at address 0x10, giving sixteen 0xFF bytes followed by
        // the two data bytes; the upper-case extension still selects the format.
        QTest::newRow("S-record, upper case")
            << "/d/DUMP.S19" << QByteArray("S10500101122B7\nS9030000FC\n")
            << (QByteArray(16, '\xFF') + "\x11\x22");
        // A .txt name loads raw even when its text looks like Intel HEX.
        QTest::newRow("any other name is raw")
            << "/d/dump.txt" << QByteArray(":00000001FF\n") << QByteArray(":00000001FF\n");
    }
    void loadsByExtension() {
        QFETCH(QString, path);
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, bytes);
        Rig rig;
        rig.startIdentified();
        // The file goes into the fake file system under that path, and loading it must raise no
        // message.
        rig.files.files[path.toStdString()] = Bytes(file.begin(), file.end());
        loadWithDialog(rig, path.toStdString());
        QVERIFY(rig.alerts.messages().empty());
        const auto loaded = rig.form.state().buf.bytes();
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(loaded.data()),
                            static_cast<qsizetype>(loaded.size())),
                 bytes);
        QCOMPARE(rig.view.bufferSource, path.toStdString());
        QVERIFY(rig.view.saveEnabled);
    }

    // The raw filters stay exactly as they were; the formats come after them.
    void dialogsOfferTheFormatsAfterRaw() {
        Rig rig;
        rig.startIdentified();
        // The first load dialog gets no answer; index 2 is the save dialog, the third shown.
        rig.form.mnuLoad_Click();
        rig.loadBuffer({1, 2, 3});
        rig.form.mnuSave_Click();
        QCOMPARE(rig.dialog.shown.size(), std::size_t{3});
        QVERIFY(rig.dialog.shown[0].moreFilters.starts_with("Intel HEX"));
        QVERIFY(rig.dialog.shown[2].moreFilters.starts_with("Intel HEX"));
        QVERIFY(rig.dialog.shown[2].moreFilters.find("*.s19") != std::string::npos);
    }

    void refusesABrokenFileNamingFileAndLine_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("message");
        QTest::newRow("checksum") << "/d/bad.hex" << QByteArray("\n:0100000044BA\n:00000001FF\n")
                                  << "Greska u fajlu /d/bad.hex\rred 2: pogresna kontrolna suma !";
        // Cut short at a line end, or still being written.
        QTest::newRow("S-record without its termination")
            << "/d/cut.s19" << QByteArray("S0030000FC\nS10500101122B7\n")
            << "Greska u fajlu /d/cut.s19\rred 3: nedostaje zapis o kraju fajla !";
        QTest::newRow("Intel HEX without data")
            << "/d/none.hex" << QByteArray("\n:00000001FF\n")
            << "Greska u fajlu /d/none.hex\rred 2: fajl nema nijedan zapis sa podacima !";
        QTest::newRow("S-record without data")
            << "/d/none.srec" << QByteArray("S0030000FC\nS9030000FC\n")
            << "Greska u fajlu /d/none.srec\rred 2: fajl nema nijedan zapis sa podacima !";
    }
    void refusesABrokenFileNamingFileAndLine() {
        QFETCH(QString, path);
        QFETCH(QByteArray, file);
        QFETCH(QString, message);
        Rig rig;
        rig.startIdentified();
        // A three-byte buffer with 7 at index 1 is loaded first so the checks can show the refused
        // file changed nothing, not even the recent list.
        rig.loadBuffer({7, 8, 9});
        const std::string shownSource = rig.view.bufferSource;
        const std::string shownCaption = rig.view.caption;
        rig.files.files[path.toStdString()] = Bytes(file.begin(), file.end());
        loadWithDialog(rig, path.toStdString());
        QCOMPARE(rig.alerts.messages(), std::vector<std::string>{message.toStdString()});
        QVERIFY(rig.form.state().buf.bytes().size() == 3);
        QCOMPARE(rig.form.state().buf.at(1), std::uint8_t{7});
        QCOMPARE(rig.view.bufferSource, shownSource);
        QCOMPARE(rig.view.caption, shownCaption);
        QVERIFY(rig.form.recentFiles().paths() == std::vector<std::string>{"/data/buffer.bin"});
    }

    void savesByExtension_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("format");
        QTest::newRow("Intel HEX") << "/d/out.hex" << int(formats::FileFormat::IntelHex);
        QTest::newRow("S-record") << "/d/out.mot" << int(formats::FileFormat::SRecord);
        QTest::newRow("raw") << "/d/out.rom" << int(formats::FileFormat::Raw);
    }
    void savesByExtension() {
        QFETCH(QString, path);
        QFETCH(int, format);
        Rig rig;
        rig.startIdentified();
        // Includes 0x00, a 0xFF in the middle and a trailing 0xFF, the same byte a filled gap
        // holds.
        const Bytes bytes{0x00, 0x11, 0xFF, 0x7E, 0xFF};
        rig.loadBuffer(bytes);
        saveWithDialog(rig, path.toStdString());
        const Bytes& written = rig.files.files.at(path.toStdString());
        // The written bytes must equal what formats::encode gives for the format the extension
        // picks.
        QVERIFY(written == formats::encode(static_cast<formats::FileFormat>(format), bytes));
        // And it loads back to the same bytes, trailing 0xFF included.
        rig.form.mnuClear_Click();
        loadWithDialog(rig, path.toStdString());
        QVERIFY(Bytes(rig.form.state().buf.bytes().begin(), rig.form.state().buf.bytes().end()) ==
                bytes);
    }

    void recentFiles() {
        Rig rig;
        rig.startIdentified();
        // Six loads into a list that keeps five: after them a.bin has fallen off, leaving f, e, d,
        // c, b.
        for (const char* name : {"a", "b", "c", "d", "e", "f"}) {
            rig.files.files[std::string("/d/") + name + ".bin"] = {1};
            loadWithDialog(rig, std::string("/d/") + name + ".bin");
        }
        // Reloading d.bin moves it to the front instead of adding a second entry, and saving g.hex
        // puts that first and pushes b.bin off: g, d, f, e, c.
        loadWithDialog(rig, "/d/d.bin");
        saveWithDialog(rig, "/d/g.hex");
        const std::vector<std::string> expected{"/d/g.hex", "/d/d.bin", "/d/f.bin", "/d/e.bin",
                                                "/d/c.bin"};
        QVERIFY(rig.form.recentFiles().paths() == expected);

        // The entry loads without a dialog; one that no longer opens is dropped.
        const auto dialogs = rig.dialog.shown.size();
        // Indices count from 1, so 3 names f.bin, which loads without a dialog and moves to the
        // front: f, g, d, e, c.
        rig.form.mnuRecent_Click(3);
        QCOMPARE(rig.view.bufferSource, std::string("/d/f.bin"));
        QCOMPARE(rig.dialog.shown.size(), dialogs);
        rig.files.files.erase("/d/e.bin");
        // Index 4 is now e.bin, just erased; its load fails with one message and the entry is
        // dropped, leaving f, g, d, c.
        rig.form.mnuRecent_Click(4);
        QCOMPARE(rig.alerts.messages().size(), std::size_t{1});
        QVERIFY(rig.form.recentFiles().paths().size() == 4);

        // Kept when the program ends, found again at the next start.
        QVERIFY(rig.run([&] { rig.form.mnuExit_Click(); }));
        // A second program given the first one's stored settings starts with those four entries in
        // the same order.
        Rig next;
        next.settings.values_ = rig.settings.values_;
        QVERIFY(!next.start());
        QVERIFY(next.form.recentFiles().paths() ==
                (std::vector<std::string>{"/d/f.bin", "/d/g.hex", "/d/d.bin", "/d/c.bin"}));
    }

    // A name given relative to the folder the program was started in (the command line's)
    // is remembered from the root, so it opens again from a program started elsewhere.
    void relativeNameIsRememberedFromTheRoot() {
        Rig rig;
        rig.startIdentified();
        rig.files.files["/radni/novi1.bin"] = {1, 2, 3};
        // A bare name is resolved against the working folder, giving "/radni/novi1.bin" in the
        // list, and no dialog is opened.
        rig.form.loadFile("novi1.bin");
        QVERIFY(rig.form.recentFiles().paths() == std::vector<std::string>{"/radni/novi1.bin"});
        QCOMPARE(rig.dialog.shown.size(), std::size_t{0});
        rig.form.mnuClear_Click();
        // The working folder changes before the entry is used, so loading it proves the stored
        // path is absolute.
        rig.files.workingFolder = "/drugi";
        rig.form.mnuRecent_Click(1);
        QCOMPARE(rig.form.state().buf.len(), 3);
        QCOMPARE(rig.view.bufferSource, std::string("/radni/novi1.bin"));

        // Gone meanwhile: the message names the file and the load.
        rig.files.files.clear();
        // With the file gone the same entry fails, the message names the full path, and the entry
        // is removed, leaving the list empty.
        rig.form.mnuRecent_Click(1);
        QCOMPARE(rig.alerts.messages(),
                 std::vector<std::string>{
                     "Greska pri ucitavanju fajla /radni/novi1.bin !\rfajl ne postoji"});
        QVERIFY(rig.form.recentFiles().paths().empty());
    }

    // A run that never changed the list stores nothing new.
    void untouchedRecentFilesStoreNothing() {
        Rig rig;
        rig.startIdentified();
        QVERIFY(rig.run([&] { rig.form.mnuExit_Click(); }));
        // Only a run that changes the list writes this key.
        QVERIFY(!rig.settings.values_.contains("Korvanel/RecentFiles"));
    }

    // The file is read as F3 would read it, and its errors are shown as F3 shows them; the
    // buffer stays as it was.
    void comparisonRefusesABrokenFile() {
        Rig rig;
        rig.startIdentified();
        rig.loadBuffer({1, 2, 3});
        rig.files.files["/d/bad.hex"] = textOf(":0100000044BC\n:00000001FF\n");
        rig.dialog.answers.push_back(FileChoice{"/d/bad.hex", "bad.hex"});
        rig.form.mnuCompare_Click();
        QCOMPARE(rig.dialog.shown.back().title, std::string("Uporedi sa fajlom"));
        const auto shown = rig.alerts.messages();
        QCOMPARE(shown.size(), std::size_t{1});
        QVERIFY(shown.front().starts_with("Greska u fajlu /d/bad.hex\rred 1: "));
        QCOMPARE(rig.form.state().buf.len(), 3);
        // The failed comparison leaves the buffer's length and its unedited state as they were.
        QVERIFY(!rig.form.document().changed());
    }

    // Dropped, or named on the command line; a name is bytes, and one that is not UTF-8 names
    // the same file everywhere it goes.
    void droppedFileLoadsAsF3Would_data() {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("S-record") << QByteArray("/d/x.s19") << QByteArray("x.s19");
        // The non-UTF-8 bytes must pass unchanged into the source, the caption and the recent
        // list.
        QTest::newRow("name that is not UTF-8")
            << QByteArray("/d/\xC8ip\xFF.s19") << QByteArray("\xC8ip\xFF.s19");
    }
    void droppedFileLoadsAsF3Would() {
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, name);
        Rig rig;
        rig.startIdentified();
        rig.files.files[path.toStdString()] = textOf("S10500101122B7\nS9030000FC\n");
        rig.form.loadFile(path.toStdString());
        QCOMPARE(rig.view.bufferSource, path.toStdString());
        QCOMPARE(rig.view.caption, title + " - " + name.toStdString());
        // 18 bytes: sixteen 0xFF up to address 0x10 and then the two data bytes.
        QCOMPARE(rig.form.state().buf.len(), 18);
        QVERIFY(rig.dialog.shown.empty());
        QCOMPARE(rig.form.recentFiles().paths().front(), path.toStdString());
    }
};

class EditsTest : public QObject {
    Q_OBJECT

  private slots:
    void anEditShowsAndCanBeSaved_data() {
        // For the chip row a chip is selected and read first; the empty row edits a buffer that
        // never held anything.
        QTest::addColumn<int>("source"); // 0 file, 1 chip, 2 empty
        QTest::addColumn<QString>("bafer");
        QTest::addColumn<QString>("caption");
        QTest::newRow("file") << 0 << "/data/buffer.bin (izmenjen)"
                              << "Korvanel V1.6 - buffer.bin (izmenjen)";
        QTest::newRow("chip") << 1 << "Novi chip (izmenjen)"
                              << "Korvanel V1.6 (izmenjen)";
        QTest::newRow("empty") << 2 << "Izmenjen bafer"
                               << "Korvanel V1.6 (izmenjen)";
    }
    void anEditShowsAndCanBeSaved() {
        QFETCH(int, source);
        QFETCH(QString, bafer);
        QFETCH(QString, caption);
        Rig rig;
        rig.startIdentified();
        if (source == 0) {
            rig.loadBuffer({1, 2, 3});
        } else if (source == 1) {
            rig.select(1, 0);
            rig.form.mnuRead_Click();
            QCOMPARE(rig.view.status, std::string("OK"));
        }
        // The overwrite succeeds for each source, the empty buffer included.
        QVERIFY(rig.form.document().overwrite(0, 0x55));
        // The edit marker appears in both source and caption, and saving is enabled even for the
        // empty source.
        QCOMPARE(rig.view.bufferSource, bafer.toStdString());
        QCOMPARE(rig.view.caption, caption.toStdString());
        QVERIFY(rig.view.saveEnabled);
        // Saving writes the edited byte and makes the file the source, with the marker gone.
        saveWithDialog(rig, "/d/edited.bin");
        QCOMPARE(rig.files.files.at("/d/edited.bin").at(0), std::uint8_t{0x55});
        QCOMPARE(rig.view.bufferSource, std::string("/d/edited.bin"));
        QCOMPARE(rig.view.caption, title + " - edited.bin");
    }

    // Each command that would drop the edits asks first; "no" leaves everything as it was.
    void commandsAskBeforeLosingEdits_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("agree");
        // Each command runs twice, once refused and once agreed.
        for (const char* command : {"load", "drop", "recent", "clear", "read", "exit"}) {
            QTest::addRow("%s, no", command) << command << false;
            QTest::addRow("%s, yes", command) << command << true;
        }
    }
    void commandsAskBeforeLosingEdits() {
        QFETCH(QString, command);
        QFETCH(bool, agree);
        Rig rig;
        rig.startIdentified();
        rig.select(1, 0);
        rig.files.files["/d/other.bin"] = {9, 9};
        // Loading other.bin first gives the recent and drop commands a file they can open;
        // loadBuffer then gives the buffer that gets edited.
        rig.form.loadFile("/d/other.bin");
        rig.loadBuffer({1, 2, 3});
        // fill(0, 2, 0xAA) is checked through index 1, which must read 0xAA afterwards.
        QVERIFY(rig.form.document().fill(0, 2, 0xAA));
        const std::string shownSource = rig.view.bufferSource;
        // One answer to the question and one dialog answer for the load command; commands that
        // open no dialog leave the latter unused.
        rig.alerts.answers.push_back(agree);
        rig.dialog.answers.push_back(FileChoice{"/d/other.bin", "other.bin"});

        const std::map<QString, std::function<void()>> commands{
            {"load", [&] { rig.form.mnuLoad_Click(); }},
            {"drop", [&] { rig.form.loadFile("/d/other.bin"); }},
            {"recent", [&] { rig.form.mnuRecent_Click(2); }},
            {"clear", [&] { rig.form.mnuClear_Click(); }},
            {"read", [&] { rig.form.mnuRead_Click(); }},
            {"exit", [&] { rig.form.mnuExit_Click(); }},
        };
        // run reports whether the program ended, which only an agreed exit may do.
        const bool ended = rig.run(commands.at(command));

        QCOMPARE(questions(rig),
                 std::vector<std::string>{"Izmene u baferu nisu snimljene. Nastaviti?"});
        QCOMPARE(ended, agree && command == "exit");
        if (!agree) {
            QCOMPARE(rig.form.state().buf.at(1), std::uint8_t{0xAA});
            QCOMPARE(rig.view.bufferSource, shownSource);
            QVERIFY(rig.form.document().changed());
        } else if (!ended) {
            QVERIFY(!rig.form.document().changed());
        }
    }

    void withoutEditsNothingAsks() {
        Rig rig;
        rig.startIdentified();
        rig.select(1, 0);
        rig.loadBuffer({1, 2, 3});
        rig.loadBuffer({4, 5});
        // Loads, a chip read and a clear on unedited buffers, then an exit, must ask nothing.
        rig.form.mnuRead_Click();
        rig.form.mnuClear_Click();
        QVERIFY(rig.run([&] { rig.form.mnuExit_Click(); }));
        QVERIFY(questions(rig).empty());
    }

    // Leaving from inside a running operation ends at once, edits or not: a question there
    // would hold the operation's wait.
    void leavingDuringAnOperationDoesNotAsk() {
        Rig rig;
        rig.startIdentified();
        rig.select(1, 8);
        rig.loadBuffer({1, 2, 3});
        QVERIFY(rig.form.document().overwrite(0, 0));
        rig.alerts.answers.push_back(true); // the read itself is asked for
        // The exit is scheduled 200 ms into the read; run must still end, and the only question is
        // the one the read asked.
        rig.at(200 * ms, [&] { rig.form.mnuExit_Click(); });
        QVERIFY(rig.run([&] { rig.form.mnuRead_Click(); }));
        QCOMPARE(questions(rig).size(), std::size_t{1});
    }
};

// The file dialogs open where the user left off: the load dialog in the folder last used with
// the filter last chosen, the save dialog on the name and format of the buffer's last file.
// Before any of that they open exactly as they always did.
class DialogPlacesTest : public QObject {
    Q_OBJECT

    static constexpr const char* hexFilter = "Intel HEX fajlovi (*.hex;*.ihx;*.ihex)";
    static constexpr const char* allSupported =
        "Svi podrzani (*.bin;*.hex;*.ihx;*.ihex;*.srec;*.s19;*.s28;*.s37;*.mot)";

    struct Offered {
        std::string folder, selectedFilter, fileName;
    };

    // What the next load and save dialogs offer; both are cancelled.
    static std::pair<Offered, Offered> offered(Rig& rig) {
        // Clearing queued answers makes both dialogs end without a choice, so this only observes
        // what they offer; the load dialog is the second to last shown and the save dialog the
        // last.
        rig.dialog.answers.clear();
        rig.form.mnuLoad_Click();
        rig.form.mnuSave_Click();
        const auto& load = rig.dialog.shown[rig.dialog.shown.size() - 2];
        const auto& save = rig.dialog.shown.back();
        return {{load.folder, load.selectedFilter, load.fileName},
                {save.folder, save.selectedFilter, save.fileName}};
    }

  private slots:
    void freshDialogsAreAsBefore() {
        Rig rig;
        rig.startIdentified();
        const auto [load, save] = offered(rig);
        QCOMPARE(load.folder, "");
        QCOMPARE(load.selectedFilter, "");
        QCOMPARE(save.folder, "");
        QCOMPARE(save.selectedFilter, "");
        QCOMPARE(save.fileName, "novi1.bin");
        // Every supported file at once, offered before the filters that were always there.
        const auto& open = rig.dialog.shown[0];
        // firstFilters carries one entry with every supported pattern, ahead of the filters the
        // load dialog always had; the save dialog gets none.
        QCOMPARE(open.firstFilters, std::string(allSupported) +
                                        "|*.bin;*.hex;*.ihx;*.ihex;*.srec;*.s19;*.s28;*.s37;*.mot");
        QCOMPARE(open.filter, "Binarni fajlovi (*.bin)|*.bin|Svi fajlovi (*.*)|*.*");
        QVERIFY(rig.dialog.shown[1].firstFilters.empty());
    }

    void dialogsFollowTheLastFile_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("loadFolder");
        QTest::addColumn<QString>("saveName");
        QTest::addColumn<QString>("saveFilter");
        // Each row gives the folder expected in both dialogs and the save name and filter, which
        // follow the file's format as its extension picks it; a name without extension gets ".bin"
        // at the save and with it the raw filter.
        QTest::newRow("loaded Intel HEX") << "load"
                                          << "/d/dump.hex"
                                          << "/d"
                                          << "dump.hex"
                                          << "Intel HEX fajl (*.hex)";
        QTest::newRow("loaded S-record, upper case") << "load"
                                                     << "/d/DUMP.S19"
                                                     << "/d"
                                                     << "DUMP.S19"
                                                     << "S-record fajl (*.srec)";
        QTest::newRow("loaded raw of any name") << "load"
                                                << "/d/image.rom"
                                                << "/d"
                                                << "image.rom"
                                                << "Binarni fajl (*.bin)";
        QTest::newRow("dropped") << "drop"
                                 << "/e/f/chip.bin"
                                 << "/e/f"
                                 << "chip.bin"
                                 << "Binarni fajl (*.bin)";
        QTest::newRow("saved") << "save"
                               << "/s/out.srec"
                               << "/s"
                               << "out.srec"
                               << "S-record fajl (*.srec)";
        // A file at the root keeps "/" as its folder rather than an empty string.
        QTest::newRow("saved at the root") << "save"
                                           << "/top.hex"
                                           << "/"
                                           << "top.hex"
                                           << "Intel HEX fajl (*.hex)";
        QTest::newRow("saved without extension") << "save"
                                                 << "/s/plain"
                                                 << "/s"
                                                 << "plain.bin"
                                                 << "Binarni fajl (*.bin)";
    }
    void dialogsFollowTheLastFile() {
        QFETCH(QString, command);
        QFETCH(QString, path);
        QFETCH(QString, loadFolder);
        QFETCH(QString, saveName);
        QFETCH(QString, saveFilter);
        Rig rig;
        rig.startIdentified();
        const std::string file = path.toStdString();
        const std::string hex = ":0100000044BB\n:00000001FF\n";
        const std::string srec = "S10500101122B7\nS9030000FC\n";
        // The content matches the format the extension selects, so each load succeeds; the hex
        // record carries the correct checksum 0xBB.
        rig.files.files[file] =
            formats::formatForPath(file) == formats::FileFormat::IntelHex  ? textOf(hex)
            : formats::formatForPath(file) == formats::FileFormat::SRecord ? textOf(srec)
                                                                           : Bytes{1, 2, 3};
        if (command == "drop") {
            rig.form.loadFile(file);
        } else {
            if (command == "save") {
                // A buffer is loaded first so the save has something to write.
                rig.loadBuffer({1, 2, 3});
            }
            rig.dialog.answers.push_back(FileChoice{file, file.substr(file.rfind('/') + 1)});
            command == "load" ? rig.form.mnuLoad_Click() : rig.form.mnuSave_Click();
        }
        QVERIFY(rig.alerts.messages().empty());

        const auto [load, save] = offered(rig);
        QCOMPARE(load.folder, loadFolder.toStdString());
        // The save dialog opens in the same folder as the load dialog.
        QCOMPARE(save.folder, loadFolder.toStdString());
        QCOMPARE(save.fileName, saveName.toStdString());
        QCOMPARE(save.selectedFilter, saveFilter.toStdString());
    }

    // The filter chosen in the load dialog comes back the next time, even when the file chosen
    // under it did not load, and so does its folder; the save dialog stays on the last file that
    // did load.
    void aChoiceIsRememberedEvenWhenItsFileFails() {
        Rig rig;
        rig.startIdentified();
        rig.files.files["/d/good.hex"] = textOf(":0100000044BB\n:00000001FF\n");
        rig.dialog.answers.push_back(FileChoice{"/d/good.hex", "good.hex", hexFilter});
        rig.form.mnuLoad_Click();
        // This file does not exist, so its load fails with one message, yet its folder and the
        // filter reported with it are kept.
        rig.dialog.answers.push_back(FileChoice{"/x/missing.bin", "missing.bin", allSupported});
        rig.form.mnuLoad_Click();
        QCOMPARE(rig.alerts.messages().size(), std::size_t{1});

        const auto [load, save] = offered(rig);
        QCOMPARE(load.folder, "/x");
        QCOMPARE(load.selectedFilter, allSupported);
        // The save dialog keeps the last file that did load.
        QCOMPARE(save.folder, "/d");
        QCOMPARE(save.fileName, "good.hex");
        // A dialog that reports no filter leaves the remembered one.
        rig.dialog.answers.push_back(FileChoice{"/d/good.hex", "good.hex"});
        rig.form.mnuLoad_Click();
        QCOMPARE(offered(rig).first.selectedFilter, allSupported);
    }

    void placesOutlastTheRun() {
        // Holds the second run's settings for the third program.
        MemorySettings kept;
        {
            Rig rig;
            rig.startIdentified();
            QVERIFY(rig.run([&] { rig.form.mnuExit_Click(); }));
            // Nothing was used, so nothing new is stored.
            QCOMPARE(rig.settings.properties().count("LastFolder"), std::size_t{0});
            QCOMPARE(rig.settings.properties().count("LoadFilter"), std::size_t{0});
            QCOMPARE(rig.settings.properties().count("LastFile"), std::size_t{0});
        }
        {
            Rig rig;
            rig.startIdentified();
            rig.files.files["/d/dump.s19"] = textOf("S10500101122B7\nS9030000FC\n");
            rig.dialog.answers.push_back(FileChoice{"/d/dump.s19", "dump.s19", hexFilter});
            rig.form.mnuLoad_Click();
            QVERIFY(rig.run([&] { rig.form.mnuExit_Click(); }));
            QCOMPARE(rig.settings.properties()["LastFolder"], "/d");
            // The stored filter is whatever the dialog reported, here the Intel HEX one, although
            // the file loaded is an S-record.
            QCOMPARE(rig.settings.properties()["LoadFilter"], hexFilter);
            QCOMPARE(rig.settings.properties()["LastFile"], "/d/dump.s19");
            kept = rig.settings;
        }
        Rig rig;
        // The settings are set before startIdentified so the start reads them.
        rig.settings = kept;
        rig.startIdentified();
        const auto [load, save] = offered(rig);
        QCOMPARE(load.folder, "/d");
        QCOMPARE(load.selectedFilter, hexFilter);
        QCOMPARE(save.folder, "/d");
        QCOMPARE(save.fileName, "dump.s19");
        // The save filter follows the file's extension, not the stored load filter.
        QCOMPARE(save.selectedFilter, "S-record fajl (*.srec)");
    }
};

int main(int argc, char** argv) {
    // The three test classes run in one executable.
    return runTests<BufferFilesTest, EditsTest, DialogPlacesTest>(argc, argv);
}

#include "buffer_tools_test.moc"
