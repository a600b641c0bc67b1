// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/SerialNumbers.h"

#include "platform/qt/PosixFile.h"
#include "texts/CliTexts.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <string_view>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace korvanel::cli {

using posix::Descriptor;

namespace {

// Turns the errno of the call that just failed into its text, so it must be called before anything
// else can change errno.
std::string systemError() {
    return std::strerror(errno);
}

// Reads the one unsigned decimal number that storeState writes, so "41\n" gives 41. Spaces,
// carriage returns and newlines at the end and spaces at the start are dropped first. An empty
// text, a sign, any other character, or a value above 2^64-1 gives none.
std::optional<std::uint64_t> parseState(std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
        text.remove_suffix(1);
    }
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    std::uint64_t value = 0;
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars has to use up every character that is left, so "12x" is refused rather than read
    // as 12.
    if (text.empty() || ec != std::errc{} || ptr != end) {
        return std::nullopt;
    }
    return value;
}

// Reads the state file as text, or gives none with the system's reason in error. It stops after
// the first read that takes the text past 64 bytes, so a large file is never read whole; what has
// been read so far is handed to parseState.
std::optional<std::string> readState(const std::string& path, std::string& error) {
    Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.valid()) {
        error = systemError();
        return std::nullopt;
    }
    std::string text;
    char chunk[64];
    for (;;) {
        // A read may return fewer bytes than asked for, so the loop goes on until a read returns
        // 0, which is the end of the file.
        const ssize_t got = ::read(file.get(), chunk, sizeof chunk);
        if (got < 0) {
            error = systemError();
            return std::nullopt;
        }
        if (got == 0) {
            return text;
        }
        text.append(chunk, static_cast<std::size_t>(got));
        if (text.size() > 64) {
            return text;
        }
    }
}

// The new state replaces the old in one step, and only once it is on the disk.
bool storeState(const std::string& path, std::uint64_t next, std::string& error) {
    // The temporary sits beside the state as "<state>.new". replaceFrom gets the open temporary,
    // both names and the bytes. A result of 0 means it succeeded; any other result is an errno
    // value, shown through strerror.
    const std::string temporary = path + ".new";
    Descriptor file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!file.valid()) {
        error = systemError();
        ::unlink(temporary.c_str());
        return false;
    }
    // The state is written as decimal digits and a newline, so 42 becomes "42\n", the form
    // parseState reads back.
    const std::string text = std::to_string(next) + "\n";
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    int failure = posix::replaceFrom(file, temporary, path, bytes);
    if (failure == 0) {
        // The folder holding path is synced only after the replacement succeeded, and a failure
        // there is reported as well.
        failure = posix::syncFolder(posix::folderOf(path));
    }
    if (failure != 0) {
        error = std::strerror(failure);
        return false;
    }
    return true;
}

} // namespace

// Maps the four format names to SerialFormat. Any other name, including one in another case such
// as "LE", gives none.
std::optional<SerialFormat> serialFormatByName(const std::string& name) {
    if (name == "le") {
        return SerialFormat::LittleEndian;
    }
    if (name == "be") {
        return SerialFormat::BigEndian;
    }
    if (name == "bcd") {
        return SerialFormat::Bcd;
    }
    if (name == "ascii") {
        return SerialFormat::Ascii;
    }
    return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> encodeSerial(std::uint64_t number, int bytes,
                                                      SerialFormat format) {
    // Each format fills count bytes while using up rest. Whatever is still in rest afterwards did
    // not fit, so the limit is checked without being worked out first.
    const auto count = static_cast<std::size_t>(bytes);
    std::vector<std::uint8_t> out(count);
    std::uint64_t rest = number;
    switch (format) {
    case SerialFormat::LittleEndian:
    case SerialFormat::BigEndian:
        // Lowest byte first: 0x1234 in 4 bytes gives 34 12 00 00, and big-endian reverses that to
        // 00 00 12 34.
        for (std::size_t i = 0; i < count; ++i) {
            out[i] = static_cast<std::uint8_t>(rest & 0xFFU);
            rest >>= 8U;
        }
        if (format == SerialFormat::BigEndian) {
            std::reverse(out.begin(), out.end());
        }
        break;
    case SerialFormat::Bcd:
        // Fills from the last byte back, two decimal digits per byte, with the lower digit in the
        // low nibble: 1234 in 3 bytes gives 00 12 34.
        for (std::size_t i = count; i-- > 0;) {
            const auto low = static_cast<std::uint8_t>(rest % 10);
            rest /= 10;
            const auto high = static_cast<std::uint8_t>(rest % 10);
            rest /= 10;
            out[i] = static_cast<std::uint8_t>((high << 4U) | low);
        }
        break;
    case SerialFormat::Ascii:
        // One digit character per byte, filled from the right, with '0' in front: 42 in 4 bytes
        // gives "0042".
        for (std::size_t i = count; i-- > 0;) {
            out[i] = static_cast<std::uint8_t>('0' + rest % 10);
            rest /= 10;
        }
        break;
    }
    // For example, 256 in 1 le byte leaves rest at 1, so the result is none. With bytes 0, rest
    // stays at number, so only 0 fits.
    if (rest != 0) {
        return std::nullopt;
    }
    return out;
}

QJsonValue serialJson(std::uint64_t number) {
    // A double holds every integer up to 2^53 exactly, so these go out as JSON numbers. From
    // 2^53+1 up the number goes out as a string, so rounding cannot change a digit.
    constexpr std::uint64_t exactInDouble = std::uint64_t{1} << 53U;
    if (number <= exactInDouble) {
        return static_cast<qint64>(number);
    }
    return QString::number(number);
}

// The steps run in this order: lock, read, parse, check the fit, store next+1, and only then hand
// next out. A failure at any step returns with number empty and error set.
TakenSerial takeSerial(const SerialOptions& options) {
    TakenSerial taken;
    const std::string lockPath = options.stateFile + ".lock";
    // The lock file is separate from the state, is created if it is missing, and is only ever
    // locked, never written.
    Descriptor lock(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
    if (!lock.valid()) {
        taken.error = texts::cli().cliSerialLockFailed(lockPath, systemError());
        return taken;
    }
    int locked = -1;
    // LOCK_EX waits until no other process holds the lock. A signal that cuts the wait short
    // (EINTR) only starts it again.
    do {
        locked = ::flock(lock.get(), LOCK_EX);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        taken.error = texts::cli().cliSerialLockFailed(lockPath, systemError());
        return taken;
    }
    std::string reason;
    const auto text = readState(options.stateFile, reason);
    if (!text) {
        taken.error = texts::cli().cliSerialStateUnreadable(options.stateFile, reason);
        return taken;
    }
    const auto next = parseState(*text);
    // UINT64_MAX is refused because the state after it, next+1, would wrap to 0.
    if (!next || *next == UINT64_MAX) {
        taken.error = texts::cli().cliSerialStateInvalid(options.stateFile);
        return taken;
    }
    // The bytes are encoded here only to see whether they fit, and are then thrown away. A number
    // too large leaves the state unchanged and sets tooLarge.
    if (!encodeSerial(*next, options.bytes, options.format)) {
        taken.tooLarge = true;
        taken.error = texts::cli().cliSerialTooLarge(std::to_string(*next), options.bytes);
        return taken;
    }
    // next+1 is stored before next is returned. A crash between the two loses a number, but never
    // gives the same one twice.
    if (!storeState(options.stateFile, *next + 1, reason)) {
        taken.error = texts::cli().cliSerialStateUnwritable(options.stateFile, reason);
        return taken;
    }
    taken.number = next;
    return taken;
}

} // namespace korvanel::cli
