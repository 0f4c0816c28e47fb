// The window program's conversion arithmetic without the window: the nine formulas evaluated
// by the window's evaluator on entry texts read the way the entry fields read them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "elements/mathparse/formula.hpp"
#include "vibration/formulas.hpp"

namespace vib {

// An entry text as an amplitude or frequency field accepts it; nullopt where the field would
// put back its last good text instead.
std::optional<double> ReadEntryText(std::string_view text);

struct QuantityResult {
    double value = 0.0;           // the evaluator's result
    std::int16_t errorCode = -1;  // -1 none, 0 syntax, 1 calculation
    std::int16_t errorPosition = -1;

    bool Ok() const { return errorCode < 0; }
    // What the result field shows; empty on failure. Made on request: the number text is
    // the dearest step of a conversion, and callers that scale the value print their own.
    std::string Text() const;
};

class Converter {
  public:
    Converter();

    // The three quantities for the given one, in the order displacement, velocity, acceleration.
    std::array<QuantityResult, 3> Convert(Quantity given, double amplitude, double frequency);

  private:
    // formulas_[given][computed]
    std::array<std::array<Formula, 3>, 3> formulas_;
};

}  // namespace vib
