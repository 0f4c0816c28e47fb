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

namespace {

Formula ConversionFormula(Quantity given, Quantity computed) {
    return Formula(FormulaFor(given, computed),
                   {FormulaRealResult, FormulaAnglesInDegrees, FormulaDefaultValue});
}

template <Quantity Given>
std::array<Formula, 3> FormulasOf() {
    return {ConversionFormula(Given, Quantity::Displacement),
            ConversionFormula(Given, Quantity::Velocity),
            ConversionFormula(Given, Quantity::Acceleration)};
}

}  // namespace

Converter::Converter()
    : formulas_{FormulasOf<Quantity::Displacement>(), FormulasOf<Quantity::Velocity>(),
                FormulasOf<Quantity::Acceleration>()} {}

std::array<QuantityResult, 3> Converter::Convert(Quantity given, double amplitude,
                                                 double frequency) {
    const std::array<double, FormulaArgumentCount> arguments = {amplitude, frequency};
    std::array<QuantityResult, 3> results;
    for (Quantity computed : AllQuantities) {
        const FormulaOutcome outcome =
            formulas_[static_cast<int>(given)][static_cast<int>(computed)].Evaluate(arguments);
        QuantityResult& r = results[static_cast<int>(computed)];
        r.value = outcome.Value;
        r.errorCode = outcome.Error;
        r.errorPosition = outcome.Position;
    }
    return results;
}

}  // namespace vib
