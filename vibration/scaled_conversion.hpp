// The window's conversions in the units, amplitude forms and levels engineers work in.
//
// The formula of the window runs on the numbers as written, in their own units; every unit,
// form and frequency-unit factor is folded into one extended factor K, and each printed value
// is K × (the formula's result) rounded once to double. So with no unit or form chosen K is 1
// and every value is exactly the window's. Levels: L = 20·lg(x / x0), x0 = 1 pm, 1 nm/s,
// 1 µm/s²; a given level enters K as x0·10^(L/20). Factors that involve π (rectified average,
// rad/s) use the true π; the formulas keep their own 3.141592654.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "vibration/converter.hpp"
#include "vibration/units.hpp"

namespace vib {

struct ConversionRequest {
    Quantity given = Quantity::Displacement;
    AmplitudeScale givenScale;                     // unset: the SI unit of `given`, peak
    const FrequencyUnit* frequencyUnit = nullptr;  // unset: hertz
    std::array<AmplitudeScale, 3> shown;           // unset entries: SI, peak
};

enum class FieldError : int {
    None,
    Syntax,              // the formula's syntax error
    Calculation,         // the formula's calculation error (a division by frequency 0)
    OutOfRange,          // the value lies beyond the double range
    LevelOfNonPositive,  // a level of an amplitude that is 0 or negative
};

struct FieldResult {
    double value = 0.0;
    FieldError error = FieldError::None;
    std::int16_t position = -1;  // where the formula failed

    bool Ok() const { return error == FieldError::None; }
};

// "calculation error at position 10", "beyond the range of numbers", ...
std::string FieldErrorText(const FieldResult& result, Language language = Language::English);

// The fully chosen scales of a request: every unset entry filled in.
ConversionRequest Completed(ConversionRequest request);

class ScaledConverter {
  public:
    // `amplitude` is the given amplitude in its scale (or the given level in dB), `frequency`
    // in the request's unit, both as the entry check read them.
    std::array<FieldResult, 3> Convert(const ConversionRequest& request, double amplitude,
                                       double frequency);

  private:
    Converter converter_;
};

}  // namespace vib
