// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/SimulatorState.h"

#include "catalogue/Catalogue.h"
#include "texts/CliTexts.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <string_view>
#include <system_error>

namespace korvanel::cli {

namespace {

// Then, per chip that is not erased: its device code, its size (4 bytes, little-endian) and
// its bytes.
constexpr std::string_view magic = "korvanel-simulator 1\n";
constexpr std::size_t sizeBytes = 4;
// Far more than every chip of the catalogue together.
constexpr std::size_t largestState = 16 * 1024 * 1024;

std::set<std::uint8_t> deviceCodes() {
    std::set<std::uint8_t> codes;
    for (const DeviceEntry& part : catalogue) {
        codes.insert(part.code);
        if (part.suffixCode != noSuffixCode) {
            codes.insert(part.suffixCode);
        }
    }
    return codes;
}

bool exists(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::path(path), error);
}

} // namespace

std::string loadSimulatorState(ProgrammerSimulator& simulator, BinaryFile& files,
                               const std::string& path) {
    const FileReadResult read = files.readAll(path, largestState);
    if (!read.ok) {
        if (!read.tooLarge && !read.notRegularFile && !exists(path)) {
            return {};
        }
        return read.tooLarge         ? std::string(texts::cli().cliReasonNotSimulatorState)
               : read.notRegularFile ? std::string(texts::cli().cliReasonNotRegular)
                                     : read.error;
    }
    const auto& bytes = read.bytes;
    if (bytes.size() < magic.size() || !std::equal(magic.begin(), magic.end(), bytes.begin())) {
        return std::string(texts::cli().cliReasonNotSimulatorState);
    }
    const auto codes = deviceCodes();
    std::size_t at = magic.size();
    while (at < bytes.size()) {
        if (bytes.size() - at < 1 + sizeBytes) {
            return std::string(texts::cli().cliReasonDamagedSimulatorState);
        }
        const std::uint8_t code = bytes[at++];
        std::size_t size = 0;
        for (std::size_t i = 0; i < sizeBytes; ++i) {
            size |= static_cast<std::size_t>(bytes[at++]) << (8 * i);
        }
        if (codes.count(code) == 0 || simulator.memory(code).size() != size ||
            bytes.size() - at < size) {
            return std::string(texts::cli().cliReasonDamagedSimulatorState);
        }
        const auto start = bytes.begin() + static_cast<std::ptrdiff_t>(at);
        std::copy(start, start + static_cast<std::ptrdiff_t>(size), simulator.memory(code).begin());
        at += size;
    }
    return {};
}

std::string saveSimulatorState(ProgrammerSimulator& simulator, BinaryFile& files,
                               const std::string& path) {
    std::vector<std::uint8_t> bytes(magic.begin(), magic.end());
    for (const std::uint8_t code : deviceCodes()) {
        const auto& memory = simulator.memory(code);
        if (std::all_of(memory.begin(), memory.end(), [](std::uint8_t b) { return b == 0xFF; })) {
            continue;
        }
        bytes.push_back(code);
        for (std::size_t i = 0; i < sizeBytes; ++i) {
            bytes.push_back(static_cast<std::uint8_t>(memory.size() >> (8 * i)));
        }
        bytes.insert(bytes.end(), memory.begin(), memory.end());
    }
    const FileWriteResult written = files.writeAll(path, bytes);
    return written.ok ? std::string() : written.error;
}

} // namespace korvanel::cli
