// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "buffer/formats/FileFormat.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

// What the two text formats share: lines, hex digits and the chip image built from records.
namespace korvanel::formats::text {

// One line of a text file without its line end and surrounding blanks.
struct Line {
    std::string_view text;
    std::size_t number; // counted from 1
};

// Splits on CR LF, LF or CR alone, so files from any system read the same.
class LineReader {
  public:
    explicit LineReader(std::span<const std::uint8_t> fileBytes);
    // The next line that is not blank; none at the end of the file.
    std::optional<Line> next();
    // The number the line after the last one would have.
    std::size_t endLineNumber() const { return lineCount_ + 1; }

  private:
    std::string_view rest_;
    std::size_t lineCount_ = 0;
};

// The bytes a record's hex digits spell; a failure when a character is not a hex digit or the
// digits do not pair up.
std::optional<DecodeFailure> hexBytes(std::string_view digits, std::vector<std::uint8_t>& out);

// Collects records into one image from address 0, with 0xFF in every gap.
class ImageBuilder {
  public:
    explicit ImageBuilder(std::size_t maxBytes) : maxBytes_(maxBytes) {}
    std::optional<DecodeFailure> put(std::uint64_t address, std::span<const std::uint8_t> data);
    // No record has given a byte yet.
    bool empty() const { return bytes_.empty(); }
    std::vector<std::uint8_t> take() { return std::move(bytes_); }

  private:
    std::size_t maxBytes_;
    std::vector<std::uint8_t> bytes_;
    // Which bytes a record gave, so a second record may repeat a value but not contradict it.
    std::vector<bool> written_;
};

void appendHexByte(std::vector<std::uint8_t>& out, std::uint8_t value);
void appendText(std::vector<std::uint8_t>& out, std::string_view text);

} // namespace korvanel::formats::text
