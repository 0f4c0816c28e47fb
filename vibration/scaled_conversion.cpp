#include "vibration/scaled_conversion.hpp"

#include <cmath>

#include "elements/mathparse/extended_math.hpp"
#include "runtime/extended.hpp"

namespace vib {
namespace {

constexpr Real kLn10Over20 = 0xebc8e2fc44411358p-67_real;      // ln(10) / 20
constexpr Real kTwentyLog10Of2 = 0xc0a8c1263ac3f57fp-61_real;  // 20·lg(2)

// d^n for n = 0, 1, 2: one rounding at most.
Real Power(Real d, int n) {
    return n == 0 ? 1.0_real : n == 1 ? d : d * d;
}

}  // namespace

std::string FieldErrorText(const FieldResult& result, Language language) {
    const bool russian = language == Language::Russian;
    const std::string at = std::to_string(result.position);
    switch (result.error) {
        case FieldError::None:
            return {};
        case FieldError::Syntax:
            return (russian ? "синтаксическая ошибка в позиции " : "syntax error at position ") +
                   at;
        case FieldError::Calculation:
            return (russian ? "ошибка вычисления в позиции " : "calculation error at position ") +
                   at;
        case FieldError::OutOfRange:
            return russian ? "вне диапазона чисел" : "beyond the range of numbers";
        case FieldError::LevelOfNonPositive:
            return russian ? "нет уровня для амплитуды 0 и ниже"
                           : "no level for an amplitude of 0 or below";
    }
    return {};
}

ConversionRequest Completed(ConversionRequest request) {
    if (request.givenScale.unit == nullptr) {
        request.givenScale = {&SiUnit(request.given), request.givenScale.form};
    }
    if (request.frequencyUnit == nullptr) request.frequencyUnit = &Hertz();
    for (Quantity q : AllQuantities) {
        AmplitudeScale& s = request.shown[static_cast<int>(q)];
        if (s.unit == nullptr) s.unit = &SiUnit(q);
    }
    return request;
}

std::array<FieldResult, 3> ScaledConverter::Convert(const ConversionRequest& incomplete,
                                                    double amplitude, double frequency) {
    EnsureExtendedPrecision();
    const ConversionRequest request = Completed(incomplete);
    const AmplitudeUnit& givenUnit = *request.givenScale.unit;

    // The given amplitude as a factor on what the formula computes from `fed`: SI peak per unit.
    Real given = PeakPerForm(request.givenScale.form);
    double fed = amplitude;
    if (givenUnit.level) {
        given *= extended::ExpE(amplitude * kLn10Over20) / givenUnit.referencesPerSi;
        fed = 1.0;
    } else {
        given *= givenUnit.siFactor;
    }
    if (!std::isfinite(amplitude)) fed = amplitude;  // the formula refuses it

    const auto raw = converter_.Convert(request.given, fed, frequency);
    const Real perHertz = request.frequencyUnit->perHertz;

    std::array<FieldResult, 3> results;
    for (Quantity q : AllQuantities) {
        const QuantityResult& w = raw[static_cast<int>(q)];
        FieldResult& r = results[static_cast<int>(q)];
        if (!w.Ok()) {
            r.error = w.errorCode == 0 ? FieldError::Syntax : FieldError::Calculation;
            r.position = w.errorPosition;
            continue;
        }
        const AmplitudeScale& shown = request.shown[static_cast<int>(q)];
        // formula(f in hertz) = formula(f as written) × perHertz^-k
        const int k = FrequencyPower(request.given, q);
        const Real numerator = given * Power(perHertz, k < 0 ? -k : 0);
        Real denominator = PeakPerForm(shown.form) * Power(perHertz, k > 0 ? k : 0);
        if (!shown.unit->level) denominator *= shown.unit->siFactor;
        const Real factor = numerator / denominator;
        if (!shown.unit->level) {
            r.value = static_cast<double>(factor * static_cast<Real>(w.value));
            if (!std::isfinite(r.value)) r.error = FieldError::OutOfRange;
            continue;
        }
        const Real ratio = factor * static_cast<Real>(w.value) * shown.unit->referencesPerSi;
        if (IsNaN(ratio) || IsInf(ratio)) {
            r.error = FieldError::OutOfRange;
        } else if (!(ratio > 0)) {
            r.error = FieldError::LevelOfNonPositive;
        } else {
            r.value = static_cast<double>(kTwentyLog10Of2 * extended::Log2(ratio));
        }
    }
    return results;
}

}  // namespace vib
