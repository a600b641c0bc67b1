// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up and shutdown with whatever the settings store holds: every stored value must be
// range-checked before use, and what shutdown writes back must be valid for the next start.
#include "Rig.h"

#include "catalogue/Catalogue.h"

#include <array>
#include <charconv>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

using namespace korvanel;
using namespace korvanel::test;

namespace {

constexpr std::array<std::string_view, 7> keys{"Family",  "SelDev1",  "SelDev2", "SelDev3",
                                               "SelDev4", "CommPort", "Sufiks_x"};

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// The stored text as the whole number it spells (blanks around it and a plus sign allowed), or
// none: an independent reading to hold the program's own against.
std::optional<long long> storedNumber(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Rig rig;
    std::string_view input(reinterpret_cast<const char*>(data), size);
    // One value a line, in the order of the keys; a missing line leaves its key unset.
    for (auto key : keys) {
        if (input.empty()) {
            break;
        }
        const auto end = input.find('\n');
        rig.settings.properties()[std::string(key)] = std::string(input.substr(0, end));
        input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
    }
    rig.start();

    const auto stored = [&](std::string_view key) -> std::optional<long long> {
        const auto& values = rig.settings.properties();
        const auto it = values.find(std::string(key));
        return it == values.end() ? std::nullopt : storedNumber(it->second);
    };
    const auto& state = rig.form.state();
    const auto family = stored("Family");
    check(state.curFamily == (family && *family >= 1 && *family <= familyCount ? *family : 1));
    for (int f = 1; f <= familyCount; ++f) {
        const auto position = state.listPosition[static_cast<std::size_t>(f)];
        const bool given =
            rig.settings.properties().count(std::string(keys[static_cast<std::size_t>(f)])) != 0;
        const auto number = stored(keys[static_cast<std::size_t>(f)]);
        if (given) {
            const bool valid = number && *number >= 0 && *number < std::ssize(familyParts(f));
            check(position == (valid ? *number : -1));
        } else {
            check(position != -1);
        }
    }
    return 0;
}
