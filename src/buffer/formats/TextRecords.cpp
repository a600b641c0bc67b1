// SPDX-License-Identifier: GPL-3.0-or-later
#include "buffer/formats/TextRecords.h"

#include <algorithm>

namespace korvanel::formats::text {

namespace {

// Only space and tab are trimmed. Any other control character stays in the line for the decoders
// to reject.
bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && isBlank(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

} // namespace

// Lines returned by next() point into these bytes, so the caller's buffer must outlive the reader
// and every Line it hands out.
LineReader::LineReader(std::span<const std::uint8_t> fileBytes)
    : rest_(reinterpret_cast<const char*>(fileBytes.data()), fileBytes.size()) {}

std::optional<Line> LineReader::next() {
    while (!rest_.empty()) {
        const auto end = rest_.find_first_of("\r\n");
        const std::string_view raw = rest_.substr(0, end);
        if (end == std::string_view::npos) {
            rest_ = {};
        } else {
            const bool crlf =
                rest_[end] == '\r' && end + 1 < rest_.size() && rest_[end + 1] == '\n';
            rest_.remove_prefix(end + (crlf ? 2 : 1));
        }
        ++lineCount_;
        const std::string_view text = trimmed(raw);
        if (!text.empty()) {
            return Line{text, lineCount_};
        }
    }
    return std::nullopt;
}

// The digits are all checked before their count. A bad character is therefore reported as
// BadCharacter even when the length is also odd, and out stays empty on either failure.
std::optional<DecodeFailure> hexBytes(std::string_view digits, std::vector<std::uint8_t>& out) {
    out.clear();
    for (const char c : digits) {
        if (hexValue(c) < 0) {
            return DecodeFailure::BadCharacter;
        }
    }
    if (digits.size() % 2 != 0) {
        return DecodeFailure::BadRecord;
    }
    out.reserve(digits.size() / 2);
    for (std::size_t i = 0; i < digits.size(); i += 2) {
        out.push_back(
            static_cast<std::uint8_t>(hexValue(digits[i]) * 16 + hexValue(digits[i + 1])));
    }
    return std::nullopt;
}

std::optional<DecodeFailure> ImageBuilder::put(std::uint64_t address,
                                               std::span<const std::uint8_t> data) {
    if (data.empty()) {
        return std::nullopt;
    }
    // The second test subtracts so that address plus size cannot overflow. The first test makes
    // the subtraction safe. With maxBytes 256, six bytes at 250 fit, but seven fail.
    if (address > maxBytes_ || data.size() > maxBytes_ - address) {
        return DecodeFailure::BeyondLimit;
    }
    const auto start = static_cast<std::size_t>(address);
    const std::size_t end = start + data.size();
    if (end > bytes_.size()) {
        // Bytes that no record covers keep 0xFF.
        bytes_.resize(end, 0xFF);
        written_.resize(end, false);
    }
    for (std::size_t i = 0; i < data.size(); ++i) {
        const std::size_t at = start + i;
        // A repeated equal value is accepted. On a conflict, the bytes before it are already
        // written, but both decoders discard the builder on any failure.
        if (written_[at] && bytes_[at] != data[i]) {
            return DecodeFailure::ConflictingData;
        }
        bytes_[at] = data[i];
        written_[at] = true;
    }
    return std::nullopt;
}

void appendHexByte(std::vector<std::uint8_t>& out, std::uint8_t value) {
    // The string literal includes a trailing NUL, but the index never exceeds 15.
    static constexpr std::uint8_t digits[] = "0123456789ABCDEF";
    out.push_back(digits[value >> 4]);
    out.push_back(digits[value & 0x0F]);
}

void appendText(std::vector<std::uint8_t>& out, std::string_view text) {
    out.insert(out.end(), text.begin(), text.end());
}

} // namespace korvanel::formats::text
