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

namespace {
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
    const std::string_view language = localeName.substr(0, localeName.find_first_of("_.@-"));
    return language == "en" ? Language::English : Language::Serbian;
}

template <> const SharedTexts& current<SharedTexts>(Language) {
    return serbianSharedTexts;
}

template <> const WindowTexts& current<WindowTexts>(Language) {
    return serbianWindowTexts;
}

template <> const CliTexts& current<CliTexts>(Language) {
    return serbianCliTexts;
}

} // namespace korvanel::texts
