// The nine conversion formulas: %1 is the amplitude, %2 the frequency in hertz.
// The texts are used exactly as written, doubled and trailing blanks included: error
// positions count their characters.
#pragma once

#include <array>
#include <string_view>

namespace vib {

enum class Quantity : int { Displacement = 0, Velocity = 1, Acceleration = 2 };

inline constexpr std::array<Quantity, 3> AllQuantities = {
    Quantity::Displacement, Quantity::Velocity, Quantity::Acceleration};

// Formula[given][computed]
inline constexpr std::array<std::array<std::string_view, 3>, 3> ConversionFormula = {{
    // displacement given
    {"%1 ",  //
     "2.0 * %1 * %2 * 3.141592654",
     "4.0 * %1 * %2 * 3.141592654 * %2 * 3.141592654"},
    // velocity given
    {"%1 / %2 / 3.141592654 / 2.0",  //
     "%1",
     "2.0 * %1 * %2 * 3.141592654"},
    // acceleration given
    {"%1 /  %2 / %2 / 4.0 / 3.141592654 / 3.141592654",  //
     "%1 /  %2 /  2.0 / 3.141592654 ",
     "%1 "},
}};

constexpr std::string_view FormulaFor(Quantity given, Quantity computed) {
    return ConversionFormula[static_cast<int>(given)][static_cast<int>(computed)];
}

}  // namespace vib
