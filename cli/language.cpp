#include "cli/language.hpp"

#include <cstdlib>
#include <string>

#include "cli/console.hpp"

namespace vib {
namespace {

Language answerLanguage = Language::English;

}  // namespace

void SetAnswerLanguage(Language language) {
    answerLanguage = language;
}

Language AnswerLanguage() {
    return answerLanguage;
}

std::string Say(std::string_view english, std::string_view russian) {
    return std::string(answerLanguage == Language::Russian ? russian : english);
}

std::optional<Language> ParseLanguage(std::string_view text) {
    const std::string folded = FoldCase(text);
    if (folded == "en") return Language::English;
    if (folded == "ru") return Language::Russian;
    return std::nullopt;
}

Language UserLanguage() {
    if (SystemLanguageIsRussian()) return Language::Russian;
#ifndef _WIN32
    // The first of these that is set names the language of messages.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value == nullptr || *value == '\0') continue;
        const std::string_view locale(value);
        return locale.starts_with("ru_") || locale == "ru" || locale.starts_with("ru.")
                   ? Language::Russian
                   : Language::English;
    }
#endif
    return Language::English;
}

}  // namespace vib
