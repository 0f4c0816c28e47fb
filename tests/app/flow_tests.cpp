// The converter as the user meets it: buttons, typed amplitudes and frequencies, the three
// result fields, the lamps and the evaluators' message boxes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "elements/mathparse/math_parse.hpp"
#include "elements/visual/led.hpp"
#include "runtime/links.hpp"
#include "tests/app/converter_window.hpp"

namespace vib::testing {
namespace {

struct Results {
    std::string displacement, velocity, acceleration;
    friend bool operator==(const Results&, const Results&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Results& r) {
        return out << "{" << r.displacement << ", " << r.velocity << ", " << r.acceleration << "}";
    }
};

class Flow : public ::testing::Test {
  protected:
    Results Shown() const {
        return {window.Text(Id::DisplacementEdit), window.Text(Id::VelocityEdit),
                window.Text(Id::AccelerationEdit)};
    }
    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        for (const ShownBox& box : window.Boxes().boxes) texts.push_back(box.text);
        return texts;
    }
    // Mode 2 with A = 2 and f = 50 on show.
    void AccelerationAt50Hz() {
        window.Append(Id::AmplitudeEdit, "2");
        window.Click(Id::AccelerationButton);
        window.ReplaceAll(Id::FrequencyEdit, "50");
        ASSERT_EQ(Shown(), (Results{"0.0000202642367231756", "0.00636619772284456", "2"}));
        ASSERT_TRUE(window.Boxes().boxes.empty());
    }

    ConverterWindow window;
};

TEST_F(Flow, StartsWithEmptyResultsAndNoLampLit) {
    EXPECT_EQ(Shown(), (Results{"", "", ""}));
    EXPECT_EQ(window.LitLamp(), -1);
    EXPECT_EQ(window.Text(Id::AmplitudeEdit), "");
    EXPECT_EQ(window.Text(Id::FrequencyEdit), "1");
    EXPECT_EQ(window.Text(Id::ModeEdit), "");
    EXPECT_EQ(window.Text(Id::ModeEcho), "Edit");
    EXPECT_FALSE(window.Field(Id::ModeEdit).Visible());
    EXPECT_FALSE(window.Field(Id::ModeEcho).Visible());
}

TEST_F(Flow, TypingBeforeAnyButtonShowsZeros) {
    window.Append(Id::AmplitudeEdit, "2");
    EXPECT_EQ(Shown(), (Results{"0", "0", "0"}));
    EXPECT_EQ(window.LitLamp(), -1);
}

// One user session, step by step; each step starts from the state the previous one left.
TEST_F(Flow, ModesAndFrequencyChangeTheResults) {
    window.Append(Id::AmplitudeEdit, "2");

    window.Click(Id::DisplacementButton);
    EXPECT_EQ(window.LitLamp(), 0);
    EXPECT_EQ(Shown(), (Results{"2", "12.566370616", "78.9568352293341"}));

    window.Click(Id::VelocityButton);
    EXPECT_EQ(window.LitLamp(), 1);
    EXPECT_EQ(Shown(), (Results{"0.318309886142228", "2", "12.566370616"}));
    EXPECT_EQ(window.Text(Id::ModeEdit), "1");
    EXPECT_EQ(window.Text(Id::ModeEcho), "1");

    // The same button again: no lamp changes, so nothing is computed. A result field the
    // user overwrote keeps the user's text.
    window.ReplaceAll(Id::VelocityEdit, "7");
    window.Click(Id::VelocityButton);
    EXPECT_EQ(window.LitLamp(), 1);
    EXPECT_EQ(Shown(), (Results{"0.318309886142228", "7", "12.566370616"}));

    window.ReplaceAll(Id::FrequencyEdit, "50");
    EXPECT_EQ(Shown(), (Results{"0.00636619772284456", "2", "628.3185308"}));
    EXPECT_TRUE(window.Boxes().boxes.empty());
}

TEST_F(Flow, ButtonBeforeAnyAmplitudeShowsZeros) {
    window.Click(Id::VelocityButton);
    EXPECT_EQ(window.Text(Id::AmplitudeEdit), "0");
    EXPECT_EQ(Shown(), (Results{"0", "0", "0"}));
    EXPECT_EQ(window.LitLamp(), 1);
}

TEST_F(Flow, ZeroFrequencyShowsThreeBoxesInFormulaOrder) {
    AccelerationAt50Hz();
    window.ReplaceAll(Id::FrequencyEdit, "0");

    EXPECT_EQ(BoxTexts(),
              (std::vector<std::string>{CalculationErrorText(10), CalculationErrorText(11),
                                        CalculationErrorText(12)}));
    for (const ShownBox& box : window.Boxes().boxes) {
        EXPECT_EQ(box.caption, "String-Debug");
        EXPECT_EQ(box.flags, 0u) << "OK only, no icon";
    }
    // The failed formulas did not refresh their fields; the acceleration column did.
    EXPECT_EQ(Shown(), (Results{"0.0000202642367231756", "0.00636619772284456", "2"}));

    window.Boxes().boxes.clear();
    window.ReplaceAll(Id::AmplitudeEdit, "3");
    EXPECT_EQ(window.Boxes().boxes.size(), 3u);
    // The multiplying formulas of the other groups succeed and refresh every column; the
    // current mode's failed formulas then read as "0".
    EXPECT_EQ(Shown(), (Results{"0", "0", "3"}));
}

TEST_F(Flow, ZeroFrequencyOnModeChangeFailsOnlyInTheGroupsThatRun) {
    window.Append(Id::AmplitudeEdit, "2");
    window.Click(Id::DisplacementButton);
    window.ReplaceAll(Id::FrequencyEdit, "0");
    ASSERT_EQ(BoxTexts(),
              (std::vector<std::string>{CalculationErrorText(10), CalculationErrorText(11),
                                        CalculationErrorText(12)}));
    window.Boxes().boxes.clear();
    window.Click(Id::AccelerationButton);
    EXPECT_EQ(BoxTexts(),
              (std::vector<std::string>{CalculationErrorText(11), CalculationErrorText(12)}));
}

TEST_F(Flow, DeletingTheFrequencyCharByCharEndsAtZeroWithoutBoxes) {
    AccelerationAt50Hz();
    window.Backspace(Id::FrequencyEdit);  // "5": recomputed
    EXPECT_EQ(Shown(), (Results{"0.00202642367231756", "0.0636619772284456", "2"}));
    window.Backspace(Id::FrequencyEdit);  // empty: shows "0", reports nothing
    EXPECT_EQ(window.Text(Id::FrequencyEdit), "0");
    EXPECT_EQ(Shown(), (Results{"0.00202642367231756", "0.0636619772284456", "2"}));
    EXPECT_TRUE(window.Boxes().boxes.empty());
}

TEST_F(Flow, CommaIsRefusedAndNothingIsRecomputed) {
    window.Append(Id::AmplitudeEdit, "1");
    window.Click(Id::DisplacementButton);
    ASSERT_EQ(Shown(), (Results{"1", "6.283185308", "39.4784176146671"}));
    window.ReplaceAll(Id::VelocityEdit, "9");  // would be overwritten by any recomputation
    window.Append(Id::AmplitudeEdit, ",");
    EXPECT_EQ(window.Text(Id::AmplitudeEdit), "1");
    EXPECT_EQ(window.Field(Id::AmplitudeEdit).Caret(), 1);
    EXPECT_EQ(Shown(), (Results{"1", "9", "39.4784176146671"}));
}

TEST_F(Flow, UnfinishedNumberCountsAsZeroUntilCompleted) {
    window.Append(Id::AmplitudeEdit, "3");
    window.Click(Id::DisplacementButton);
    window.Append(Id::AmplitudeEdit, "e");  // "3e": stays, nothing recomputed
    EXPECT_EQ(window.Text(Id::AmplitudeEdit), "3e");
    EXPECT_EQ(Shown(), (Results{"3", "18.849555924", "118.435252844001"}));
    window.Click(Id::VelocityButton);  // reads A as 0 meanwhile
    EXPECT_EQ(Shown(), (Results{"0", "0", "0"}));
    window.Append(Id::AmplitudeEdit, "1");  // "3e1" = 30
    EXPECT_EQ(Shown(), (Results{"4.77464829213342", "30", "188.49555924"}));
}

// --- Bad input: the program answers as the conversions and the evaluator decide, and keeps
// working afterwards.

// Natively a whole megabyte; the system's single-line edit control lays out its whole line on
// every change, which under the Windows emulation of the test runs takes minutes for that
// much (64 KiB already takes over a minute), so the Windows builds paste 8 KiB.
#ifdef _WIN32
constexpr std::size_t PasteSize = 8 << 10;
#else
constexpr std::size_t PasteSize = 1 << 20;
#endif

TEST_F(Flow, LongPasteIntoTheAmplitudeIsHandled) {
    window.Click(Id::DisplacementButton);
    std::string number(PasteSize, '0');
    number.back() = '2';
    window.Paste(Id::AmplitudeEdit, number);
    EXPECT_EQ(window.Text(Id::AmplitudeEdit), number);
    EXPECT_EQ(Shown(), (Results{"2", "12.566370616", "78.9568352293341"}));

    const std::string letters(PasteSize, 'x');
    window.Paste(Id::AmplitudeEdit, letters);  // refused: the last good text comes back
    EXPECT_EQ(window.Text(Id::AmplitudeEdit), number);
    EXPECT_TRUE(window.Boxes().boxes.empty());

    // Digits enough to pass the double range: every formula fails on reading the amplitude.
    window.Paste(Id::AmplitudeEdit, std::string(400, '7'));
    EXPECT_EQ(window.Boxes().boxes.size(), 9u);
    EXPECT_EQ(Shown(), (Results{"2", "12.566370616", "78.9568352293341"}));

    window.ReplaceAll(Id::AmplitudeEdit, "1");
    EXPECT_EQ(Shown(), (Results{"1", "6.283185308", "39.4784176146671"}));
}

TEST_F(Flow, HugeExponentFailsEveryFormulaAndTheWindowRecovers) {
    window.Append(Id::AmplitudeEdit, "2");
    window.Click(Id::DisplacementButton);
    window.Paste(Id::AmplitudeEdit, "1e400");
    EXPECT_EQ(window.Boxes().boxes.size(), 9u);
    EXPECT_EQ(Shown(), (Results{"2", "12.566370616", "78.9568352293341"}))
        << "failed formulas leave the fields as they were";
    window.Boxes().boxes.clear();
    window.ReplaceAll(Id::AmplitudeEdit, "1");
    EXPECT_EQ(Shown(), (Results{"1", "6.283185308", "39.4784176146671"}));
    EXPECT_TRUE(window.Boxes().boxes.empty());
}

TEST_F(Flow, VanishingExponentReadsAsZero) {
    window.Append(Id::AmplitudeEdit, "2");
    window.Click(Id::VelocityButton);
    window.ReplaceAll(Id::AmplitudeEdit, "1e-2000000000");
    EXPECT_EQ(Shown(), (Results{"0", "0", "0"}));
    EXPECT_TRUE(window.Boxes().boxes.empty());
}

TEST_F(Flow, FrequencyThatOverflowsAResultFailsOnlyThatFormula) {
    window.Append(Id::AmplitudeEdit, "1e300");
    window.Click(Id::DisplacementButton);
    window.Boxes().boxes.clear();
    window.ReplaceAll(Id::FrequencyEdit, "1e10");
    // 2πfA and 4π²f²A overflow in the displacement and velocity groups; A/(2πf) and
    // A/(4π²f²) are fine.
    EXPECT_EQ(window.Boxes().boxes.size(), 3u);
    EXPECT_EQ(window.Text(Id::DisplacementEdit), "1" + std::string(300, '0'));
    window.ReplaceAll(Id::FrequencyEdit, "1");
    EXPECT_EQ(window.Text(Id::DisplacementEdit), "1" + std::string(300, '0'));
    EXPECT_EQ(window.LitLamp(), 0);
}

}  // namespace
}  // namespace vib::testing
