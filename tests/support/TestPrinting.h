// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTest>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Registering both types with the meta-type system lets them serve as QFETCH columns in the
// data-driven tests; the toString specialisations below give QCOMPARE a readable form for them.
Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(std::vector<std::uint8_t>)

// Readable failures for the standard types the tests compare.
namespace QTest {

template <> inline char* toString(const std::string& text) {
    return qstrdup(("\"" + text + "\"").c_str());
}

// Prints the count, then at most the first 48 bytes in hex: {0x11, 0x22, 0x33} gives "3 bytes: 11
// 22 33", and a longer vector ends with " ...".
template <> inline char* toString(const std::vector<std::uint8_t>& bytes) {
    std::string out = std::to_string(bytes.size()) + " bytes:";
    for (std::size_t i = 0; i < bytes.size() && i < 48; ++i) {
        char hex[4];
        std::snprintf(hex, sizeof hex, " %02X", bytes[i]);
        out += hex;
    }
    if (bytes.size() > 48) {
        out += " ...";
    }
    return qstrdup(out.c_str());
}

template <> inline char* toString(const std::vector<std::string>& texts) {
    std::string out = "[";
    for (const auto& text : texts) {
        // Once the first text is in, out is longer than "[", so only later texts get the ", "
        // separator: {"a", "b"} prints ["a", "b"].
        out += (out.size() > 1 ? ", \"" : "\"") + text + "\"";
    }
    return qstrdup((out + "]").c_str());
}

} // namespace QTest
