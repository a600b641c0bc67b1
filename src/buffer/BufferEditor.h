// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "buffer/EditHistory.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace korvanel {

class BufferDocument;

// Edits of the buffer document that can be undone and done again, back to the last load,
// read, save or clear (the baseline), and which bytes differ from the baseline. A new
// baseline forgets the history, so an undo can never bring back bytes from before it.
class BufferEditor {
  public:
    explicit BufferEditor(BufferDocument& document);
    ~BufferEditor();
    BufferEditor(const BufferEditor&) = delete;
    BufferEditor& operator=(const BufferEditor&) = delete;

    // Zero-based. Writing past the end lengthens the buffer, with 0xFF (the value of an erased
    // chip) in any gap up to the offset. False, with nothing changed, past Buffer::maxBytes.
    bool write(std::size_t offset, std::span<const std::uint8_t> bytes);
    bool fill(std::size_t offset, std::size_t count, std::uint8_t value);

    bool canUndo() const;
    bool canRedo() const;
    // False when there is nothing to undo or redo.
    bool undo();
    bool redo();

    // A byte changed since the baseline: another value, or past the baseline's end.
    bool changed(std::size_t offset) const;
    std::size_t changedCount() const;

  private:
    // Takes a new baseline when the document has started afresh.
    void follow() const;
    bool apply(std::size_t offset, std::vector<std::uint8_t> bytes);

    BufferDocument& document_;
    int subscription_;
    mutable EditHistory history_;
    mutable std::vector<std::uint8_t> baselineBytes_;
    mutable std::uint64_t baseline_ = 0;
    mutable std::uint64_t countedRevision_ = 0;
    mutable std::size_t count_ = 0;
};

} // namespace korvanel
