// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/PortChoice.h"

#include "settings/SettingKeys.h"
#include "texts/CliTexts.h"
#include "texts/NumberText.h"

#include <algorithm>
#include <cctype>

namespace korvanel::cli {

namespace {

// Whatever follows this prefix in --port is the simulator's state file, so "simulator:chips.bin"
// gives the state "chips.bin"; the match is case-sensitive.
constexpr std::string_view simulatorStatePrefix = "simulator:";

// "COM7" or "com7": the digits after the prefix, when the text is of that form.
std::optional<std::string> comDigits(const std::string& text) {
    // At least one character must follow the three of "COM", so "COM" alone is not taken as a COM
    // port with no digits.
    if (text.size() < 4) {
        return std::nullopt;
    }
    // Only the first three characters are folded to upper case, so "com7", "Com7" and "COM7" all
    // match while the digits are left as typed.
    std::string prefix = text.substr(0, 3);
    std::transform(prefix.begin(), prefix.end(), prefix.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    const std::string digits = text.substr(3);
    // The size check above leaves at least one character here, so every character after the prefix
    // must be a digit: "COM7a" and "COM 7" fall through to a device name.
    const bool allDigits = std::all_of(digits.begin(), digits.end(),
                                       [](unsigned char c) { return std::isdigit(c) != 0; });
    if (prefix != "COM" || !allDigits) {
        return std::nullopt;
    }
    return digits;
}

} // namespace

// Any stored value that does not parse, or parses outside 1 to lastComNumber, comes back as text
// so the caller can name it: a stored "0" is returned as "0".
std::variant<int, std::string> storedCommPort(const SettingsStore& settings) {
    const std::string stored = setting::commPort.read(settings);
    const auto number = parseWholeNumber(stored);
    if (!number || *number < 1 || *number > lastComNumber) {
        return stored;
    }
    return static_cast<int>(*number);
}

std::variant<PortTarget, std::string> choosePort(const std::optional<std::string>& given,
                                                 const PortRouter& router,
                                                 const SettingsStore& settings) {
    int com = 0;
    // Without --port the stored number is used, and a stored value that is not a usable number
    // fails the run instead of falling back to any port.
    if (!given) {
        const auto stored = storedCommPort(settings);
        if (const auto* text = std::get_if<std::string>(&stored)) {
            return texts::cli().cliBadStoredPort(*text);
        }
        com = std::get<int>(stored);
    } else if (given->starts_with(simulatorStatePrefix)) {
        const std::string state = given->substr(simulatorStatePrefix.size());
        if (state.empty()) {
            return texts::cli().cliOptionNeedsValue("--port simulator:");
        }
        // The simulator is reached by no COM number, so describePort shows its device name alone.
        return PortTarget{std::string(simulatorDeviceName), std::nullopt, state};
    } else if (const auto digits = comDigits(*given)) {
        const auto number = parseWholeNumber(*digits);
        // The typed number gets the same bounds as the stored one; "COM0" fails here, and the
        // message quotes the user's own text.
        if (!number || *number < 1 || *number > lastComNumber) {
            return texts::cli().cliBadComNumber(*given);
        }
        com = static_cast<int>(*number);
    } else {
        // Any other text is passed on unchanged as the device name, for example "/dev/ttyUSB0";
        // whether it exists is found out only when it is opened.
        return PortTarget{*given, std::nullopt, std::nullopt};
    }
    // A stored or typed COM number reaches its device only through the router's mapping.
    return PortTarget{router.deviceName(com), com, std::nullopt};
}

std::string describePort(const PortTarget& target) {
    if (!target.com) {
        return target.device;
    }
    return "COM" + std::to_string(*target.com) + " (" + target.device + ")";
}

} // namespace korvanel::cli
