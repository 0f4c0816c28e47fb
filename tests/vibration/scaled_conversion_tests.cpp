// Units, amplitude forms, frequency units and levels: expected texts come from the exact model
// (tools/vibration-model), rounded to the nearest double and written as the window writes.
#include <gtest/gtest.h>

#include <string>

#include "elements/mathparse/math_parse.hpp"
#include "runtime/links.hpp"
#include "runtime/number_text.hpp"
#include "vibration/scaled_conversion.hpp"

namespace vib {
namespace {

struct Case {
    Quantity given;
    const char* unit;  // "-": SI
    const char* form;
    const char* amplitude;
    const char* frequency;
    const char* frequencyUnit;
    Quantity shown;
    const char* shownUnit;
    const char* shownForm;
    const char* expected;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.amplitude << " " << c.unit << " " << c.form << " at " << c.frequency << " "
        << c.frequencyUnit << " as " << c.shownUnit << " " << c.shownForm;
}

constexpr Quantity D = Quantity::Displacement, V = Quantity::Velocity, A = Quantity::Acceleration;

AmplitudeScale ScaleOf(Quantity q, const char* unit, const char* form) {
    return {std::string(unit) == "-" ? &SiUnit(q) : ParseAmplitudeUnit(unit, q),
            *ParseAmplitudeForm(form)};
}

// Nothing here switches link delivery on: the conversions need none.
class ScaledConversion : public testing::TestWithParam<Case> {
  protected:
    ScaledConverter converter;
};

TEST_P(ScaledConversion, PrintsTheExactValueRoundedOnce) {
    const Case& c = GetParam();
    ConversionRequest r;
    r.given = c.given;
    r.givenScale = ScaleOf(c.given, c.unit, c.form);
    r.frequencyUnit = ParseFrequencyUnit(c.frequencyUnit);
    r.shown[static_cast<int>(c.shown)] = ScaleOf(c.shown, c.shownUnit, c.shownForm);
    ASSERT_NE(r.givenScale.unit, nullptr);
    ASSERT_NE(r.frequencyUnit, nullptr);
    const FieldResult got = converter.Convert(
        r, *ReadEntryText(c.amplitude), *ReadEntryText(c.frequency))[static_cast<int>(c.shown)];
    ASSERT_TRUE(got.Ok()) << FieldErrorText(got);
    EXPECT_EQ(RealToText(got.value), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Field, ScaledConversion,
    testing::Values(
        // The machinery engineer's chain: mm/s RMS at a speed in rpm to g peak and µm pk-pk.
        Case{V, "mm/s", "rms", "4.5", "1500", "rpm", A, "g", "peak", "0.10193579471238"},
        Case{V, "mm/s", "rms", "4.5", "1500", "rpm", D, "um", "pk-pk", "81.0284684435594"},
        Case{V, "mm/s", "rms", "4.5", "1500", "rpm", V, "mm/s", "rms", "4.5"},
        Case{A, "g", "peak", "1", "100", "Hz", V, "mm/s", "rms", "11.0363587508616"},
        Case{A, "g", "peak", "1", "100", "Hz", D, "mil", "pk-pk", "1.95594760887136"},
        Case{D, "mil", "pk-pk", "2", "3600", "cpm", V, "ips", "peak", "0.37699111848"},
        Case{D, "in", "peak", "0.001", "60", "Hz", A, "in/s^2", "peak", "142.122303412801"},
        // Rectified average is 2/π of the peak, with the true π.
        Case{D, "mm", "avg", "1", "10", "Hz", D, "mm", "peak", "1.5707963267949"},
        Case{D, "m", "peak", "1", "1", "Hz", D, "m", "avg", "0.636619772367581"},
        // rad/s uses the true π while the formula keeps its 3.141592654: not quite 1.
        Case{V, "m/s", "peak", "1", "1", "rad/s", D, "m", "peak", "0.999999999869427"},
        Case{A, "mm/s2", "peak", "1000", "1", "Hz", A, "m/s²", "rms", "0.707106781186548"},
        // Levels: given and shown, RMS or another form.
        Case{V, "dB", "rms", "120", "50", "Hz", V, "mm/s", "rms", "1"},
        Case{V, "dB", "peak", "100", "50", "Hz", V, "m/s", "peak", "0.0001"},
        Case{V, "mm/s", "rms", "1", "50", "Hz", V, "dB", "rms", "120"},
        Case{V, "mm/s", "rms", "1", "50", "Hz", V, "dB", "peak", "123.01029995664"},
        Case{D, "µm", "peak", "1", "1000", "Hz", D, "dB", "rms", "116.98970004336"},
        Case{A, "g", "rms", "1", "159.154943091895", "Hz", A, "dB", "rms", "139.830413511545"},
        Case{A, "dB", "rms", "140", "1000", "Hz", A, "G", "rms", "1.01971621297793"},
        // The window's own scales give the window's own text.
        Case{D, "-", "peak", "2", "50", "Hz", A, "-", "peak", "197392.088073335"}));

// The window's own evaluator elements, wired to the entry values through links.
struct WindowFormulas {
    struct Entry : Element {
        double value = 0.0;
        void Value(TData& data, std::uint16_t) { MakeReal(data, value); }
    };
    struct Sink : Element {
        void Take(TData&, std::uint16_t) {}
    };
    Entry amplitude, frequency;
    Sink errors;
    MathParse formulas[3][3];

    WindowFormulas() {
        for (Quantity given : AllQuantities) {
            for (Quantity computed : AllQuantities) {
                MathParse& f = formulas[static_cast<int>(given)][static_cast<int>(computed)];
                ConfigureConversionFormula(f, given, computed);
                f.Argument(1) = MakeLink<&Entry::Value>(amplitude, 0);
                f.Argument(2) = MakeLink<&Entry::Value>(frequency, 0);
                f.Error = MakeLink<&Sink::Take>(errors, 0);
            }
        }
    }
    std::string Shown(Quantity given, Quantity computed) {
        MathParse& f = formulas[static_cast<int>(given)][static_cast<int>(computed)];
        EnableDelivery();
        TData record;
        f.Calculate(record, 0);
        DisableDelivery();
        return Outcome(f.ErrorCode() < 0, f.CurrentValue(), f.ErrorCode(), f.Position());
    }
    // The result field's text, or the error code and position.
    static std::string Outcome(bool ok, double value, int code, int position) {
        if (ok) return RealToText(value);
        return "error " + std::to_string(code) + " at " + std::to_string(position);
    }
};

TEST(ScaledConversionDefaults, AreTheWindowsValuesBitForBit) {
    WindowFormulas window;
    ScaledConverter scaled;
    Converter plain;
    for (Quantity given : AllQuantities) {
        for (const char* amplitude : {"2", "0.3", "-7.25e-3", "123456789", "1e-300"}) {
            for (const char* frequency : {"1", "50", "0.001", "3e5", "0"}) {
                const double a = *ReadEntryText(amplitude), f = *ReadEntryText(frequency);
                window.amplitude.value = a;
                window.frequency.value = f;
                ConversionRequest r;
                r.given = given;
                const auto s = scaled.Convert(r, a, f);
                const auto p = plain.Convert(given, a, f);
                for (Quantity q : AllQuantities) {
                    const int i = static_cast<int>(q);
                    const std::string expected = window.Shown(given, q);
                    EXPECT_EQ(WindowFormulas::Outcome(s[i].Ok(), s[i].value,
                                                      s[i].error == FieldError::Syntax ? 0 : 1,
                                                      s[i].position),
                              expected);
                    EXPECT_EQ(WindowFormulas::Outcome(p[i].Ok(), p[i].value, p[i].errorCode,
                                                      p[i].errorPosition),
                              expected);
                }
            }
        }
    }
}

struct Refusal {
    Quantity given;
    const char* unit;
    double amplitude;
    const char* frequency;
    Quantity shown;
    const char* shownUnit;
    FieldError error;
};

class ScaledConversionRefusals : public testing::TestWithParam<Refusal> {};

TEST_P(ScaledConversionRefusals, ReportNoNumber) {
    const Refusal& c = GetParam();
    ConversionRequest r;
    r.given = c.given;
    r.givenScale.unit = ParseAmplitudeUnit(c.unit, c.given);
    r.shown[static_cast<int>(c.shown)].unit = ParseAmplitudeUnit(c.shownUnit, c.shown);
    ScaledConverter converter;
    const FieldResult got =
        converter.Convert(r, c.amplitude, *ReadEntryText(c.frequency))[static_cast<int>(c.shown)];
    EXPECT_EQ(got.error, c.error) << RealToText(got.value);
}

INSTANTIATE_TEST_SUITE_P(
    Field, ScaledConversionRefusals,
    testing::Values(
        // No level for nothing or a negative amplitude: minus infinity or no logarithm.
        Refusal{V, "mm/s", 0.0, "50", V, "dB", FieldError::LevelOfNonPositive},
        Refusal{V, "mm/s", -1.0, "50", D, "dB", FieldError::LevelOfNonPositive},
        // Frequency 0: the formulas that divide by it fail where the window's do.
        Refusal{V, "mm/s", 1.0, "0", D, "um", FieldError::Calculation},
        Refusal{A, "g", 1.0, "0", V, "dB", FieldError::Calculation},
        // Within the formula's range, beyond the double's once the unit is applied.
        Refusal{A, "g", 1e308, "1", A, "mm/s2", FieldError::OutOfRange},
        Refusal{V, "dB", 7000.0, "1", V, "m/s", FieldError::OutOfRange},
        Refusal{V, "dB", 1e300, "1", A, "dB", FieldError::OutOfRange}));

struct Spelling {
    const char* text;
    Quantity quantity;
    const char* symbol;  // nullptr: refused
};

class UnitSpellings : public testing::TestWithParam<Spelling> {};

TEST_P(UnitSpellings, NameTheirUnitOrNone) {
    const Spelling& s = GetParam();
    const AmplitudeUnit* unit = ParseAmplitudeUnit(s.text, s.quantity);
    if (s.symbol == nullptr) {
        EXPECT_EQ(unit, nullptr);
    } else {
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->symbol, s.symbol);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Field, UnitSpellings,
    testing::Values(Spelling{"um", D, "µm"}, Spelling{"µm", D, "µm"}, Spelling{"мкм", D, "µm"},
                    Spelling{"MIL", D, "mil"}, Spelling{"in", D, "in"}, Spelling{"ips", V, "in/s"},
                    Spelling{"MM/S", V, "mm/s"}, Spelling{"m/s^2", A, "m/s²"},
                    Spelling{"m/s2", A, "m/s²"}, Spelling{"G", A, "g"}, Spelling{"dB", A, "dB"},
                    Spelling{"in/s2", A, "in/s²"},
                    // A unit of another quantity, or none at all.
                    Spelling{"mm/s", D, nullptr}, Spelling{"g", V, nullptr},
                    Spelling{"mm", A, nullptr}, Spelling{"furlong", D, nullptr},
                    Spelling{"", V, nullptr}, Spelling{"m/s ", V, nullptr},
                    // Cyrillic in either case, Ё-row capitals included.
                    Spelling{"МКМ", D, "µm"}, Spelling{"Мм/С", V, "mm/s"}, Spelling{"ДБ", V, "dB"},
                    Spelling{"дб", D, "dB"}, Spelling{"ДЮЙМ/С2", A, "in/s²"},
                    Spelling{"М/С²", A, "m/s²"}, Spelling{"МКМ/С", V, nullptr}));

TEST(FrequencyAndFormSpellings, AreReadOrRefused) {
    EXPECT_EQ(ParseFrequencyUnit("HZ")->symbol, "Hz");
    EXPECT_EQ(ParseFrequencyUnit("cpm")->symbol, "rpm");
    EXPECT_EQ(ParseFrequencyUnit("об/мин")->symbol, "rpm");
    EXPECT_EQ(ParseFrequencyUnit("rad/s")->symbol, "rad/s");
    EXPECT_EQ(ParseFrequencyUnit("kHz"), nullptr);
    EXPECT_EQ(ParseAmplitudeForm("RMS"), AmplitudeForm::Rms);
    EXPECT_EQ(ParseAmplitudeForm("p-p"), AmplitudeForm::PeakToPeak);
    EXPECT_EQ(ParseAmplitudeForm("avg"), AmplitudeForm::Average);
    EXPECT_EQ(ParseAmplitudeForm("0-pk"), AmplitudeForm::Peak);
    EXPECT_EQ(ParseAmplitudeForm("crest"), std::nullopt);
    EXPECT_EQ(ParseFrequencyUnit("ГЦ")->symbol, "Hz");
    EXPECT_EQ(ParseFrequencyUnit("Об/Мин")->symbol, "rpm");
    EXPECT_EQ(ParseAmplitudeForm("скз"), AmplitudeForm::Rms);
    EXPECT_EQ(ParseAmplitudeForm("СКЗ"), AmplitudeForm::Rms);
    EXPECT_EQ(ParseAmplitudeForm("РАЗМАХ"), AmplitudeForm::PeakToPeak);
    EXPECT_EQ(ParseQuantityName("Скорость"), Quantity::Velocity);
    EXPECT_EQ(ParseQuantityName("ВИБРОУСК"), Quantity::Acceleration);
    EXPECT_EQ(ParseQuantityName("ВИБРО"), std::nullopt);  // ambiguous
    // Only capitals change; other letters and bytes stay as they are.
    EXPECT_EQ(FoldCase("ЁЖЯ Aя\xD0"), "ёжя aя\xD0");
}

}  // namespace
}  // namespace vib
