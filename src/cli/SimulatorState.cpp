// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/SimulatorState.h"

#include "buffer/formats/Checksums.h"
#include "catalogue/Catalogue.h"
#include "texts/CliTexts.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <string_view>
#include <system_error>

// Windows only, never built: no Qt 6 for Windows where we build (README, "Windows").
#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#endif

namespace korvanel::cli {

namespace {

// Then, per chip that is not erased: its device code, its size (4 bytes, little-endian) and
// its bytes. The second version ends with the CRC-32 of everything before it (4 bytes,
// little-endian); files of the first, which have none, are still read.
constexpr std::string_view magicV1 = "korvanel-simulator 1\n";
// magicV1 has the same length as magic, so the chip records start at magic.size() in either
// version.
constexpr std::string_view magic = "korvanel-simulator 2\n";
// The size field is 4 bytes, so a memory in the file is at most 2^32-1 bytes.
constexpr std::size_t sizeBytes = 4;
constexpr std::size_t crcBytes = 4;
// Far more than every chip of the catalogue together.
constexpr std::size_t largestState = 16 * 1024 * 1024;

// Collects each catalogue entry's code and any suffix code, without duplicates. The set fixes the
// order in which saves are written, in ascending code, and lists the codes that load accepts.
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

// Builds the value lowest byte first: 10 00 01 00 gives 0x10010, which is 65552.
std::size_t littleEndian(std::span<const std::uint8_t> bytes) {
    std::size_t value = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        value |= static_cast<std::size_t>(bytes[i]) << (8 * i);
    }
    return value;
}

// Any error while checking, such as a denied permission, counts as not existing, because error is
// ignored.
bool exists(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::path(path), error);
}

} // namespace

// Windows only, never built: no Qt 6 for Windows where we build (README, "Windows").
#ifdef _WIN32
SimulatorStateLock::SimulatorStateLock(const std::string& path)
    : file_(::CreateFileW(posix::widePath(path + ".lock").c_str(), GENERIC_READ | GENERIC_WRITE,
                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                          OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)) {
    if (!file_.valid()) {
        reason_ = std::system_category().message(static_cast<int>(::GetLastError()));
        return;
    }
    OVERLAPPED whole{};
    // Locks 1 byte at offset 0 without waiting. Another holder makes the call fail with
    // ERROR_LOCK_VIOLATION, which is reported as Busy; any other error leaves Failed with its
    // message.
    if (::LockFileEx(file_.get(), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                     &whole) != 0) {
        status_ = Status::Locked;
        return;
    }
    const DWORD error = ::GetLastError();
    if (error == ERROR_LOCK_VIOLATION) {
        status_ = Status::Busy;
    } else {
        reason_ = std::system_category().message(static_cast<int>(error));
    }
}
#else
// status_ starts as Failed, so every path that neither locks nor finds the lock busy ends as
// Failed with reason_ set.
SimulatorStateLock::SimulatorStateLock(const std::string& path)
    : file_(::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
    if (!file_.valid()) {
        reason_ = std::strerror(errno);
        return;
    }
    int locked = -1;
    do {
        // LOCK_NB makes the call return at once. EWOULDBLOCK means another process holds the lock,
        // so the result is Busy instead of a wait.
        locked = ::flock(file_.get(), LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked == 0) {
        status_ = Status::Locked;
    } else if (errno == EWOULDBLOCK) {
        status_ = Status::Busy;
    } else {
        reason_ = std::strerror(errno);
    }
}
#endif

std::string loadSimulatorState(ProgrammerSimulator& simulator, BinaryFile& files,
                               const std::string& path) {
    // readAll refuses anything above largestState, which is then reported as not a simulator
    // state.
    const FileReadResult read = files.readAll(path, largestState);
    if (!read.ok) {
        // A failed read stands for erased chips only when nothing exists at path. A file that is
        // too large, is not regular, or exists but cannot be read gives its reason, and the
        // simulator is left untouched.
        if (!read.tooLarge && !read.notRegularFile && !exists(path)) {
            return {};
        }
        return read.tooLarge         ? std::string(texts::cli().cliReasonNotSimulatorState)
               : read.notRegularFile ? std::string(texts::cli().cliReasonNotRegular)
                                     : read.error;
    }
    const auto startsWith = [&](std::string_view text) {
        return read.bytes.size() >= text.size() &&
               std::equal(text.begin(), text.end(), read.bytes.begin());
    };
    const bool checked = startsWith(magic);
    if (!checked && !startsWith(magicV1)) {
        return std::string(texts::cli().cliReasonNotSimulatorState);
    }
    std::span<const std::uint8_t> bytes(read.bytes);
    if (checked) {
        // A version 2 file must be long enough to hold at least its header and the 4 CRC bytes.
        if (bytes.size() < magic.size() + crcBytes) {
            return std::string(texts::cli().cliReasonDamagedSimulatorState);
        }
        // The CRC covers everything before the last 4 bytes, header included, which is also what
        // saveSimulatorState sums.
        const auto body = bytes.first(bytes.size() - crcBytes);
        const auto stored = littleEndian(bytes.last(crcBytes));
        if (formats::checksums(body).crc32 != stored) {
            return std::string(texts::cli().cliReasonDamagedSimulatorState);
        }
        // From here on the loop sees only the records, never the CRC.
        bytes = body;
    }
    const auto codes = deviceCodes();
    std::size_t at = magic.size();
    while (at < bytes.size()) {
        // Each record needs 1 code byte and 4 size bytes before its data.
        if (bytes.size() - at < 1 + sizeBytes) {
            return std::string(texts::cli().cliReasonDamagedSimulatorState);
        }
        const std::uint8_t code = bytes[at++];
        const std::size_t size = littleEndian(bytes.subspan(at, sizeBytes));
        at += sizeBytes;
        // A record is refused if its code is not in the catalogue, if its size is not that of the
        // simulator's memory for the code, or if the file ends before size bytes. Records before
        // it have already been copied in.
        if (codes.count(code) == 0 || simulator.memory(code).size() != size ||
            bytes.size() - at < size) {
            return std::string(texts::cli().cliReasonDamagedSimulatorState);
        }
        const auto start = bytes.begin() + static_cast<std::ptrdiff_t>(at);
        // A chip with no record in the file keeps whatever the simulator's memory held before.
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
        // A memory that is all 0xFF gets no record.
        if (std::all_of(memory.begin(), memory.end(), [](std::uint8_t b) { return b == 0xFF; })) {
            continue;
        }
        bytes.push_back(code);
        for (std::size_t i = 0; i < sizeBytes; ++i) {
            // The size is written lowest byte first, the form littleEndian reads back: 65552
            // becomes 10 00 01 00.
            bytes.push_back(static_cast<std::uint8_t>(memory.size() >> (8 * i)));
        }
        bytes.insert(bytes.end(), memory.begin(), memory.end());
    }
    // The CRC is taken over the header and the records, before its own 4 bytes are appended.
    const std::uint32_t crc = formats::checksums(bytes).crc32;
    for (std::size_t i = 0; i < crcBytes; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(crc >> (8 * i)));
    }
    const FileWriteResult written = files.writeAll(path, bytes);
    return written.ok ? std::string() : written.error;
}

} // namespace korvanel::cli
