// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cctype>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korvanel {

// A whole decimal number as stored in the settings, blanks around it allowed; none for any
// other text.
inline std::optional<std::int64_t> parseWholeNumber(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    std::int64_t value = 0;
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc{} || ptr != end) {
        return std::nullopt;
    }
    return value;
}

namespace detail {
// value's digits in base, zero-padded to width.
inline std::string paddedDigits(unsigned long long value, int base, std::size_t width,
                                bool upper = true) {
    char text[24];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value, base);
    std::string digits(text, end);
    for (char& c : digits) {
        c = upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
    }
    return std::string(width > digits.size() ? width - digits.size() : 0, '0') + digits;
}
} // namespace detail

// "0x3F"
inline std::string hexByte(std::uint8_t value) {
    return "0x" + detail::paddedDigits(value, 16, 2);
}

// A zero-based buffer address in hex and in decimal: "0x01F4 (500)".
inline std::string addressText(std::int32_t address) {
    return "0x" + detail::paddedDigits(static_cast<std::uint32_t>(address), 16, 4) + " (" +
           std::to_string(address) + ")";
}

// A USB vendor or product id as the system spells it: "0403".
inline std::string usbIdText(std::uint16_t id) {
    return detail::paddedDigits(id, 16, 4, false);
}

// A time left or taken, in whole seconds: "1:05".
inline std::string minutesSeconds(std::int64_t seconds) {
    return std::to_string(seconds / 60) + ":" +
           detail::paddedDigits(static_cast<unsigned long long>(seconds % 60), 10, 2);
}

} // namespace korvanel
