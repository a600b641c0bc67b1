// SPDX-License-Identifier: GPL-3.0-or-later
#include "buffer/BufferEditor.h"

#include "buffer/BufferDocument.h"

#include <algorithm>

namespace korvanel {

// The editor subscribes here and unsubscribes in its destructor, so the document must still exist
// when the editor is destroyed. The baseline copy taken here means marks are relative to the bytes
// present at construction.
BufferEditor::BufferEditor(BufferDocument& document)
    : document_(document), subscription_(document.subscribe([this] { follow(); })),
      baselineBytes_(document.bytes().begin(), document.bytes().end()),
      baseline_(document.baseline()), countedRevision_(document.revision()) {}

BufferEditor::~BufferEditor() {
    document_.unsubscribe(subscription_);
}

// Also called from every query: whichever subscriber the document tells first, no one sees
// marks of an older baseline.
void BufferEditor::follow() const {
    // The same baseline number means only edits have happened since, so the history and marks stay
    // valid.
    if (document_.baseline() == baseline_) {
        return;
    }
    baseline_ = document_.baseline();
    const auto bytes = document_.bytes();
    baselineBytes_.assign(bytes.begin(), bytes.end());
    history_.clear();
    count_ = 0;
    // Right after a new baseline the bytes equal it, so a count of 0 is correct for the current
    // revision without a pass.
    countedRevision_ = document_.revision();
}

bool BufferEditor::write(std::size_t offset, std::span<const std::uint8_t> bytes) {
    follow();
    const std::size_t length = document_.bytes().size();
    // Empty writes are refused, as is any range ending past maxBytes. The subtraction runs only
    // once offset < maxBytes is known, so it cannot wrap.
    if (bytes.empty() || offset >= Buffer::maxBytes || bytes.size() > Buffer::maxBytes - offset) {
        return false;
    }
    // The buffer grows only from its end: a gap becomes part of the edit.
    const std::size_t start = std::min(offset, length);
    // For example, with length 100, offset 104 and 2 bytes: start is 100, and the step writes four
    // 0xFF then the two bytes, leaving length 106.
    std::vector<std::uint8_t> written(offset - start, 0xFF);
    written.insert(written.end(), bytes.begin(), bytes.end());
    return apply(start, std::move(written));
}

bool BufferEditor::fill(std::size_t offset, std::size_t count, std::uint8_t value) {
    // The count is checked before the vector is built, so a huge count never allocates.
    if (count == 0 || count > Buffer::maxBytes) {
        return false;
    }
    return write(offset, std::vector<std::uint8_t>(count, value));
}

bool BufferEditor::apply(std::size_t offset, std::vector<std::uint8_t> bytes) {
    const auto current = document_.bytes();
    const std::size_t lengthBefore = current.size();
    const std::size_t lengthAfter = std::max(lengthBefore, offset + bytes.size());
    // offset never exceeds lengthBefore here, because write passes min(offset, length). With
    // length 100, offset 98 and 4 bytes, kept is 2 and lengthAfter is 102.
    const std::size_t kept = std::min(bytes.size(), lengthBefore - offset);
    const auto first = current.begin() + static_cast<std::ptrdiff_t>(offset);
    EditStep step{offset,
                  {first, first + static_cast<std::ptrdiff_t>(kept)},
                  lengthBefore,
                  std::move(bytes),
                  lengthAfter};
    // The step is recorded only if the document accepted the write, so the history never holds an
    // edit the bytes lack.
    if (!document_.write(step.offset, step.after, step.lengthAfter)) {
        return false;
    }
    history_.push(std::move(step));
    return true;
}

bool BufferEditor::canUndo() const {
    follow();
    return history_.canUndo();
}

bool BufferEditor::canRedo() const {
    follow();
    return history_.canRedo();
}

bool BufferEditor::undo() {
    if (!canUndo()) {
        return false;
    }
    const EditStep& step = history_.nextUndo();
    // Undo writes the old bytes back and cuts to lengthBefore, removing anything the edit
    // appended. The document's baseline is unchanged, so follow keeps the history.
    if (!document_.write(step.offset, step.before, step.lengthBefore)) {
        return false;
    }
    // The step changes sides only after the write succeeded; a refused write leaves both the bytes
    // and the history as they were.
    history_.undone();
    return true;
}

bool BufferEditor::redo() {
    if (!canRedo()) {
        return false;
    }
    const EditStep& step = history_.nextRedo();
    if (!document_.write(step.offset, step.after, step.lengthAfter)) {
        return false;
    }
    history_.redone();
    return true;
}

bool BufferEditor::changed(std::size_t offset) const {
    follow();
    const auto bytes = document_.bytes();
    // Offsets past the current end never count as changed, while every byte past the baseline's
    // end does.
    return offset < bytes.size() &&
           (offset >= baselineBytes_.size() || bytes[offset] != baselineBytes_[offset]);
}

// Counted afresh after each change: a pass over even 16 MiB is quick next to a repaint.
std::size_t BufferEditor::changedCount() const {
    follow();
    // The count is redone only when the revision has moved. A 4-byte baseline against 6 current
    // bytes with one differing byte gives 2 + 1 = 3.
    if (countedRevision_ != document_.revision()) {
        const auto bytes = document_.bytes();
        const std::size_t common = std::min(bytes.size(), baselineBytes_.size());
        std::size_t count = bytes.size() - common;
        for (std::size_t i = 0; i < common; ++i) {
            count += bytes[i] != baselineBytes_[i] ? 1 : 0;
        }
        count_ = count;
        countedRevision_ = document_.revision();
    }
    return count_;
}

} // namespace korvanel
