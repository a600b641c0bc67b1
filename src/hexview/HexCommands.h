// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstddef>
#include <optional>
#include <string_view>

namespace korvanel {

class HexSource;

// What one of the hex view's typed commands came to: the bytes to select after it, or the
// note that says why it did nothing.
struct HexCommandOutcome {
    std::size_t selectFrom = 0;
    std::size_t selectCount = 0; // none to select
    std::string_view note;       // empty when the command was done

    bool done() const { return note.empty(); }
};

// The commands of the hex view's fields on the text typed, decided without any widget.
namespace hex_commands {

// To a byte of the buffer or of the chip's rows past it.
HexCommandOutcome goTo(const HexSource& source, const QString& address);
// Hex bytes ("3F A0 01") or text, from the byte after `after` on (from the start without
// one), round to the start.
HexCommandOutcome find(const HexSource& source, const QString& what, bool asHex,
                       std::optional<std::size_t> after);
// The addresses from and to, both included, with one value.
HexCommandOutcome fill(HexSource& source, const QString& from, const QString& to,
                       const QString& value);
// Over the bytes from at: hex bytes, or characters with asText.
HexCommandOutcome paste(HexSource& source, std::size_t at, const QString& text, bool asText);

} // namespace hex_commands

} // namespace korvanel
