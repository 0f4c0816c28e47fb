#include "cli/csv_row.hpp"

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

bool AppendResultColumns(const std::array<FieldResult, 3>& results, char delimiter,
                         bool decimalComma, std::string& out) {
    std::string errors;
    for (Quantity q : AllQuantities) {
        const FieldResult& r = results[static_cast<int>(q)];
        out.push_back(delimiter);
        if (r.Ok()) {
            out.append(CsvNumber(r.value, decimalComma));
        } else {
            errors.append(errors.empty() ? "error: " : "; ");
            errors.append(QuantityName(q));
            errors.append(": ");
            errors.append(FieldErrorText(r));
        }
    }
    if (!errors.empty()) {
        out.push_back(delimiter);
        out.append(errors);
    }
    return errors.empty();
}

}  // namespace vib
