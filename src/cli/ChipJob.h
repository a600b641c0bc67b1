// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "buffer/formats/FileFormat.h"
#include "catalogue/Catalogue.h"
#include "cli/Arguments.h"
#include "cli/PortChoice.h"

#include <cstdint>
#include <string>
#include <variant>

namespace korvanel::cli {

using formats::FileFormat;

// A chip command with everything it names checked: the part and its code, the port, the file
// and its format. Nothing has touched the port or the file yet.
struct ChipJob {
    Command command = Command::Identify;
    const DeviceEntry* part = nullptr;
    std::uint8_t deviceCode = 0;
    PortTarget port;
    std::string file;
    FileFormat format = FileFormat::Raw;
    bool verifyAfterProgram = true;
};

// Fails with the message for the user (exit code 2).
std::variant<ChipJob, std::string>
prepareChipJob(const Arguments& arguments, const PortRouter& router, const SettingsStore& settings);

std::variant<FileFormat, std::string> chooseFormat(const std::optional<std::string>& given,
                                                   const std::string& file);

} // namespace korvanel::cli
