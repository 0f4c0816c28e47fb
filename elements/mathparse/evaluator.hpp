// One-pass evaluation of a formula: recursive descent over the lexer's tokens, computing
// while reading. No syntax tree, no token list: every calculation reads the text anew.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "runtime/links.hpp"

namespace vib {

inline constexpr std::int16_t kNoError = -1;
inline constexpr std::int16_t kSyntaxError = 0;
inline constexpr std::int16_t kCalculationError = 1;

// Text of the Null value by which a failed evaluator marks its Value.
inline constexpr std::string_view kErrorMarkerText = "MathParse Exception";

// Brackets, argument lists and indexes nested deeper than this are a syntax error, so that
// no formula can exhaust the stack. Every program that links the evaluator gets a stack to
// fit (elements/mathparse/CMakeLists.txt); the tests measure what one level costs.
inline constexpr int kMaxNesting = 5000;

// Longest formula the 16-bit position can count; the element cuts longer ones (see MathParse).
inline constexpr std::size_t kMaxFormulaLength = 32766;

// What a calculation reads its arguments from: the element's links and per-calculation cache,
// or, for a caller outside the link network, plain numbers.
struct ArgumentTable {
    std::span<const EventLink> Links;  // Links[k - 1] is argument k
    std::span<double> Values;          // cached plain reads
    std::span<std::uint8_t> Read;      // whether Values[k - 1] holds this calculation's read
    TData* Incoming = nullptr;         // the record Calculate came with; consumed front first
    double Current = 0.0;              // what %0 gives
    // When not empty, argument k is Given[k - 1] and no link is read: each argument answers as
    // a data source holding that real would, so %k(x) gives it too and %k[i] finds no array.
    std::span<const double> Given;

    std::size_t Count() const { return Given.empty() ? Links.size() : Given.size(); }
};

struct Evaluation {
    double Value = 0.0;
    std::int16_t Error = kNoError;
    // Characters consumed when the first error was detected, or when the formula ended.
    std::int16_t Consumed = -1;
};

// Besides the checks of the operators and functions themselves, these are calculation errors,
// reported where they are detected, because no sound number exists for them:
//  - any value beyond the double range: a literal («1e400»), an argument, an operator result
//    («1e308 * 10») or a function result («exp(1000)», «sqr(1e200)», «ch(1000)»); th and cth
//    are the exception: once e^(2x) leaves the double range they have long since reached
//    their limit, so th(400) = 1 and th(-400) = -1;
//  - 0 to a negative power, log with base 1, round/frac/trunc with step 0, and cth of an x so
//    small that e^(2x) rounds to 1 («cth(1e-30)»): each divides by 0;
//  - operands of div and mod, the quotient of round and trunc, the exponent's integrality test
//    and matrix indices whose rounding (or truncation) lies beyond the 64-bit integers, that
//    is from 2^63 up or below -2^63 (-2^63 itself is fine), and trigonometric arguments
//    (x times the angle factor) of 2^63 or more in magnitude: they have no 64-bit integer, or
//    no meaningful angle.
// A negative base with an integral exponent beyond 32 bits is computed as |b|^y with the sign
// the exponent's parity gives, rather than failing on the logarithm of a negative number.
// arcsh of x below -2^15 is -arcsh(-x): there ln(x + √(x² + 1)) has lost more than half of
// its significance to cancellation, and from about -2^31 on all of it.
//
// Evaluates the whole formula, which must end with the end mark (or a code 0 where it was cut),
// and requires the formula to end right after the expression.
Evaluation Evaluate(std::string_view formula, ArgumentTable& arguments, double angleFactor);

}  // namespace vib
