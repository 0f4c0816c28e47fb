#include "vibration/units.hpp"

#include "elements/mathparse/extended_math.hpp"

namespace vib {
namespace {

using Q = Quantity;

constexpr AmplitudeUnit Unit(Q q, std::string_view symbol, std::string_view russian, Real siFactor,
                             Spellings spellings = {}, std::string_view hint = {}) {
    return {q, symbol, russian, siFactor, spellings, hint};
}

constexpr AmplitudeUnit Level(Q q, Real referencesPerSi, std::string_view reference,
                              std::string_view russianReference) {
    return {q, "dB", "дБ", 1.0_real, {}, {}, true, referencesPerSi, reference, russianReference};
}

// Exact definitions: 1 in = 0.0254 m, 1 mil = 0.001 in, g = 9.80665 m/s². Each factor is the
// extended value nearest to its decimal, written out in hexadecimal (see runtime/real.hpp).
constexpr Real kMilli = 0x83126e978d4fdf3bp-73_real;
constexpr Real kMicro = 0x8637bd05af6c69b6p-83_real;
constexpr Real kInch = 0xd013a92a30553261p-69_real;
constexpr Real kMil = 0xd51215ac39af4e37p-79_real;
constexpr Real kStandardGravity = 0x9ce809d495182a99p-60_real;
static_assert(NearestToDecimal(kMilli, 1e-3L) && NearestToDecimal(kMicro, 1e-6L) &&
              NearestToDecimal(kInch, 0.0254L) && NearestToDecimal(kMil, 0.0000254L) &&
              NearestToDecimal(kStandardGravity, 9.80665L));

// The first unit of each quantity is its SI unit.
constexpr AmplitudeUnit Units[] = {
    Unit(Q::Displacement, "m", "м", 1.0_real),
    Unit(Q::Displacement, "mm", "мм", kMilli),
    Unit(Q::Displacement, "µm", "мкм", kMicro, {"μm", "um"}, "um"),  // μ: the Greek letter
    Unit(Q::Displacement, "in", "дюйм", kInch, {"inch"}),
    Unit(Q::Displacement, "mil", "мил", kMil, {"mils"}),
    Level(Q::Displacement, 1e12_real, "1 pm", "1 пм"),
    Unit(Q::Velocity, "m/s", "м/с", 1.0_real),
    Unit(Q::Velocity, "mm/s", "мм/с", kMilli),
    Unit(Q::Velocity, "in/s", "дюйм/с", kInch, {"ips"}, "ips"),
    Level(Q::Velocity, 1e9_real, "1 nm/s", "1 нм/с"),
    Unit(Q::Acceleration, "m/s²", "м/с²", 1.0_real, {"m/s2", "m/s^2", "м/с2"}, "m/s2"),
    Unit(Q::Acceleration, "mm/s²", "мм/с²", kMilli, {"mm/s2", "mm/s^2", "мм/с2"}),
    Unit(Q::Acceleration, "g", "g", kStandardGravity),
    Unit(Q::Acceleration, "in/s²", "дюйм/с²", kInch, {"in/s2", "in/s^2", "дюйм/с2"}),
    Level(Q::Acceleration, 1e6_real, "1 µm/s²", "1 мкм/с²"),
};

constexpr FrequencyUnit FrequencyUnits[] = {
    {"Hz", "Гц", 1.0_real},
    {"rpm", "об/мин", 60.0_real, {"cpm", "r/min"}},
    {"rad/s", "рад/с", 2.0_real * extended::kPi},
};

struct FormRow {
    AmplitudeForm form;
    std::string_view name, russianName;
    Spellings spellings;
};

constexpr FormRow Forms[] = {
    {AmplitudeForm::Peak, "peak", "пик", {"pk", "0-pk", "0-p"}},
    {AmplitudeForm::PeakToPeak, "peak-to-peak", "размах", {"pk-pk", "p-p", "pp"}},
    {AmplitudeForm::Rms, "RMS", "СКЗ", {}},
    {AmplitudeForm::Average, "average", "среднее", {"avg", "rectified-average"}},
};

struct QuantityRow {
    Q quantity;
    // The window's own word for the quantity is the Russian name.
    std::string_view name, russianName;
    std::string_view shortRussian;     // also read, as a whole word or its beginning
    std::string_view russianGenitive;  // "единица виброскорости"
};

constexpr QuantityRow Quantities[] = {
    {Q::Displacement, "displacement", "виброперемещение", "перемещение", "виброперемещения"},
    {Q::Velocity, "velocity", "виброскорость", "скорость", "виброскорости"},
    {Q::Acceleration, "acceleration", "виброускорение", "ускорение", "виброускорения"},
};

// Whether the folded text is one of the row's labels or spellings.
bool Names(std::string_view folded, std::string_view symbol, std::string_view russian,
           const Spellings& spellings) {
    if (folded == FoldCase(symbol) || folded == FoldCase(russian)) return true;
    for (std::string_view s : spellings) {
        if (!s.empty() && folded == FoldCase(s)) return true;
    }
    return false;
}

bool Names(std::string_view folded, const AmplitudeUnit& u) {
    return Names(folded, u.symbol, u.russianSymbol, u.spellings);
}

}  // namespace

std::string FoldCase(std::string_view text) {
    std::string out(text);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto c = static_cast<unsigned char>(out[i]);
        if (c >= 'A' && c <= 'Z') {
            out[i] = static_cast<char>(c + 32);
            continue;
        }
        if (c != 0xD0 || i + 1 >= out.size()) continue;
        // Cyrillic capitals: U+0410..U+042F are D0 90..D0 AF, U+0400..U+040F (Ё and the like)
        // D0 80..D0 8F. Their small letters are 32 and 80 code points on.
        const auto d = static_cast<unsigned char>(out[i + 1]);
        if (d >= 0x90 && d <= 0x9F) {
            out[i + 1] = static_cast<char>(d + 0x20);
        } else if (d >= 0xA0 && d <= 0xAF) {
            out[i] = static_cast<char>(0xD1);
            out[i + 1] = static_cast<char>(d - 0x20);
        } else if (d >= 0x80 && d <= 0x8F) {
            out[i] = static_cast<char>(0xD1);
            out[i + 1] = static_cast<char>(d + 0x10);
        }
        ++i;
    }
    return out;
}

std::optional<Quantity> ParseQuantityName(std::string_view text) {
    const std::string folded = FoldCase(text);
    if (folded.empty()) return std::nullopt;
    std::optional<Quantity> found;
    for (const QuantityRow& n : Quantities) {
        for (std::string_view word : {n.name, n.russianName, n.shortRussian}) {
            if (word.substr(0, folded.size()) == folded) {
                if (found && *found != n.quantity) return std::nullopt;  // ambiguous
                found = n.quantity;
            }
        }
    }
    return found;
}

const AmplitudeUnit& SiUnit(Quantity q) {
    for (const AmplitudeUnit& u : Units) {
        if (u.quantity == q) return u;
    }
    return Units[0];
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
    const std::string folded = FoldCase(text);
    for (const AmplitudeUnit& u : Units) {
        if (u.quantity == quantity && Names(folded, u)) return &u;
    }
    return nullptr;
}

std::optional<Quantity> QuantityOfUnit(std::string_view text) {
    const std::string folded = FoldCase(text);
    for (const AmplitudeUnit& u : Units) {
        if (!u.level && Names(folded, u)) return u.quantity;
    }
    return std::nullopt;
}

bool IsLevelUnit(std::string_view text) {
    const std::string folded = FoldCase(text);
    for (const AmplitudeUnit& u : Units) {
        if (u.level && Names(folded, u)) return true;
    }
    return false;
}

const FrequencyUnit* ParseFrequencyUnit(std::string_view text) {
    const std::string folded = FoldCase(text);
    for (const FrequencyUnit& u : FrequencyUnits) {
        if (Names(folded, u.symbol, u.russianSymbol, u.spellings)) return &u;
    }
    return nullptr;
}

std::optional<AmplitudeForm> ParseAmplitudeForm(std::string_view text) {
    const std::string folded = FoldCase(text);
    for (const FormRow& f : Forms) {
        if (Names(folded, f.name, f.russianName, f.spellings)) return f.form;
    }
    return std::nullopt;
}

std::string_view FormName(AmplitudeForm form, Language language) {
    const FormRow& f = Forms[static_cast<int>(form)];
    return language == Language::Russian ? f.russianName : f.name;
}

std::string_view QuantityName(Quantity q, Language language) {
    const QuantityRow& n = Quantities[static_cast<int>(q)];
    return language == Language::Russian ? n.russianName : n.name;
}

std::string_view RussianGenitive(Quantity q) {
    return Quantities[static_cast<int>(q)].russianGenitive;
}

std::string_view UnitSymbol(const AmplitudeUnit& unit, Language language) {
    return language == Language::Russian ? unit.russianSymbol : unit.symbol;
}

std::string_view FrequencySymbol(const FrequencyUnit& unit, Language language) {
    return language == Language::Russian ? unit.russianSymbol : unit.symbol;
}

std::string UnitLabel(const AmplitudeUnit& unit, Language language) {
    if (!unit.level) return std::string(UnitSymbol(unit, language));
    return language == Language::Russian ? "дБ отн. " + std::string(unit.russianReference)
                                         : "dB re " + std::string(unit.reference);
}

std::string ScaleLabel(const AmplitudeScale& scale, Language language) {
    return UnitLabel(*scale.unit, language) + " " + std::string(FormName(scale.form, language));
}

std::string UnitList(std::optional<Quantity> q, Language language) {
    std::string list;
    for (const AmplitudeUnit& u : Units) {
        if (u.level || (q && u.quantity != *q)) continue;
        if (!list.empty()) list += ", ";
        list += UnitSymbol(u, language);
        if (!u.hint.empty()) list += " (" + std::string(u.hint) + ")";
    }
    return list + (language == Language::Russian ? " или дБ" : " or dB");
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
