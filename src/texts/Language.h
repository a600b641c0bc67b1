// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string_view>

// The texts come in one catalogue per language, each split by audience: the window's
// (WindowTexts.h), the command line's (CliTexts.h) and those both show (SharedTexts.h). Every
// text is reached through current<Audience>(), in the language the program chose at start.
namespace korvanel::texts {

enum class Language { Serbian, English };

// The language every text is shown in; Serbian until the program chooses.
Language language();
void useLanguage(Language language);

// "sr" and "en", as stored in the settings and given to --lang.
std::string_view languageCode(Language language);
std::optional<Language> languageOfCode(std::string_view code);

// The language for a system locale's name ("en_US.UTF-8", "sr_RS", "C"): English for English,
// Serbian for every other, the C and POSIX locales included.
Language languageOfLocale(std::string_view localeName);

// The language to show: the one asked for (--lang) if it is a known code, else the one stored
// in the settings if known, else the system locale's.
Language chooseLanguage(std::optional<std::string_view> asked, std::string_view stored,
                        std::string_view localeName);

// An audience's catalogue in the given language.
template <class Audience> const Audience& current(Language language);

template <class Audience> const Audience& current() {
    return current<Audience>(language());
}

} // namespace korvanel::texts
