// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "buffer/Buffer.h"
#include "buffer/formats/FileFormat.h"
#include "platform/BinaryFile.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace korvanel {

enum class BufferSource { Empty, File, Chip };

struct LoadOutcome {
    enum class Status { Loaded, TooLarge, NotRegularFile, Failed };
    Status status = Status::Failed;
    std::string error; // the system's description of a failure
    // A text format's broken record: the line and what is wrong there.
    std::optional<formats::DecodeError> formatError;

    bool ok() const { return status == Status::Loaded; }
};

struct SaveOutcome {
    enum class Status { Saved, NoFileName, Failed };
    Status status = Status::Failed;
    std::string error;

    bool ok() const { return status == Status::Saved; }
};

// The bytes the user works on, where they came from and whether they changed since. Every
// change is announced to the subscribers, so a view of the bytes can follow it live.
class BufferDocument {
  public:
    using Subscriber = std::function<void()>;

    const Buffer& buffer() const { return buffer_; }
    std::span<const std::uint8_t> bytes() const { return buffer_.bytes(); }
    std::int32_t len() const { return buffer_.len(); }
    bool empty() const { return buffer_.empty(); }
    std::uint8_t at(std::int32_t addr) const { return buffer_.at(addr); }

    BufferSource source() const { return source_; }
    const std::string& path() const { return path_; }   // of the file, when from one
    const std::string& title() const { return title_; } // the file's name, for the caption
    // Since the bytes were loaded, saved or read from the chip.
    bool changed() const { return changed_; }

    // On failure the bytes and their source stay as they were.
    // The format follows the path's extension unless one is given.
    LoadOutcome load(BinaryFile& files, const std::string& path, const std::string& title,
                     std::optional<formats::FileFormat> format = std::nullopt);
    // Writes the bytes to path as it is; the file becomes the source.
    SaveOutcome save(BinaryFile& files, const std::string& path,
                     std::optional<formats::FileFormat> format = std::nullopt);
    void clear();
    void takeFromChip(std::vector<std::uint8_t> bytes);

    // Edits at zero-based offsets; a write just past the end grows the buffer. Refused (false,
    // nothing changed) past the end or past Buffer::maxBytes.
    bool overwrite(std::size_t offset, std::uint8_t value);
    bool fill(std::size_t offset, std::size_t count, std::uint8_t value);
    // Puts bytes at offset and then makes the buffer length bytes long: one step of an edit
    // history, undone or done again. Refused past the end or past Buffer::maxBytes.
    bool write(std::size_t offset, std::span<const std::uint8_t> bytes, std::size_t length);

    // A new value after each load, read, save or clear: the bytes start afresh from there.
    std::uint64_t baseline() const { return baseline_; }
    // A new value after every change of the bytes.
    std::uint64_t revision() const { return revision_; }

    int subscribe(Subscriber subscriber);
    void unsubscribe(int id);

  private:
    void replace(std::vector<std::uint8_t> bytes, BufferSource source, std::string path,
                 std::string title);
    void notify();

    Buffer buffer_;
    BufferSource source_ = BufferSource::Empty;
    std::string path_;
    std::string title_;
    bool changed_ = false;
    std::uint64_t baseline_ = 0;
    std::uint64_t revision_ = 0;
    std::vector<std::pair<int, Subscriber>> subscribers_;
    int lastId_ = 0;
};

} // namespace korvanel
