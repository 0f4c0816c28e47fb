#include "vibration/formulas.hpp"

#include "elements/mathparse/math_parse.hpp"

namespace vib {

void ConfigureConversionFormula(MathParse& formula, Quantity given, Quantity computed) {
    formula.SetArgumentCount(FormulaArgumentCount);
    formula.SetFormula(FormulaFor(given, computed));
    formula.RealResult = FormulaRealResult;
    formula.SetDefaultValue(FormulaDefaultValue);
    formula.SetAnglesInDegrees(FormulaAnglesInDegrees);
}

}  // namespace vib
