// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace korvanel {

// One edit as it can be undone and done again: the bytes at offset before and after it, and
// the buffer's length before and after (an edit past the end lengthens the buffer).
struct EditStep {
    std::size_t offset = 0;
    std::vector<std::uint8_t> before; // only the bytes that existed
    std::size_t lengthBefore = 0;
    std::vector<std::uint8_t> after;
    std::size_t lengthAfter = 0;

    std::size_t weight() const { return before.size() + after.size(); }
};

// The steps to undo and to do again. A new step drops what could be done again. The oldest
// steps are forgotten once all of them together hold more than maxBytes, so that a few fills
// of a large buffer cannot take all memory; the newest step is always kept.
class EditHistory {
  public:
    static constexpr std::size_t defaultMaxBytes = 64 * 1024 * 1024;

    explicit EditHistory(std::size_t maxBytes = defaultMaxBytes) : maxBytes_(maxBytes) {}

    void push(EditStep step);
    void clear();

    bool canUndo() const { return !done_.empty(); }
    bool canRedo() const { return !undone_.empty(); }
    // The step to undo or do again next; only valid while canUndo or canRedo.
    const EditStep& nextUndo() const { return done_.back(); }
    const EditStep& nextRedo() const { return undone_.back(); }
    // The step was undone or done again: it moves to the other side.
    void undone();
    void redone();

  private:
    std::deque<EditStep> done_;
    std::vector<EditStep> undone_;
    std::size_t maxBytes_;
    std::size_t bytes_ = 0;
};

} // namespace korvanel
