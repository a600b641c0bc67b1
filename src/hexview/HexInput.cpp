// SPDX-License-Identifier: GPL-3.0-or-later
#include "hexview/HexInput.h"

#include <QStringList>

#include <algorithm>
#include <functional>

namespace korvanel::hex_input {

namespace {

// Surrounding whitespace is trimmed first, then one leading "0x" or "0X" is dropped.
QString withoutPrefix(const QString& text) {
    const QString t = text.trimmed();
    return t.startsWith("0x", Qt::CaseInsensitive) ? t.mid(2) : t;
}

// Empty digits are rejected here, so "0x" alone or blank text fails in every parser that uses
// this.
bool allHex(const QString& digits) {
    return !digits.isEmpty() && std::all_of(digits.begin(), digits.end(), [](QChar c) {
        return c.isDigit() || (c.toLower() >= 'a' && c.toLower() <= 'f');
    });
}

} // namespace

std::optional<std::size_t> parseAddress(const QString& text) {
    const QString digits = withoutPrefix(text);
    // At most eight digits keeps the value within 32 bits; "FFFFFFFF" is the largest address
    // accepted.
    if (!allHex(digits) || digits.size() > 8) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(digits.toULongLong(nullptr, 16));
}

std::optional<std::uint8_t> parseByte(const QString& text) {
    const QString digits = withoutPrefix(text);
    // "0xA" gives 0x0A; "100" fails on length even though its digits are hex.
    if (!allHex(digits) || digits.size() > 2) {
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(digits.toUInt(nullptr, 16));
}

std::optional<std::vector<std::uint8_t>> parseHexBytes(const QString& text) {
    std::vector<std::uint8_t> bytes;
    // Only spaces split groups. Each group must be one digit or an even number of digits, read two
    // at a time: "3fa001" gives 3F A0 01, "0" gives 00, "123" fails.
    for (const QString& group : text.split(' ', Qt::SkipEmptyParts)) {
        if (!allHex(group) || (group.size() > 1 && group.size() % 2 != 0)) {
            return std::nullopt;
        }
        for (qsizetype i = 0; i < group.size(); i += 2) {
            bytes.push_back(static_cast<std::uint8_t>(group.mid(i, 2).toUInt(nullptr, 16)));
        }
    }
    // Text made only of spaces leaves no groups, and that counts as no bytes rather than an empty
    // search.
    if (bytes.empty()) {
        return std::nullopt;
    }
    return bytes;
}

std::optional<std::vector<std::uint8_t>> textBytes(const QString& text) {
    // Characters above 0xFF are refused up front, so toLatin1 never has to stand in for a
    // character it cannot hold.
    if (text.isEmpty() ||
        std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() > 0xFF; })) {
        return std::nullopt;
    }
    const QByteArray latin1 = text.toLatin1();
    return std::vector<std::uint8_t>(latin1.begin(), latin1.end());
}

std::optional<std::size_t> findBytes(std::span<const std::uint8_t> haystack,
                                     std::span<const std::uint8_t> needle, std::size_t from) {
    // This also covers an empty haystack, which no non-empty needle can fit.
    if (needle.empty() || needle.size() > haystack.size()) {
        return std::nullopt;
    }
    // Clamping keeps the start iterator within the haystack when `after` was the last byte.
    from = std::min(from, haystack.size());
    const std::boyer_moore_horspool_searcher searcher(needle.begin(), needle.end());
    const auto after =
        std::search(haystack.begin() + static_cast<std::ptrdiff_t>(from), haystack.end(), searcher);
    if (after != haystack.end()) {
        return static_cast<std::size_t>(after - haystack.begin());
    }
    // Round to the start: only places that begin before `from` are left.
    const std::size_t before = std::min(haystack.size(), from + needle.size() - 1);
    const auto wrapped = std::search(
        haystack.begin(), haystack.begin() + static_cast<std::ptrdiff_t>(before), searcher);
    if (wrapped != haystack.begin() + static_cast<std::ptrdiff_t>(before)) {
        return static_cast<std::size_t>(wrapped - haystack.begin());
    }
    return std::nullopt;
}

} // namespace korvanel::hex_input
