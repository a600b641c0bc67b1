// SPDX-License-Identifier: GPL-3.0-or-later
#include "hexview/HexCommands.h"

#include "hexview/HexInput.h"
#include "hexview/HexSource.h"
#include "texts/WindowTexts.h"

#include <algorithm>

namespace korvanel::hex_commands {

namespace {

// Builds an outcome that carries only the note; selectFrom and selectCount stay 0.
HexCommandOutcome refused(std::string_view note) {
    HexCommandOutcome outcome;
    outcome.note = note;
    return outcome;
}

// No note is set, so done() holds, and the caller selects count bytes starting at from.
HexCommandOutcome selecting(std::size_t from, std::size_t count) {
    HexCommandOutcome outcome;
    outcome.selectFrom = from;
    outcome.selectCount = count;
    return outcome;
}

} // namespace

HexCommandOutcome goTo(const HexSource& source, const QString& address) {
    const auto at = hex_input::parseAddress(address);
    if (!at) {
        return refused(texts::window().hexBadAddress);
    }
    // The view's rows reach the longer of the buffer and the chip.
    if (*at >= std::max(source.bytes().size(), source.chipSize())) {
        // Example: a 0x100-byte buffer on a 0x800-byte chip accepts addresses up to 0x7FF and
        // refuses 0x800.
        return refused(texts::window().hexAddressOutside);
    }
    return selecting(*at, 1);
}

HexCommandOutcome find(const HexSource& source, const QString& what, bool asHex,
                       std::optional<std::size_t> after) {
    const auto needle = asHex ? hex_input::parseHexBytes(what) : hex_input::textBytes(what);
    if (!needle) {
        return refused(texts::window().hexBadSearch);
    }
    // Starting one byte past `after` makes a repeated find move on to the next match instead of
    // finding the same one again; findBytes wraps round to the start.
    const auto found = hex_input::findBytes(source.bytes(), *needle, after ? *after + 1 : 0);
    if (!found) {
        return refused(texts::window().hexNotFound);
    }
    return selecting(*found, needle->size());
}

HexCommandOutcome fill(HexSource& source, const QString& from, const QString& to,
                       const QString& value) {
    const auto first = hex_input::parseAddress(from);
    const auto last = hex_input::parseAddress(to);
    if (!first || !last) {
        return refused(texts::window().hexBadAddress);
    }
    // Both ends count, so from 0x10 to 0x1F gives 0x1F - 0x10 + 1 = 16 bytes; equal ends give one
    // byte.
    if (*last < *first) {
        return refused(texts::window().hexBadRange);
    }
    const auto b = hex_input::parseByte(value);
    if (!b) {
        return refused(texts::window().hexBadValue);
    }
    // Whether the range may reach past the buffer is left to the source's fill; a false return
    // from it becomes the refused note.
    if (!source.fill(*first, *last - *first + 1, *b)) {
        return refused(texts::window().hexEditRefused);
    }
    // An empty outcome: done, with nothing to select.
    return {};
}

HexCommandOutcome paste(HexSource& source, std::size_t at, const QString& text, bool asText) {
    const auto bytes = asText ? hex_input::textBytes(text) : hex_input::parseHexBytes(text);
    if (!bytes) {
        return refused(texts::window().hexBadPaste);
    }
    if (!source.write(at, *bytes)) {
        return refused(texts::window().hexEditRefused);
    }
    // On success the pasted bytes become the selection, so the user sees what was written.
    return selecting(at, bytes->size());
}

} // namespace korvanel::hex_commands
