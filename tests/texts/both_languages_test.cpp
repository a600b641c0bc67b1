// SPDX-License-Identifier: GPL-3.0-or-later
#include "Rig.h"
#include "TestPrinting.h"
#include "app/ToolBar.h"
#include "catalogue/Catalogue.h"
#include "cli/CliRig.h"
#include "texts/Language.h"
#include "texts/Plural.h"
#include "texts/WindowTexts.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

#include <optional>
#include <string>
#include <vector>

using namespace korvanel;
using namespace korvanel::test;
using texts::Language;

namespace {

// Words only one language uses: seeing one in the other language's run means a text of that
// language leaked through. None is part of the file names the runs use (buffer.bin, image.bin).
const QSet<QString> serbianWords{
    "greska",   "gresaka", "greske", "cip",       "cipa",      "chipa",
    "bajtova",  "bafer",   "bafera", "fajl",      "fajla",     "fajlu",
    "razlika",  "razlike", "adresi", "nije",      "je",        "na",
    "od",       "iz",      "ukupno", "novi",      "programer", "programiranje",
    "prazan",   "citanje", "mesto",  "procitano", "ocekivano", "verifikacija",
    "odgovara",
};
// Words only the English texts use, checked in a Serbian run the same way.
const QSet<QString> englishWords{
    "error",    "errors",  "the",         "bytes",        "byte",        "file",
    "address",  "not",     "difference",  "differ",       "differences", "new",
    "from",     "into",    "of",          "is",           "blank",       "programmer",
    "expected", "reading", "programming", "verification", "failed",      "found",
};

// Lower-cases each text and splits it at any character outside a-z, digits included; every
// resulting word found in the other language's set is reported with its text. An empty list means
// nothing leaked.
QStringList leaked(const std::vector<std::string>& shown, Language language) {
    const QSet<QString>& foreign = language == Language::English ? serbianWords : englishWords;
    QStringList found;
    for (const std::string& text : shown) {
        const QStringList words = QString::fromStdString(text).toLower().split(
            QRegularExpression("[^a-z]+"), Qt::SkipEmptyParts);
        for (const QString& word : words) {
            if (foreign.contains(word)) {
                found << word + " in \"" + QString::fromStdString(text) + "\"";
            }
        }
    }
    return found;
}

// Every text goes back to Serbian after the test, as every other test expects.
struct ShownIn {
    // Sets the language now; the destructor brings back Serbian even when a failing QCOMPARE
    // returns early from the test function.
    explicit ShownIn(Language language) { texts::useLanguage(language); }
    ~ShownIn() { texts::useLanguage(Language::Serbian); }
    // Without a copy, Serbian is restored once per language switch.
    ShownIn(const ShownIn&) = delete;
    ShownIn& operator=(const ShownIn&) = delete;
};

// Each kind drives one operation, both in the window and on the command line, so the two front
// ends can be checked on the same cases.
enum class Kind { Read, VerifyDifference, NotBlank, Program, NoProgrammer, FileError };

// The same three bytes go into the window's buffer and into the command line's /data/image.bin, so
// both sides program and verify the same data.
const std::vector<std::uint8_t> image{0x11, 0x22, 0x33};

// What the window shows for one operation of the kind: status line, caption, buffer source and
// every message box.
std::vector<std::string> windowShows(Kind kind, Language language) {
    // Declared before the rig, so the rig is built with the language already set and is destroyed
    // before Serbian comes back.
    const ShownIn shownIn(language);
    Rig rig;
    rig.startIdentified();
    rig.select(1, 1);
    // The device code of the selected part indexes the simulator's memory below.
    const std::uint8_t code = findPart(1, 1)->code;
    switch (kind) {
    case Kind::Read:
        rig.run([&] { rig.form.mnuRead_Click(); });
        break;
    case Kind::VerifyDifference:
        rig.loadBuffer(image);
        rig.run([&] { rig.form.mnuVerify_Click(); });
        break;
    case Kind::NotBlank:
        // Filling 256 bytes with 0x5A gives the blank check a chip that is not blank.
        rig.simulator.memory(code).assign(256, 0x5A);
        rig.run([&] { rig.form.mnuBlank_Click(); });
        break;
    case Kind::Program:
        rig.loadBuffer(image);
        rig.run([&] { rig.form.mnuProgram_Click(); });
        break;
    case Kind::NoProgrammer:
        rig.simulator.setSwitchedOn(false);
        rig.run([&] { rig.form.mnuRead_Click(); });
        break;
    case Kind::FileError:
        // No file exists at this path, so loading it fails.
        rig.run([&] { rig.form.loadFile("/data/missing.bin"); });
        break;
    }
    // The order is status history, caption, buffer source, then each message; whole vectors are
    // compared later, so the order matters.
    std::vector<std::string> shown = rig.view.statusHistory;
    shown.push_back(rig.view.caption);
    shown.push_back(rig.view.bufferSource);
    for (const std::string& message : rig.alerts.messages()) {
        shown.push_back(message);
    }
    return shown;
}

struct CliRun {
    int exitCode;
    std::string out;
    std::string err;
};

// Each call builds a fresh CliRig, so no state passes from one run to the next; the language
// reaches the program only through --lang.
CliRun cliRun(Kind kind, Language language, bool json) {
    CliRig rig;
    // Only image.bin exists, which is why the FileError case's missing.bin fails.
    rig.files.files["/data/image.bin"] = image;
    std::vector<std::string> args{"--lang", std::string(texts::languageCode(language)),
                                  "--port", "simulator",
                                  "--part", "24C02"};
    if (json) {
        args.push_back("--json");
    }
    const std::uint8_t code = findPart(1, 1)->code;
    switch (kind) {
    case Kind::Read:
        args.insert(args.end(), {"read", "/data/out.bin"});
        break;
    case Kind::VerifyDifference:
        args.insert(args.end(), {"verify", "/data/image.bin"});
        break;
    case Kind::NotBlank:
        rig.simulator.memory(code).assign(256, 0x5A);
        args.push_back("blank");
        break;
    case Kind::Program:
        args.insert(args.end(), {"program", "/data/image.bin"});
        break;
    case Kind::NoProgrammer:
        rig.simulator.setSwitchedOn(false);
        args.push_back("identify");
        break;
    case Kind::FileError:
        args.insert(args.end(), {"verify", "/data/missing.bin"});
        break;
    }
    const ExitCode exit = rig.run(args);
    // Whatever language the run left set, constructing this sets Serbian before the result is
    // returned, and the destructor sets it again.
    const ShownIn back(Language::Serbian);
    return {toInt(exit), rig.console.out_, rig.console.err_};
}

// Text that does not parse, or is not a JSON object, gives an empty object, so the key comparisons
// still run.
QJsonObject jsonOf(const std::string& text) {
    return QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
}

} // namespace

// These declarations let the enums and the optional be used as QFETCH columns.
Q_DECLARE_METATYPE(Kind)
Q_DECLARE_METATYPE(Language)
Q_DECLARE_METATYPE(std::optional<std::string>)

class BothLanguagesTest : public QObject {
    Q_OBJECT

  private slots:
    // As the rows expect: an asked value beats a stored one, which beats the locale. A locale
    // counts as English only as "en" or "en_..." ("eng" does not); C, POSIX and other locales give
    // Serbian; an unknown stored "de" falls back to the locale, and an unknown asked "EN" falls
    // back to the stored "en".
    void theLanguageChosen_data() {
        QTest::addColumn<std::optional<std::string>>("asked");
        QTest::addColumn<std::string>("stored");
        QTest::addColumn<std::string>("locale");
        QTest::addColumn<Language>("expected");
        const std::optional<std::string> none;
        QTest::newRow("English system")
            << none << std::string() << std::string("en_US") << Language::English;
        QTest::newRow("English, no country")
            << none << std::string() << std::string("en") << Language::English;
        QTest::newRow("C locale") << none << std::string() << std::string("C") << Language::Serbian;
        QTest::newRow("POSIX locale")
            << none << std::string() << std::string("POSIX") << Language::Serbian;
        QTest::newRow("Serbian system")
            << none << std::string() << std::string("sr_RS") << Language::Serbian;
        QTest::newRow("German system")
            << none << std::string() << std::string("de_DE") << Language::Serbian;
        QTest::newRow("a word that starts with en")
            << none << std::string() << std::string("eng") << Language::Serbian;
        QTest::newRow("stored over the system")
            << none << std::string("sr") << std::string("en_GB") << Language::Serbian;
        QTest::newRow("stored English on C")
            << none << std::string("en") << std::string("C") << Language::English;
        QTest::newRow("unknown stored value")
            << none << std::string("de") << std::string("en_US") << Language::English;
        QTest::newRow("asked over stored") << std::optional<std::string>("sr") << std::string("en")
                                           << std::string("en_US") << Language::Serbian;
        QTest::newRow("unknown asked value")
            << std::optional<std::string>("EN") << std::string("en") << std::string("C")
            << Language::English;
    }
    void theLanguageChosen() {
        QFETCH(std::optional<std::string>, asked);
        QFETCH(std::string, stored);
        QFETCH(std::string, locale);
        QFETCH(Language, expected);
        // The view refers to asked, which lives until the function returns.
        const std::optional<std::string_view> askedView =
            asked ? std::optional<std::string_view>(*asked) : std::nullopt;
        QCOMPARE(texts::chooseLanguage(askedView, stored, locale), expected);
    }

    void pluralForms() {
        // The third form is marked with "!" so that it can be told from the first, which is the
        // same word.
        const auto serbian = [](std::int64_t n) {
            return std::string(texts::serbianPlural(n, "razlika", "razlike", "razlika!"));
        };
        // As the table reads, the last digit decides (1 gives the first form, 2 to 4 the second,
        // others the third), except that last two digits of 11 to 14 always give the third: 21
        // takes the first, 111 the third, 122 the second.
        for (const auto& [count, form] : {std::pair{0, "razlika!"},
                                          {1, "razlika"},
                                          {2, "razlike"},
                                          {4, "razlike"},
                                          {5, "razlika!"},
                                          {11, "razlika!"},
                                          {12, "razlika!"},
                                          {14, "razlika!"},
                                          {21, "razlika"},
                                          {22, "razlike"},
                                          {101, "razlika"},
                                          {111, "razlika!"},
                                          {112, "razlika!"},
                                          {122, "razlike"}}) {
            QCOMPARE(serbian(count), std::string(form));
        }
        QCOMPARE(texts::window(Language::Serbian).differenceCount(22), "22 razlike");
        // English has only the singular for 1; both 0 and 21 take the plural.
        QCOMPARE(texts::window(Language::English).differenceCount(1), "1 difference");
        QCOMPARE(texts::window(Language::English).differenceCount(0), "0 differences");
        QCOMPARE(texts::window(Language::English).differenceCount(21), "21 differences");
    }

    // The tables hold keys: a tool tip reads in the language shown now.
    void tablesFollowTheLanguage() {
        // The index passed to at() is one below the button number.
        const ToolButton& load = toolBar.at(button::load - 1);
        QCOMPARE(load.toolTip.text(Language::Serbian), "Datoteka u bafer");
        QCOMPARE(load.toolTip.text(Language::English), "File into buffer");
        const ShownIn english(Language::English);
        // With English set, comparing the tool tip with a plain string reads it in the current
        // language.
        QVERIFY(load.toolTip == "File into buffer");
        QVERIFY(toolBar.at(0).toolTip.empty());
    }

    // Six kinds times two languages give twelve rows.
    void everyOperationInEachLanguage_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<Language>("language");
        for (const auto& [kind, name] : {std::pair{Kind::Read, "read"},
                                         {Kind::VerifyDifference, "verify with a difference"},
                                         {Kind::NotBlank, "blank check of a written chip"},
                                         {Kind::Program, "program"},
                                         {Kind::NoProgrammer, "programmer switched off"},
                                         {Kind::FileError, "missing file"}}) {
            QTest::addRow("%s, Serbian", name) << kind << Language::Serbian;
            QTest::addRow("%s, English", name) << kind << Language::English;
        }
    }
    void everyOperationInEachLanguage() {
        QFETCH(Kind, kind);
        QFETCH(Language, language);
        const Language other =
            language == Language::English ? Language::Serbian : Language::English;

        const std::vector<std::string> window = windowShows(kind, language);
        // Comparing the joined list with an empty string makes a failure print each leaked word
        // and its text.
        QCOMPARE(leaked(window, language).join("; "), QString());
        // A run in the other language must show something different; a text that stays the same in
        // both languages would otherwise pass the leak check.
        QVERIFY2(window != windowShows(kind, other), "the window shows the same in both");

        const CliRun text = cliRun(kind, language, false);
        // Empty output would make the leak check pass on nothing.
        QVERIFY(!(text.out + text.err).empty());
        QCOMPARE(leaked({text.out, text.err}, language).join("; "), QString());
        QVERIFY(text.out + text.err !=
                cliRun(kind, other, false).err + cliRun(kind, other, false).out);

        // Scripts read the same keys, error names and exit codes in either language; only the
        // message is in the language chosen.
        const CliRun json = cliRun(kind, language, true);
        const CliRun otherJson = cliRun(kind, other, true);
        // Only stderr is checked for leaks here: stdout holds the JSON, whose keys are the same in
        // both languages, and its message is checked on its own below.
        QCOMPARE(leaked({json.err}, language).join("; "), QString());
        const QJsonObject object = jsonOf(json.out);
        const QJsonObject otherObject = jsonOf(otherJson.out);
        // Exit codes must match across languages and between the text and JSON modes.
        QCOMPARE(json.exitCode, otherJson.exitCode);
        QCOMPARE(json.exitCode, text.exitCode);
        QCOMPARE(object.keys(), otherObject.keys());
        // The error name and the result must match in both languages; only the message may differ.
        QCOMPARE(object.value("error"), otherObject.value("error"));
        QCOMPARE(object.value("result"), otherObject.value("result"));
        const std::string message = object.value("message").toString().toStdString();
        QVERIFY(!message.empty());
        QCOMPARE(leaked({message}, language).join("; "), QString());
    }

    // A usage error is told in the language asked for, even when --lang comes last, and an
    // unknown language is itself a usage error.
    void usageErrorsInTheLanguageAsked() {
        CliRig rig;
        // --lang given after the command still sets the language of the error.
        QCOMPARE(rig.run({"frobnicate", "--lang", "en"}), ExitCode::BadInput);
        QCOMPARE(rig.console.err_, "Unknown command: frobnicate\nHelp: korvanel-cli --help\n");
        CliRig serbian;
        QCOMPARE(serbian.run({"--lang=sr", "frobnicate"}), ExitCode::BadInput);
        QCOMPARE(serbian.console.err_,
                 "Nepoznata komanda: frobnicate\nPomoc: korvanel-cli --help\n");
        CliRig unknown;
        // An unknown language is reported in Serbian, listing the known codes.
        QCOMPARE(unknown.run({"--lang", "de", "parts"}), ExitCode::BadInput);
        QCOMPARE(unknown.console.err_,
                 "Nepoznat jezik: de (poznati: sr, en)\nPomoc: korvanel-cli --help\n");
        // A value of another option is not --lang, whatever it is named.
        CliRig value;
        // --log takes the next token as its value, so the first --lang is used up there,
        // "frobnicate" becomes the command, and the later "--lang en" sets English.
        QCOMPARE(value.run({"--log", "--lang", "frobnicate", "--lang", "en"}), ExitCode::BadInput);
        QCOMPARE(value.console.err_, "Unknown command: frobnicate\nHelp: korvanel-cli --help\n");
        // The command-line runs leave the global language changed, so Serbian is set again for the
        // tests that follow.
        texts::useLanguage(Language::Serbian);
    }
};

// The tests run without a GUI application.
QTEST_GUILESS_MAIN(BothLanguagesTest)
#include "both_languages_test.moc"
