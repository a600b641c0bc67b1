// SPDX-License-Identifier: GPL-3.0-or-later
#include "buffer/formats/SRecord.h"

#include "buffer/formats/TextRecords.h"

#include <algorithm>
#include <optional>

namespace korvanel::formats::srecord {

namespace {

constexpr std::size_t bytesPerRecord = 16;
constexpr std::string_view lineEnd = "\r\n";
constexpr std::string_view header = "Korvanel";

// Address bytes of each record type S0 to S9; 0 for the reserved S4.
constexpr std::size_t addressBytes[10] = {2, 2, 3, 4, 0, 2, 3, 4, 3, 2};

std::uint32_t addressMask(std::size_t addressLength) {
    return static_cast<std::uint32_t>((std::uint64_t{1} << (8 * addressLength)) - 1);
}

DecodeResult failed(DecodeFailure failure, std::size_t line) {
    return DecodeResult{{}, DecodeError{failure, line}};
}

void appendRecord(std::vector<std::uint8_t>& out, int type, std::size_t addressLength,
                  std::uint32_t address, std::span<const std::uint8_t> payload) {
    const auto count = static_cast<std::uint8_t>(addressLength + payload.size() + 1);
    unsigned sum = count;
    out.push_back(std::uint8_t{'S'});
    out.push_back(static_cast<std::uint8_t>('0' + type));
    text::appendHexByte(out, count);
    for (std::size_t i = addressLength; i-- > 0;) {
        const auto b = static_cast<std::uint8_t>(address >> (8 * i));
        text::appendHexByte(out, b);
        sum += b;
    }
    for (const std::uint8_t b : payload) {
        text::appendHexByte(out, b);
        sum += b;
    }
    text::appendHexByte(out, static_cast<std::uint8_t>(~sum & 0xFF));
    text::appendText(out, lineEnd);
}

} // namespace

DecodeResult decode(std::span<const std::uint8_t> fileBytes, std::size_t maxBytes) {
    text::LineReader lines(fileBytes);
    text::ImageBuilder image(maxBytes);
    std::vector<std::uint8_t> record;
    std::uint32_t dataRecords = 0;
    // The line of a count record that agreed and has had no record after it.
    std::optional<std::size_t> lastCount;
    while (const auto line = lines.next()) {
        if (line->text.front() != 'S' && line->text.front() != 's') {
            return failed(DecodeFailure::BadCharacter, line->number);
        }
        if (line->text.size() < 2 || line->text[1] < '0' || line->text[1] > '9') {
            return failed(DecodeFailure::BadRecord, line->number);
        }
        const int type = line->text[1] - '0';
        if (const auto failure = text::hexBytes(line->text.substr(2), record)) {
            return failed(*failure, line->number);
        }
        const std::size_t addressLength = addressBytes[type];
        if (addressLength == 0 || record.size() < addressLength + 2 ||
            record.size() != std::size_t{record[0]} + 1) {
            return failed(DecodeFailure::BadRecord, line->number);
        }
        unsigned sum = 0;
        for (const std::uint8_t b : record) {
            sum += b;
        }
        if ((sum & 0xFF) != 0xFF) {
            return failed(DecodeFailure::BadChecksum, line->number);
        }
        std::uint32_t address = 0;
        for (std::size_t i = 1; i <= addressLength; ++i) {
            address = address << 8 | record[i];
        }
        const auto payload =
            std::span(record).subspan(1 + addressLength, record.size() - addressLength - 2);
        lastCount.reset();
        switch (type) {
        case 0: // header: a name or a note, not data
            break;
        case 1:
        case 2:
        case 3:
            if (const auto failure = image.put(address, payload)) {
                return failed(*failure, line->number);
            }
            ++dataRecords;
            break;
        case 5:
        case 6:
            // The count of data records so far: a file that lost or repeated lines shows here.
            if (!payload.empty() || address != (dataRecords & addressMask(addressLength))) {
                return failed(DecodeFailure::BadRecord, line->number);
            }
            lastCount = line->number;
            break;
        default: // S7, S8, S9: the end, with an entry point a chip image has no use for
            if (image.empty()) {
                return failed(DecodeFailure::NoData, line->number);
            }
            return DecodeResult{image.take(), std::nullopt};
        }
    }
    // Writers leave the termination record out when they have no entry point for it (srec_cat
    // does) and end with the count of data records instead, which only a file holding all its
    // data records matches. Without either, the file may be cut short or still being written.
    if (!lastCount) {
        return failed(DecodeFailure::MissingEnd, lines.endLineNumber());
    }
    if (image.empty()) {
        return failed(DecodeFailure::NoData, *lastCount);
    }
    return DecodeResult{image.take(), std::nullopt};
}

std::vector<std::uint8_t> encode(std::span<const std::uint8_t> bytes) {
    const std::size_t highest = bytes.empty() ? 0 : bytes.size() - 1;
    const int dataType = highest <= 0xFFFF ? 1 : highest <= 0xFFFFFF ? 2 : 3;
    const std::size_t addressLength = addressBytes[dataType];
    std::vector<std::uint8_t> out;
    out.reserve(bytes.size() / bytesPerRecord * 48 + 64);
    const auto headerBytes =
        std::span(reinterpret_cast<const std::uint8_t*>(header.data()), header.size());
    appendRecord(out, 0, addressBytes[0], 0, headerBytes);
    for (std::size_t offset = 0; offset < bytes.size(); offset += bytesPerRecord) {
        appendRecord(out, dataType, addressLength, static_cast<std::uint32_t>(offset),
                     bytes.subspan(offset, std::min(bytesPerRecord, bytes.size() - offset)));
    }
    appendRecord(out, 10 - dataType, addressLength, 0, {});
    return out;
}

} // namespace korvanel::formats::srecord
