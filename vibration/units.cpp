#include "vibration/units.hpp"

#include <array>

#include "elements/mathparse/extended_math.hpp"
#include "runtime/number_text.hpp"

namespace vib {
namespace {

using Q = Quantity;

// Exact definitions: 1 in = 0.0254 m, 1 mil = 0.001 in, g = 9.80665 m/s². Each factor is the
// extended value nearest to its decimal, written out in hexadecimal (see runtime/real.hpp).
constexpr Real kMilli = 0x83126e978d4fdf3bp-73_real;
constexpr Real kMicro = 0x8637bd05af6c69b6p-83_real;
constexpr Real kNano = 0x89705f4136b4a597p-93_real;
constexpr Real kPico = 0x8cbccc096f5088ccp-103_real;
constexpr Real kInch = 0xd013a92a30553261p-69_real;
constexpr Real kMil = 0xd51215ac39af4e37p-79_real;
constexpr Real kStandardGravity = 0x9ce809d495182a99p-60_real;
static_assert(NearestToDecimal(kMilli, 1e-3L) && NearestToDecimal(kMicro, 1e-6L) &&
              NearestToDecimal(kNano, 1e-9L) && NearestToDecimal(kPico, 1e-12L) &&
              NearestToDecimal(kInch, 0.0254L) && NearestToDecimal(kMil, 0.0000254L) &&
              NearestToDecimal(kStandardGravity, 9.80665L));

constexpr AmplitudeUnit Units[] = {
    {Q::Displacement, "m", 1.0_real},
    {Q::Displacement, "mm", kMilli},
    {Q::Displacement, "µm", kMicro},
    {Q::Displacement, "in", kInch},
    {Q::Displacement, "mil", kMil},
    {Q::Displacement, "dB", kPico, true},  // re 1 pm
    {Q::Velocity, "m/s", 1.0_real},
    {Q::Velocity, "mm/s", kMilli},
    {Q::Velocity, "in/s", kInch},
    {Q::Velocity, "dB", kNano, true},  // re 1 nm/s
    {Q::Acceleration, "m/s²", 1.0_real},
    {Q::Acceleration, "mm/s²", kMilli},
    {Q::Acceleration, "g", kStandardGravity},
    {Q::Acceleration, "in/s²", kInch},
    {Q::Acceleration, "dB", kMicro, true},  // re 1 µm/s²
};

const AmplitudeUnit& Unit(Q q, std::string_view symbol) {
    for (const AmplitudeUnit& u : Units) {
        if (u.quantity == q && u.symbol == symbol) return u;
    }
    return Units[0];
}

constexpr FrequencyUnit FrequencyUnits[] = {
    {"Hz", 1.0_real},
    {"rpm", 60.0_real},
    {"rad/s", 2.0_real * extended::kPi},
};

struct Spelling {
    std::string_view text;
    Q quantity;
    std::string_view symbol;
};

// Lowercased ASCII; Cyrillic as written (both cases where people write both).
constexpr Spelling UnitSpellings[] = {
    {"m", Q::Displacement, "m"},         {"м", Q::Displacement, "m"},
    {"mm", Q::Displacement, "mm"},       {"мм", Q::Displacement, "mm"},
    {"µm", Q::Displacement, "µm"},       {"μm", Q::Displacement, "µm"},  // Greek mu
    {"um", Q::Displacement, "µm"},       {"мкм", Q::Displacement, "µm"},
    {"in", Q::Displacement, "in"},       {"inch", Q::Displacement, "in"},
    {"mil", Q::Displacement, "mil"},     {"mils", Q::Displacement, "mil"},
    {"m/s", Q::Velocity, "m/s"},         {"м/с", Q::Velocity, "m/s"},
    {"mm/s", Q::Velocity, "mm/s"},       {"мм/с", Q::Velocity, "mm/s"},
    {"in/s", Q::Velocity, "in/s"},       {"ips", Q::Velocity, "in/s"},
    {"m/s²", Q::Acceleration, "m/s²"},   {"m/s2", Q::Acceleration, "m/s²"},
    {"m/s^2", Q::Acceleration, "m/s²"},  {"м/с²", Q::Acceleration, "m/s²"},
    {"м/с2", Q::Acceleration, "m/s²"},   {"mm/s²", Q::Acceleration, "mm/s²"},
    {"mm/s2", Q::Acceleration, "mm/s²"}, {"mm/s^2", Q::Acceleration, "mm/s²"},
    {"мм/с²", Q::Acceleration, "mm/s²"}, {"мм/с2", Q::Acceleration, "mm/s²"},
    {"g", Q::Acceleration, "g"},         {"in/s²", Q::Acceleration, "in/s²"},
    {"in/s2", Q::Acceleration, "in/s²"}, {"in/s^2", Q::Acceleration, "in/s²"},
};

struct FrequencySpelling {
    std::string_view text;
    std::string_view symbol;
};

constexpr FrequencySpelling FrequencySpellings[] = {
    {"hz", "Hz"},     {"гц", "Hz"},      {"Гц", "Hz"},       {"rpm", "rpm"},     {"cpm", "rpm"},
    {"r/min", "rpm"}, {"об/мин", "rpm"}, {"rad/s", "rad/s"}, {"рад/с", "rad/s"},
};

struct FormSpelling {
    std::string_view text;
    AmplitudeForm form;
};

constexpr FormSpelling FormSpellings[] = {
    {"peak", AmplitudeForm::Peak},        {"pk", AmplitudeForm::Peak},
    {"0-pk", AmplitudeForm::Peak},        {"0-p", AmplitudeForm::Peak},
    {"пик", AmplitudeForm::Peak},         {"peak-to-peak", AmplitudeForm::PeakToPeak},
    {"pk-pk", AmplitudeForm::PeakToPeak}, {"p-p", AmplitudeForm::PeakToPeak},
    {"pp", AmplitudeForm::PeakToPeak},    {"размах", AmplitudeForm::PeakToPeak},
    {"rms", AmplitudeForm::Rms},          {"скз", AmplitudeForm::Rms},
    {"СКЗ", AmplitudeForm::Rms},          {"average", AmplitudeForm::Average},
    {"avg", AmplitudeForm::Average},      {"rectified-average", AmplitudeForm::Average},
    {"среднее", AmplitudeForm::Average},
};

struct QuantityWords {
    Q quantity;
    std::array<std::string_view, 3> words;
};

constexpr QuantityWords QuantityNames[] = {
    {Q::Displacement, {"displacement", "перемещение", "виброперемещение"}},
    {Q::Velocity, {"velocity", "скорость", "виброскорость"}},
    {Q::Acceleration, {"acceleration", "ускорение", "виброускорение"}},
};

}  // namespace

std::optional<Quantity> ParseQuantityName(std::string_view text) {
    const std::string lowered = LowerCaseAscii(text);
    if (lowered.empty()) return std::nullopt;
    std::optional<Quantity> found;
    for (const QuantityWords& n : QuantityNames) {
        for (std::string_view word : n.words) {
            if (word.substr(0, lowered.size()) == lowered) {
                if (found && *found != n.quantity) return std::nullopt;  // ambiguous
                found = n.quantity;
            }
        }
    }
    return found;
}

const AmplitudeUnit& SiUnit(Quantity q) {
    return Unit(q, q == Q::Displacement ? "m" : q == Q::Velocity ? "m/s" : "m/s²");
}

AmplitudeScale SiPeak(Quantity q) {
    return {&SiUnit(q), AmplitudeForm::Peak};
}

const FrequencyUnit& Hertz() {
    return FrequencyUnits[0];
}

std::span<const AmplitudeUnit> AllAmplitudeUnits() {
    return Units;
}

std::span<const FrequencyUnit> AllFrequencyUnits() {
    return FrequencyUnits;
}

const AmplitudeUnit* ParseAmplitudeUnit(std::string_view text, Quantity quantity) {
    const std::string lowered = LowerCaseAscii(text);
    if (lowered == "db" || lowered == "дб" || lowered == "дБ") return &Unit(quantity, "dB");
    for (const Spelling& s : UnitSpellings) {
        if (s.text == lowered && s.quantity == quantity) return &Unit(s.quantity, s.symbol);
    }
    return nullptr;
}

std::optional<Quantity> QuantityOfUnit(std::string_view text) {
    const std::string lowered = LowerCaseAscii(text);
    for (const Spelling& s : UnitSpellings) {
        if (s.text == lowered) return s.quantity;
    }
    return std::nullopt;
}

const FrequencyUnit* ParseFrequencyUnit(std::string_view text) {
    const std::string lowered = LowerCaseAscii(text);
    for (const FrequencySpelling& s : FrequencySpellings) {
        if (s.text != lowered) continue;
        for (const FrequencyUnit& u : FrequencyUnits) {
            if (u.symbol == s.symbol) return &u;
        }
    }
    return nullptr;
}

std::optional<AmplitudeForm> ParseAmplitudeForm(std::string_view text) {
    const std::string lowered = LowerCaseAscii(text);
    for (const FormSpelling& s : FormSpellings) {
        if (s.text == lowered) return s.form;
    }
    return std::nullopt;
}

std::string_view FormName(AmplitudeForm form) {
    switch (form) {
        case AmplitudeForm::Peak:
            return "peak";
        case AmplitudeForm::PeakToPeak:
            return "peak-to-peak";
        case AmplitudeForm::Rms:
            return "RMS";
        case AmplitudeForm::Average:
            return "average";
    }
    return "peak";
}

std::string_view QuantityName(Quantity q) {
    switch (q) {
        case Q::Displacement:
            return "displacement";
        case Q::Velocity:
            return "velocity";
        case Q::Acceleration:
            return "acceleration";
    }
    return "displacement";
}

std::string UnitLabel(const AmplitudeUnit& unit) {
    if (!unit.level) return std::string(unit.symbol);
    switch (unit.quantity) {
        case Q::Displacement:
            return "dB re 1 pm";
        case Q::Velocity:
            return "dB re 1 nm/s";
        case Q::Acceleration:
            return "dB re 1 µm/s²";
    }
    return "dB";
}

std::string ScaleLabel(const AmplitudeScale& scale) {
    return UnitLabel(*scale.unit) + " " + std::string(FormName(scale.form));
}

Real PeakPerForm(AmplitudeForm form) {
    switch (form) {
        case AmplitudeForm::Peak:
            return 1.0_real;
        case AmplitudeForm::PeakToPeak:
            return 0.5_real;
        case AmplitudeForm::Rms:
            return extended::kSqrt2;
        case AmplitudeForm::Average:
            return extended::kHalfPi;
    }
    return 1.0_real;
}

}  // namespace vib
