// SPDX-License-Identifier: GPL-3.0-or-later
#include "texts/WindowTexts.h"

#include "texts/NumberText.h"
#include "texts/Plural.h"
#include "texts/Version.h"

namespace korvanel::texts {

// As with the shared texts, extern gives this const table external linkage so other translation
// units can name it. Strings such as the title are joined to KORVANEL_VERSION by literal
// concatenation at compile time, so that macro has to expand to a string literal.
extern const WindowTexts serbianWindowTexts;
const WindowTexts serbianWindowTexts{
    .titleText = "Korvanel V" KORVANEL_VERSION,
    .designedCaption = "Univerzalni Korvanel V" KORVANEL_VERSION,
    .captionSeparator = " - ",
    .bufferEmpty = "P r a z a n",
    .bufferFromChip = "Novi chip",
    .openError = [](int port) -> std::string {
        // The port is a COM number, not a device name: 3 gives "Greska pri otvaranju COM3 porta
        // !".
        return "Greska pri otvaranju COM" + std::to_string(port) + " porta !";
    },
    .selectPort = "Selektujte raspoloziv COM port !\r(Opcije -> Selekcija COM porta)",
    .noPartSelected = "Nije selektovan model chipa !",
    .bufferTooLargeForChip = "Fajl u baferu veci je od selektovanog cipa !!!",
    .statusProgramming = "P R O G R A M I R A N J E",
    .statusVerifying = "V E R I F I K A C I J A",
    .statusBlankCheck = "P R A Z A N ???",
    .statusReading = "C I T A N J E",
    .statusOk = "OK",
    .firstError = [](std::int32_t address, long long share) -> std::string {
        // Both numbers are printed exactly as passed, with no scaling: address 17 and share 25
        // give "Mesto prve greske na 17. adresi, ukupno 25% gresaka !!". The period after the
        // address marks a Serbian ordinal.
        return "Mesto prve greske na " + std::to_string(address) + ". adresi, ukupno " +
               std::to_string(share) + "% gresaka !!";
    },
    .percentText = [](int percent) -> std::string { return std::to_string(percent) + " %"; },
    .verifyFailed = "Greska u VERIFIKACIJI",
    .chipNotBlank = "CHIP NIJE PRAZAN !!!",
    .loadDialogTitle = "Upis datoteke u bafer",
    .loadDialogFilter = "Binarni fajlovi (*.bin)|*.bin|Svi fajlovi (*.*)|*.*",
    .saveDialogTitle = "Save - bafer u fajl",
    .saveDialogFilter = "Binarni fajl (*.bin)|*.bin",
    .saveDialogFileName = "novi1.bin",
    .fileTooLarge = [](std::size_t maxBytes) -> std::string {
        // maxBytes is printed in plain decimal, so 32768 gives "Fajl je prevelik za bafer: najvise
        // 32768 bajtova !".
        return "Fajl je prevelik za bafer: najvise " + std::to_string(maxBytes) + " bajtova !";
    },
    .saveFailed = [](const std::string& path, const std::string& reason) -> std::string {
        // The path stays on the first line and the caller's reason goes on a second line after \r.
        return "Greska pri snimanju fajla " + path + " !\r" + reason;
    },
    .loadFailed = [](const std::string& path, const std::string& reason) -> std::string {
        // Same layout as saveFailed: the path on the first line, the reason after \r.
        return "Greska pri ucitavanju fajla " + path + " !\r" + reason;
    },
    .fileReadOnly = "fajl je zasticen od upisa",
    .saveNameMissing = [](const std::string& path) -> std::string {
        // The quotes around the path keep an empty name visible as "" instead of leaving nothing
        // after the colon.
        return "Nije zadato ime fajla: \"" + path + "\" !";
    },
    .menuBuffer = "&Bafer",
    .menuLoad = "Upis u bafer",
    .menuSave = "Bafer u fajl",
    .menuClear = "Isprazni",
    .menuExit = "&Kraj",
    .menuProgram = "&Program",
    .menuProgramming = "Programiranje",
    .menuVerify = "Verifikacija",
    .menuBlank = "Prazan ?",
    .menuRead = "Chip u bafer",
    .menuOptions = "&Opcije",
    .menuPort = "Selekcija COM porta",
    .menuOther = "Ostalo",
    .menuAbout = "Autor programa",
    .tipList = "Selekcija chipa",
    .suffixFrame = "Sufiks: ",
    .suffixBox = "(93 - -) X",
    .tipSuffixBox = "Familija 93xx moze imati sufiks \"X\" !",
    .selectedFrame = " Selektovani model: ",
    .tipPackage = "Pin #1 GORE !!!",
    .modelLabel = "MODEL:",
    .familyLabel = "Selekcija FAMILIJE",
    .bufferLabel = "BAFER:",
    .tipBuffer = "Sadrzaj bafera",
    .statusLabel = "Status:",
    .loadDialogFilterFormats =
        "Intel HEX fajlovi (*.hex;*.ihx;*.ihex)|*.hex;*.ihx;*.ihex"
        "|S-record fajlovi (*.srec;*.s19;*.s28;*.s37;*.mot)|*.srec;*.s19;*.s28;*.s37;*.mot",
    .loadDialogFilterSupported =
        "Svi podrzani (*.bin;*.hex;*.ihx;*.ihex;*.srec;*.s19;*.s28;*.s37;*.mot)"
        "|*.bin;*.hex;*.ihx;*.ihex;*.srec;*.s19;*.s28;*.s37;*.mot",
    .saveDialogFilterFormats = "Intel HEX fajl (*.hex)|*.hex;*.ihx;*.ihex"
                               "|S-record fajl (*.srec)|*.srec;*.s19;*.s28;*.s37;*.mot",
    .unsavedEdits = "Izmene u baferu nisu snimljene. Nastaviti?",
    .bufferEdited = " (izmenjen)",
    .bufferEditedWithoutFile = "Izmenjen bafer",
    .answerYes = "Da",
    .answerNo = "Ne",
    .menuTools = "&Alati",
    .menuHexView = "Pregled bafera",
    .hexViewTitle = "Pregled bafera",
    .hexAddressLabel = "Adresa:",
    .hexGoTo = "Idi",
    .hexFindLabel = "Trazi:",
    .hexFindAsHex = "hex",
    .hexFindAsText = "tekst",
    .hexFindNext = "Nadji",
    .hexFillFrom = "Popuni od:",
    .hexFillTo = "do:",
    .hexFillValue = "vrednoscu:",
    .hexFill = "Popuni",
    .hexLength = "Duzina: ",
    .hexOfChip = " / ",
    .hexBytes = " bajtova",
    .hexCrc = "CRC-32: ",
    .hexSum = "Suma: ",
    .hexBadAddress = "Neispravna adresa !",
    .hexAddressOutside = "Adresa je van bafera !",
    .hexBadSearch = "Neispravan unos za pretragu !",
    .hexNotFound = "Nije nadjeno.",
    .hexBadValue = "Neispravna vrednost !",
    .hexBadRange = "Neispravan opseg adresa !",
    .hexEditRefused = "Izmena nije moguca !",
    .hexUndo = "Opozovi",
    .hexRedo = "Ponovi",
    .hexChanged = "Izmenjeno: ",
    .hexBadPaste = "Neispravan sadrzaj za lepljenje !",
    .hexCompare = "Uporedi sa fajlom...",
    .hexPreviousDifference = "Prethodna",
    .hexNextDifference = "Sledeca",
    .hexEndComparison = "Zavrsi poredjenje",
    .hexDifferenceAddress = "Adresa",
    .hexDifferenceBuffer = "Bafer",
    .hexDifferenceFile = "Fajl",
    .hexDifferences = [](const std::string& file, std::size_t count) -> std::string {
        // A count of zero gets its own sentence instead of reading "...: 0".
        if (count == 0) {
            return "Bafer je isti kao fajl " + file + ".";
        }
        // File "a.bin" with 5 differences gives "Razlika sa fajlom a.bin: 5". Unlike
        // differenceCount, no plural noun follows the number.
        return "Razlika sa fajlom " + file + ": " + std::to_string(count);
    },
    .menuCompare = "Uporedi sa fajlom...",
    .compareDialogTitle = "Uporedi sa fajlom",
    .aboutCaption = "Autor",
    .aboutProduct = "SERIAL Korvanel",
    .aboutVersion = "Verzija " KORVANEL_VERSION,
    .aboutMaker = "Korvanel tim",
    .aboutPhone = "tel: +381 11 000 0000",
    .aboutEmail = "e-mail: podrska@korvanel.example",
    .aboutOk = "OK",
    .aboutLicence = "Licenca: GNU GPL, verzija 3 ili novija",
    .tipLoad = "Datoteka u bafer",
    .tipSave = "Bafer u datoteku",
    .descSave = "Memorisanje fajla",
    .tipClear = "Praznjenje bafera",
    .tipProgram = "Programiranje cipa sadrzajem bafera",
    .descProgram = "Programiranje",
    .tipVerify = "Verifikacija: cip=bafer ?",
    .descVerify = "Verifikovanje",
    .tipBlank = "Provera: prazan cip ?",
    .descBlank = "Provera praznog cipa",
    .tipRead = "Upis sadrzaja cipa u bafer",
    .descRead = "Citanje iz cipa",
    .tipFamilyIic = "familija 24xx, SDA25xx, 85Cxx",
    .tipFamilyMware = "familija 93xx, 59C11, CAT35Cxxx",
    .tipFamilySpi = "familija 25xxx",
    .tipFamilyOther = "MDA, NVM, SDA2506",
    .menuPortSetup = "Podesavanje portova...",
    .portSetupTitle = "Podesavanje portova",
    .portSetupHint =
        "Za svaki COM broj izaberite pronadjeni port, upisite ime uredjaja ili \"simulator\".",
    .portSetupRescan = "Osvezi spisak",
    .portSetupCancel = "Odustani",
    .portSetupSaveFailed = "Podesavanja portova nisu snimljena !",
    .portSetupFoundNone = "Nije pronadjen nijedan serijski port.",
    .portSetupFoundStart = "Pronadjeno portova: ",
    .portSimulator = "ugradjeni simulator programera",
    .portMissing = "nije pronadjen",
    .portSerialNumber = "ser. br. ",
    .portUsbIds = "USB ",
    .portLinksTo = " -> ",
    .linkPortClosed = "port nije otvoren",
    .linkNotIdentified = "programer nije identifikovan",
    .linkIdentified = "programer identifikovan",
    .linkLost = "veza sa programerom izgubljena",
    .linkQuiet = "cekanje da programer odustane od prekinutog prenosa",
    .identNoReply = [](long long milliseconds) -> std::string {
        // The wait is shown in milliseconds as given: 500 gives "nema odgovora u roku od 500 ms".
        return "nema odgovora u roku od " + std::to_string(milliseconds) + " ms";
    },
    .identWrongReply = [](std::uint8_t reply, std::uint8_t expected) -> std::string {
        // Both the received and the expected byte go through hexByte, so they appear side by side
        // in the same notation.
        return "pogresan odgovor " + hexByte(reply) + " (ocekivan " + hexByte(expected) + ")";
    },
    .identDsrLow = "DSR nije aktivan (programer iskljucen ili odvojen)",
    .causeSeparator = ": ",
    .progressOf = " / ",
    .progressBytes = " bajtova",
    .progressLeft = ", preostalo ",
    .openPermissionHint =
        "Korisnik nema pravo pristupa portu: dodajte ga u grupu dialout\r(sudo usermod -aG dialout "
        "$USER) i ponovo se prijavite.",
    .soleAdapterStart = "Pronadjen je USB adapter ",
    .soleAdapterEnd = ";\rpodesite ga u Opcije -> Podesavanje portova...",
    .menuStop = "Prekini",
    .notRegularFile = [](const std::string& path) -> std::string {
        // The path and " !" follow the prefix directly, with no quotes.
        return "Nije obican fajl: " + path + " !";
    },
    .menuLog = "Dnevnik",
    .logTitle = "Dnevnik operacija",
    .logCopy = "Kopiraj",
    .logClose = "Zatvori",
    .logTime = "Vreme",
    .logOperation = "Operacija",
    .logPart = "Model",
    .logPort = "Port",
    .logResult = "Rezultat",
    .logDuration = "Trajanje",
    .logProgramming = "Programiranje",
    .logVerification = "Verifikacija",
    .logBlankCheck = "Provera praznog cipa",
    .logReading = "Citanje cipa",
    .logOk = "OK",
    .logMismatchStart = "GRESKA: prva razlika na adresi ",
    .logExpected = ", ocekivano ",
    .logRead = ", procitano ",
    .logMismatchCount = "; razlika ukupno ",
    .logNotBlankStart = "NIJE PRAZAN: prvi bajt razlicit od 0xFF na adresi ",
    .logValue = ", vrednost ",
    .logStopped = "PREKINUTO: ",
    .logUnitNotReady = "programer nije postao spreman (watchdog)",
    .logUnitSilent = "programer je prestao da salje (watchdog)",
    .logLost = "veza sa programerom izgubljena (watchdog)",
    .logUserStop = "prekinuto od strane korisnika",
    .logAfter = ", posle ",
    .logRefused = "ODBIJENO: ",
    .logNotIdentified = "programer nije identifikovan",
    .logIdentification = "Identifikacija",
    .logIdentificationFailed = "NIJE IDENTIFIKOVAN: ",
    .logBusy = "druga komanda je u toku",
    .logSeconds = " s",
    .logFile = "Fajl",
    .logCrc = "CRC-32",
    .logSizes = [](std::int64_t bufferLength, std::int64_t chipSize) -> std::string {
        // It starts with a space and a parenthesis, so it reads as a suffix to other log text:
        // 40000 and 32768 give " (bafer 40000 bajtova, cip 32768 bajtova)".
        return " (bafer " + std::to_string(bufferLength) + " bajtova, cip " +
               std::to_string(chipSize) + " bajtova)";
    },
    .menuJsonLog = "JSON dnevnik...",
    .menuJsonLogTo = [](std::string_view fileName) -> std::string {
        // The file name follows the fixed label, as in "JSON dnevnik: korvanel.jsonl".
        return "JSON dnevnik: " + std::string(fileName);
    },
    .jsonLogDialogTitle = "JSON dnevnik - dopisivanje u fajl",
    .jsonLogDialogFilter = "JSON dnevnik (*.jsonl;*.log)|*.jsonl;*.log|Svi fajlovi (*.*)|*.*",
    .jsonLogFileName = "korvanel.jsonl",
    .jsonLogChoiceNotStored =
        "Izbor JSON dnevnika nije sacuvan u podesavanjima: vazi samo do izlaza iz programa",
    .jsonLogUnwritable = [](std::string_view path, std::string_view reason) -> std::string {
        // Path and reason are joined by ": " on a single line, unlike the load and save errors,
        // which split at \r.
        return "JSON dnevnik nije upisan u " + std::string(path) + ": " + std::string(reason);
    },
    .outcomeProgramming = "Programiranje",
    .outcomeVerification = "Verifikacija",
    .outcomeBlankCheck = "Prazan",
    .outcomeReading = "Citanje",
    .outcomeOk = "OK",
    .outcomeBlank = "da",
    .outcomeStopped = "Prekinuto",
    .outcomePartlyWritten = "Prekinuto: cip je mozda delimicno programiran",
    .outcomeUnitSilent = "programer ne odgovara",
    .outcomeLost = "veza izgubljena",
    .outcomeRefused = "odbijeno",
    .outcomeNoPart = "odbijeno, nije selektovan model",
    .outcomeUnitOff = "odbijeno, programer nije ukljucen",
    .outcome = [](std::string_view operation, std::string_view what) -> std::string {
        // Joins an operation name to its result: "Verifikacija" and "OK" give "Verifikacija: OK".
        return std::string(operation) + ": " + std::string(what);
    },
    .differenceCount = [](std::int64_t count) -> std::string {
        // serbianPlural chooses one of the three noun forms from the count. The first and third
        // forms are the same word here, so only the second can differ.
        return std::to_string(count) + " " +
               std::string(serbianPlural(count, "razlika", "razlike", "razlika"));
    },
    .outcomeMismatch = [](std::int64_t count, std::string_view firstAddress) -> std::string {
        // This lambda also captures nothing, so it reaches differenceCount through
        // window(Language::Serbian). The first address arrives already formatted as text and is
        // inserted unchanged.
        return window(Language::Serbian).differenceCount(count) + ", prva na " +
               std::string(firstAddress);
    },
    .outcomeNotBlank = [](std::string_view firstAddress) -> std::string {
        // As in outcomeMismatch, the caller formats the address text; only the fixed words around
        // it come from here.
        return "ne, prvi bajt " + std::string(firstAddress);
    },
    .outcomeTooLarge = [](std::int64_t bufferLength, std::int64_t chipSize) -> std::string {
        // 40000 and 32768 give "bafer 40000 > cip 32768 bajtova", with the unit written once,
        // after the chip size.
        return "bafer " + std::to_string(bufferLength) + " > cip " + std::to_string(chipSize) +
               " bajtova";
    },
    .menuLanguage = "Jezik / Language",
    .languageSerbian = "Srpski",
    .languageEnglish = "English",
    .languageAtNextStart = "Jezik ce biti promenjen pri sledecem pokretanju programa.",
    .languageNotStored = "Izbor jezika nije sacuvan u podesavanjima !",
};

} // namespace korvanel::texts
