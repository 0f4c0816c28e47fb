#include "cli/csv_row.hpp"

#include <vector>

#include "cli/language.hpp"
#include "runtime/number_text.hpp"
#include "vibration/units.hpp"

namespace vib {

std::optional<double> ReadCsvNumber(std::string_view text, bool decimalComma) {
    if (!decimalComma) return ReadEntryText(text);
    std::string pointed(text);
    for (char& c : pointed) {
        if (c == ',') c = '.';
    }
    return ReadEntryText(pointed);
}

std::string CsvNumber(double value, bool decimalComma) {
    std::string text = RealToText(value);
    if (decimalComma) {
        for (char& c : text) {
            if (c == '.') c = ',';
        }
    }
    return text;
}

std::string FailuresText(const std::array<FieldResult, 3>& results, double frequency) {
    const Language language = AnswerLanguage();
    // The formulas fail on their own only where they divide by the frequency, or overflow.
    std::vector<Quantity> undefined;
    std::string text;
    for (Quantity q : AllQuantities) {
        FieldResult r = results[static_cast<int>(q)];
        if (r.Ok()) continue;
        if (r.error == FieldError::Calculation || r.error == FieldError::Syntax) {
            if (frequency == 0) {
                undefined.push_back(q);
                continue;
            }
            r.error = FieldError::OutOfRange;
        }
        if (!text.empty()) text += "; ";
        text += std::string(QuantityName(q, language)) + ": " + FieldErrorText(r, language);
    }
    if (undefined.empty()) return text;
    std::string names(QuantityName(undefined[0], language));
    for (std::size_t i = 1; i < undefined.size(); ++i) {
        names += Say(" and ", " и ");
        names += QuantityName(undefined[i], language);
    }
    const bool several = undefined.size() > 1;
    std::string sentence = language == Language::Russian
                               ? "при частоте 0 " + names +
                                     (several ? " не определены"
                                      : undefined[0] == Quantity::Displacement ||
                                              undefined[0] == Quantity::Acceleration
                                          ? " не определено"
                                          : " не определена")
                               : "a frequency of 0 leaves " + std::string(several ? "" : "the ") +
                                     names + " undefined";
    return text.empty() ? sentence : sentence + "; " + text;
}

bool AppendResultColumns(const std::array<FieldResult, 3>& results, double frequency,
                         char delimiter, bool decimalComma, std::string& out) {
    bool converted = true;
    for (Quantity q : AllQuantities) {
        const FieldResult& r = results[static_cast<int>(q)];
        out.push_back(delimiter);
        if (r.Ok()) {
            out.append(CsvNumber(r.value, decimalComma));
        } else {
            converted = false;
        }
    }
    if (!converted) {
        out.push_back(delimiter);
        out.append(Say("error: ", "ошибка: "));
        out.append(FailuresText(results, frequency));
    }
    return converted;
}

}  // namespace vib
