#include "vibration/converter.hpp"

#include "runtime/number_text.hpp"

namespace vib {

std::optional<double> ReadEntryText(std::string_view text) {
    return RealEntryCheck(LowerCaseAscii(text));
}

std::string QuantityResult::Text() const {
    // The result field shows the evaluator's real value through its text form.
    return Ok() ? RealToText(value) : std::string();
}

Converter::Converter() {
    for (Quantity given : AllQuantities) {
        for (Quantity computed : AllQuantities) {
            MathParse& f = formulas_[static_cast<int>(given)][static_cast<int>(computed)];
            ConfigureConversionFormula(f, given, computed);
            f.Argument(1) = MakeLink<&EntrySource::Value>(amplitude_, 0);
            f.Argument(2) = MakeLink<&EntrySource::Value>(frequency_, 0);
            f.Error = MakeLink<&ErrorSink::Take>(errors_, 0);
        }
    }
}

std::array<QuantityResult, 3> Converter::Convert(Quantity given, double amplitude,
                                                 double frequency) {
    amplitude_.value = amplitude;
    frequency_.value = frequency;
    std::array<QuantityResult, 3> results;
    for (Quantity computed : AllQuantities) {
        MathParse& f = formulas_[static_cast<int>(given)][static_cast<int>(computed)];
        TData record;
        f.Calculate(record, 0);
        QuantityResult& r = results[static_cast<int>(computed)];
        if (f.ErrorCode() >= 0) {
            r.errorCode = f.ErrorCode();
            r.errorPosition = f.Position();
            continue;
        }
        TData value;
        f.Value(value, 0);
        r.value = AsReal(value);
    }
    return results;
}

}  // namespace vib
