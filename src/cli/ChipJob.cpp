// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ChipJob.h"

#include "cli/PartLookup.h"
#include "texts/CliTexts.h"

namespace korvanel::cli {

// With no --format the file's path decides. The word "raw" is matched before the named formats are
// searched, and an unknown name comes back as the message for the user.
std::variant<FileFormat, std::string> chooseFormat(const std::optional<std::string>& given,
                                                   const std::string& file) {
    if (!given) {
        return formats::formatForPath(file);
    }
    if (*given == "raw") {
        return FileFormat::Raw;
    }
    if (const auto named = formats::formatByName(*given)) {
        return *named;
    }
    return texts::cli().cliUnknownFormat(*given);
}

// Each check returns its message at once, so a bad part is told before a bad format and a bad
// format before a bad port.
std::variant<ChipJob, std::string> prepareChipJob(const Arguments& arguments,
                                                  const PortRouter& router,
                                                  const SettingsStore& settings) {
    ChipJob job;
    job.command = arguments.command;
    job.file = arguments.file;
    job.verifyAfterProgram = !arguments.noVerify;

    const PartLookup found = lookUpPart(arguments.part.value_or(""));
    if (found.part == nullptr) {
        const std::string names = joinNames(found.candidates);
        return found.ambiguous ? texts::cli().cliAmbiguousPart(*arguments.part, names)
                               : texts::cli().cliUnknownPart(*arguments.part, names);
    }
    job.part = found.part;
    // A suffix asked for a part without a suffix code is refused before the device code is built.
    if (arguments.suffixX && found.part->suffixCode == noSuffixCode) {
        return texts::cli().cliNoSuffixCode(found.part->name);
    }
    job.deviceCode = *DeviceCode(found.part->family, found.part->position, arguments.suffixX);

    // Only a command whose row names a file gets a format; the others keep the default Raw.
    if (takesFile(arguments.command)) {
        auto format = chooseFormat(arguments.format, arguments.file);
        if (auto* message = std::get_if<std::string>(&format)) {
            return std::move(*message);
        }
        job.format = std::get<FileFormat>(format);
    }

    auto port = choosePort(arguments.port, router, settings);
    if (auto* message = std::get_if<std::string>(&port)) {
        return std::move(*message);
    }
    job.port = std::get<PortTarget>(port);
    return job;
}

} // namespace korvanel::cli
