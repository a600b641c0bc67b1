// SPDX-License-Identifier: GPL-3.0-or-later
#include "buffer/EditHistory.h"

namespace korvanel {

void EditHistory::push(EditStep step) {
    // The redo steps' weight is subtracted as they are dropped, so bytes_ always equals the weight
    // of the steps held.
    for (const EditStep& dropped : undone_) {
        bytes_ -= dropped.weight();
    }
    undone_.clear();
    bytes_ += step.weight();
    done_.push_back(std::move(step));
    // The oldest steps are trimmed first. The size > 1 test keeps the new step even when it alone
    // exceeds maxBytes_.
    while (bytes_ > maxBytes_ && done_.size() > 1) {
        bytes_ -= done_.front().weight();
        done_.pop_front();
    }
}

void EditHistory::clear() {
    done_.clear();
    undone_.clear();
    bytes_ = 0;
}

void EditHistory::undone() {
    // Moving a step between sides leaves bytes_ as it is, because the step is still held.
    undone_.push_back(std::move(done_.back()));
    done_.pop_back();
}

void EditHistory::redone() {
    done_.push_back(std::move(undone_.back()));
    undone_.pop_back();
}

} // namespace korvanel
