// SPDX-License-Identifier: GPL-3.0-or-later
#include "texts/CliTexts.h"

#include "texts/NumberText.h"
#include "texts/Version.h"

namespace korvanel::texts {

// extern gives this const table external linkage so other translation units can reach it by name.
extern const CliTexts serbianCliTexts;
// Sentence-like messages end in "\n" and can be written out as they are, while labels, reasons,
// table cells and headers carry none; headers split columns with '|'. Multi-line texts such as
// cliHelp are adjacent literals joined at compile time, and KORVANEL_VERSION must expand to a
// string literal for the same reason. Designated initializers must keep the member order of
// CliTexts.
const CliTexts serbianCliTexts{
    .cliProgramName = "korvanel-cli",
    .cliHelp =
        "Upotreba:\n"
        "  korvanel-cli parts [--family N]\n"
        "  korvanel-cli ports\n"
        "  korvanel-cli scan\n"
        "  korvanel-cli [--port DEV|COMn|simulator[:FAJL]] --part MODEL [--suffix-x] identify\n"
        "  korvanel-cli [--port ...] --part MODEL [--suffix-x] read FAJL\n"
        "  korvanel-cli [--port ...] --part MODEL [--suffix-x] verify FAJL\n"
        "  korvanel-cli [--port ...] --part MODEL [--suffix-x] blank\n"
        "  korvanel-cli [--port ...] --part MODEL [--suffix-x] program FAJL [--no-verify]\n"
        "  korvanel-cli [--port ...] --part MODEL [--suffix-x] erase\n"
        "\n"
        "Komande:\n"
        "  parts      spisak cipova: familija, pozicija, model, velicina, kod, kod sa X sufiksom,\n"
        "             kuciste\n"
        "  ports      serijski portovi na racunaru i kuda vode COM1 do COM4\n"
        "  scan       trazi programer na svakom serijskom portu racunara\n"
        "  identify   proverava da li programer odgovara\n"
        "  read       cita ceo cip u FAJL (fajl nastaje tek kad stigne ceo cip)\n"
        "  verify     uporedjuje cip sa FAJLom\n"
        "  blank      proverava da li je cip prazan (svi bajtovi 0xFF)\n"
        "  program    programira FAJL u cip (ostatak cipa 0xFF), pa verifikuje ceo cip;\n"
        "             prazan FAJL se odbija\n"
        "  erase      upisuje 0xFF u ceo cip, pa proverava da li je prazan\n"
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
        "  --lang sr|en               jezik poruka (podrazumevano jezik sistema: engleski za\n"
        "                             engleski, inace srpski)\n"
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
        "Podesavanja prozora se samo citaju, nikad ne menjaju.\n",
    .cliVersion = "korvanel-cli " KORVANEL_VERSION "\n",
    .cliSeeHelp = "Pomoc: korvanel-cli --help\n",
    .cliNoCommand = []() -> std::string { return "Nije zadata komanda.\n"; },
    .cliUnknownCommand = [](std::string_view word) -> std::string {
        // The unknown word is echoed unquoted after the colon and followed by the newline.
        return "Nepoznata komanda: " + std::string(word) + "\n";
    },
    .cliUnknownOption = [](std::string_view option) -> std::string {
        // Same shape as cliUnknownCommand, with the option echoed as typed.
        return "Nepoznata opcija: " + std::string(option) + "\n";
    },
    .cliOptionNeedsValue = [](std::string_view option) -> std::string {
        // option is echoed as given, e.g. "--port" gives "Opcija --port trazi vrednost.\n".
        return "Opcija " + std::string(option) + " trazi vrednost.\n";
    },
    .cliOptionRepeated = [](std::string_view option) -> std::string {
        // Takes only the option name; the message does not say how many times it was given.
        return "Opcija " + std::string(option) + " je zadata vise puta.\n";
    },
    .cliOptionNotForCommand = [](std::string_view option, std::string_view command) -> std::string {
        // Names both the option and the command it cannot be combined with, in that order.
        return "Opcija " + std::string(option) + " ne vazi za komandu " + std::string(command) +
               ".\n";
    },
    .cliNeedsFile = [](std::string_view command) -> std::string {
        // Only the command name is filled in; the rest of the sentence is fixed.
        return "Komanda " + std::string(command) + " trazi ime fajla.\n";
    },
    .cliExtraArgument = [](std::string_view argument) -> std::string {
        // argument is echoed as passed, with no full stop before the newline.
        return "Visak argumenata: " + std::string(argument) + "\n";
    },
    .cliNeedsPart = [](std::string_view command) -> std::string {
        // The text itself shows the --part MODEL syntax that has to be added.
        return "Komanda " + std::string(command) + " trazi model cipa: --part MODEL\n";
    },
    .cliBadFamily = [](std::string_view text) -> std::string {
        // text is echoed raw, so a non-numeric or out-of-range value shows as typed; the 1 to 4
        // range in the sentence matches the four families listed in cliHelp.
        return "Familija mora biti broj od 1 do 4, a zadato je: " + std::string(text) + "\n";
    },
    .cliUnknownPart = [](std::string_view name, std::string_view candidates) -> std::string {
        // candidates arrives as one prepared string and goes on a second line after "\n"; an empty
        // candidates still prints that line's label.
        return "Nepoznat model cipa: " + std::string(name) +
               "\nSlicni modeli: " + std::string(candidates) + "\n";
    },
    .cliAmbiguousPart = [](std::string_view name, std::string_view candidates) -> std::string {
        // Same inputs as cliUnknownPart, but all on one line.
        return "Model cipa " + std::string(name) +
               " nije jednoznacan; moguci modeli: " + std::string(candidates) + "\n";
    },
    .cliNoSuffixCode = [](std::string_view part) -> std::string {
        // part names the model that lacks a code for --suffix-x.
        return "Model " + std::string(part) + " nema kod sa X sufiksom (--suffix-x).\n";
    },
    .cliUnknownFormat = [](std::string_view format) -> std::string {
        // The known formats are fixed in the text: bin, raw, ihex and srec, the same names cliHelp
        // gives for --format.
        return "Nepoznat format fajla: " + std::string(format) +
               " (poznati: bin, raw, ihex, srec)\n";
    },
    .cliBadStoredPort = [](std::string_view stored) -> std::string {
        // stored is shown in parentheses exactly as passed, and the text points to --port instead.
        return "Sacuvani COM port prozora (" + std::string(stored) +
               ") nije upotrebljiv; zadajte port opcijom --port.\n";
    },
    .cliBadComNumber = [](std::string_view port) -> std::string {
        // The 1 to 255 range is fixed in the text; port is echoed as typed, e.g. "COM0".
        return "COM broj mora biti od 1 do 255: " + std::string(port) + "\n";
    },
    .cliPartsHeader = "Familija|Pozicija|Model|Velicina|Kod|Kod X|Kuciste",
    .cliNoSuffix = "-",
    .cliPortsFound = "Serijski portovi na racunaru:\n",
    .cliNoPortsFound = "  nijedan\n",
    .cliPortsHeader = "Uredjaj|Opis|Proizvodjac|Serijski broj|USB VID:PID",
    .cliMappingTitle = "COM brojevi (podesavanja prozora, sekcija Ports):\n",
    .cliMappingSimulator = "ugradjeni simulator programera",
    .cliMappingDefault = "podrazumevani port (--port)",
    .cliMappingMissing = "nema ga na racunaru",
    .cliLabelProgramming = "Programiranje",
    .cliLabelVerifying = "Verifikacija",
    .cliLabelBlankCheck = "Provera praznog cipa",
    .cliLabelReading = "Citanje",
    .cliLabelErasing = "Brisanje",
    .cliLabelEraseCheck = "Provera brisanja",
    .cliDialoutHint = "Korisnik nema pravo pristupa portu. Dodajte ga u grupu dialout:\n"
                      "  sudo usermod -aG dialout $USER\n"
                      "pa se odjavite i ponovo prijavite.\n",
    .cliNoReply = "Programer ne odgovara.",
    .cliWrongReply = "Na portu se javlja nesto sto nije programer.",
    .cliReasonNotADirectory = "folder ne postoji",
    .cliReasonIsADirectory = "to je folder",
    .cliReasonNotWritable = "nema dozvole za upis",
    .cliReasonNotRegular = "nije obican fajl",
    .cliReasonEmptyName = "prazno ime fajla",
    .cliReasonNameTooLong = "ime je predugacko",
    .cliReasonDanglingLink = "veza pokazuje na fajl koji ne postoji",
    .cliPortOpenFailed = [](std::string_view port, std::string_view reason) -> std::string {
        // An empty reason ends the sentence with "." instead of ": reason"; port COM7 with an
        // empty reason gives "Port COM7 ne moze da se otvori.\n".
        return "Port " + std::string(port) + " ne moze da se otvori" +
               (reason.empty() ? std::string(".") : ": " + std::string(reason)) + "\n";
    },
    .cliOnPort = [](std::string_view message, std::string_view port) -> std::string {
        // Adds the port in parentheses and the newline, so message must carry no newline of its
        // own; cliNoReply and cliWrongReply have that shape.
        return std::string(message) + " (port " + std::string(port) + ")\n";
    },
    .cliFileUnreadable = [](std::string_view path, std::string_view reason) -> std::string {
        // reason is appended after a colon and then the newline; short phrases such as
        // cliReasonNotRegular fit here.
        return "Fajl " + std::string(path) + " ne moze da se procita: " + std::string(reason) +
               "\n";
    },
    .cliFileUnwritable = [](std::string_view path, std::string_view reason) -> std::string {
        // Same layout as cliFileUnreadable, with its own verb.
        return "Fajl " + std::string(path) + " ne moze da se upise: " + std::string(reason) + "\n";
    },
    .cliFileLargerThanChip = [](std::string_view path, std::string_view part,
                                std::int64_t chipSize) -> std::string {
        // chipSize is printed in decimal after the part name; 256 gives "(256 bajtova)".
        return "Fajl " + std::string(path) + " veci je od cipa " + std::string(part) + " (" +
               std::to_string(chipSize) + " bajtova).\n";
    },
    .cliStdoutFailed = [](std::string_view reason) -> std::string {
        // reason is appended unchanged after the colon.
        return "Greska pri pisanju na standardni izlaz: " + std::string(reason) + "\n";
    },
    .cliIdentified = [](std::string_view port) -> std::string {
        // The port is echoed as given, e.g. "/dev/ttyUSB0".
        return "Programer odgovara na portu " + std::string(port) + ".\n";
    },
    .cliReadDone = [](std::string_view part, std::int64_t bytes,
                      std::string_view path) -> std::string {
        // bytes is printed in decimal before the part name and path; 512 bytes from 24C04 into
        // out.bin give "Procitano 512 bajtova iz cipa 24C04 u out.bin.\n".
        return "Procitano " + std::to_string(bytes) + " bajtova iz cipa " + std::string(part) +
               " u " + std::string(path) + ".\n";
    },
    .cliVerifyOk = [](std::string_view part, std::string_view path) -> std::string {
        // part and path are joined with " = " to show that the chip matched the file.
        return "Verifikacija OK: cip " + std::string(part) + " = " + std::string(path) + ".\n";
    },
    .cliProgramOk = [](std::string_view part, std::string_view path, bool verified) -> std::string {
        // verified picks which of the two fixed endings follows the path.
        return "Programiran cip " + std::string(part) + " iz " + std::string(path) +
               (verified ? std::string(", verifikacija OK.\n")
                         : std::string(", bez verifikacije.\n"));
    },
    .cliBlankOk = [](std::string_view part) -> std::string {
        // Only the part name is filled in; the 0xFF rule is stated in the text.
        return "Cip " + std::string(part) + " je prazan (svi bajtovi 0xFF).\n";
    },
    .cliMismatch = [](std::string_view address, std::string_view expected, std::string_view actual,
                      std::int64_t count) -> std::string {
        // address, expected and actual arrive already formatted as text, and only count is
        // converted here; "0x0010", "0xAB", "0xFF" and 3 fill the four slots in that order.
        return "Greska u VERIFIKACIJI: prva razlika na adresi " + std::string(address) +
               ", ocekivano " + std::string(expected) + ", procitano " + std::string(actual) +
               "; ukupno razlika: " + std::to_string(count) + ".\n";
    },
    .cliNotBlank = [](std::string_view address, std::string_view actual,
                      std::int64_t count) -> std::string {
        // Same layout as cliEraseFailed: address and value as given text, count in decimal.
        return "CHIP NIJE PRAZAN: prvi bajt razlicit od 0xFF na adresi " + std::string(address) +
               ", vrednost " + std::string(actual) +
               "; ukupno takvih bajtova: " + std::to_string(count) + ".\n";
    },
    .cliEraseOk = [](std::string_view part) -> std::string {
        // Only the part name is filled in.
        return "Cip " + std::string(part) + " je obrisan, provera OK (svi bajtovi 0xFF).\n";
    },
    .cliEraseFailed = [](std::string_view address, std::string_view actual,
                         std::int64_t count) -> std::string {
        // Differs from cliNotBlank only in its opening words, so a failed erase check reads
        // differently from a plain blank check.
        return "BRISANJE NIJE USPELO: prvi bajt razlicit od 0xFF na adresi " +
               std::string(address) + ", vrednost " + std::string(actual) +
               "; ukupno takvih bajtova: " + std::to_string(count) + ".\n";
    },
    .cliEmptyImage = [](std::string_view path) -> std::string {
        // path names a file with no bytes, and the text points to the erase command instead.
        return "Fajl " + std::string(path) + " nema nijedan bajt; cip se brise komandom erase.\n";
    },
    .cliJsonWithReadToStdout =
        "Opcija --json ne vazi za read na standardni izlaz (-): tamo idu samo bajtovi cipa.\n",
    .cliStoppedErasing = "Prekinuto: port je zatvoren, cip je mozda delimicno obrisan.\n",
    .cliStoppedVerifyingProgrammed =
        "Prekinuto: programiranje je zavrseno, verifikacija je prekinuta; port je zatvoren.\n",
    .cliStoppedCheckingErased =
        "Prekinuto: brisanje je zavrseno, provera je prekinuta; port je zatvoren.\n",
    .cliBadSimulatorState = [](std::string_view path, std::string_view reason) -> std::string {
        // path and reason are joined after a fixed lead; reason is a phrase such as
        // cliReasonNotSimulatorState or cliReasonDamagedSimulatorState.
        return "Fajl stanja simulatora " + std::string(path) +
               " nije upotrebljiv: " + std::string(reason) + "\n";
    },
    .cliReasonNotSimulatorState = "nije fajl stanja simulatora",
    .cliReasonDamagedSimulatorState = "fajl je ostecen",
    .cliSimulatorStateUnsaved = [](std::string_view path, std::string_view reason) -> std::string {
        // path and reason are joined by a colon before the newline.
        return "Stanje simulatora ne moze da se sacuva u " + std::string(path) + ": " +
               std::string(reason) + "\n";
    },
    .cliStopped = [](bool chipTouched) -> std::string {
        // chipTouched picks between the two endings: true for a stop that may have left the chip
        // partly written, false for one where no file was written.
        return chipTouched ? "Prekinuto: port je zatvoren, cip je mozda delimicno programiran.\n"
                           : "Prekinuto: port je zatvoren, nijedan fajl nije upisan.\n";
    },
    .cliScanHeader = "Port|Programer",
    .cliScanAnswered = "odgovara",
    .cliScanSilent = "ne odgovara",
    .cliScanNotOpened = "port ne moze da se otvori",
    .cliScanBusy = "port je zauzet",
    .cliScanNoPorts = "Na racunaru nema serijskih portova.\n",
    .cliScanSummary = [](std::size_t answered, std::size_t ports) -> std::string {
        // Both counts are printed in decimal; 1 and 3 give "Programer odgovara na 1 od 3
        // portova.\n".
        return "Programer odgovara na " + std::to_string(answered) + " od " +
               std::to_string(ports) + " portova.\n";
    },
    .cliHelpLine =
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
        "                             kraju zbir; izlazni kod 0 samo ako su svi cipovi ispravni\n",
    .cliRepeatPrompt = "Umetnite sledeci cip i pritisnite Enter (q za kraj)",
    .cliSerialNeedsAtAndFile = "Serijski broj trazi obe opcije --serial-at i --serial-file.\n",
    .cliBadSerialAddress = [](std::string_view text) -> std::string {
        // text is shown in quotes exactly as typed.
        return "Adresa serijskog broja \"" + std::string(text) + "\" nije broj.\n";
    },
    .cliBadSerialBytes = [](std::string_view text) -> std::string {
        // The 1 to 8 range is fixed in the text and matches --serial-bytes in cliHelpLine.
        return "Broj bajtova serijskog broja \"" + std::string(text) + "\" nije od 1 do 8.\n";
    },
    .cliBadSerialFormat = [](std::string_view text) -> std::string {
        // The four accepted names are listed in the text and match --serial-format in cliHelpLine.
        return "Nepoznat zapis serijskog broja \"" + std::string(text) +
               "\"; moguci su le, be, bcd i ascii.\n";
    },
    .cliSerialPastEnd = [](std::int64_t address, int bytes, std::string_view part,
                           std::int64_t size) -> std::string {
        // Unlike cliMismatch, address arrives as a number and is printed in decimal; 250, 8, 24C02
        // and 256 give "...na adresi 250 (8 B) izlazi van cipa 24C02 (256 B)...".
        return "Serijski broj na adresi " + std::to_string(address) + " (" + std::to_string(bytes) +
               " B) izlazi van cipa " + std::string(part) + " (" + std::to_string(size) +
               " B); nista nije upisano.\n";
    },
    .cliSerialLockFailed = [](std::string_view path, std::string_view reason) -> std::string {
        // Like the other serial-number errors, this one ends by stating that nothing was written.
        return "Zakljucavanje " + std::string(path) + " nije uspelo: " + std::string(reason) +
               "; nista nije upisano.\n";
    },
    .cliSerialStateUnreadable = [](std::string_view path, std::string_view reason) -> std::string {
        // path and reason are filled in; the rest of the text, including the hint about the first
        // number, is fixed.
        return "Fajl sa serijskim brojem " + std::string(path) +
               " ne moze da se procita: " + std::string(reason) +
               "; upisite u njega prvi broj. Nista nije upisano.\n";
    },
    .cliSerialStateInvalid = [](std::string_view path) -> std::string {
        // Takes only the path, since the content itself is not shown.
        return "Fajl sa serijskim brojem " + std::string(path) +
               " ne sadrzi sledeci broj (ceo broj); nista nije upisano.\n";
    },
    .cliSerialStateUnwritable = [](std::string_view path, std::string_view reason) -> std::string {
        // path and reason are separated by a colon, and the fixed tail follows.
        return "Sledeci serijski broj ne moze da se sacuva u " + std::string(path) + ": " +
               std::string(reason) + "; nista nije upisano.\n";
    },
    .cliSerialTooLarge = [](std::string_view number, int bytes) -> std::string {
        // number arrives as text, so it is shown in full however large; bytes is the chosen width
        // in decimal.
        return "Serijski broj " + std::string(number) + " ne staje u " + std::to_string(bytes) +
               " B izabranog zapisa; nista nije upisano.\n";
    },
    .cliSerialTaken = [](std::uint64_t number) -> std::string {
        // The number is printed in decimal from the unsigned value, so the whole 64-bit range
        // shows without a sign.
        return "Serijski broj " + std::to_string(number) + ".\n";
    },
    .cliLogUnwritable = [](std::string_view path, std::string_view reason) -> std::string {
        // path and reason are filled in, with a full stop before the newline.
        return "Upis u dnevnik " + std::string(path) + " nije uspeo: " + std::string(reason) +
               ".\n";
    },
    .cliRepeatChip = [](int index, bool passed, std::string_view serial) -> std::string {
        // passed picks the verdict word, and an empty serial leaves out the serial part; 2, true
        // and "1005" give "  cip 2: ispravan, serijski broj 1005\n".
        return "  cip " + std::to_string(index) + ": " + (passed ? "ispravan" : "NEISPRAVAN") +
               (serial.empty() ? std::string() : ", serijski broj " + std::string(serial)) + "\n";
    },
    .cliRepeatSummary = [](int passed, int failed) -> std::string {
        // The total is passed + failed, computed in int; 3 and 1 give "Ukupno cipova: 4,
        // ispravnih: 3, neispravnih: 1.\n".
        return "Ukupno cipova: " + std::to_string(passed + failed) +
               ", ispravnih: " + std::to_string(passed) +
               ", neispravnih: " + std::to_string(failed) + ".\n";
    },
    .cliTimeLeft = "jos ",
    .cliRateUnknown = "  -- B/s  jos --:--",
    .cliUnknownLanguage = [](std::string_view code) -> std::string {
        // code is echoed as typed, and the known codes sr and en match --lang in cliHelp.
        return "Nepoznat jezik: " + std::string(code) + " (poznati: sr, en)\n";
    },
};

} // namespace korvanel::texts
