// SPDX-License-Identifier: GPL-3.0-or-later
#include "texts/SharedTexts.h"

#include "texts/NumberText.h"
#include "texts/Version.h"

namespace korvanel::texts {

// A const object at namespace scope has internal linkage in C++, so this extern declaration is
// what lets other translation units name the table. The designated initializers below must follow
// the member order of SharedTexts, or the build fails.
extern const SharedTexts serbianSharedTexts;
const SharedTexts serbianSharedTexts{
    .programmerOff = "Programer NIJE UKLJUCEN !",
    .versionMismatch = "VERZIJA PROGRAMA NE ODGOVARA VERZIJI PROGRAMERA !!!",
    .programmerLost =
        "Programer nije u funkciji !\r\rMOGUCI RAZLOZI:\rNapajanje;\rSerijski kabl;\rSelekcija COM "
        "porta.",
    .fileMissing = "fajl ne postoji",
    .fileAccessDenied = "pristup nije dozvoljen",
    .fileBusy = "fajl je zauzet",
    .fileIsFolder = "to je folder",
    .fileFolderMissing = "folder ne postoji",
    .fileNotRegular = "nije obican fajl",
    .fileIsPipe = "to je cev (FIFO), a ne obican fajl",
    .fileIsDevice = "to je uredjaj, a ne obican fajl",
    .deviceMissing = [](std::string_view device) -> std::string {
        // The device name starts the sentence as given: "/dev/ttyUSB0" gives "/dev/ttyUSB0 ne
        // postoji". It is turned into a std::string first because + is not defined between a
        // string_view and a literal.
        return std::string(device) + " ne postoji";
    },
    .deviceAccessDenied = [](std::string_view device) -> std::string {
        return "pristup " + std::string(device) + " nije dozvoljen";
    },
    .notSerialPort = [](std::string_view device) -> std::string {
        return std::string(device) + " nije serijski port";
    },
    .badCharacter = "nedozvoljen znak",
    .badRecord = "neispravan zapis",
    .badChecksum = "pogresna kontrolna suma",
    .conflictingData = "dve razlicite vrednosti na istoj adresi",
    .missingEnd = "nedostaje zapis o kraju fajla",
    .noData = "fajl nema nijedan zapis sa podacima",
    .beyondLimit = [](std::size_t maxBytes) -> std::string {
        return "podaci van bafera (najvise " + std::to_string(maxBytes) + " bajtova)";
    },
    .badFile = [](const std::string& path, const formats::DecodeError& error,
                  std::size_t maxBytes) -> std::string {
        // The switch has no default, so reason stays empty if error.failure holds a value that no
        // case names; the message then ends with only the line prefix and " !".
        std::string reason;
        switch (error.failure) {
        case formats::DecodeFailure::BadCharacter:
            // The lambda captures nothing, so it reaches the sibling texts through
            // shared(Language::Serbian) when it is called, rather than naming the object being
            // initialised.
            reason = shared(Language::Serbian).badCharacter;
            break;
        case formats::DecodeFailure::BadRecord:
            reason = shared(Language::Serbian).badRecord;
            break;
        case formats::DecodeFailure::BadChecksum:
            reason = shared(Language::Serbian).badChecksum;
            break;
        case formats::DecodeFailure::ConflictingData:
            reason = shared(Language::Serbian).conflictingData;
            break;
        case formats::DecodeFailure::MissingEnd:
            reason = shared(Language::Serbian).missingEnd;
            break;
        case formats::DecodeFailure::NoData:
            reason = shared(Language::Serbian).noData;
            break;
        case formats::DecodeFailure::BeyondLimit:
            // BeyondLimit is the only failure whose text uses maxBytes; every other case ignores
            // it.
            reason = shared(Language::Serbian).beyondLimit(maxBytes);
            break;
        }
        const std::string line = error.line > 0 ? "red " + std::to_string(error.line) + ": " : "";
        return "Greska u fajlu " + path + "\r" + line + reason + " !";
    },
    .portBusy = [](std::string_view device, std::optional<long long> pid,
                   std::string_view process) -> std::string {
        std::string text = "Port " + std::string(device) + " je zauzet";
        // The parenthesis appears only when there is a process id, and the name only when it is
        // also non-empty: "COM1", 1234 and "" give "Port COM1 je zauzet (proces 1234)".
        if (pid) {
            text += " (proces " + std::to_string(*pid);
            if (!process.empty()) {
                text += ", " + std::string(process);
            }
            text += ")";
        }
        return text;
    },
};

} // namespace korvanel::texts
