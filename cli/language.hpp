// The language vibcalc answers in: chosen once at start, from --lang or the user's own.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "vibration/units.hpp"

namespace vib {

void SetAnswerLanguage(Language language);
Language AnswerLanguage();

// The text in the answer's language.
std::string Say(std::string_view english, std::string_view russian);

// "en" or "ru" (any case), as --lang takes them.
std::optional<Language> ParseLanguage(std::string_view text);

// Russian where the user's locale is Russian: LC_ALL, LC_MESSAGES or LANG starting with "ru"
// (ru_RU.UTF-8), or on Windows a Russian user-interface language. English otherwise.
Language UserLanguage();

}  // namespace vib
