// Conversions between numbers and text, shared by values, edit fields and the evaluator.
// The text readers never fail: malformed text still yields a value. RoundToWide and
// RealEntryCheck are the checks: they give nothing for what they refuse.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/real.hpp"

namespace vib {

std::string IntegerToText(std::int32_t value);
std::int32_t TextToInteger(std::string_view text);
std::int32_t HexTextToInteger(std::string_view text);
// Never NaN: past the double range the value is an infinity, below it zero or a subnormal.
double TextToReal(std::string_view text);
// Infinities and NaN give "INF", "-INF" and "NAN".
std::string RealToText(double value);
// NaN and values that do not fit give INT64_MIN, as the x87 unit stores them.
std::int64_t RoundToInteger(Real value);
// The same rounding where its result is a 64-bit integer; nothing for NaN and out of range.
std::optional<std::int64_t> RoundToWide(Real value);
// Whether value lies in the range of the 64-bit integers, -2^63 <= value < 2^63 (false for
// NaN), so that truncating it toward zero gives one.
bool FitsWide(Real value);
std::string LowerCaseAscii(std::string_view text);
// The text must already be lowercased; the value is TextToReal of it when accepted.
std::optional<double> RealEntryCheck(std::string_view lowered);

}  // namespace vib
