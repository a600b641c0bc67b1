// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/SerialNumbers.h"

#include "cli/Interrupt.h"
#include "texts/CliTexts.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string_view>
#include <thread>

// Windows only, never built: no Qt 6 for Windows where we build (README, "Windows").
#ifdef _WIN32
#include <windows.h>
#else
#include "platform/qt/PosixFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace korvanel::cli {

namespace {

enum class LockTry { Held, Busy, Failed };

// Longer than this the file holds more than a number and its white space.
constexpr std::size_t longestState = 4096;

// Windows only, never built: no Qt 6 for Windows where we build (README, "Windows").
#ifdef _WIN32

std::wstring wide(const std::string& text) {
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
    std::wstring out(static_cast<std::size_t>(std::max(size, 1)), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, out.data(), size);
    out.pop_back();
    return out;
}

std::string systemError() {
    char text[256] = {};
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                   GetLastError(), 0, text, sizeof text, nullptr);
    std::string reason(text);
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r')) {
        reason.pop_back();
    }
    return reason;
}

// Closes on every way out of a scope, so an early return never keeps a file or a lock.
class Handle {
  public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() {
        if (valid()) {
            CloseHandle(handle_);
        }
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return handle_; }
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    bool close() {
        const HANDLE handle = handle_;
        handle_ = INVALID_HANDLE_VALUE;
        return CloseHandle(handle) != 0;
    }

  private:
    HANDLE handle_;
};

// The name as given: links on Windows need rights a line's account rarely has.
class StateFile {
  public:
    bool find(const std::string& name, std::string&) {
        path_ = name;
        return true;
    }
    const std::string& path() const { return path_; }
    std::string lockPath() const { return path_ + ".lock"; }

    LockTry tryLock(std::string& error) {
        if (!lock_) {
            lock_.emplace(CreateFileW(wide(lockPath()).c_str(), GENERIC_READ | GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        }
        if (!lock_->valid()) {
            error = systemError();
            lock_.reset();
            return LockTry::Failed;
        }
        OVERLAPPED whole{};
        if (LockFileEx(lock_->get(), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                       &whole) != 0) {
            return LockTry::Held;
        }
        if (GetLastError() == ERROR_LOCK_VIOLATION) {
            return LockTry::Busy;
        }
        error = systemError();
        return LockTry::Failed;
    }

    std::optional<std::string> read(std::string& error) const {
        Handle file(CreateFileW(wide(path_).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        std::string text(longestState + 1, '\0');
        DWORD got = 0;
        if (!file.valid() || ReadFile(file.get(), text.data(), static_cast<DWORD>(text.size()),
                                      &got, nullptr) == 0) {
            error = systemError();
            return std::nullopt;
        }
        text.resize(got);
        return text;
    }

    bool replace(const std::string& text, std::string& error) const {
        const std::wstring temporary = wide(path_ + ".new");
        Handle file(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
        DWORD wrote = 0;
        if (file.valid() &&
            WriteFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &wrote, nullptr) !=
                0 &&
            wrote == text.size() && FlushFileBuffers(file.get()) != 0 && file.close() &&
            MoveFileExW(temporary.c_str(), wide(path_).c_str(),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0) {
            return true;
        }
        error = systemError();
        DeleteFileW(temporary.c_str());
        return false;
    }

  private:
    std::string path_;
    std::optional<Handle> lock_;
};

#else

std::string systemError() {
    return std::strerror(errno);
}

// The file the name leads to, links followed, locked and replaced as the file it is: a new
// number renamed over a link would leave the real file with the old one.
class StateFile {
  public:
    bool find(const std::string& name, std::string& error) {
        char real[PATH_MAX];
        struct stat status {};
        if (::realpath(name.c_str(), real) == nullptr || ::stat(real, &status) != 0) {
            error = texts::cli().cliSerialStateUnreadable(name, systemError());
            return false;
        }
        if (!S_ISREG(status.st_mode)) {
            error = texts::cli().cliSerialStateUnusable(name, texts::cli().cliReasonNotRegular);
            return false;
        }
        // A rename replaces one name only; the other names would keep the old number.
        if (status.st_nlink > 1) {
            error = texts::cli().cliSerialStateUnusable(name, texts::cli().cliReasonHardLinks);
            return false;
        }
        path_ = real;
        status_ = status;
        return true;
    }
    const std::string& path() const { return path_; }
    std::string lockPath() const { return path_ + ".lock"; }

    LockTry tryLock(std::string& error) {
        if (!lock_ && !openLock(error)) {
            return LockTry::Failed;
        }
        if (::flock(lock_->get(), LOCK_EX | LOCK_NB) == 0) {
            return LockTry::Held;
        }
        if (errno == EWOULDBLOCK || errno == EINTR) {
            return LockTry::Busy;
        }
        error = systemError();
        return LockTry::Failed;
    }

    std::optional<std::string> read(std::string& error) const {
        posix::Descriptor file(::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
        if (!file.valid()) {
            error = systemError();
            return std::nullopt;
        }
        std::string text;
        char chunk[512];
        while (text.size() <= longestState) {
            const ssize_t got = ::read(file.get(), chunk, sizeof chunk);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got < 0) {
                error = systemError();
                return std::nullopt;
            }
            if (got == 0) {
                break;
            }
            text.append(chunk, static_cast<std::size_t>(got));
        }
        return text;
    }

    // The new state takes the old one's mode and, where the system lets it, its owner and
    // group, so every operator who could take a number still can.
    bool replace(const std::string& text, std::string& error) const {
        const std::string temporary = path_ + ".new";
        ::unlink(temporary.c_str());
        const mode_t mode = status_.st_mode & 07777;
        posix::Descriptor file(
            ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
        if (!file.valid() || ::fchmod(file.get(), mode) != 0) {
            error = systemError();
            ::unlink(temporary.c_str());
            return false;
        }
        // Only the superuser may give a file away; a member of the group may keep the group.
        [[maybe_unused]] const bool owned =
            ::fchown(file.get(), status_.st_uid, status_.st_gid) == 0 ||
            ::fchown(file.get(), static_cast<uid_t>(-1), status_.st_gid) == 0;
        const std::span bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
        int failure = posix::replaceFrom(file, temporary, path_, bytes);
        if (failure == 0) {
            failure = posix::syncFolder(posix::folderOf(path_));
        }
        if (failure != 0) {
            error = std::strerror(failure);
            return false;
        }
        return true;
    }

  private:
    // Made with the state's own permissions, so that the group that may take a number may
    // also lock; an existing one is opened for reading, which is all a lock needs.
    bool openLock(std::string& error) {
        const std::string path = lockPath();
        const mode_t mode = status_.st_mode & 0666;
        for (;;) {
            // Never blocks: a FIFO put in the lock's place fails the lock instead of hanging.
            int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0 && errno == ENOENT) {
                fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CREAT | O_EXCL | O_CLOEXEC,
                            mode);
                if (fd >= 0) {
                    (void)::fchmod(fd, mode);
                } else if (errno == EEXIST) {
                    continue;
                }
            }
            if (fd < 0) {
                error = systemError();
                return false;
            }
            lock_.emplace(fd);
            return true;
        }
    }

    std::string path_;
    struct stat status_ {};
    std::optional<posix::Descriptor> lock_;
};

#endif

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// What a state file holds: the next number, a number past the largest one, or neither.
struct StateText {
    std::optional<std::uint64_t> number;
    std::string digits; // a number too large for 64 bits, as written
    std::string found;  // the line that is no number; empty for a file of white space
};

// The number, with white space of any kind around it and a UTF-8 byte order mark before it, as
// editors leave them.
StateText parseState(std::string_view text) {
    constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    if (text.substr(0, byteOrderMark.size()) == byteOrderMark) {
        text.remove_prefix(byteOrderMark.size());
    }
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    StateText state;
    if (!text.empty() &&
        std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        std::uint64_t value = 0;
        const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (ec == std::errc{} && ptr == text.data() + text.size()) {
            state.number = value;
        } else {
            state.digits = std::string(text);
        }
        return state;
    }
    const std::string_view line = text.substr(0, text.find_first_of("\r\n"));
    constexpr std::size_t shown = 40;
    for (const char c : line.substr(0, shown)) {
        state.found += (c >= ' ' && c < 0x7F) ? c : '?';
    }
    if (line.size() > shown) {
        state.found += "...";
    }
    return state;
}

// The state after number: one more, which for the largest number is past every number and
// refused as too large by the next run.
std::string nextState(std::uint64_t number) {
    if (number == UINT64_MAX) {
        return "18446744073709551616\n";
    }
    return std::to_string(number + 1) + "\n";
}

} // namespace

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
    const auto count = static_cast<std::size_t>(bytes);
    std::vector<std::uint8_t> out(count);
    std::uint64_t rest = number;
    switch (format) {
    case SerialFormat::LittleEndian:
    case SerialFormat::BigEndian:
        for (std::size_t i = 0; i < count; ++i) {
            out[i] = static_cast<std::uint8_t>(rest & 0xFFU);
            rest >>= 8U;
        }
        if (format == SerialFormat::BigEndian) {
            std::reverse(out.begin(), out.end());
        }
        break;
    case SerialFormat::Bcd:
        for (std::size_t i = count; i-- > 0;) {
            const auto low = static_cast<std::uint8_t>(rest % 10);
            rest /= 10;
            const auto high = static_cast<std::uint8_t>(rest % 10);
            rest /= 10;
            out[i] = static_cast<std::uint8_t>((high << 4U) | low);
        }
        break;
    case SerialFormat::Ascii:
        for (std::size_t i = count; i-- > 0;) {
            out[i] = static_cast<std::uint8_t>('0' + rest % 10);
            rest /= 10;
        }
        break;
    }
    if (rest != 0) {
        return std::nullopt;
    }
    return out;
}

std::optional<SerialOverlap> serialOverlap(const SerialOptions& options,
                                           std::span<const std::uint8_t> image) {
    const auto size = static_cast<std::int64_t>(image.size());
    const std::int64_t first = options.address;
    const std::int64_t last = std::min(options.address + options.bytes, size) - 1;
    if (first > last) {
        return std::nullopt;
    }
    const auto given =
        image.subspan(static_cast<std::size_t>(first), static_cast<std::size_t>(last - first + 1));
    if (std::all_of(given.begin(), given.end(), [](std::uint8_t b) { return b == 0xFF; })) {
        return std::nullopt;
    }
    return SerialOverlap{first, last};
}

QJsonValue serialJson(std::uint64_t number) {
    constexpr std::uint64_t exactInDouble = std::uint64_t{1} << 53U;
    if (number <= exactInDouble) {
        return static_cast<qint64>(number);
    }
    return QString::number(number);
}

TakenSerial takeSerial(const SerialOptions& options, const StateWait& wait,
                       const std::function<void(std::optional<std::uint64_t>)>& taking) {
    TakenSerial taken;
    StateFile state;
    if (!state.find(options.stateFile, taken.error)) {
        return taken;
    }
    constexpr Nanos nanosPerSecond = 1'000'000'000;
    constexpr Nanos quietWait = nanosPerSecond;
    constexpr std::chrono::milliseconds step{100};
    const auto now = [&wait] {
        return wait.now ? wait.now()
                        : std::chrono::duration_cast<std::chrono::nanoseconds>(
                              std::chrono::steady_clock::now().time_since_epoch())
                              .count();
    };
    const auto stopRequested = [&wait] { return wait.stopRequested && wait.stopRequested(); };
    const Nanos start = now();
    bool told = false;
    for (;;) {
        std::string reason;
        const LockTry locked = state.tryLock(reason);
        if (locked == LockTry::Held) {
            break;
        }
        if (locked == LockTry::Failed) {
            taken.error = texts::cli().cliSerialLockFailed(state.lockPath(), reason);
            return taken;
        }
        if (stopRequested()) {
            taken.interrupted = true;
            return taken;
        }
        const Nanos waited = now() - start;
        if (waited >= options.waitSeconds * nanosPerSecond) {
            taken.error = texts::cli().cliSerialLockTimedOut(state.path(), options.waitSeconds);
            return taken;
        }
        if (!told && waited >= quietWait && wait.notice) {
            wait.notice(texts::cli().cliSerialWaiting(state.path(), state.lockPath()));
            told = true;
        }
        if (wait.sleep) {
            wait.sleep(step);
        } else {
            std::this_thread::sleep_for(step);
        }
    }
    // A stop asked for while the lock came is no reason to spend a number.
    if (stopRequested()) {
        taken.interrupted = true;
        return taken;
    }
    std::string reason;
    const auto text = state.read(reason);
    if (!text) {
        taken.error = texts::cli().cliSerialStateUnreadable(state.path(), reason);
        return taken;
    }
    const StateText parsed =
        text->size() > longestState ? StateText{{}, {}, "..."} : parseState(*text);
    if (!parsed.digits.empty()) {
        taken.tooLarge = true;
        taken.error = texts::cli().cliSerialTooLarge(parsed.digits, options.bytes);
        return taken;
    }
    if (!parsed.number) {
        taken.error = parsed.found.empty()
                          ? texts::cli().cliSerialStateInvalid(state.path())
                          : texts::cli().cliSerialStateNotANumber(state.path(), parsed.found);
        return taken;
    }
    if (!encodeSerial(*parsed.number, options.bytes, options.format)) {
        taken.tooLarge = true;
        taken.error = texts::cli().cliSerialTooLarge(std::to_string(*parsed.number), options.bytes);
        return taken;
    }
    const HeldSignals held;
    if (taking) {
        taking(parsed.number);
    }
    if (!state.replace(nextState(*parsed.number), reason)) {
        if (taking) {
            taking(std::nullopt);
        }
        taken.error = texts::cli().cliSerialStateUnwritable(state.path(), reason);
        return taken;
    }
    taken.number = parsed.number;
    return taken;
}

} // namespace korvanel::cli
