#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Every text the user sees, spelled exactly as shown. Lines within a message are separated by
// a carriage return alone.
namespace korvanel::texts {

inline constexpr std::string_view applicationName = "Korvanel";
inline constexpr std::string_view settingsSection = "Properties";
inline constexpr std::string_view titleText = "Korvanel V1.6";
inline constexpr std::string_view designedCaption = "Univerzalni Korvanel V1.6";
inline constexpr std::string_view captionSeparator = " - ";

// Buffer source
inline constexpr std::string_view bufferEmpty = "P r a z a n";
inline constexpr std::string_view bufferFromChip = "Novi chip";

// Port selection and identification
inline std::string openError(int port) {
    return "Greska pri otvaranju COM" + std::to_string(port) + " porta !";
}
inline constexpr std::string_view selectPort =
    "Selektujte raspoloziv COM port !\r(Opcije -> Selekcija COM porta)";
inline constexpr std::string_view programmerOff = "Programer NIJE UKLJUCEN !";
inline constexpr std::string_view versionMismatch =
    "VERZIJA PROGRAMA NE ODGOVARA VERZIJI PROGRAMERA !!!";
inline constexpr std::string_view programmerLost =
    "Programer nije u funkciji !\r\rMOGUCI RAZLOZI:\rNapajanje;\rSerijski kabl;\rSelekcija COM "
    "porta.";

// Operations
inline constexpr std::string_view noPartSelected = "Nije selektovan model chipa !";
inline constexpr std::string_view bufferTooLargeForChip =
    "Fajl u baferu veci je od selektovanog cipa !!!";
inline constexpr std::string_view statusProgramming = "P R O G R A M I R A N J E";
inline constexpr std::string_view statusVerifying = "V E R I F I K A C I J A";
inline constexpr std::string_view statusBlankCheck = "P R A Z A N ???";
inline constexpr std::string_view statusReading = "C I T A N J E";
inline constexpr std::string_view statusOk = "OK";
// The first mismatch's zero-based address and the share of mismatching bytes in whole percent.
inline std::string firstError(std::int32_t address, long long share) {
    return "Mesto prve greske na " + std::to_string(address) + ". adresi, ukupno " +
           std::to_string(share) + "% gresaka !!";
}
inline std::string percentText(int percent) {
    return std::to_string(percent) + " %";
}
inline constexpr std::string_view verifyFailed = "Greska u VERIFIKACIJI";
inline constexpr std::string_view chipNotBlank = "CHIP NIJE PRAZAN !!!";

// Buffer files
inline constexpr std::string_view loadDialogTitle = "Upis datoteke u bafer";
inline constexpr std::string_view loadDialogFilter =
    "Binarni fajlovi (*.bin)|*.bin|Svi fajlovi (*.*)|*.*";
inline constexpr std::string_view saveDialogTitle = "Save - bafer u fajl";
inline constexpr std::string_view saveDialogFilter = "Binarni fajl (*.bin)|*.bin";
inline constexpr std::string_view saveDialogFileName = "novi1.bin";
inline std::string fileTooLarge(std::size_t maxBytes) {
    return "Fajl je prevelik za bafer: najvise " + std::to_string(maxBytes) + " bajtova !";
}
inline std::string saveFailed(const std::string& path, const std::string& reason) {
    return "Greska pri snimanju fajla " + path + " !\r" + reason;
}
inline std::string saveNameMissing(const std::string& path) {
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
inline constexpr std::string_view tipSuffixBox = "Familija 93xx moze imati sufiks \"X\" !";
inline constexpr std::string_view selectedFrame = " Selektovani model: ";
inline constexpr std::string_view tipPackage = "Pin #1 GORE !!!";
inline constexpr std::string_view modelLabel = "MODEL:";
inline constexpr std::string_view familyFrame = "Frame4";
inline constexpr std::string_view familyLabel = "Selekcija FAMILIJE";
inline constexpr std::string_view bufferLabel = "BAFER:";
inline constexpr std::string_view tipBuffer = "Sadrzaj bafera";
inline constexpr std::string_view statusLabel = "Status:";

// About box
inline constexpr std::string_view aboutCaption = "Autor";
inline constexpr std::string_view aboutProduct = "SERIAL Korvanel";
inline constexpr std::string_view aboutVersion = "Verzija 1.6";
inline constexpr std::string_view aboutMaker = "Korvanel tim";
inline constexpr std::string_view aboutPhone = "tel: +381 11 000 0000";
inline constexpr std::string_view aboutEmail = "e-mail: podrska@korvanel.example";
inline constexpr std::string_view aboutOk = "OK";

// Tool-bar tool tips and descriptions
inline constexpr std::string_view tipLoad = "Datoteka u bafer";
inline constexpr std::string_view tipSave = "Bafer u datoteku";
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
inline constexpr std::string_view tipFamilyIic = "familija 24xx, SDA25xx, 85Cxx";
inline constexpr std::string_view tipFamilyMware = "familija 93xx, 59C11, CAT35Cxxx";
inline constexpr std::string_view tipFamilySpi = "familija 25xxx";
inline constexpr std::string_view tipFamilyOther = "MDA, NVM, SDA2506";

// Port setup, link status, stop and operation log
inline constexpr std::string_view menuPortSetup = "Podesavanje portova...";
inline constexpr std::string_view portSetupTitle = "Podesavanje portova";
inline constexpr std::string_view portSetupHint =
    "Za svaki COM broj izaberite pronadjeni port, upisite ime uredjaja ili \"simulator\".";
inline constexpr std::string_view portSetupRescan = "Osvezi spisak";
inline constexpr std::string_view portSetupCancel = "Odustani";
inline constexpr std::string_view portSetupSaveFailed = "Podesavanja portova nisu snimljena !";
inline constexpr std::string_view portSetupFoundNone = "Nije pronadjen nijedan serijski port.";
inline constexpr std::string_view portSetupFoundStart = "Pronadjeno portova: ";
inline constexpr std::string_view portSimulator = "ugradjeni simulator programera";
inline constexpr std::string_view portMissing = "nije pronadjen";
inline constexpr std::string_view portSerialNumber = "ser. br. ";
inline constexpr std::string_view portUsbIds = "USB ";
inline constexpr std::string_view portLinksTo = " -> ";

inline constexpr std::string_view linkPortClosed = "port nije otvoren";
inline constexpr std::string_view linkNotIdentified = "programer nije identifikovan";
inline constexpr std::string_view linkIdentified = "programer identifikovan";
inline constexpr std::string_view linkLost = "veza sa programerom izgubljena";
inline constexpr std::string_view progressOf = " / ";
inline constexpr std::string_view progressBytes = " bajtova";
inline constexpr std::string_view progressLeft = ", preostalo ";

inline constexpr std::string_view openPermissionHint =
    "Korisnik nema pravo pristupa portu: dodajte ga u grupu dialout\r(sudo usermod -aG dialout "
    "$USER) i ponovo se prijavite.";
inline constexpr std::string_view soleAdapterStart = "Pronadjen je USB adapter ";
inline constexpr std::string_view soleAdapterEnd =
    ";\rpodesite ga u Opcije -> Podesavanje portova...";

inline constexpr std::string_view menuStop = "Prekini";

inline constexpr std::string_view menuTools = "Alati";
inline constexpr std::string_view menuLog = "Dnevnik";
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
inline constexpr std::string_view logMismatchStart = "GRESKA: prva razlika na adresi ";
inline constexpr std::string_view logExpected = ", ocekivano ";
inline constexpr std::string_view logRead = ", procitano ";
inline constexpr std::string_view logMismatchCount = "; razlika ukupno ";
inline constexpr std::string_view logNotBlankStart =
    "NIJE PRAZAN: prvi bajt razlicit od 0xFF na adresi ";
inline constexpr std::string_view logValue = ", vrednost ";
inline constexpr std::string_view logStopped = "PREKINUTO: ";
inline constexpr std::string_view logUnitNotReady = "programer nije postao spreman (watchdog)";
inline constexpr std::string_view logUnitSilent = "programer je prestao da salje (watchdog)";
inline constexpr std::string_view logLost = "veza sa programerom izgubljena (watchdog)";
inline constexpr std::string_view logUserStop = "prekinuto od strane korisnika";
inline constexpr std::string_view logAfter = ", posle ";
inline constexpr std::string_view logRefused = "ODBIJENO: ";
inline constexpr std::string_view logNotIdentified = "programer nije identifikovan";
inline constexpr std::string_view logBusy = "druga komanda je u toku";
inline constexpr std::string_view logSeconds = " s";

} // namespace korvanel::texts
