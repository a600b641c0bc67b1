// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qt/hexview/DocumentHexSource.h"

#include "app/Form1.h"

namespace korvanel {

DocumentHexSource::DocumentHexSource(Form1& form, std::function<void()> changed)
    : form_(form), subscription_(form.document().subscribe(std::move(changed))) {}

DocumentHexSource::~DocumentHexSource() {
    form_.document().unsubscribe(subscription_);
}

std::span<const std::uint8_t> DocumentHexSource::bytes() const {
    return form_.document().bytes();
}

std::size_t DocumentHexSource::chipSize() const {
    const DeviceEntry* part = form_.selection().part();
    return part == nullptr ? 0 : static_cast<std::size_t>(part->size);
}

bool DocumentHexSource::readOnly() const {
    return form_.busy();
}

bool DocumentHexSource::overwrite(std::size_t address, std::uint8_t value) {
    return fill(address, 1, value);
}

// The document grows only from its end; a gap up to the edit gets the 0xFF a chip holds where
// programming sends no data.
bool DocumentHexSource::fill(std::size_t address, std::size_t count, std::uint8_t value) {
    if (readOnly() || count == 0 || address >= Buffer::maxBytes ||
        count > Buffer::maxBytes - address) {
        return false;
    }
    BufferDocument& document = form_.document();
    const std::size_t length = document.bytes().size();
    if (address > length && !document.fill(length, address - length, 0xFF)) {
        return false;
    }
    return document.fill(address, count, value);
}

} // namespace korvanel
