// The nine conversion formulas: %1 is the amplitude, %2 the frequency in hertz.
// The texts are used exactly as written, doubled and trailing blanks included: error
// positions count their characters.
#pragma once

#include <array>
#include <string_view>

namespace vib {

class MathParse;

enum class Quantity : int { Displacement = 0, Velocity = 1, Acceleration = 2 };

inline constexpr std::array<Quantity, 3> AllQuantities = {
    Quantity::Displacement, Quantity::Velocity, Quantity::Acceleration};

// Formula[given][computed]
inline constexpr std::array<std::array<std::string_view, 3>, 3> ConversionFormula = {{
    // displacement given
    {"%1 ",  //
     "2.0 * %1 * %2 * 3.141592654", "4.0 * %1 * %2 * 3.141592654 * %2 * 3.141592654"},
    // velocity given
    {"%1 / %2 / 3.141592654 / 2.0",  //
     "%1", "2.0 * %1 * %2 * 3.141592654"},
    // acceleration given
    {"%1 /  %2 / %2 / 4.0 / 3.141592654 / 3.141592654",  //
     "%1 /  %2 /  2.0 / 3.141592654 ", "%1 "},
}};

constexpr std::string_view FormulaFor(Quantity given, Quantity computed) {
    return ConversionFormula[static_cast<int>(given)][static_cast<int>(computed)];
}

// Every formula is the amplitude times a constant times this power of the frequency, so a
// change of frequency unit scales its result by the unit's factor to this power.
constexpr int FrequencyPower(Quantity given, Quantity computed) {
    return static_cast<int>(computed) - static_cast<int>(given);
}

// The evaluator settings every conversion formula runs with, written in this order around the
// formula: two arguments, a real result, 0 before the first calculation, angles in radians.
inline constexpr int FormulaArgumentCount = 2;
inline constexpr bool FormulaRealResult = true;
inline constexpr double FormulaDefaultValue = 0.0;
inline constexpr bool FormulaAnglesInDegrees = false;

// Sets an evaluator up as the formula of `computed` for `given`. Its links are the caller's.
void ConfigureConversionFormula(MathParse& formula, Quantity given, Quantity computed);

}  // namespace vib
