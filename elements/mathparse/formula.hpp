// A formula evaluated by a plain call: the MathParse element's evaluation with its arguments
// given as numbers, for code outside the window's link network (vibcalc, the vibration
// library). Nothing is read through links, so it works whether delivery is on or not, and a
// failure is returned, never shown.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "elements/mathparse/evaluator.hpp"

namespace vib {

struct FormulaSettings {
    bool RealResult = true;        // off: the result is rounded to a 32-bit integer
    bool AnglesInDegrees = false;  // the trigonometric functions' angle unit
    double DefaultValue = 0.0;     // what %0 gives
};

struct FormulaOutcome {
    double Value = 0.0;  // the result; an integral value when RealResult is off
    std::int16_t Error = kNoError;
    std::int16_t Position = -1;  // characters consumed when the error was detected

    bool Ok() const { return Error == kNoError; }
};

// One formula, stored once and evaluated as often as wanted: %1 ... %N are the arguments.
class Formula {
  public:
    explicit Formula(std::string_view text, FormulaSettings settings = {});
    FormulaOutcome Evaluate(std::span<const double> arguments) const;

  private:
    std::string stored_;
    FormulaSettings settings_;
    double angleFactor_;
};

FormulaOutcome EvaluateFormula(std::string_view text, std::span<const double> arguments,
                               FormulaSettings settings = {});

// What the element and the plain call share.
// The formula as the lexer reads it: with the end mark, or cut where the 16-bit position can
// no longer count (the evaluation then fails there with a syntax error).
std::string StoredFormula(std::string_view text);
// The angle factor of the trigonometric functions: pi/180 in degrees, else 1.
double AngleFactor(bool inDegrees);
// An integer result: the low 32 bits of the 64-bit rounding (ties to even). A value with no
// 64-bit rounding turns the evaluation into a calculation error.
std::int32_t IntegerResult(Evaluation& outcome);

}  // namespace vib
