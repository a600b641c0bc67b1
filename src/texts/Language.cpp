// SPDX-License-Identifier: GPL-3.0-or-later
#include "texts/Language.h"

#include "texts/CliTexts.h"
#include "texts/SharedTexts.h"
#include "texts/WindowTexts.h"

#include <atomic>

namespace korvanel::texts {

extern const SharedTexts serbianSharedTexts;
extern const WindowTexts serbianWindowTexts;
extern const CliTexts serbianCliTexts;
extern const SharedTexts englishSharedTexts;
extern const WindowTexts englishWindowTexts;
extern const CliTexts englishCliTexts;

namespace {
// An atomic, so threads can read and set it without a data race; the relaxed order keeps no other
// memory in step with it.
std::atomic<Language> chosen{Language::Serbian};
} // namespace

Language language() {
    return chosen.load(std::memory_order_relaxed);
}

void useLanguage(Language language) {
    chosen.store(language, std::memory_order_relaxed);
}

std::string_view languageCode(Language language) {
    switch (language) {
    case Language::Serbian:
        return "sr";
    case Language::English:
        return "en";
    }
    // Reached only for a value outside the enum's two, which falls back to Serbian, the same as
    // the starting choice.
    return "sr";
}

std::optional<Language> languageOfCode(std::string_view code) {
    for (const Language each : {Language::Serbian, Language::English}) {
        if (code == languageCode(each)) {
            return each;
        }
    }
    return std::nullopt;
}

Language languageOfLocale(std::string_view localeName) {
    // Cuts at the first of _ . @ -: "en_US.UTF-8" gives "en"; with none of them, as in "C",
    // find_first_of gives npos and substr keeps the whole name.
    const std::string_view language = localeName.substr(0, localeName.find_first_of("_.@-"));
    return language == "en" ? Language::English : Language::Serbian;
}

Language chooseLanguage(std::optional<std::string_view> asked, std::string_view stored,
                        std::string_view localeName) {
    // The asked code is tried before the stored one; an unknown asked code such as "de" falls
    // through to the stored code, then to the locale.
    for (const std::optional<std::string_view> code : {asked, std::optional(stored)}) {
        if (code) {
            if (const auto language = languageOfCode(*code)) {
                return *language;
            }
        }
    }
    return languageOfLocale(localeName);
}

template <> const SharedTexts& current<SharedTexts>(Language language) {
    // Any language but English gets the Serbian catalogue; the two specialisations below follow
    // the same rule.
    return language == Language::English ? englishSharedTexts : serbianSharedTexts;
}

template <> const WindowTexts& current<WindowTexts>(Language language) {
    return language == Language::English ? englishWindowTexts : serbianWindowTexts;
}

template <> const CliTexts& current<CliTexts>(Language language) {
    return language == Language::English ? englishCliTexts : serbianCliTexts;
}

} // namespace korvanel::texts
