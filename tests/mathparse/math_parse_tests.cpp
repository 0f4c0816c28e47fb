// The MathParse element: arguments, caching, results, errors and their reporting.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "elements/mathparse/evaluator.hpp"
#include "elements/mathparse/math_parse.hpp"
#include "runtime/cp1251.hpp"
#include "runtime/number_text.hpp"

namespace vib {
namespace {

using namespace vib::literals;

// Function-local static that collects every text passed to the debug-text shower. SetUp clears it
// and installs the lambda that fills it, so each test sees only the messages raised during that
// test.
std::vector<std::string>& Shown() {
    static std::vector<std::string> shown;
    return shown;
}

// An argument source that counts its reads and answers with a fixed record.
struct MpSource : Element {
    TData answer;
    int reads = 0;
    // Ignores the index and replaces the whole incoming record with `answer`, so nothing the
    // caller placed in `data` survives. `reads` lets tests check that an argument is read once per
    // calculation, or not at all.
    void Value(TData& data, std::uint16_t) {
        ++reads;
        data = answer;
    }
};

// A source for the call form: remembers what it was asked and answers with a function of it.
struct MpDoubler : Element {
    // Each record as it arrived, before doubling: the argument the formula passed in the call
    // form.
    std::vector<TData> asked;
    bool answerNull = false;
    void Value(TData& data, std::uint16_t) {
        asked.push_back(data);
        // A Null answer makes the call form fail with a calculation error (see
        // CallFormHandsTheArgumentToTheSource).
        if (answerNull) {
            MakeNull(data);
        } else {
            MakeReal(data, AsReal(data) * 2);
        }
    }
};

struct MpCatcher : Element {
    // One copy per record received, so `got.size()` counts how many times the connected output was
    // raised.
    std::vector<TData> got;
    void Take(TData& data, std::uint16_t) { got.push_back(data); }
};

class MathParseTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Events are delivered only while delivery is enabled; TearDown disables it again and
        // removes the shower, so nothing leaks into the next test.
        EnableDelivery();
        Shown().clear();
        SetDebugTextShower([](std::string_view text) { Shown().emplace_back(text); });
    }
    void TearDown() override {
        DisableDelivery();
        SetDebugTextShower(nullptr);
    }

    // The program's own settings, in the program's order.
    static void Configure(MathParse& m, std::string_view formula, int arguments = 2) {
        // The argument count comes first so that `Argument(n)` exists before a test assigns links.
        // SetDefaultValue also resets the current value and the error state, as
        // ValueGivesDefaultResultOrMarker shows.
        m.SetArgumentCount(arguments);
        m.SetFormula(formula);
        m.RealResult = true;
        m.SetDefaultValue(0.0);
        m.SetAnglesInDegrees(false);
    }
    static void Calculate(MathParse& m, TData data = {}) {
        // `data` is a copy, so whatever MathParse writes into it is lost. Tests that inspect the
        // record fire the event themselves.
        FireEvent(MakeLink<&MathParse::Calculate>(m, 0), data);
    }
    static EventLink ValueOf(MpSource& s) { return MakeLink<&MpSource::Value>(s, 0); }
};

struct ConversionCase {
    const char* formula;
    const char* amplitude;
    const char* frequency;
    // Compared as text through RealToText, so the expected strings must match that formatting
    // digit for digit.
    const char* text;  // RealToText of the result
};

void PrintTo(const ConversionCase& c, std::ostream* os) {
    *os << "\"" << c.formula << "\" A=" << c.amplitude << " f=" << c.frequency;
}

class Conversion : public MathParseTest, public ::testing::WithParamInterface<ConversionCase> {};

TEST_P(Conversion, ReadsEachArgumentOnceAndRaisesTheResult) {
    const ConversionCase& c = GetParam();
    MathParse m;
    Configure(m, c.formula);
    MpSource amplitude, frequency;
    amplitude.answer = TextData(c.amplitude);
    frequency.answer = TextData(c.frequency);
    m.Argument(1) = ValueOf(amplitude);
    m.Argument(2) = ValueOf(frequency);
    MpCatcher result;
    m.Result = MakeLink<&MpCatcher::Take>(result, 0);

    Calculate(m);

    // On failure, reports the error code and position that explain why no result arrived.
    ASSERT_EQ(result.got.size(), 1u) << "code " << m.ErrorCode() << " at " << m.Position();
    EXPECT_EQ(result.got[0].Kind, static_cast<std::uint8_t>(DataKind::Real));
    EXPECT_EQ(RealToText(result.got[0].RealValue), c.text);
    EXPECT_EQ(amplitude.reads, 1);
    // kDd and kVv mention only %1, so the frequency source must not be read at all for them.
    const bool usesFrequency = std::string_view(c.formula).find("%2") != std::string_view::npos;
    EXPECT_EQ(frequency.reads, usesFrequency ? 1 : 0);
    EXPECT_TRUE(Shown().empty());
    // -1 is the position after a calculation that succeeded.
    EXPECT_EQ(m.Position(), -1);
}

// Each formula uses %1 and %2. For example, kVd with 2 and 1 gives 2.0 * 2 * 1 * 3.141592654 =
// 12.566370616. The blanks in kDa and kVa are significant because they shift the error positions
// expected by ZeroFrequency.
constexpr const char* kDd = "%1 ";
constexpr const char* kVd = "2.0 * %1 * %2 * 3.141592654";
constexpr const char* kAd = "4.0 * %1 * %2 * 3.141592654 * %2 * 3.141592654";
constexpr const char* kDv = "%1 / %2 / 3.141592654 / 2.0";
constexpr const char* kVv = "%1";
constexpr const char* kDa = "%1 /  %2 / %2 / 4.0 / 3.141592654 / 3.141592654";
constexpr const char* kVa = "%1 /  %2 /  2.0 / 3.141592654 ";

// A frequency of 0 is not an error for the products kVd and kAd, which give 0. Only the divisions
// fail; they are listed under ZeroFrequency.
INSTANTIATE_TEST_SUITE_P(
    NineFormulas, Conversion,
    ::testing::Values(ConversionCase{kDd, "2", "1", "2"},
                      ConversionCase{kVd, "2", "1", "12.566370616"},
                      ConversionCase{kAd, "2", "1", "78.9568352293341"},
                      ConversionCase{kDv, "2", "1", "0.318309886142228"},
                      ConversionCase{kVv, "2", "1", "2"},
                      ConversionCase{kDa, "2", "1", "0.0506605918079391"},
                      ConversionCase{kVa, "2", "1", "0.318309886142228"},
                      ConversionCase{kVd, "2", "50", "628.3185308"},
                      ConversionCase{kAd, "2", "50", "197392.088073335"},
                      ConversionCase{kDv, "2", "50", "0.00636619772284456"},
                      ConversionCase{kDa, "2", "50", "0.0000202642367231756"},
                      ConversionCase{kVa, "2", "50", "0.00636619772284456"},
                      ConversionCase{kVd, "0.001", "50", "0.3141592654"},
                      ConversionCase{kAd, "0.001", "50", "98.6960440366677"},
                      ConversionCase{kDv, "0.001", "50", "0.00000318309886142228"},
                      ConversionCase{kVv, "0.001", "50", "0.001"},
                      ConversionCase{kVd, "2", "0", "0"}, ConversionCase{kAd, "2", "0", "0"}));

struct ZeroFrequencyCase {
    const char* formula;
    // Characters consumed when the division by zero is detected. For kDv, "%1 " ends at 3, "/ " at
    // 5, "%2 " at 8 and "/ " at 10: the operator after the zero divisor, with its trailing blanks,
    // has already been read.
    int position;
};

class ZeroFrequency : public MathParseTest,
                      public ::testing::WithParamInterface<ZeroFrequencyCase> {};

TEST_P(ZeroFrequency, ShowsTheMessageAndRaisesNothing) {
    MathParse m;
    Configure(m, GetParam().formula);
    MpSource amplitude, frequency;
    amplitude.answer = TextData("2");
    frequency.answer = TextData("0");
    m.Argument(1) = ValueOf(amplitude);
    m.Argument(2) = ValueOf(frequency);
    MpCatcher result;
    m.Result = MakeLink<&MpCatcher::Take>(result, 0);

    // Passed by reference, unlike Calculate's copy, so the test can check that a failed
    // calculation leaves the record as it was.
    TData data = IntegerData(42);
    FireEvent(MakeLink<&MathParse::Calculate>(m, 0), data);

    EXPECT_TRUE(result.got.empty());
    EXPECT_EQ(m.ErrorCode(), 1);
    EXPECT_EQ(m.Position(), GetParam().position);
    ASSERT_EQ(Shown().size(), 1u);
    // The message is the Windows-1251 text followed by the position in decimal.
    EXPECT_EQ(Shown()[0], std::string("Ошибка вычисления в элементе MathParser\r\n"
                                      "Обнаружена в позиции "_cp1251) +
                              std::to_string(GetParam().position));
    // The record that came with Calculate is left as it was.
    EXPECT_EQ(data.Kind, static_cast<std::uint8_t>(DataKind::Integer));
    EXPECT_EQ(data.IntValue, 42);
    // The divisor is still read exactly once, even though the calculation fails.
    EXPECT_EQ(frequency.reads, 1);
}

INSTANTIATE_TEST_SUITE_P(Divisions, ZeroFrequency,
                         ::testing::Values(ZeroFrequencyCase{kDv, 10}, ZeroFrequencyCase{kVa, 12},
                                           ZeroFrequencyCase{kDa, 11}));

TEST(MathParseMessage, BothCodesInWindows1251) {
    // The first argument picks the text (0 for syntax, 1 for calculation) and the second is
    // appended as the position.
    EXPECT_EQ(MathParseErrorMessage(0, 0),
              "Ошибка синтаксиса в элементе MathParser\r\nОбнаружена в позиции 0"_cp1251);
    EXPECT_EQ(MathParseErrorMessage(1, 32766),
              "Ошибка вычисления в элементе MathParser\r\nОбнаружена в позиции 32766"_cp1251);
    // The first bytes, spelled out: "Ош" is C1 F8 in Windows-1251.
    const std::string text = MathParseErrorMessage(0, 3);
    ASSERT_GE(text.size(), 2u);
    EXPECT_EQ(static_cast<unsigned char>(text[0]), 0xCE);
    EXPECT_EQ(static_cast<unsigned char>(text[1]), 0xF8);
}

// A failed MathParse answers Value with a marker: a Null record whose IntValue holds the error
// code and whose text is "MathParse Exception". Another element that reads this marker as an
// argument fails with the same code.
TEST_F(MathParseTest, ErrorMarkerPassesFromOneEvaluatorToTheNext) {
    MathParse first, second;
    Configure(first, "1 / %1");
    Configure(second, "2 + %1 * 3");
    MpSource zero;
    zero.answer = RealData(0);
    first.Argument(1) = ValueOf(zero);
    second.Argument(1) = MakeLink<&MathParse::Value>(first, 0);
    MpCatcher errors;
    second.Error = MakeLink<&MpCatcher::Take>(errors, 0);

    Calculate(first);
    TData marker;
    first.Value(marker, 0);
    EXPECT_EQ(marker.Kind, static_cast<std::uint8_t>(DataKind::Null));
    EXPECT_EQ(marker.IntValue, 1);
    EXPECT_EQ(marker.TextValue.View(), "MathParse Exception");

    Calculate(second);
    EXPECT_EQ(second.ErrorCode(), 1);
    EXPECT_EQ(second.Position(), 9);  // after "%1 " and the "* " that follows it
    ASSERT_EQ(errors.got.size(), 1u);
    EXPECT_EQ(errors.got[0].IntValue, 1);
    // The second element raises its connected Error instead of showing a message, so only one
    // message appears.
    EXPECT_EQ(Shown().size(), 1u);  // only the first element, whose Error is not connected

    // A syntax error travels with its own code.
    first.SetFormula("(");
    Calculate(first);
    Calculate(second);
    EXPECT_EQ(second.ErrorCode(), 0);
}

TEST_F(MathParseTest, ForeignMarkerCodesCountAsCalculationErrors) {
    // Markers with codes other than 0 and 1, including -1 and 0x10001, are reported as code 1.
    for (int code : {-1, 7, 0x10001}) {
        MathParse m;
        Configure(m, "%1");
        MpSource marker;
        MakeNull(marker.answer);
        marker.answer.IntValue = code;
        marker.answer.TextValue = "MathParse Exception";
        m.Argument(1) = ValueOf(marker);
        Calculate(m);
        EXPECT_EQ(m.ErrorCode(), 1) << code;
    }
    // A Null with another text is an ordinary 0.
    MathParse m;
    Configure(m, "%1 + 5");
    MpSource other;
    // The text comparison is case-sensitive: with a lower-case "exception" this is not a marker,
    // and the record reads as 0, giving 0 + 5.
    other.answer.TextValue = "MathParse exception";
    m.Argument(1) = ValueOf(other);
    MpCatcher result;
    m.Result = MakeLink<&MpCatcher::Take>(result, 0);
    Calculate(m);
    ASSERT_EQ(result.got.size(), 1u);
    EXPECT_EQ(result.got[0].RealValue, 5);
}

TEST_F(MathParseTest, CurrentValueCountsAndRestartsFromDefaultAfterFailure) {
    MathParse m;
    // With one argument, %0 is the element's current value. Trace: the default is 0, so the first
    // three calculations give 1, 2 and 3. 1/0 then fails, and the next calculation restarts from
    // the default: 0 + 1 = 1.
    Configure(m, "%0 + 1 / %1", 1);
    MpSource one;
    one.answer = IntegerData(1);
    m.Argument(1) = ValueOf(one);
    MpCatcher result;
    m.Result = MakeLink<&MpCatcher::Take>(result, 0);

    for (int i = 0; i < 3; ++i) Calculate(m);
    one.answer = IntegerData(0);
    Calculate(m);
    EXPECT_EQ(m.ErrorCode(), 1);
    one.answer = IntegerData(1);
    Calculate(m);

    ASSERT_EQ(result.got.size(), 4u);
    EXPECT_EQ(result.got[0].RealValue, 1);
    EXPECT_EQ(result.got[1].RealValue, 2);
    EXPECT_EQ(result.got[2].RealValue, 3);
    EXPECT_EQ(result.got[3].RealValue, 1);
    EXPECT_EQ(m.CurrentValue(), 1);

    // Setting DefaultValue again restarts the count from the new value.
    m.SetDefaultValue(10);
    TData value;
    m.Value(value, 0);
    EXPECT_EQ(value.RealValue, 10);
    Calculate(m);
    EXPECT_EQ(result.got.back().RealValue, 11);
}

TEST_F(MathParseTest, IntegerResultsRoundTiesToEven) {
    MathParse m;
    Configure(m, "%1", 1);
    // With RealResult off, the result is raised as an Integer record.
    m.RealResult = false;
    MpSource source;
    m.Argument(1) = ValueOf(source);
    MpCatcher result;
    m.Result = MakeLink<&MpCatcher::Take>(result, 0);
    // Ties round to even: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. 4294967303 keeps only its
    // low 32 bits, which are 7, and -2^63 keeps 0.
    for (double x : {2.5, 3.5, -2.5, 4294967296.0 + 7, -0x1p63}) {
        source.answer = RealData(x);
        Calculate(m);
    }
    ASSERT_EQ(result.got.size(), 5u);
    for (const TData& d : result.got)
        EXPECT_EQ(d.Kind, static_cast<std::uint8_t>(DataKind::Integer));
    EXPECT_EQ(result.got[0].IntValue, 2);
    EXPECT_EQ(result.got[1].IntValue, 4);
    EXPECT_EQ(result.got[2].IntValue, -2);
    EXPECT_EQ(result.got[3].IntValue, 7);  // the low 32 bits
    EXPECT_EQ(result.got[4].IntValue, 0);  // of -2^63, the smallest 64-bit integer
    TData value;
    m.Value(value, 0);
    EXPECT_EQ(value.Kind, static_cast<std::uint8_t>(DataKind::Integer));
    EXPECT_EQ(value.IntValue, 0);

    // No 64-bit integer for the result: a calculation error after the whole formula.
    for (double x : {1e19, 0x1p63, -0x1p63 - 2048}) {
        source.answer = RealData(x);
        Calculate(m);
        EXPECT_EQ(m.ErrorCode(), 1) << x;
        EXPECT_EQ(m.Position(), 2) << x;
    }
    EXPECT_EQ(result.got.size(), 5u);
    // The source still answers -2^63 - 2048 from the loop, so -%1 is 2^63 + 2048 and has no
    // integer. The embedded end mark stops the formula after "-%1", which is why the position is
    // 3.
    m.SetFormula("-%1\x01 garbage after the end mark");
    Calculate(m);
    EXPECT_EQ(m.ErrorCode(), 1);
    EXPECT_EQ(m.Position(), 3);
}

TEST_F(MathParseTest, ConnectedErrorIsRaisedInsteadOfTheMessage) {
    MathParse m;
    // "1 +" ends before its right operand: a syntax error (code 0) at position 3, the full length.
    Configure(m, "1 +");
    MpCatcher errors, result;
    m.Error = MakeLink<&MpCatcher::Take>(errors, 0);
    m.Result = MakeLink<&MpCatcher::Take>(result, 0);
    Calculate(m);
    ASSERT_EQ(errors.got.size(), 1u);
    EXPECT_EQ(errors.got[0].Kind, static_cast<std::uint8_t>(DataKind::Integer));
    EXPECT_EQ(errors.got[0].IntValue, 0);
    EXPECT_TRUE(result.got.empty());
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(m.Position(), 3);
}

TEST_F(MathParseTest, UnconnectedArgumentsTakeTheIncomingChainFrontFirst) {
    MathParse m;
    Configure(m, "%1 + %2");
    MpCatcher result;
    m.Result = MakeLink<&MpCatcher::Take>(result, 0);
    TData second = IntegerData(4);
    TData first = IntegerData(3);
    // An unconnected argument takes records from the chain that came with Calculate, following
    // Next from the head.
    first.Next = &second;
    Calculate(m, first);
    ASSERT_EQ(result.got.size(), 1u);
    EXPECT_EQ(result.got[0].RealValue, 7);

    // The first reference that falls back takes the head, whatever its number.
    m.SetFormula("%2 * 10 + %1 + %2");
    Calculate(m, first);
    ASSERT_EQ(result.got.size(), 2u);
    // The first %2 takes the head (3) and caches it, %1 takes the next record (4), and the second
    // %2 reuses 3: 30 + 4 + 3 = 37.
    EXPECT_EQ(result.got[1].RealValue, 37);  // %2 takes 3 and keeps it: 30 + 4 + 3

    // Used up, the chain gives Null, which counts as 0.
    m.SetFormula("%1 + %2");
    // %1 takes 5, and %2 finds the chain used up and reads Null as 0, so the sum is 5.
    Calculate(m, IntegerData(5));
    EXPECT_EQ(result.got.back().RealValue, 5);
}

TEST_F(MathParseTest, CacheLastsOneCalculation) {
    MathParse m;
    // %1 appears three times but is read once per calculation. The second run gives 4 * 4 + 4 = 20
    // with only the second read.
    Configure(m, "%1 * %1 + %1");
    MpSource source;
    source.answer = RealData(3);
    m.Argument(1) = ValueOf(source);
    MpCatcher result;
    m.Result = MakeLink<&MpCatcher::Take>(result, 0);
    Calculate(m);
    source.answer = RealData(4);
    Calculate(m);
    EXPECT_EQ(source.reads, 2);
    ASSERT_EQ(result.got.size(), 2u);
    EXPECT_EQ(result.got[1].RealValue, 20);

    // Only references the evaluation reaches are read.
    m.SetFormula("(");
    Calculate(m);
    EXPECT_EQ(source.reads, 2);
}

TEST_F(MathParseTest, ValueGivesDefaultResultOrMarker) {
    MathParse m;
    Configure(m, "2 * 3");
    m.SetDefaultValue(1.5);
    TData value;
    m.Value(value, 0);
    EXPECT_EQ(value.Kind, static_cast<std::uint8_t>(DataKind::Real));
    EXPECT_EQ(value.RealValue, 1.5);
    Calculate(m);
    m.Value(value, 0);
    EXPECT_EQ(value.RealValue, 6);
    m.SetFormula("2 *");
    Calculate(m);
    m.Value(value, 0);
    // After the syntax error, Value answers the marker with code 0. CurrentValue still holds 6,
    // but the marker hides it.
    EXPECT_EQ(value.Kind, static_cast<std::uint8_t>(DataKind::Null));
    EXPECT_EQ(value.IntValue, 0);
    EXPECT_EQ(value.TextValue.View(), "MathParse Exception");
    EXPECT_EQ(m.CurrentValue(), 6);  // kept, but not used again
    // SetDefaultValue clears the error: ErrorCode and Position return to -1, and Value gives the
    // new default.
    m.SetDefaultValue(0.25);
    EXPECT_EQ(m.ErrorCode(), -1);
    EXPECT_EQ(m.Position(), -1);
    m.Value(value, 0);
    EXPECT_EQ(value.RealValue, 0.25);
}

TEST_F(MathParseTest, UnconnectedResultLeavesTheValueUnmarked) {
    MathParse m;
    Configure(m, "6 * 7");
    TData data;
    Calculate(m);
    // With Result unconnected, the result is written into the record that came with Calculate,
    // here Real 42.
    FireEvent(MakeLink<&MathParse::Calculate>(m, 0), data);
    EXPECT_EQ(data.Kind, static_cast<std::uint8_t>(DataKind::Real));
    EXPECT_EQ(data.RealValue, 42);
}

TEST_F(MathParseTest, ArgumentCountKeepsExistingLinks) {
    MathParse m;
    MpSource a, b;
    a.answer = RealData(1);
    b.answer = RealData(2);
    m.SetArgumentCount(1);
    m.Argument(1) = ValueOf(a);
    // Growing from one to three keeps the link on argument 1; argument 3 starts unconnected.
    m.SetArgumentCount(3);
    EXPECT_TRUE(m.Argument(1).Connected());
    EXPECT_FALSE(m.Argument(3).Connected());
    m.Argument(3) = ValueOf(b);
    m.SetFormula("%1 + %3");
    m.RealResult = true;
    m.SetDefaultValue(0);
    MpCatcher result;
    m.Result = MakeLink<&MpCatcher::Take>(result, 0);
    Calculate(m);
    ASSERT_EQ(result.got.size(), 1u);
    EXPECT_EQ(result.got[0].RealValue, 3);
    // After shrinking to two, %3 no longer exists, which is a syntax error at 7, the characters
    // consumed through "%3".
    m.SetArgumentCount(2);
    Calculate(m);
    EXPECT_EQ(m.ErrorCode(), 0);  // %3 is out of range now
    EXPECT_EQ(m.Position(), 7);
}

TEST_F(MathParseTest, AngleFactorIsPiOver180) {
    MathParse m;
    EXPECT_EQ(m.AngleFactor(), 1.0);
    m.SetAnglesInDegrees(true);
    // Degrees switch the factor to pi/180; switching back restores 1.
    EXPECT_EQ(m.AngleFactor(), 0.017453292519943295);
    m.SetAnglesInDegrees(false);
    EXPECT_EQ(m.AngleFactor(), 1.0);
}

TEST_F(MathParseTest, PowerErrorStillReadsTheNextOperandsLeftmostFactor) {
    MathParse m;
    // The source answers an empty record, read as 0. The power error is reported at position 9,
    // just after the second "^". Even so, %1, the leftmost factor of the following operand, is
    // read once, while %2 is never read.
    Configure(m, "(-8)^0.5^%1 * %2");
    MpSource a, b;
    m.Argument(1) = ValueOf(a);
    m.Argument(2) = ValueOf(b);
    Calculate(m);
    EXPECT_EQ(m.ErrorCode(), 1);
    EXPECT_EQ(m.Position(), 9);
    EXPECT_EQ(a.reads, 1);
    EXPECT_EQ(b.reads, 0);

    // Any other error ends the evaluation at once, in the power operator too.
    for (const char* formula : {"1/0 + %1", "0^(-1)^%1", "(-8)^0.5 + %1"}) {
        m.SetFormula(formula);
        Calculate(m);
        EXPECT_EQ(m.ErrorCode(), 1) << formula;
        EXPECT_EQ(a.reads, 1) << formula;
    }
}

TEST_F(MathParseTest, CallFormHandsTheArgumentToTheSource) {
    MathParse m;
    // "%1(3 + 4)" passes Real 7 to the source, which answers 14, and "%1(1)" answers 2, giving 16.
    // The source is asked twice because the call form bypasses the per-calculation cache.
    Configure(m, "%1(3 + 4) + %1(1)", 1);
    MpDoubler d;
    m.Argument(1) = MakeLink<&MpDoubler::Value>(d, 0);
    MpCatcher result;
    m.Result = MakeLink<&MpCatcher::Take>(result, 0);
    Calculate(m);
    ASSERT_EQ(result.got.size(), 1u);
    EXPECT_EQ(result.got[0].RealValue, 16);
    ASSERT_EQ(d.asked.size(), 2u);  // no cache for the call form
    EXPECT_EQ(d.asked[0].Kind, static_cast<std::uint8_t>(DataKind::Real));
    EXPECT_EQ(d.asked[0].RealValue, 7);

    d.answerNull = true;
    // A Null answer fails the calculation at 9, the length of "%1(3 + 4)", the first call.
    Calculate(m);
    EXPECT_EQ(m.ErrorCode(), 1);
    EXPECT_EQ(m.Position(), 9);

    // Not connected: the record turns Unconnected, which reads as 0.
    MathParse lone;
    Configure(lone, "%1(5) + 1", 1);
    lone.Result = MakeLink<&MpCatcher::Take>(result, 0);
    // Unconnected, the call form reads as 0, so the result is 0 + 1.
    Calculate(lone);
    EXPECT_EQ(result.got.back().RealValue, 1);
}

struct MpSquares : ArrayValue {
    // Mutable because ReadIndex is const; it records each index record passed in.
    mutable std::vector<TData> indexes;
    bool ReadIndex(const TData& index, TData& result) const override {
        indexes.push_back(index);
        const double i = AsReal(index);
        // Returning false for an index outside 0..9 makes the indexed form a calculation error, as
        // "%1[10]" shows.
        if (i < 0 || i > 9) return false;
        MakeReal(result, i * i);
        return true;
    }
};

struct MpTable : MatrixValue {
    mutable std::vector<std::pair<int, int>> cells;
    void ReadCell(std::int32_t i, std::int32_t j, TData& result) const override {
        cells.emplace_back(i, j);
        // Returning without writing leaves the record as it came, which the formula treats as
        // having no value: "%2[9, 1]" fails.
        if (i == 9) return;  // no value
        MakeInteger(result, 10 * i + j);
    }
};

struct MpHolder : Element {
    const ArrayValue* array = nullptr;
    const MatrixValue* matrix = nullptr;
    int reads = 0;
    // With neither pointer set (the `plain` holder), the record is left untouched, and indexing it
    // is a calculation error.
    void Value(TData& data, std::uint16_t) {
        ++reads;
        if (array != nullptr) MakeArray(data, *array);
        if (matrix != nullptr) MakeMatrix(data, *matrix);
    }
};

struct IndexedCase {
    const char* formula;
    double value;  // when code is -1
    int code;
    // Checked only when `code` is not -1.
    int position;
};

void PrintTo(const IndexedCase& c, std::ostream* os) {
    *os << "\"" << c.formula << "\"";
}

class IndexedForms : public MathParseTest, public ::testing::WithParamInterface<IndexedCase> {};

TEST_P(IndexedForms, ReadArrayAndMatrixValues) {
    const IndexedCase& c = GetParam();
    MpSquares squares;
    MpTable table;
    MpHolder arrayHolder, matrixHolder, plain;
    arrayHolder.array = &squares;
    matrixHolder.matrix = &table;
    MathParse m;
    Configure(m, c.formula, 3);
    m.Argument(1) = MakeLink<&MpHolder::Value>(arrayHolder, 0);
    m.Argument(2) = MakeLink<&MpHolder::Value>(matrixHolder, 0);
    m.Argument(3) = MakeLink<&MpHolder::Value>(plain, 0);
    MpCatcher result;
    m.Result = MakeLink<&MpCatcher::Take>(result, 0);
    Calculate(m);
    EXPECT_EQ(m.ErrorCode(), c.code);
    if (c.code == -1) {
        ASSERT_EQ(result.got.size(), 1u);
        EXPECT_EQ(result.got[0].RealValue, c.value);
    } else {
        EXPECT_EQ(m.Position(), c.position);
    }
}

// "%1[1 + 2] + %1[2]" is 9 + 4 = 13. "%2[2.5, 3.5]" rounds the indexes to even, giving cell (2, 4)
// = 24. "%2[1e19, 1]" fails at 11, the length of the whole form, and "%1[1)" is a syntax error at
// its ")".
INSTANTIATE_TEST_SUITE_P(
    ArrayAndMatrix, IndexedForms,
    ::testing::Values(IndexedCase{"%1[3]", 9, -1, 0}, IndexedCase{"%1[1 + 2] + %1[2]", 13, -1, 0},
                      IndexedCase{"%2[1, 2]", 12, -1, 0}, IndexedCase{"%2[2.5, 3.5]", 24, -1, 0},
                      IndexedCase{"%1[10]", 0, 1, 6}, IndexedCase{"%2[9, 1]", 0, 1, 8},
                      IndexedCase{"%3[1]", 0, 1, 5}, IndexedCase{"%3[1, 2]", 0, 1, 5},
                      IndexedCase{"%1[1, 2]", 0, 1, 5}, IndexedCase{"%1[1)", 0, 0, 5},
                      IndexedCase{"%2[1, 2)", 0, 0, 8}, IndexedCase{"%2[1e19, 1]", 0, 1, 11},
                      // The low 32 bits of -2^63 are 0; just below it there is no integer.
                      IndexedCase{"%2[-2^63, 2]", 2, -1, 0},
                      IndexedCase{"%2[1, -2^63 - 2048]", 0, 1, 19}));

TEST_F(MathParseTest, IndexedFormsReadTheLinkEveryTime) {
    MpSquares squares;
    MpHolder holder;
    holder.array = &squares;
    MathParse m;
    Configure(m, "%1[2] + %1[3]", 1);
    m.Argument(1) = MakeLink<&MpHolder::Value>(holder, 0);
    Calculate(m);
    // No caching for indexed forms: the link is read once per occurrence, and each index reaches
    // ReadIndex as a Real.
    EXPECT_EQ(holder.reads, 2);
    ASSERT_EQ(squares.indexes.size(), 2u);
    EXPECT_EQ(squares.indexes[0].Kind, static_cast<std::uint8_t>(DataKind::Real));
    EXPECT_EQ(squares.indexes[1].RealValue, 3);
}

// --- Nesting --------------------------------------------------------------------------------

// Argument sources for nested formulas: %1 is an array and %2 a matrix that give back an
// index, %3 answers the call form with its own argument, and %4, read at the innermost level,
// notes where on the stack it was called from.
struct MpIdentityArray : ArrayValue {
    bool ReadIndex(const TData& index, TData& result) const override {
        // Answers the index itself, so nested indexes carry the inner value outwards unchanged.
        MakeReal(result, AsReal(index));
        return true;
    }
};

struct MpColumnMatrix : MatrixValue {
    // Answers the column index, so the second index passes through and the first is ignored.
    void ReadCell(std::int32_t, std::int32_t j, TData& result) const override {
        MakeInteger(result, j);
    }
};

struct MpEcho : Element {
    // Leaves the record untouched, so the call form answers with its own argument.
    void Value(TData&, std::uint16_t) {}
};

struct MpStackProbe : Element {
    std::uintptr_t frame = 0;
    int reads = 0;
    void Value(TData& data, std::uint16_t) {
        // The frame address where %4 is read marks how deep the evaluation's stack has grown.
        // `__builtin_frame_address` is a GCC/Clang builtin.
        frame = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
        ++reads;
        MakeReal(data, 1);
    }
};

// One way of nesting a formula inside another.
struct NestingKind {
    const char* open;
    const char* close;
    // Characters of its own text that the innermost level has consumed when the nesting
    // limit refuses its first nested expression.
    int consumedAtRefusal;
};

void PrintTo(const NestingKind& k, std::ostream* os) {
    *os << "\"" << k.open << "\"";
}

class Nesting : public MathParseTest {
  protected:
    void SetUp() override {
        MathParseTest::SetUp();
        arrayHolder.array = &array;
        matrixHolder.matrix = &matrix;
        // The empty formula is replaced by each Run. Connecting Error keeps failures out of Shown
        // and collects them in `errors`.
        Configure(m, "", 4);
        m.Argument(1) = MakeLink<&MpHolder::Value>(arrayHolder, 0);
        m.Argument(2) = MakeLink<&MpHolder::Value>(matrixHolder, 0);
        m.Argument(3) = MakeLink<&MpEcho::Value>(echo, 0);
        m.Argument(4) = MakeLink<&MpStackProbe::Value>(probe, 0);
        m.Error = MakeLink<&MpCatcher::Take>(errors, 0);
    }

    // `levels` levels of `kind` around "%4".
    void Run(const NestingKind& kind, int levels) {
        // Zero levels gives the bare "%4". The assertion keeps every formula within
        // kMaxFormulaLength, so length limits cannot be mistaken for nesting limits.
        std::string formula;
        for (int i = 0; i < levels; ++i) formula += kind.open;
        formula += "%4";
        for (int i = 0; i < levels; ++i) formula += kind.close;
        ASSERT_LE(formula.size(), kMaxFormulaLength);
        m.SetFormula(formula);
        probe.reads = 0;
        Calculate(m);
    }

    MpIdentityArray array;
    MpColumnMatrix matrix;
    MpHolder arrayHolder, matrixHolder;
    MpEcho echo;
    MpStackProbe probe;
    MpCatcher errors;
    MathParse m;
};

class NestingLimit : public Nesting, public ::testing::WithParamInterface<NestingKind> {};

TEST_P(NestingLimit, DeepestLevelPassesAndTheNextIsASyntaxError) {
    const NestingKind& kind = GetParam();
    // Exactly kMaxNesting levels evaluate, and %4 is read once.
    Run(kind, kMaxNesting);
    EXPECT_EQ(m.ErrorCode(), -1) << "code at " << m.Position();
    EXPECT_EQ(probe.reads, 1);

    // Refused where the level beyond the limit begins, before anything inside it is read.
    const int expected =
        static_cast<int>(std::string_view(kind.open).size()) * kMaxNesting + kind.consumedAtRefusal;
    Run(kind, kMaxNesting + 1);
    EXPECT_EQ(m.ErrorCode(), 0);
    EXPECT_EQ(m.Position(), expected);
    EXPECT_EQ(probe.reads, 0);
    ASSERT_EQ(errors.got.size(), 1u);
    EXPECT_EQ(errors.got[0].IntValue, 0);
}

// Every way of nesting whose deepest level fits in a formula of the longest countable length.
INSTANTIATE_TEST_SUITE_P(Kinds, NestingLimit,
                         ::testing::Values(NestingKind{"(", ")", 2}, NestingKind{"-(", ")", 3},
                                           NestingKind{"sqrt(", ")", 6},
                                           NestingKind{"abs(", ")", 5}, NestingKind{"%3(", ")", 4},
                                           NestingKind{"%1[", "]", 4},
                                           NestingKind{"%2[1,", "]", 4}));

TEST_F(Nesting, FormulaOfTheLongestLengthStopsAtTheLimit) {
    // An all-"(" formula of the longest length is refused for depth as soon as level kMaxNesting +
    // 1 begins, long before its end.
    m.SetFormula(std::string(kMaxFormulaLength, '('));
    Calculate(m);
    EXPECT_EQ(m.ErrorCode(), 0);
    EXPECT_EQ(m.Position(), kMaxNesting + 2);
}

// The stack that one level costs, measured from where the innermost level reads %4: the
// deepest formula must take at most half of the stack the programs reserve, on every build.
TEST_F(Nesting, DeepestFormulaTakesAtMostHalfTheReservedStack) {
    // `consumedAtRefusal` is not used here; the list adds two- and three-argument functions and a
    // comparison.
    const NestingKind kinds[] = {
        {"(", ")", 0},        {"-(", ")", 0},         {"sqrt(", ")", 0},     {"atan(1, ", ")", 0},
        {"atan(", ", 1)", 0}, {"max(1, 2, ", ")", 0}, {"round(1, ", ")", 0}, {"%3(", ")", 0},
        {"%1[", "]", 0},      {"%2[1, ", "]", 0},     {"%2[", ", 1]", 0},    {"1 < -(", ")", 0},
    };
    Run(kinds[0], 0);
    // The zero-level run sets the base: the stack between this test's frame and the read of %4.
    const std::uintptr_t top = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    const std::uintptr_t base = top - probe.frame;
    std::uintptr_t costliest = 0;
    std::string figures;
    for (const NestingKind& kind : kinds) {
        Run(kind, 100);
        const std::uintptr_t shallow = probe.frame;
        Run(kind, 200);
        ASSERT_EQ(m.ErrorCode(), -1) << kind.open;
        // The per-level cost is the frame difference between 100 and 200 levels, divided by 100.
        // Taking a difference cancels the fixed cost below the first level.
        const std::uintptr_t perLevel = (shallow - probe.frame) / 100;
        figures += std::string(" \"") + kind.open + "\" " + std::to_string(perLevel);
        costliest = std::max(costliest, perLevel);
    }
    RecordProperty("bytes_per_level", figures);
    RecordProperty("bytes_below_the_test", std::to_string(base));
    figures += "; below the test: " + std::to_string(base);
    std::printf("stack per nesting level (bytes):%s\n", figures.c_str());
    // The base plus the costliest kind at one level past the limit must fit in half of
    // VIBCONV_EVALUATOR_STACK.
    EXPECT_LE(base + costliest * (kMaxNesting + 1), VIBCONV_EVALUATOR_STACK / 2u) << figures;
}

TEST_F(MathParseTest, OverlongFormulaFailsAtTheLastCountablePosition) {
    MathParse fits, cut;
    // "1" plus 32765 blanks is 32766 characters and evaluates. The second formula has one more
    // blank before "+ 1" and fails at 32766, the last countable position.
    Configure(fits, "1" + std::string(32765, ' '));
    Configure(cut, "1" + std::string(32766, ' ') + "+ 1");
    MpCatcher result;
    fits.Result = MakeLink<&MpCatcher::Take>(result, 0);
    cut.Result = MakeLink<&MpCatcher::Take>(result, 0);
    Calculate(fits);
    EXPECT_EQ(fits.ErrorCode(), -1);
    Calculate(cut);
    EXPECT_EQ(cut.ErrorCode(), 0);
    EXPECT_EQ(cut.Position(), 32766);
    // Only `fits` raises a result. `cut`, whose Error is unconnected, shows the syntax message for
    // 32766 instead.
    EXPECT_EQ(result.got.size(), 1u);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0], MathParseErrorMessage(0, 32766));
}

}  // namespace
}  // namespace vib
