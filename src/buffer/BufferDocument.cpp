// SPDX-License-Identifier: GPL-3.0-or-later
#include "buffer/BufferDocument.h"

#include "buffer/FileContent.h"

namespace korvanel {

LoadOutcome BufferDocument::load(BinaryFile& files, const std::string& path,
                                 const std::string& title,
                                 std::optional<formats::FileFormat> format) {
    // The read limit depends on the format, so a text file that spends several characters per byte
    // is not refused at the buffer's own limit.
    const auto chosen = format.value_or(formats::formatForPath(path));
    auto file = files.readAll(path, maxFileBytes(chosen));
    if (file.tooLarge) {
        // The failures are tested in order: too large first, then not a regular file, then any
        // other read error with the system's text.
        return {LoadOutcome::Status::TooLarge, {}, {}};
    }
    if (file.notRegularFile) {
        return {LoadOutcome::Status::NotRegularFile, file.error, {}};
    }
    if (!file.ok) {
        return {LoadOutcome::Status::Failed, file.error, {}};
    }
    auto content = bufferBytesFromFile(chosen, std::move(file.bytes));
    if (!content.ok) {
        return {LoadOutcome::Status::Failed, content.error, content.formatError};
    }
    // The read limit bounds the file, not what it decodes to, so the resulting bytes are checked
    // against the buffer's limit as well.
    if (content.bytes.size() > Buffer::maxBytes) {
        return {LoadOutcome::Status::TooLarge, {}, {}};
    }
    // replace runs only after every check has passed, which is what leaves the bytes and source
    // untouched on any failure.
    replace(std::move(content.bytes), BufferSource::File, path, title);
    return {LoadOutcome::Status::Loaded, {}, {}};
}

SaveOutcome BufferDocument::save(BinaryFile& files, const std::string& path,
                                 std::optional<formats::FileFormat> format) {
    // A path ending in a separator is refused before anything is encoded or written.
    const auto nameStart = fileNameStart(path);
    if (nameStart == path.size()) {
        return {SaveOutcome::Status::NoFileName, {}};
    }
    const auto content =
        fileBytesFromBuffer(format.value_or(formats::formatForPath(path)), buffer_.bytes());
    if (!content.ok) {
        return {SaveOutcome::Status::Failed, content.error};
    }
    const auto written = files.writeAll(path, content.bytes);
    if (!written.ok) {
        return {SaveOutcome::Status::Failed, written.error};
    }
    // The bytes stay as they are, but the baseline still advances and subscribers are told. An
    // editor following the document therefore drops its history and change marks.
    source_ = BufferSource::File;
    path_ = path;
    title_ = path.substr(nameStart);
    changed_ = false;
    ++baseline_;
    notify();
    return {SaveOutcome::Status::Saved, {}};
}

void BufferDocument::clear() {
    replace({}, BufferSource::Empty, {}, {});
}

void BufferDocument::takeFromChip(std::vector<std::uint8_t> bytes) {
    replace(std::move(bytes), BufferSource::Chip, {}, {});
}

bool BufferDocument::overwrite(std::size_t offset, std::uint8_t value) {
    return fill(offset, 1, value);
}

bool BufferDocument::fill(std::size_t offset, std::size_t count, std::uint8_t value) {
    const auto size = buffer_.bytes().size();
    // The offset may equal the size (appending) but not exceed it. The count is compared with
    // maxBytes - offset so that offset + count cannot overflow. With size 100, offset 100 and
    // count 4, the buffer grows to 104.
    if (offset > size || count > Buffer::maxBytes - offset) {
        return false;
    }
    // An empty fill is accepted but changes nothing: it neither notifies nor advances the
    // revision.
    if (count == 0) {
        return true;
    }
    buffer_.fill(offset, count, value);
    changed_ = true;
    notify();
    return true;
}

bool BufferDocument::write(std::size_t offset, std::span<const std::uint8_t> bytes,
                           std::size_t length) {
    // length minus min(offset, length) is the room from offset to the final length, and the bytes
    // must fit in it. Offset 10 with length 12 accepts 2 bytes and refuses 3. When offset exceeds
    // length, only an empty span passes.
    if (offset > buffer_.bytes().size() || length > Buffer::maxBytes ||
        bytes.size() > length - std::min(offset, length)) {
        return false;
    }
    buffer_.write(offset, bytes, length);
    changed_ = true;
    notify();
    return true;
}

int BufferDocument::subscribe(Subscriber subscriber) {
    // Ids start at 1 and only increase, so an id is never handed out twice.
    subscribers_.emplace_back(++lastId_, std::move(subscriber));
    return lastId_;
}

void BufferDocument::unsubscribe(int id) {
    std::erase_if(subscribers_, [id](const auto& entry) { return entry.first == id; });
}

void BufferDocument::replace(std::vector<std::uint8_t> bytes, BufferSource source, std::string path,
                             std::string title) {
    buffer_.replace(std::move(bytes));
    source_ = source;
    path_ = std::move(path);
    title_ = std::move(title);
    changed_ = false;
    ++baseline_;
    notify();
}

void BufferDocument::notify() {
    // The revision advances on every notification, including those from replace and save, not only
    // on edits.
    ++revision_;
    // A subscriber may unsubscribe while it is told.
    const auto subscribers = subscribers_;
    for (const auto& [id, subscriber] : subscribers) {
        subscriber();
    }
}

} // namespace korvanel
