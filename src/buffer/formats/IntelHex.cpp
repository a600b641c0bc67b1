// SPDX-License-Identifier: GPL-3.0-or-later
#include "buffer/formats/IntelHex.h"

#include "buffer/formats/TextRecords.h"

#include <algorithm>

namespace korvanel::formats::intel_hex {

namespace {

// These values are read from the type byte, record[3], and written by appendRecord.
enum RecordType : std::uint8_t {
    data = 0x00,
    endOfFile = 0x01,
    extendedSegmentAddress = 0x02,
    startSegmentAddress = 0x03,
    extendedLinearAddress = 0x04,
    startLinearAddress = 0x05,
};

constexpr std::size_t bytesPerRecord = 16;
constexpr std::size_t headerBytes = 4; // count, address (two bytes), type
constexpr std::string_view lineEnd = "\r\n";

DecodeResult failed(DecodeFailure failure, std::size_t line) {
    return DecodeResult{{}, DecodeError{failure, line}};
}

// Big-endian, as the record's address and payload words are stored: word(0x12, 0x34) is 0x1234.
std::uint16_t word(std::uint8_t high, std::uint8_t low) {
    return static_cast<std::uint16_t>(high << 8 | low);
}

// The checksum is the two's complement of the low byte of the sum of count, both address bytes,
// type and payload. For a sum of 0x1F3 it is 0x0D, so the decoder's total of 0x200 ends in 00.
// Callers pass at most 16 payload bytes, so the count fits in a byte.
void appendRecord(std::vector<std::uint8_t>& out, RecordType type, std::uint16_t address,
                  std::span<const std::uint8_t> payload) {
    const auto count = static_cast<std::uint8_t>(payload.size());
    const auto high = static_cast<std::uint8_t>(address >> 8);
    const auto low = static_cast<std::uint8_t>(address & 0xFF);
    unsigned sum = count + high + low + type;
    out.push_back(std::uint8_t{':'});
    text::appendHexByte(out, count);
    text::appendHexByte(out, high);
    text::appendHexByte(out, low);
    text::appendHexByte(out, type);
    for (const std::uint8_t b : payload) {
        text::appendHexByte(out, b);
        sum += b;
    }
    text::appendHexByte(out, static_cast<std::uint8_t>(-sum & 0xFF));
    text::appendText(out, lineEnd);
}

} // namespace

// Each non-blank line is checked for its colon, hex digits, length and checksum, then acted on by
// type. Data goes into the image at base plus the record address. The first end record returns the
// image, and any failure returns at once with its line number.
DecodeResult decode(std::span<const std::uint8_t> fileBytes, std::size_t maxBytes) {
    text::LineReader lines(fileBytes);
    text::ImageBuilder image(maxBytes);
    std::vector<std::uint8_t> record;
    std::uint64_t base = 0;
    while (const auto line = lines.next()) {
        // LineReader never returns empty text, so front() always has a character.
        if (line->text.front() != ':') {
            return failed(DecodeFailure::BadCharacter, line->number);
        }
        if (const auto failure = text::hexBytes(line->text.substr(1), record)) {
            return failed(*failure, line->number);
        }
        // The first test guards the read of record[0]. A record needs the count byte's number of
        // payload bytes plus four header bytes and one checksum byte: a count of 0x10 needs 21
        // bytes, or 42 digits.
        if (record.size() < headerBytes + 1 || record.size() != headerBytes + 1 + record[0]) {
            return failed(DecodeFailure::BadRecord, line->number);
        }
        // Every byte, including the checksum, must add up to 0 modulo 256.
        unsigned sum = 0;
        for (const std::uint8_t b : record) {
            sum += b;
        }
        if ((sum & 0xFF) != 0) {
            return failed(DecodeFailure::BadChecksum, line->number);
        }
        const std::uint8_t count = record[0];
        const std::uint16_t address = word(record[1], record[2]);
        const auto payload = std::span(record).subspan(headerBytes, count);
        switch (record[3]) {
        case data:
            // base is 64-bit, so base plus address cannot wrap. ImageBuilder rejects anything past
            // maxBytes.
            if (const auto failure = image.put(base + address, payload)) {
                return failed(*failure, line->number);
            }
            break;
        case endOfFile:
            if (count != 0) {
                return failed(DecodeFailure::BadRecord, line->number);
            }
            if (image.empty()) {
                return failed(DecodeFailure::NoData, line->number);
            }
            // What follows the end record is not part of the data (a trailing Ctrl+Z, notes).
            return DecodeResult{image.take(), std::nullopt};
        case extendedSegmentAddress:
        case extendedLinearAddress:
            if (count != 2) {
                return failed(DecodeFailure::BadRecord, line->number);
            }
            // A linear base shifts left by 16 and a segment base by 4. Payload 00 02 gives 0x20000
            // as linear and 0x20 as segment. The base holds for every later data record until the
            // next address record.
            base = std::uint64_t{word(payload[0], payload[1])}
                   << (record[3] == extendedLinearAddress ? 16 : 4);
            break;
        case startSegmentAddress:
        case startLinearAddress:
            // An entry point for a processor; a chip image has none.
            if (count != 4) {
                return failed(DecodeFailure::BadRecord, line->number);
            }
            break;
        default:
            return failed(DecodeFailure::BadRecord, line->number);
        }
    }
    // The file ran out without an end record; the error points one past its last line.
    return failed(DecodeFailure::MissingEnd, lines.endLineNumber());
}

std::vector<std::uint8_t> encode(std::span<const std::uint8_t> bytes) {
    std::vector<std::uint8_t> out;
    // A full data record takes 45 characters: the colon, 8 header digits, 32 data digits, 2
    // checksum digits and CR LF.
    out.reserve(bytes.size() / bytesPerRecord * 45 + 64);
    // The decoder's base starts at 0 too, so the first 64 KiB page needs no address record.
    std::size_t page = 0;
    for (std::size_t offset = 0; offset < bytes.size(); offset += bytesPerRecord) {
        // Offsets step by 16 and 65536 is a multiple of 16, so no record crosses a page boundary.
        if (offset >> 16 != page) {
            page = offset >> 16;
            const std::uint8_t pageBytes[] = {static_cast<std::uint8_t>(page >> 8),
                                              static_cast<std::uint8_t>(page & 0xFF)};
            appendRecord(out, extendedLinearAddress, 0, pageBytes);
        }
        appendRecord(out, data, static_cast<std::uint16_t>(offset & 0xFFFF),
                     bytes.subspan(offset, std::min(bytesPerRecord, bytes.size() - offset)));
    }
    appendRecord(out, endOfFile, 0, {});
    return out;
}

} // namespace korvanel::formats::intel_hex
