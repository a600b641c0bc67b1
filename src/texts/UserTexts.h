// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "buffer/formats/FileFormat.h"
#include "texts/NumberText.h"
#include "texts/Version.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Every text the user sees, spelled exactly as shown. Lines within a message are separated by
// a carriage return alone.
namespace korvanel::texts {

// Adjacent literals join at compile time, so KORVANEL_VERSION must expand to a string literal for
// this line and the others that append it.
inline constexpr std::string_view titleText = "Korvanel V" KORVANEL_VERSION;
inline constexpr std::string_view designedCaption = "Univerzalni Korvanel V" KORVANEL_VERSION;
// A spaced dash, for placing between two parts of a caption.
inline constexpr std::string_view captionSeparator = " - ";

// Buffer source
inline constexpr std::string_view bufferEmpty = "P r a z a n";
// A label for the buffer's source, like bufferEmpty above, whose spaces between letters are part
// of the text and are shown as written.
inline constexpr std::string_view bufferFromChip = "Novi chip";

// Port selection and identification
inline std::string openError(int port) {
    // The number follows "COM" with no space: port 3 gives "Greska pri otvaranju COM3 porta !".
    return "Greska pri otvaranju COM" + std::to_string(port) + " porta !";
}
// Two lines split by a lone carriage return; the second gives the menu path, the same words as
// menuOptions and menuPort without their &.
inline constexpr std::string_view selectPort =
    "Selektujte raspoloziv COM port !\r(Opcije -> Selekcija COM porta)";
inline constexpr std::string_view programmerOff = "Programer NIJE UKLJUCEN !";
inline constexpr std::string_view versionMismatch =
    "VERZIJA PROGRAMA NE ODGOVARA VERZIJI PROGRAMERA !!!";
// "\r\r" leaves an empty line before the list of causes, and each cause then sits on a line of its
// own.
inline constexpr std::string_view programmerLost =
    "Programer nije u funkciji !\r\rMOGUCI RAZLOZI:\rNapajanje;\rSerijski kabl;\rSelekcija COM "
    "porta.";

// Operations
inline constexpr std::string_view noPartSelected = "Nije selektovan model chipa !";
inline constexpr std::string_view bufferTooLargeForChip =
    "Fajl u baferu veci je od selektovanog cipa !!!";
// The spaces between letters are part of each status text, kept as in bufferEmpty.
inline constexpr std::string_view statusProgramming = "P R O G R A M I R A N J E";
inline constexpr std::string_view statusVerifying = "V E R I F I K A C I J A";
inline constexpr std::string_view statusBlankCheck = "P R A Z A N ???";
inline constexpr std::string_view statusReading = "C I T A N J E";
inline constexpr std::string_view statusOk = "OK";
// The first mismatch's zero-based address and the share of mismatching bytes in whole percent.
inline std::string firstError(std::int32_t address, long long share) {
    // The address is written in decimal only, with a period after it as an ordinal: address 500
    // and share 3 give "Mesto prve greske na 500. adresi, ukupno 3% gresaka !!".
    return "Mesto prve greske na " + std::to_string(address) + ". adresi, ukupno " +
           std::to_string(share) + "% gresaka !!";
}
inline std::string percentText(int percent) {
    // A space goes before the sign: 42 gives "42 %".
    return std::to_string(percent) + " %";
}
inline constexpr std::string_view verifyFailed = "Greska u VERIFIKACIJI";
inline constexpr std::string_view chipNotBlank = "CHIP NIJE PRAZAN !!!";

// Buffer files
inline constexpr std::string_view loadDialogTitle = "Upis datoteke u bafer";
// Each dialog filter is a run of description|pattern pairs joined by '|', with the several
// patterns of one entry split by ';'.
inline constexpr std::string_view loadDialogFilter =
    "Binarni fajlovi (*.bin)|*.bin|Svi fajlovi (*.*)|*.*";
inline constexpr std::string_view saveDialogTitle = "Save - bafer u fajl";
inline constexpr std::string_view saveDialogFilter = "Binarni fajl (*.bin)|*.bin";
// The name offered when the save dialog opens.
inline constexpr std::string_view saveDialogFileName = "novi1.bin";
inline std::string fileTooLarge(std::size_t maxBytes) {
    // maxBytes is written in full decimal: 65536 gives "Fajl je prevelik za bafer: najvise 65536
    // bajtova !".
    return "Fajl je prevelik za bafer: najvise " + std::to_string(maxBytes) + " bajtova !";
}
inline std::string saveFailed(const std::string& path, const std::string& reason) {
    // The reason goes on a second line after the lone carriage return; the path is shown as given,
    // without quotes.
    return "Greska pri snimanju fajla " + path + " !\r" + reason;
}
inline std::string loadFailed(const std::string& path, const std::string& reason) {
    // The same shape as saveFailed, with only the verb changed.
    return "Greska pri ucitavanju fajla " + path + " !\r" + reason;
}
// Lower-case and without closing punctuation, like the reasons below, so it can stand as the
// reason after saveFailed's or loadFailed's line break.
inline constexpr std::string_view fileReadOnly = "fajl je zasticen od upisa";
// The system's reasons a file or a port would not open, for the common causes.
inline constexpr std::string_view fileMissing = "fajl ne postoji";
inline constexpr std::string_view fileAccessDenied = "pristup nije dozvoljen";
inline constexpr std::string_view fileBusy = "fajl je zauzet";
inline constexpr std::string_view fileIsFolder = "to je folder";
inline constexpr std::string_view fileFolderMissing = "folder ne postoji";
inline constexpr std::string_view fileNotRegular = "nije obican fajl";
// The device's name comes first: "/dev/ttyUSB0" gives "/dev/ttyUSB0 ne postoji".
inline std::string deviceMissing(std::string_view device) {
    return std::string(device) + " ne postoji";
}
inline std::string deviceAccessDenied(std::string_view device) {
    return "pristup " + std::string(device) + " nije dozvoljen";
}
inline std::string notSerialPort(std::string_view device) {
    // The same pattern as deviceMissing: the device first, then the fragment, with no closing
    // punctuation.
    return std::string(device) + " nije serijski port";
}
inline std::string saveNameMissing(const std::string& path) {
    // The path is quoted, so an empty one still shows as a visible pair of quotes.
    return "Nije zadato ime fajla: \"" + path + "\" !";
}

// Main window
inline constexpr std::string_view menuBuffer = "&Bafer";
inline constexpr std::string_view menuLoad = "Upis u bafer";
inline constexpr std::string_view menuSave = "Bafer u fajl";
inline constexpr std::string_view menuClear = "Isprazni";
inline constexpr std::string_view menuExit = "&Kraj";
inline constexpr std::string_view menuProgram = "&Program";
inline constexpr std::string_view menuProgramming = "Programiranje";
inline constexpr std::string_view menuVerify = "Verifikacija";
inline constexpr std::string_view menuBlank = "Prazan ?";
inline constexpr std::string_view menuRead = "Chip u bafer";
inline constexpr std::string_view menuOptions = "&Opcije";
inline constexpr std::string_view menuPort = "Selekcija COM porta";
inline constexpr std::string_view menuOther = "Ostalo";
inline constexpr std::string_view menuAbout = "Autor programa";

inline constexpr std::string_view tipList = "Selekcija chipa";
inline constexpr std::string_view suffixFrame = "Sufiks: ";
inline constexpr std::string_view suffixBox = "(93 - -) X";
// The escaped quotes show the X in quotes; this tip and suffixBox name the 93xx family, whose
// parts may carry the X suffix.
inline constexpr std::string_view tipSuffixBox = "Familija 93xx moze imati sufiks \"X\" !";
inline constexpr std::string_view selectedFrame = " Selektovani model: ";
inline constexpr std::string_view tipPackage = "Pin #1 GORE !!!";
inline constexpr std::string_view modelLabel = "MODEL:";
inline constexpr std::string_view familyFrame = "Frame4";
inline constexpr std::string_view familyLabel = "Selekcija FAMILIJE";
inline constexpr std::string_view bufferLabel = "BAFER:";
inline constexpr std::string_view tipBuffer = "Sadrzaj bafera";
inline constexpr std::string_view statusLabel = "Status:";

// File formats, recent files and unsaved edits
inline constexpr std::string_view loadDialogFilterFormats =
    "Intel HEX fajlovi (*.hex;*.ihx;*.ihex)|*.hex;*.ihx;*.ihex"
    "|S-record fajlovi (*.srec;*.s19;*.s28;*.s37;*.mot)|*.srec;*.s19;*.s28;*.s37;*.mot";
// Offered before the others, so one choice shows every file the buffer can load.
inline constexpr std::string_view loadDialogFilterSupported =
    "Svi podrzani (*.bin;*.hex;*.ihx;*.ihex;*.srec;*.s19;*.s28;*.s37;*.mot)"
    "|*.bin;*.hex;*.ihx;*.ihex;*.srec;*.s19;*.s28;*.s37;*.mot";
// The second literal opens with '|' because adjacent literals join with nothing between them and
// the pairs must stay apart; each description names one extension, while its pattern accepts every
// extension of the format.
inline constexpr std::string_view saveDialogFilterFormats =
    "Intel HEX fajl (*.hex)|*.hex;*.ihx;*.ihex"
    "|S-record fajl (*.srec)|*.srec;*.s19;*.s28;*.s37;*.mot";
// badFile chooses one of these decode reasons from a DecodeError's failure; each is a lower-case
// fragment that badFile ends with " !".
inline constexpr std::string_view badCharacter = "nedozvoljen znak";
inline constexpr std::string_view badRecord = "neispravan zapis";
inline constexpr std::string_view badChecksum = "pogresna kontrolna suma";
inline constexpr std::string_view conflictingData = "dve razlicite vrednosti na istoj adresi";
inline constexpr std::string_view missingEnd = "nedostaje zapis o kraju fajla";
inline constexpr std::string_view noData = "fajl nema nijedan zapis sa podacima";
// maxBytes in decimal, in parentheses: 1024 gives "podaci van bafera (najvise 1024 bajtova)".
inline std::string beyondLimit(std::size_t maxBytes) {
    return "podaci van bafera (najvise " + std::to_string(maxBytes) + " bajtova)";
}
// The refusal of a file whose records are broken: the file, the line and what is wrong there.
inline std::string badFile(const std::string& path, const formats::DecodeError& error,
                           std::size_t maxBytes) {
    // Starts empty and a case fills it; a failure value that none of the cases names leaves it
    // empty, and the message then ends with just " !".
    std::string reason;
    switch (error.failure) {
    case formats::DecodeFailure::BadCharacter:
        reason = badCharacter;
        break;
    case formats::DecodeFailure::BadRecord:
        reason = badRecord;
        break;
    case formats::DecodeFailure::BadChecksum:
        reason = badChecksum;
        break;
    case formats::DecodeFailure::ConflictingData:
        reason = conflictingData;
        break;
    case formats::DecodeFailure::MissingEnd:
        reason = missingEnd;
        break;
    case formats::DecodeFailure::NoData:
        reason = noData;
        break;
    case formats::DecodeFailure::BeyondLimit:
        // The only case that needs maxBytes; for every other failure the argument goes unused.
        reason = beyondLimit(maxBytes);
        break;
    }
    // A line above zero becomes a prefix, 12 giving "red 12: "; zero or less means no line is
    // known, and the prefix is left out.
    const std::string line = error.line > 0 ? "red " + std::to_string(error.line) + ": " : "";
    return "Greska u fajlu " + path + "\r" + line + reason + " !";
}
inline constexpr std::string_view unsavedEdits = "Izmene u baferu nisu snimljene. Nastaviti?";
// Starts with a space, so it can be appended right after a buffer's file name;
// bufferEditedWithoutFile below is a whole text that stands on its own.
inline constexpr std::string_view bufferEdited = " (izmenjen)";
inline constexpr std::string_view bufferEditedWithoutFile = "Izmenjen bafer";
// A name the settings would not keep byte for byte stays out of the recent files.
inline constexpr std::string_view recentNameNotKept =
    "Ime fajla nije u UTF-8 kodu: nece biti medju poslednjim fajlovima.";
// The & before each answer's first letter marks D and N as the two answers' accelerators.
inline constexpr std::string_view answerYes = "&Da";
inline constexpr std::string_view answerNo = "&Ne";
inline constexpr std::string_view menuTools = "&Alati";
inline constexpr std::string_view menuHexView = "&Pregled bafera";

// Hex view
inline constexpr std::string_view hexViewTitle = "Pregled bafera";
inline constexpr std::string_view hexAddressLabel = "Adresa:";
inline constexpr std::string_view hexGoTo = "Idi";
inline constexpr std::string_view hexFindLabel = "Trazi:";
inline constexpr std::string_view hexFindAsHex = "hex";
inline constexpr std::string_view hexFindAsText = "tekst";
inline constexpr std::string_view hexFindNext = "Nadji";
inline constexpr std::string_view hexFillFrom = "Popuni od:";
inline constexpr std::string_view hexFillTo = "do:";
inline constexpr std::string_view hexFillValue = "vrednoscu:";
inline constexpr std::string_view hexFill = "Popuni";
// hexLength, hexOfChip and hexBytes carry their own spaces, so a number placed directly after or
// between them stays apart from the words.
inline constexpr std::string_view hexLength = "Duzina: ";
inline constexpr std::string_view hexOfChip = " / ";
inline constexpr std::string_view hexBytes = " bajtova";
// hexCrc and hexSum end with a space, so a value can follow them directly.
inline constexpr std::string_view hexCrc = "CRC-32: ";
inline constexpr std::string_view hexSum = "Suma: ";
inline constexpr std::string_view hexBadAddress = "Neispravna adresa !";
inline constexpr std::string_view hexAddressOutside = "Adresa je van bafera !";
inline constexpr std::string_view hexBadSearch = "Neispravan unos za pretragu !";
inline constexpr std::string_view hexNotFound = "Nije nadjeno.";
inline constexpr std::string_view hexBadValue = "Neispravna vrednost !";
inline constexpr std::string_view hexBadRange = "Neispravan opseg adresa !";
inline constexpr std::string_view hexEditRefused = "Izmena nije moguca !";
inline constexpr std::string_view hexUndo = "Opozovi";
inline constexpr std::string_view hexRedo = "Ponovi";
// Ends with ": ", so a count or value can follow.
inline constexpr std::string_view hexChanged = "Izmenjeno: ";
inline constexpr std::string_view hexBadPaste = "Neispravan sadrzaj za lepljenje !";
// The grid's context menu.
inline constexpr std::string_view hexMenuCopy = "&Kopiraj";
inline constexpr std::string_view hexMenuPaste = "&Nalepi";
inline constexpr std::string_view hexMenuFillSelection = "&Popuni izbor...";
inline constexpr std::string_view hexMenuGoTo = "&Idi na adresu...";
inline constexpr std::string_view hexCompare = "Uporedi sa fajlom...";
inline constexpr std::string_view hexPreviousDifference = "Prethodna";
inline constexpr std::string_view hexNextDifference = "Sledeca";
inline constexpr std::string_view hexEndComparison = "Zavrsi poredjenje";
inline constexpr std::string_view hexDifferenceAddress = "Adresa";
inline constexpr std::string_view hexDifferenceBuffer = "Bafer";
inline constexpr std::string_view hexDifferenceFile = "Fajl";
// Zero differences give a sentence of their own, ending in a period; any other count is appended
// bare, with no plural word: 5 gives "Razlika sa fajlom a.bin: 5".
inline std::string hexDifferences(const std::string& file, std::size_t count) {
    if (count == 0) {
        return "Bafer je isti kao fajl " + file + ".";
    }
    return "Razlika sa fajlom " + file + ": " + std::to_string(count);
}
inline constexpr std::string_view menuCompare = "&Uporedi sa fajlom...";
inline constexpr std::string_view compareDialogTitle = "Uporedi sa fajlom";

// About box
inline constexpr std::string_view aboutCaption = "Autor";
inline constexpr std::string_view aboutProduct = "SERIAL Korvanel";
// Joined with the version at compile time, as titleText is.
inline constexpr std::string_view aboutVersion = "Verzija " KORVANEL_VERSION;
inline constexpr std::string_view aboutMaker = "Korvanel tim";
inline constexpr std::string_view aboutPhone = "tel: +381 11 000 0000";
inline constexpr std::string_view aboutEmail = "e-mail: podrska@korvanel.example";
inline constexpr std::string_view aboutOk = "OK";
inline constexpr std::string_view aboutLicence = "Licenca: GNU GPL, verzija 3 ili novija";

// Tool-bar tool tips and descriptions
inline constexpr std::string_view tipLoad = "Datoteka u bafer";
inline constexpr std::string_view tipSave = "Bafer u datoteku";
// Only some tips have a desc partner: load and clear have none.
inline constexpr std::string_view descSave = "Memorisanje fajla";
inline constexpr std::string_view tipClear = "Praznjenje bafera";
inline constexpr std::string_view tipProgram = "Programiranje cipa sadrzajem bafera";
inline constexpr std::string_view descProgram = "Programiranje";
inline constexpr std::string_view tipVerify = "Verifikacija: cip=bafer ?";
inline constexpr std::string_view descVerify = "Verifikovanje";
inline constexpr std::string_view tipBlank = "Provera: prazan cip ?";
inline constexpr std::string_view descBlank = "Provera praznog cipa";
inline constexpr std::string_view tipRead = "Upis sadrzaja cipa u bafer";
inline constexpr std::string_view descRead = "Citanje iz cipa";
// Each family tip lists the families under one of the four family buttons, in the same grouping
// the command line's --family help numbers 1 iic, 2 mware, 3 spi and 4 others.
inline constexpr std::string_view tipFamilyIic = "familija 24xx, SDA25xx, 85Cxx";
inline constexpr std::string_view tipFamilyMware = "familija 93xx, 59C11, CAT35Cxxx";
inline constexpr std::string_view tipFamilySpi = "familija 25xxx";
inline constexpr std::string_view tipFamilyOther = "MDA, NVM, SDA2506";

// Port setup, link status, stop and operation log
inline constexpr std::string_view menuPortSetup = "&Podesavanje portova...";
inline constexpr std::string_view portSetupTitle = "Podesavanje portova";
// "simulator" is quoted because it is the word typed in place of a device name, the same word
// --port takes on the command line.
inline constexpr std::string_view portSetupHint =
    "Za svaki COM broj izaberite pronadjeni port, upisite ime uredjaja ili \"simulator\".";
inline constexpr std::string_view portSetupRescan = "Osvezi spisak";
inline constexpr std::string_view portSetupCancel = "Odustani";
inline constexpr std::string_view portSetupSaveFailed = "Podesavanja portova nisu snimljena !";
inline constexpr std::string_view portSetupFoundNone = "Nije pronadjen nijedan serijski port.";
// Ends with ": ", so the count can follow.
inline constexpr std::string_view portSetupFoundStart = "Pronadjeno portova: ";
inline constexpr std::string_view portSimulator = "ugradjeni simulator programera";
inline constexpr std::string_view portMissing = "nije pronadjen";
// portSerialNumber and portUsbIds end with a space for the value after them; portLinksTo puts an
// arrow with spaces between a port and what it leads to.
inline constexpr std::string_view portSerialNumber = "ser. br. ";
inline constexpr std::string_view portUsbIds = "USB ";
inline constexpr std::string_view portLinksTo = " -> ";

// Lower-case fragments with no closing punctuation, unlike the whole sentences further down.
inline constexpr std::string_view linkPortClosed = "port nije otvoren";
inline constexpr std::string_view linkNotIdentified = "programer nije identifikovan";
inline constexpr std::string_view linkIdentified = "programer identifikovan";
inline constexpr std::string_view linkLost = "veza sa programerom izgubljena";
inline constexpr std::string_view linkQuiet = "cekanje da programer odustane od prekinutog prenosa";
// Why the identification failed, after the programmer's state in the status bar and in the log.
inline std::string identNoReply(long long milliseconds) {
    // A fragment with the wait in milliseconds: 500 gives "nema odgovora u roku od 500 ms".
    return "nema odgovora u roku od " + std::to_string(milliseconds) + " ms";
}
inline std::string identWrongReply(std::uint8_t reply, std::uint8_t expected) {
    // Both bytes go through hexByte, so 0x3F and 0x55 give "pogresan odgovor 0x3F (ocekivan
    // 0x55)".
    return "pogresan odgovor " + hexByte(reply) + " (ocekivan " + hexByte(expected) + ")";
}
inline constexpr std::string_view identDsrLow =
    "DSR nije aktivan (programer iskljucen ili odvojen)";
// The lines added below the identification's failure message: what came instead of the
// answer, what to check, and that the program ends with the port the next start tries.
inline std::string identNoReplyLine(long long milliseconds) {
    // The whole-sentence form of identNoReply: capitalised, with a period, and ending in advice on
    // the cable, the power and the port choice.
    return "Nema odgovora u roku od " + std::to_string(milliseconds) +
           " ms: proverite kabl, napajanje i izbor porta.";
}
inline std::string identWrongReplyLine(std::uint8_t reply, std::uint8_t expected) {
    // The whole-sentence form of identWrongReply, again through hexByte; it names another device
    // on the port or a programmer of another version as the cause.
    return "Stigao je bajt " + hexByte(reply) + " umesto " + hexByte(expected) +
           ": na portu je drugi uredjaj ili programer druge verzije.";
}
inline std::string identProgramEnds(int nextPort) {
    // The port number follows "COM" directly: 2 gives "Program ce se zatvoriti; sledece pokretanje
    // pokusace COM2.".
    return "Program ce se zatvoriti; sledece pokretanje pokusace COM" + std::to_string(nextPort) +
           ".";
}
// In place of that last line when the next port cannot be stored at start-up.
inline constexpr std::string_view identWindowStays =
    "Sledeci COM broj nije moguce snimiti, pa program ostaje otvoren: izaberite port "
    "(Opcije -> Selekcija COM porta).";
// Asked after that message when the buffer holds unsaved edits.
inline constexpr std::string_view unsavedEditsProgramEnds =
    "Program ce se zatvoriti i izmene ce biti izgubljene. Zatvoriti?";
// progressOf, progressBytes and progressLeft each begin with their own space or comma, so values
// can sit directly between them.
inline constexpr std::string_view causeSeparator = ": ";
inline constexpr std::string_view progressOf = " / ";
inline constexpr std::string_view progressBytes = " bajtova";
inline constexpr std::string_view progressLeft = ", preostalo ";

// Split by a lone carriage return; $USER is literal text, for the user's shell to expand when the
// command is typed.
inline constexpr std::string_view openPermissionHint =
    "Korisnik nema pravo pristupa portu: dodajte ga u grupu dialout\r(sudo usermod -aG dialout "
    "$USER) i ponovo se prijavite.";
// A device another program holds, with the holder where the system shows it.
inline std::string portBusy(std::string_view device, std::optional<long long> pid,
                            std::string_view process) {
    // Without a pid only the first clause is returned; pid 1234 with process "xyz" adds " (proces
    // 1234, xyz)", and an empty process drops the comma part.
    std::string text = "Port " + std::string(device) + " je zauzet";
    if (pid) {
        text += " (proces " + std::to_string(*pid);
        if (!process.empty()) {
            text += ", " + std::string(process);
        }
        text += ")";
    }
    return text;
}
inline constexpr std::string_view soleAdapterStart = "Pronadjen je USB adapter ";
// Begins with ';' and a carriage return, so the adapter's name sits between the two parts and the
// advice goes on a line of its own.
inline constexpr std::string_view soleAdapterEnd =
    ";\rpodesite ga u Opcije -> Podesavanje portova...";

// The & sits inside the word, marking its fourth letter as the accelerator.
inline constexpr std::string_view menuStop = "Pre&kini";

// A FIFO, a device or a kernel file: its size says nothing, and reading it may never end.
inline std::string notRegularFile(const std::string& path) {
    // The path is shown as given, between the fixed text and " !".
    return "Nije obican fajl: " + path + " !";
}

inline constexpr std::string_view menuLog = "&Dnevnik";
inline constexpr std::string_view logTitle = "Dnevnik operacija";
inline constexpr std::string_view logCopy = "Kopiraj";
inline constexpr std::string_view logClose = "Zatvori";
inline constexpr std::string_view logTime = "Vreme";
inline constexpr std::string_view logOperation = "Operacija";
inline constexpr std::string_view logPart = "Model";
inline constexpr std::string_view logPort = "Port";
inline constexpr std::string_view logResult = "Rezultat";
inline constexpr std::string_view logDuration = "Trajanje";
inline constexpr std::string_view logProgramming = "Programiranje";
inline constexpr std::string_view logVerification = "Verifikacija";
inline constexpr std::string_view logBlankCheck = "Provera praznog cipa";
inline constexpr std::string_view logReading = "Citanje cipa";
inline constexpr std::string_view logOk = "OK";
// These pieces each begin with their own comma, semicolon or space, so a log line is built by
// setting a value directly after each one.
inline constexpr std::string_view logMismatchStart = "GRESKA: prva razlika na adresi ";
inline constexpr std::string_view logExpected = ", ocekivano ";
inline constexpr std::string_view logRead = ", procitano ";
inline constexpr std::string_view logMismatchCount = "; razlika ukupno ";
// 0xFF is the value cliAboutBlank calls blank, so the first byte of any other value is the one
// reported.
inline constexpr std::string_view logNotBlankStart =
    "NIJE PRAZAN: prvi bajt razlicit od 0xFF na adresi ";
inline constexpr std::string_view logValue = ", vrednost ";
inline constexpr std::string_view logStopped = "PREKINUTO: ";
// Three stops, each marked "(watchdog)" in parentheses; logUserStop, a stop by the user, is the
// fourth and carries no such mark.
inline constexpr std::string_view logUnitNotReady = "programer nije postao spreman (watchdog)";
inline constexpr std::string_view logUnitSilent = "programer je prestao da salje (watchdog)";
inline constexpr std::string_view logLost = "veza sa programerom izgubljena (watchdog)";
inline constexpr std::string_view logUserStop = "prekinuto od strane korisnika";
inline constexpr std::string_view logAfter = ", posle ";
// Ends with ": ", so the cause can follow; logIdentificationFailed below has the same ending.
inline constexpr std::string_view logRefused = "ODBIJENO: ";
inline constexpr std::string_view logNotIdentified = "programer nije identifikovan";
inline constexpr std::string_view logIdentification = "Identifikacija";
inline constexpr std::string_view logIdentificationFailed = "NIJE IDENTIFIKOVAN: ";
inline constexpr std::string_view logBusy = "druga komanda je u toku";
// Starts with a space, so a duration value can go right before it.
inline constexpr std::string_view logSeconds = " s";
// A programming's duration with its programming and its verification: "4.2 s (2.1 s + 2.1 s)".
inline constexpr std::string_view logDurationsApart = " (";
inline constexpr std::string_view logDurationsSeparator = " + ";
inline constexpr std::string_view logDurationsEnd = ")";
inline constexpr std::string_view logFile = "Fajl";
inline constexpr std::string_view logCrc = "CRC-32";
// A refusal of a buffer larger than the chip, in the log: both sizes.
inline std::string logSizes(std::int64_t bufferLength, std::int64_t chipSize) {
    // Opens with a space and a parenthesis, so it can follow a refusal on the same line; 600 and
    // 512 give " (bafer 600 bajtova, cip 512 bajtova)".
    return " (bafer " + std::to_string(bufferLength) + " bajtova, cip " + std::to_string(chipSize) +
           " bajtova)";
}

// The JSON log: every entry of the log also appended as a line to a file the user picks.
inline constexpr std::string_view menuJsonLog = "&JSON dnevnik...";
// The menu item while the log goes to the file: its name, and a mark beside it.
inline std::string menuJsonLogTo(std::string_view fileName) {
    // Keeps the & of menuJsonLog, and the file name follows as given: "korvanel.jsonl" gives
    // "&JSON dnevnik: korvanel.jsonl".
    return "&JSON dnevnik: " + std::string(fileName);
}
inline constexpr std::string_view jsonLogDialogTitle = "JSON dnevnik - dopisivanje u fajl";
// Offers the log's two extensions first and any file second, in the same pair syntax as the other
// filters.
inline constexpr std::string_view jsonLogDialogFilter =
    "JSON dnevnik (*.jsonl;*.log)|*.jsonl;*.log|Svi fajlovi (*.*)|*.*";
// The file name first offered, one of the extensions that jsonLogDialogFilter lists.
inline constexpr std::string_view jsonLogFileName = "korvanel.jsonl";
// The chosen log could not be kept in the settings, so the choice holds only until the program
// exits.
inline constexpr std::string_view jsonLogChoiceNotStored =
    "Izbor JSON dnevnika nije sacuvan u podesavanjima: vazi samo do izlaza iz programa";
inline std::string jsonLogUnwritable(std::string_view path, std::string_view reason) {
    // The path and then the reason after a colon, both shown as given.
    return "JSON dnevnik nije upisan u " + std::string(path) + ": " + std::string(reason);
}

// The last operation's outcome in the status bar, until the next one starts: the operation's
// name, a colon and what came of it.
inline constexpr std::string_view outcomeProgramming = "Programiranje";
inline constexpr std::string_view outcomeVerification = "Verifikacija";
inline constexpr std::string_view outcomeBlankCheck = "Prazan";
inline constexpr std::string_view outcomeReading = "Citanje";
inline constexpr std::string_view outcomeOk = "OK";
inline constexpr std::string_view outcomeBlank = "da";
inline constexpr std::string_view outcomeStopped = "Prekinuto";
inline constexpr std::string_view outcomePartlyWritten =
    "Prekinuto: cip je mozda delimicno programiran";
inline constexpr std::string_view outcomeUnitSilent = "programer ne odgovara";
inline constexpr std::string_view outcomeLost = "veza izgubljena";
// The programmer's state beside it says why an operation was refused for want of one.
inline constexpr std::string_view outcomeRefused = "odbijeno";
// The refusals that name a cause repeat outcomeRefused's word before it, so they read whole
// without the programmer's state beside them.
inline constexpr std::string_view outcomeNoPart = "odbijeno, nije selektovan model";
inline constexpr std::string_view outcomeUnitOff = "odbijeno, programer nije ukljucen";
inline std::string outcome(std::string_view operation, std::string_view what) {
    // A colon and a space join the two: "Citanje" and "OK" give "Citanje: OK".
    return std::string(operation) + ": " + std::string(what);
}
// "1 razlika", "3 razlike", "12 razlika", "22 razlike"
inline std::string differenceCount(std::int64_t count) {
    // Only two forms: this word's one-form is spelled like its many-form, so 1 and 21 give
    // "razlika", as 12 does; 2 to 4 and 22 to 24 give "razlike", but 12 to 14 do not.
    const std::int64_t ones = count % 10;
    const std::int64_t tens = count % 100;
    // For a negative count % keeps the sign, so ones is negative, few is false, and the many-form
    // follows.
    const bool few = ones >= 2 && ones <= 4 && (tens < 12 || tens > 14);
    return std::to_string(count) + (few ? " razlike" : " razlika");
}
inline std::string outcomeMismatch(std::int64_t count, std::string_view firstAddress) {
    // 3 and "0x01F4 (500)" give "3 razlike, prva na 0x01F4 (500)"; firstAddress is shown as given.
    return differenceCount(count) + ", prva na " + std::string(firstAddress);
}
// After a read whose bytes repeat one block: the chip is likely smaller than the part chosen.
// parts: the family's parts of the block's size, none when the family has no such part.
inline std::string repeatsEvery(std::size_t block, const std::vector<std::string_view>& parts) {
    std::string text =
        "Sadrzaj se ponavlja na svakih " + std::to_string(block) + " bajtova: mozda je cip manji";
    // The first part opens the parenthesis, and each later part is set after ", ".
    for (std::size_t i = 0; i < parts.size(); ++i) {
        text += (i == 0 ? " (" : ", ") + std::string(parts[i]);
    }
    // "?)" is added only when a parenthesis was opened: no parts end the text at "manji", and the
    // one part "24C04" ends it with " (24C04?)".
    return text + (parts.empty() ? "" : "?)");
}
// Between an outcome and what it adds, in the status bar and the log.
inline constexpr std::string_view outcomeNoteSeparator = " - ";
inline std::string outcomeNotBlank(std::string_view firstAddress) {
    // firstAddress is shown as given, after "ne, prvi bajt ".
    return "ne, prvi bajt " + std::string(firstAddress);
}
inline std::string outcomeTooLarge(std::int64_t bufferLength, std::int64_t chipSize) {
    // Both sizes in bytes: 600 and 512 give "bafer 600 > cip 512 bajtova".
    return "bafer " + std::to_string(bufferLength) + " > cip " + std::to_string(chipSize) +
           " bajtova";
}
// Command line (korvanel-cli); its messages end with a line feed, as on a terminal.
inline constexpr std::string_view cliProgramName = "korvanel-cli";
// The help: the usage lines and the commands' summaries come from the command table.
inline constexpr std::string_view cliHelpUsageTitle = "Upotreba:\n";
// The trailing space lets a usage line follow the program name directly.
inline constexpr std::string_view cliHelpProgram = "korvanel-cli ";
// The leading line feed leaves an empty line between the usage lines and the commands.
inline constexpr std::string_view cliHelpCommandsTitle = "\nKomande:\n";
inline constexpr std::string_view cliUsageParts = "parts [--family N]";
inline constexpr std::string_view cliUsagePorts = "ports";
inline constexpr std::string_view cliUsageScan = "scan";
// Only this usage line gives the --port forms in full; the later ones shorten them to "...".
inline constexpr std::string_view cliUsageIdentify =
    "[--port DEV|COMn|simulator[:FAJL]] --part MODEL [--suffix-x] identify";
inline constexpr std::string_view cliUsageRead = "[--port ...] --part MODEL [--suffix-x] read FAJL";
inline constexpr std::string_view cliUsageVerify =
    "[--port ...] --part MODEL [--suffix-x] verify FAJL";
inline constexpr std::string_view cliUsageBlank = "[--port ...] --part MODEL [--suffix-x] blank";
inline constexpr std::string_view cliUsageProgram =
    "[--port ...] --part MODEL [--suffix-x] program FAJL [--no-verify]";
inline constexpr std::string_view cliUsageErase = "[--port ...] --part MODEL [--suffix-x] erase";
// The second line starts with spaces, so the summary continues indented.
inline constexpr std::string_view cliAboutParts =
    "spisak cipova: familija, pozicija, model, velicina, kod, kod sa X sufiksom,\n"
    "             kuciste";
inline constexpr std::string_view cliAboutPorts =
    "serijski portovi na racunaru i kuda vode COM1 do COM4";
inline constexpr std::string_view cliAboutScan =
    "trazi programer na svakom serijskom portu racunara";
inline constexpr std::string_view cliAboutIdentify = "proverava da li programer odgovara";
inline constexpr std::string_view cliAboutRead =
    "cita ceo cip u FAJL (fajl nastaje tek kad stigne ceo cip)";
inline constexpr std::string_view cliAboutVerify = "uporedjuje cip sa FAJLom";
inline constexpr std::string_view cliAboutBlank =
    "proverava da li je cip prazan (svi bajtovi 0xFF)";
// Continues on an indented second line; the refusal of an empty FILE it mentions is what
// cliEmptyImage reports.
inline constexpr std::string_view cliAboutProgram =
    "programira FAJL u cip (ostatak cipa 0xFF), pa verifikuje ceo cip;\n"
    "             prazan FAJL se odbija";
inline constexpr std::string_view cliAboutErase =
    "upisuje 0xFF u ceo cip, pa proverava da li je prazan";
// Opens with a line feed for an empty line, and "-" as FILE means standard input or output. The
// listed exit codes match ExitCode; 130 and 143 are 128 plus the numbers of SIGINT and SIGTERM, as
// interruptedBy adds them.
inline constexpr std::string_view cliHelpOptions =
    "\n"
    "FAJL - je standardni ulaz (program, verify) ili standardni izlaz (read, bez --json).\n"
    "\n"
    "Opcije:\n"
    "  --port DEV|COMn|simulator  port programera: uredjaj (/dev/ttyUSB0, COM7), COM broj\n"
    "                             preko podesavanja prozora (sekcija Ports) ili ugradjeni\n"
    "                             simulator; bez opcije COM port koji je izabran u prozoru\n"
    "  --port simulator:FAJL      simulator koji cuva cipove u FAJLu izmedju pokretanja;\n"
    "                             simulator bez FAJLa svaki put pocinje sa praznim cipom\n"
    "  --part MODEL               model cipa kao u spisku; velika i mala slova su isto,\n"
    "                             \"24C04\" ili \"24LC04\" za \"24C04/LC04\", \"24LC256-I/P\"\n"
    "                             za \"24LC256\"\n"
    "  --suffix-x                 kod sa X sufiksom (93xx)\n"
    "  --no-verify                programiranje bez verifikacije\n"
    "  --format bin|ihex|srec     format fajla: sirovi bajtovi (i raw), Intel HEX, S-record;\n"
    "                             inace po ekstenziji\n"
    "  --family N                 samo familija N (1 iic, 2 mware, 3 spi, 4 ostali)\n"
    "  --json                     rezultat kao jedan JSON objekat na standardnom izlazu\n"
    "                             (kljucevi: man korvanel-cli)\n"
    "  -q, --quiet                bez napretka i bez poruke o uspehu\n"
    "  -h, --help                 ova pomoc\n"
    "  --version                  verzija programa\n"
    "\n"
    "Izlazni kodovi:\n"
    "  0  uspeh\n"
    "  1  verifikacija nije prosla ili cip nije prazan (prva adresa i broj gresaka)\n"
    "  2  pogresna upotreba ili pogresan ulaz\n"
    "  3  programer nije nadjen, ne odgovara ili je izgubljen\n"
    "  4  greska sa fajlom\n"
    "  130, 143  prekinuto signalom (Ctrl+C, SIGTERM)\n"
    "\n"
    "Prekid (Ctrl+C) zavrsava operaciju preko istog puta kao dugme za prekid u prozoru i\n"
    "zatvara port; prekinuto programiranje ostavlja cip delimicno programiran, a prekinuto\n"
    "citanje ne upisuje fajl. Drugi Ctrl+C odmah zavrsava program.\n"
    "Podesavanja prozora se samo citaju, nikad ne menjaju.\n";
// Joined with the version at compile time, and ends with a line feed like the command-line
// messages.
inline constexpr std::string_view cliVersion = "korvanel-cli " KORVANEL_VERSION "\n";
inline constexpr std::string_view cliSeeHelp = "Pomoc: korvanel-cli --help\n";

// Takes nothing yet is a function, the same shape as CliTexts' cliNoCommand pointer.
inline std::string cliNoCommand() {
    return "Nije zadata komanda.\n";
}
inline std::string cliUnknownCommand(std::string_view word) {
    return "Nepoznata komanda: " + std::string(word) + "\n";
}
inline std::string cliUnknownOption(std::string_view option) {
    return "Nepoznata opcija: " + std::string(option) + "\n";
}
inline std::string cliOptionNeedsValue(std::string_view option) {
    return "Opcija " + std::string(option) + " trazi vrednost.\n";
}
inline std::string cliOptionRepeated(std::string_view option) {
    return "Opcija " + std::string(option) + " je zadata vise puta.\n";
}
inline std::string cliOptionNotForCommand(std::string_view option, std::string_view command) {
    return "Opcija " + std::string(option) + " ne vazi za komandu " + std::string(command) + ".\n";
}
inline std::string cliNeedsFile(std::string_view command) {
    return "Komanda " + std::string(command) + " trazi ime fajla.\n";
}
inline std::string cliExtraArgument(std::string_view argument) {
    return "Visak argumenata: " + std::string(argument) + "\n";
}
inline std::string cliNeedsPart(std::string_view command) {
    return "Komanda " + std::string(command) + " trazi model cipa: --part MODEL\n";
}
inline std::string cliBadFamily(std::string_view text) {
    // The range 1 to 4 is the one the --family help gives; text is shown as it was given, whether
    // or not it is a number.
    return "Familija mora biti broj od 1 do 4, a zadato je: " + std::string(text) + "\n";
}
inline std::string cliUnknownPart(std::string_view name, std::string_view candidates) {
    // Two lines: the unknown name on the first, and the similar models, already joined, on the
    // second.
    return "Nepoznat model cipa: " + std::string(name) +
           "\nSlicni modeli: " + std::string(candidates) + "\n";
}
inline std::string cliAmbiguousPart(std::string_view name, std::string_view candidates) {
    return "Model cipa " + std::string(name) +
           " nije jednoznacan; moguci modeli: " + std::string(candidates) + "\n";
}
inline std::string cliNoSuffixCode(std::string_view part) {
    return "Model " + std::string(part) + " nema kod sa X sufiksom (--suffix-x).\n";
}
inline std::string cliUnknownFormat(std::string_view format) {
    // Lists the four words accepted, raw being the other name for bin, as the help says.
    return "Nepoznat format fajla: " + std::string(format) + " (poznati: bin, raw, ihex, srec)\n";
}
inline std::string cliBadStoredPort(std::string_view stored) {
    // The stored value is shown in parentheses, and the user is sent to --port instead.
    return "Sacuvani COM port prozora (" + std::string(stored) +
           ") nije upotrebljiv; zadajte port opcijom --port.\n";
}
inline std::string cliBadComNumber(std::string_view port) {
    // 1 to 255 is the range that SimulatedLink::setCommPort accepts.
    return "COM broj mora biti od 1 do 255: " + std::string(port) + "\n";
}

// The parts and ports listings
inline constexpr std::string_view cliPartsHeader =
    "Familija|Pozicija|Model|Velicina|Kod|Kod X|Kuciste";
// A dash for a listing cell that has no value.
inline constexpr std::string_view cliNoSuffix = "-";
inline constexpr std::string_view cliPortsFound = "Serijski portovi na racunaru:\n";
inline constexpr std::string_view cliNoPortsFound = "  nijedan\n";
// Five column names split by '|', as cliPartsHeader splits its seven.
inline constexpr std::string_view cliPortsHeader =
    "Uredjaj|Opis|Proizvodjac|Serijski broj|USB VID:PID";
inline constexpr std::string_view cliMappingTitle =
    "COM brojevi (podesavanja prozora, sekcija Ports):\n";
// The same wording as portSimulator, for the same built-in simulator.
inline constexpr std::string_view cliMappingSimulator = "ugradjeni simulator programera";
inline constexpr std::string_view cliMappingDefault = "podrazumevani port (--port)";
inline constexpr std::string_view cliMappingMissing = "nema ga na racunaru";

// Chip commands on the command line
inline constexpr std::string_view cliLabelProgramming = "Programiranje";
inline constexpr std::string_view cliLabelVerifying = "Verifikacija";
inline constexpr std::string_view cliLabelBlankCheck = "Provera praznog cipa";
inline constexpr std::string_view cliLabelReading = "Citanje";
inline constexpr std::string_view cliLabelErasing = "Brisanje";
inline constexpr std::string_view cliLabelEraseCheck = "Provera brisanja";
// The command-line form of openPermissionHint: line feeds in place of lone carriage returns, and
// the command on a line of its own.
inline constexpr std::string_view cliDialoutHint =
    "Korisnik nema pravo pristupa portu. Dodajte ga u grupu dialout:\n"
    "  sudo usermod -aG dialout $USER\n"
    "pa se odjavite i ponovo prijavite.\n";
// cliNoReply and cliWrongReply end without a line feed, which cliOnPort adds after the port:
// cliNoReply and "COM3" give "Programer ne odgovara. (port COM3)\n".
inline constexpr std::string_view cliNoReply = "Programer ne odgovara.";
inline constexpr std::string_view cliWrongReply = "Na portu se javlja nesto sto nije programer.";
// Lower-case fragments with no line feed, for placing after the colon in cliFileUnreadable or
// cliFileUnwritable.
inline constexpr std::string_view cliReasonNotADirectory = "folder ne postoji";
inline constexpr std::string_view cliReasonIsADirectory = "to je folder";
inline constexpr std::string_view cliReasonNotWritable = "nema dozvole za upis";
inline constexpr std::string_view cliReasonNotRegular = "nije obican fajl";
inline constexpr std::string_view cliReasonEmptyName = "prazno ime fajla";
inline constexpr std::string_view cliReasonNameTooLong = "ime je predugacko";
inline constexpr std::string_view cliReasonDanglingLink = "veza pokazuje na fajl koji ne postoji";

inline std::string cliPortOpenFailed(std::string_view port, std::string_view reason) {
    // An empty reason ends the sentence with a period; otherwise ": " and the reason follow.
    return "Port " + std::string(port) + " ne moze da se otvori" +
           (reason.empty() ? std::string(".") : ": " + std::string(reason)) + "\n";
}
inline std::string cliOnPort(std::string_view message, std::string_view port) {
    return std::string(message) + " (port " + std::string(port) + ")\n";
}
inline std::string cliFileUnreadable(std::string_view path, std::string_view reason) {
    return "Fajl " + std::string(path) + " ne moze da se procita: " + std::string(reason) + "\n";
}
inline std::string cliFileUnwritable(std::string_view path, std::string_view reason) {
    return "Fajl " + std::string(path) + " ne moze da se upise: " + std::string(reason) + "\n";
}
inline std::string cliFileLargerThanChip(std::string_view path, std::string_view part,
                                         std::int64_t chipSize) {
    // chipSize in bytes, in parentheses: part "24C04" and 512 give "... veci je od cipa 24C04 (512
    // bajtova).".
    return "Fajl " + std::string(path) + " veci je od cipa " + std::string(part) + " (" +
           std::to_string(chipSize) + " bajtova).\n";
}
inline std::string cliStdoutFailed(std::string_view reason) {
    return "Greska pri pisanju na standardni izlaz: " + std::string(reason) + "\n";
}
inline constexpr std::string_view cliStdoutClosed =
    "Standardni izlaz je zatvoren; cip nije procitan.\n";
inline std::string cliIdentified(std::string_view port) {
    return "Programer odgovara na portu " + std::string(port) + ".\n";
}
inline std::string cliReadDone(std::string_view part, std::int64_t bytes, std::string_view path) {
    // The count comes before the part: 512, "24C04" and "a.bin" give "Procitano 512 bajtova iz
    // cipa 24C04 u a.bin.".
    return "Procitano " + std::to_string(bytes) + " bajtova iz cipa " + std::string(part) + " u " +
           std::string(path) + ".\n";
}
inline std::string cliVerifyOk(std::string_view part, std::string_view path) {
    return "Verifikacija OK: cip " + std::string(part) + " = " + std::string(path) + ".\n";
}
inline std::string cliProgramOk(std::string_view part, std::string_view path, bool verified) {
    // verified chooses one of two endings, and each ending brings the line feed.
    return "Programiran cip " + std::string(part) + " iz " + std::string(path) +
           (verified ? std::string(", verifikacija OK.\n") : std::string(", bez verifikacije.\n"));
}
inline std::string cliBlankOk(std::string_view part) {
    return "Cip " + std::string(part) + " je prazan (svi bajtovi 0xFF).\n";
}
inline std::string cliMismatch(std::string_view address, std::string_view expected,
                               std::string_view actual, std::int64_t count) {
    // The caller formats address, expected and actual, so this only joins them, with count last.
    return "Greska u VERIFIKACIJI: prva razlika na adresi " + std::string(address) +
           ", ocekivano " + std::string(expected) + ", procitano " + std::string(actual) +
           "; ukupno razlika: " + std::to_string(count) + ".\n";
}
inline std::string cliNotBlank(std::string_view address, std::string_view actual,
                               std::int64_t count) {
    // Like cliMismatch without an expected value, since blank means 0xFF in every byte.
    return "CHIP NIJE PRAZAN: prvi bajt razlicit od 0xFF na adresi " + std::string(address) +
           ", vrednost " + std::string(actual) +
           "; ukupno takvih bajtova: " + std::to_string(count) + ".\n";
}
inline std::string cliEraseOk(std::string_view part) {
    return "Cip " + std::string(part) + " je obrisan, provera OK (svi bajtovi 0xFF).\n";
}
inline std::string cliEraseFailed(std::string_view address, std::string_view actual,
                                  std::int64_t count) {
    // The same shape as cliNotBlank, with the erase wording.
    return "BRISANJE NIJE USPELO: prvi bajt razlicit od 0xFF na adresi " + std::string(address) +
           ", vrednost " + std::string(actual) +
           "; ukupno takvih bajtova: " + std::to_string(count) + ".\n";
}
inline std::string cliEmptyImage(std::string_view path) {
    // An empty file is refused, and the user is pointed to the erase command instead.
    return "Fajl " + std::string(path) + " nema nijedan bajt; cip se brise komandom erase.\n";
}
// --json is refused with read to standard output, because that stream carries only the chip's
// bytes.
inline constexpr std::string_view cliJsonWithReadToStdout =
    "Opcija --json ne vazi za read na standardni izlaz (-): tamo idu samo bajtovi cipa.\n";
inline constexpr std::string_view cliStoppedErasing =
    "Prekinuto: port je zatvoren, cip je mozda delimicno obrisan.\n";
// These two stopped-while-checking messages both say that the writing step had finished first.
inline constexpr std::string_view cliStoppedVerifyingProgrammed =
    "Prekinuto: programiranje je zavrseno, verifikacija je prekinuta; port je zatvoren.\n";
inline constexpr std::string_view cliStoppedCheckingErased =
    "Prekinuto: brisanje je zavrseno, provera je prekinuta; port je zatvoren.\n";
inline std::string cliBadSimulatorState(std::string_view path, std::string_view reason) {
    return "Fajl stanja simulatora " + std::string(path) +
           " nije upotrebljiv: " + std::string(reason) + "\n";
}
// Two reasons for cliBadSimulatorState's reason slot.
inline constexpr std::string_view cliReasonNotSimulatorState = "nije fajl stanja simulatora";
inline constexpr std::string_view cliReasonDamagedSimulatorState = "fajl je ostecen";
inline std::string cliSimulatorStateUnsaved(std::string_view path, std::string_view reason) {
    return "Stanje simulatora ne moze da se sacuva u " + std::string(path) + ": " +
           std::string(reason) + "\n";
}
inline std::string cliSimulatorStateBusy(std::string_view path) {
    // Another run holds the state file; the user is told to try again once it ends.
    return "Simulator " + std::string(path) +
           " koristi drugo pokretanje; pokusajte ponovo kada ono zavrsi.\n";
}
inline std::string cliStopped(bool chipTouched) {
    // chipTouched picks between a chip that may be partly programmed and no file written; both say
    // the port was closed.
    return chipTouched ? "Prekinuto: port je zatvoren, cip je mozda delimicno programiran.\n"
                       : "Prekinuto: port je zatvoren, nijedan fajl nije upisan.\n";
}
inline std::string cliProgrammingCutOff(std::int32_t sent, std::int32_t size) {
    // Counts in bytes: 128 sent of 512 gives "Programiranje je prekinuto posle 128 od 512 bajtova;
    // cip je delimicno programiran.".
    return "Programiranje je prekinuto posle " + std::to_string(sent) + " od " +
           std::to_string(size) + " bajtova; cip je delimicno programiran.\n";
}

// The scan of every port
inline constexpr std::string_view cliScanHeader = "Port|Programer";
// Cells for the scan's Programer column, beside each port.
inline constexpr std::string_view cliScanAnswered = "odgovara";
inline constexpr std::string_view cliScanSilent = "ne odgovara";
inline constexpr std::string_view cliScanNotOpened = "port ne moze da se otvori";
inline constexpr std::string_view cliScanBusy = "port je zauzet";
inline std::string cliScanHolder(std::optional<long long> pid, std::string_view process) {
    // An unknown pid shows as "?", and an empty process name drops its part: pid 1234 and "xyz"
    // give " (proces 1234, xyz)".
    return " (proces " + (pid ? std::to_string(*pid) : std::string("?")) +
           (process.empty() ? std::string() : ", " + std::string(process)) + ")";
}
inline constexpr std::string_view cliScanNoPorts = "Na racunaru nema serijskih portova.\n";
inline std::string cliScanSummary(std::size_t answered, std::size_t ports) {
    // Both counts bare, with no plural handling: 1 of 3 gives "Programer odgovara na 1 od 3
    // portova.".
    return "Programer odgovara na " + std::to_string(answered) + " od " + std::to_string(ports) +
           " portova.\n";
}

// The production line on the command line: serial numbers, the shared log, chip after chip.
inline constexpr std::string_view cliHelpLine =
    "\n"
    "Proizvodna linija (program):\n"
    "  --log FAJL                 dodaje jedan JSON red po operaciji u FAJL (deljiv izmedju\n"
    "                             vise instanci); i za identify, read, verify, blank\n"
    "  --serial-at ADR            upisuje sledeci serijski broj u sliku na adresu ADR\n"
    "                             (0x... heksadecimalno, inace decimalno)\n"
    "  --serial-bytes N           broj bajtova serijskog broja, 1 do 8 (podrazumevano 4)\n"
    "  --serial-format le|be|bcd|ascii  zapis broja (podrazumevano le)\n"
    "  --serial-file STANJE       fajl sa sledecim brojem; svaki broj se daje samo jednom\n"
    "  --repeat                   posle svakog cipa ceka sledeci (Enter, q za kraj), na\n"
    "                             kraju zbir; izlazni kod 0 samo ako su svi cipovi ispravni\n";
// Has no line feed of its own, unlike the messages around it.
inline constexpr std::string_view cliRepeatPrompt =
    "Umetnite sledeci cip i pritisnite Enter (q za kraj)";
inline constexpr std::string_view cliSerialNeedsAtAndFile =
    "Serijski broj trazi obe opcije --serial-at i --serial-file.\n";
inline std::string cliBadSerialAddress(std::string_view text) {
    // The rejected text is shown in quotes, as in the two messages after it.
    return "Adresa serijskog broja \"" + std::string(text) + "\" nije broj.\n";
}
inline std::string cliBadSerialBytes(std::string_view text) {
    return "Broj bajtova serijskog broja \"" + std::string(text) + "\" nije od 1 do 8.\n";
}
inline std::string cliBadSerialFormat(std::string_view text) {
    // Lists the four formats, the same four that --serial-format takes in the help.
    return "Nepoznat zapis serijskog broja \"" + std::string(text) +
           "\"; moguci su le, be, bcd i ascii.\n";
}
inline std::string cliSerialPastEnd(std::int64_t address, int bytes, std::string_view part,
                                    std::int64_t size) {
    // Address and size in decimal, with a B unit: 510, 4 bytes, "24C04" and 512 give "Serijski
    // broj na adresi 510 (4 B) izlazi van cipa 24C04 (512 B); nista nije upisano.".
    return "Serijski broj na adresi " + std::to_string(address) + " (" + std::to_string(bytes) +
           " B) izlazi van cipa " + std::string(part) + " (" + std::to_string(size) +
           " B); nista nije upisano.\n";
}
inline std::string cliSerialLockFailed(std::string_view path, std::string_view reason) {
    // From here through cliSerialTooLarge, each serial-number message ends by saying that nothing
    // was written.
    return "Zakljucavanje " + std::string(path) + " nije uspelo: " + std::string(reason) +
           "; nista nije upisano.\n";
}
inline std::string cliSerialStateUnreadable(std::string_view path, std::string_view reason) {
    // Also tells the user to write the first number into the file.
    return "Fajl sa serijskim brojem " + std::string(path) +
           " ne moze da se procita: " + std::string(reason) +
           "; upisite u njega prvi broj. Nista nije upisano.\n";
}
inline std::string cliSerialStateInvalid(std::string_view path) {
    return "Fajl sa serijskim brojem " + std::string(path) +
           " ne sadrzi sledeci broj (ceo broj); nista nije upisano.\n";
}
inline std::string cliSerialStateUnwritable(std::string_view path, std::string_view reason) {
    return "Sledeci serijski broj ne moze da se sacuva u " + std::string(path) + ": " +
           std::string(reason) + "; nista nije upisano.\n";
}
inline std::string cliSerialTooLarge(std::string_view number, int bytes) {
    // number arrives as text; bytes is the width of the chosen format.
    return "Serijski broj " + std::string(number) + " ne staje u " + std::to_string(bytes) +
           " B izabranog zapisa; nista nije upisano.\n";
}
inline std::string cliSerialTaken(std::uint64_t number) {
    // Only the number, in decimal, as a sentence.
    return "Serijski broj " + std::to_string(number) + ".\n";
}
inline std::string cliLogUnwritable(std::string_view path, std::string_view reason) {
    return "Upis u dnevnik " + std::string(path) + " nije uspeo: " + std::string(reason) + ".\n";
}
inline std::string cliLogRefused(std::string_view path, std::string_view reason) {
    // Says the chip was not touched, since the log could not be opened.
    return "Dnevnik " + std::string(path) + " ne moze da se otvori: " + std::string(reason) +
           "; cip nije diran.\n";
}
inline std::string cliRepeatChip(int index, bool passed, std::string_view serial) {
    // An empty serial leaves its part out: 3, passed and "1001" give "  cip 3: ispravan, serijski
    // broj 1001".
    return "  cip " + std::to_string(index) + ": " + (passed ? "ispravan" : "NEISPRAVAN") +
           (serial.empty() ? std::string() : ", serijski broj " + std::string(serial)) + "\n";
}
inline std::string cliRepeatSummary(int passed, int failed) {
    // The total is passed plus failed: 5 and 1 give "Ukupno cipova: 6, ispravnih: 5, neispravnih:
    // 1.".
    return "Ukupno cipova: " + std::to_string(passed + failed) +
           ", ispravnih: " + std::to_string(passed) + ", neispravnih: " + std::to_string(failed) +
           ".\n";
}

// Progress on standard error
inline constexpr std::string_view cliTimeLeft = "jos ";
// Dashes stand in for a rate and a time left that cannot be worked out yet, after two leading
// spaces.
inline constexpr std::string_view cliRateUnknown = "  -- B/s  jos --:--";

} // namespace korvanel::texts
