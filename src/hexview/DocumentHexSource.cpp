// SPDX-License-Identifier: GPL-3.0-or-later
#include "hexview/DocumentHexSource.h"

#include "app/Form1.h"

namespace korvanel {

// The changed callback goes straight to the document's subscribe, and the id it returns is kept so
// the destructor can unsubscribe that same callback. The editor is built from the same document
// first, following the members' order.
DocumentHexSource::DocumentHexSource(Form1& form, std::function<void()> changed)
    : form_(form), editor_(form.document()),
      subscription_(form.document().subscribe(std::move(changed))) {}

// Unsubscribing here keeps the document from calling the callback after this source is gone, so
// the form must still be alive when this runs.
DocumentHexSource::~DocumentHexSource() {
    form_.document().unsubscribe(subscription_);
}

std::span<const std::uint8_t> DocumentHexSource::bytes() const {
    return form_.document().bytes();
}

// With no part selected this gives 0, which the model and commands read as no chip at all.
std::size_t DocumentHexSource::chipSize() const {
    const DeviceEntry* part = form_.selection().part();
    return part == nullptr ? 0 : static_cast<std::size_t>(part->size);
}

bool DocumentHexSource::readOnly() const {
    return form_.busy();
}

// A single overwrite is a one-byte fill, so it keeps the same read-only check and the editor's own
// rules on addresses.
bool DocumentHexSource::overwrite(std::size_t address, std::uint8_t value) {
    return fill(address, 1, value);
}

// Each editing call tests readOnly first and short-circuits, so the editor is never reached while
// the form is busy.
bool DocumentHexSource::fill(std::size_t address, std::size_t count, std::uint8_t value) {
    return !readOnly() && editor_.fill(address, count, value);
}

bool DocumentHexSource::write(std::size_t address, std::span<const std::uint8_t> bytes) {
    return !readOnly() && editor_.write(address, bytes);
}

bool DocumentHexSource::undo() {
    return !readOnly() && editor_.undo();
}

bool DocumentHexSource::redo() {
    return !readOnly() && editor_.redo();
}

// While busy this reports false even when the editor has history, which turns the window's undo
// and redo buttons off.
bool DocumentHexSource::canUndo() const {
    return !readOnly() && editor_.canUndo();
}

bool DocumentHexSource::canRedo() const {
    return !readOnly() && editor_.canRedo();
}

// The changed marks are not gated by readOnly, so they stay readable while an operation runs.
bool DocumentHexSource::changed(std::size_t address) const {
    return editor_.changed(address);
}

std::size_t DocumentHexSource::changedCount() const {
    return editor_.changedCount();
}

} // namespace korvanel
