// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "texts/Language.h"

#include <string_view>

namespace korvanel::texts {

// Which text of an audience's catalogue a table means, so the table is written once for every
// language: it reads as that text in the language shown now. An empty key reads as no text.
template <class Audience> class TextKey {
  public:
    constexpr TextKey() = default;
    constexpr TextKey(std::string_view Audience::*member) : member_(member) {}

    std::string_view text(Language language) const {
        return member_ == nullptr ? std::string_view() : current<Audience>(language).*member_;
    }
    std::string_view text() const { return text(language()); }
    operator std::string_view() const { return text(); }
    bool empty() const { return text().empty(); }
    friend bool operator==(const TextKey& key, std::string_view text) { return key.text() == text; }

  private:
    std::string_view Audience::*member_ = nullptr;
};

struct WindowTexts;
struct CliTexts;
using WindowText = TextKey<WindowTexts>;
using CliText = TextKey<CliTexts>;

} // namespace korvanel::texts
