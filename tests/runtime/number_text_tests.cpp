/*
 * Tests the number-text conversions. These are integers to and from decimal and hex text, the
 * lenient TextToReal and its strict counterpart RealEntryCheck, RealToText with at most fifteen
 * significant digits, half-to-even rounding of the extended Real to 64-bit integers, and ASCII
 * lower-casing. Doubles are compared as bit patterns through Bits, so the sign of zero and
 * last-bit differences count. When VIBCONV_HAS_X87 is set, a global environment records the
 * control word before the first test. PrecisionControl then checks that the conversions set and
 * restore precision, rounding and exception masks themselves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

#include "runtime/extended.hpp"
#include "runtime/number_text.hpp"
#include "runtime/real.hpp"

namespace vib {
namespace {

// memcpy reads the representation without aliasing issues. Comparing doubles with EXPECT_EQ would
// treat 0.0 and -0.0 as equal.
std::uint64_t Bits(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Inverse of Bits; used only to print the expected value in failure messages.
double FromBits(std::uint64_t bits) {
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

constexpr double Infinity = std::numeric_limits<double>::infinity();
// INT64_MIN, the result expected from RoundToInteger for anything out of range.
constexpr std::int64_t Indefinite = std::numeric_limits<std::int64_t>::min();

#if VIBCONV_HAS_X87
// The control word the test program found once static initialisation was over, before any
// test could touch the unit.
std::uint16_t control_word_at_start = 0;

class RecordControlWord : public ::testing::Environment {
  public:
    // An environment's SetUp runs once before the first test and after static initialisation, so
    // this captures the word the program started main with.
    void SetUp() override { control_word_at_start = FpuControlWord(); }
};

// Registering from a static initialiser hands the environment to gtest before main runs; the
// pointer itself is never read.
[[maybe_unused]] ::testing::Environment* const record_control_word =
    ::testing::AddGlobalTestEnvironment(new RecordControlWord);
#endif

// --- IntegerToText, TextToInteger, HexTextToInteger ---------------------------------------

struct IntegerText {
    std::int32_t value;
    const char* text;
};

class IntegerToTextTest : public ::testing::TestWithParam<IntegerText> {};

// Both ends of int32 are covered; INT32_MIN is written as -2147483647 - 1 so the expression stays
// an int.
TEST_P(IntegerToTextTest, WritesDecimalDigits) {
    EXPECT_EQ(IntegerToText(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Values, IntegerToTextTest,
                         ::testing::Values(IntegerText{0, "0"}, IntegerText{42, "42"},
                                           IntegerText{-1, "-1"}, IntegerText{1000000, "1000000"},
                                           IntegerText{-2147483647 - 1, "-2147483648"},
                                           IntegerText{2147483647, "2147483647"}));

struct TextInteger {
    const char* text;
    std::int32_t value;
};

class TextToIntegerTest : public ::testing::TestWithParam<TextInteger> {};

// An optional sign, then digits, stopping at the first other character; a leading space gives 0.
// Values wrap modulo 2^32: "2147483648" becomes INT32_MIN, and 99999999999 − 23·4294967296 gives
// 1215752191.
TEST_P(TextToIntegerTest, ReadsLeadingDigits) {
    EXPECT_EQ(TextToInteger(GetParam().text), GetParam().value) << '"' << GetParam().text << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TextToIntegerTest,
    ::testing::Values(
        TextInteger{"42", 42}, TextInteger{"-17", -17}, TextInteger{"+5", 5}, TextInteger{" 5", 0},
        TextInteger{"12abc", 12}, TextInteger{"1.9", 1}, TextInteger{"--1", 0}, TextInteger{"", 0},
        TextInteger{"-", 0}, TextInteger{"1-2", 1}, TextInteger{"007", 7},
        TextInteger{"2147483647", 2147483647}, TextInteger{"2147483648", -2147483647 - 1},
        TextInteger{"-2147483648", -2147483647 - 1}, TextInteger{"99999999999", 1215752191},
        TextInteger{"-99999999999", -1215752191}, TextInteger{"4294967296", 0},
        TextInteger{"4294967297", 1}));

class HexTextToIntegerTest : public ::testing::TestWithParam<TextInteger> {};

// An optional single '$', then hex digits in either case, with no sign, stopping at the first
// non-hex character. Only the low 32 bits are kept: "123456789" loses its leading 1, and
// "FFFFFFFF" is -1.
TEST_P(HexTextToIntegerTest, ReadsLeadingHexDigits) {
    EXPECT_EQ(HexTextToInteger(GetParam().text), GetParam().value) << '"' << GetParam().text << '"';
}

INSTANTIATE_TEST_SUITE_P(Texts, HexTextToIntegerTest,
                         ::testing::Values(TextInteger{"$FF", 255}, TextInteger{"ff", 255},
                                           TextInteger{"1G", 1}, TextInteger{"$", 0},
                                           TextInteger{"", 0}, TextInteger{"FFFFFFFF", -1},
                                           TextInteger{"$80000000", -2147483647 - 1},
                                           TextInteger{"123456789", 0x23456789},
                                           TextInteger{"aBcDeF", 0xABCDEF}, TextInteger{"$$1", 0},
                                           TextInteger{" 1", 0}, TextInteger{"-1", 0},
                                           TextInteger{"09af", 0x9AF}));

// --- TextToReal ---------------------------------------------------------------------------

struct TextReal {
    const char* text;
    std::uint64_t bits;
};

class TextToRealTest : public ::testing::TestWithParam<TextReal> {};

// The message prints both the value obtained and the value expected, since bit patterns alone are
// hard to read.
TEST_P(TextToRealTest, GivesExactBits) {
    const double value = TextToReal(GetParam().text);
    EXPECT_EQ(Bits(value), GetParam().bits) << '"' << GetParam().text << "\" gave " << value
                                            << ", expected " << FromBits(GetParam().bits);
}

// Digits are collected across other characters: "12abc34" gives 1234, "1,5" gives 15 and "1/2"
// gives 12. Only the first '.' counts ("1.2.3" gives 1.2), and a lone "-" gives -0.0. The exponent
// needs digits directly after 'e' or its sign: "2e 3" gives 2 but "2 e3" gives 2000. "e5" has no
// mantissa digits and gives 0.
INSTANTIATE_TEST_SUITE_P(
    Lenient, TextToRealTest,
    ::testing::Values(
        TextReal{"12.5", Bits(12.5)}, TextReal{"-2.5", Bits(-2.5)}, TextReal{".5", Bits(0.5)},
        TextReal{"1,5", Bits(15.0)}, TextReal{"1.2.3", Bits(1.2)},
        TextReal{"12abc34", Bits(1234.0)}, TextReal{"1.2x3", Bits(1.23)},
        TextReal{"1-2", Bits(12.0)}, TextReal{"--5", Bits(-5.0)}, TextReal{"- 5", Bits(-5.0)},
        TextReal{"5-", Bits(5.0)}, TextReal{" 7", Bits(7.0)}, TextReal{"+3", Bits(3.0)},
        TextReal{"1/2", Bits(12.0)},
        TextReal{"\t1\x01"
                 "2",
                 Bits(12.0)},
        TextReal{"1e3", Bits(1000.0)}, TextReal{"1E+3", Bits(1000.0)}, TextReal{"1e-2", Bits(0.01)},
        TextReal{"1e3.5", Bits(1000.0)}, TextReal{"1e", Bits(1.0)}, TextReal{"2e 3", Bits(2.0)},
        TextReal{"2 e 3", Bits(2.0)}, TextReal{"2 e3", Bits(2000.0)}, TextReal{"e5", Bits(0.0)},
        TextReal{"abc", Bits(0.0)}, TextReal{"", Bits(0.0)}, TextReal{"-", Bits(-0.0)},
        TextReal{"5.e2", Bits(500.0)}, TextReal{"1.5e-3", Bits(0.0015)}));

// Results that only the extended model gives: the nearest double or a 53-bit computation
// would differ in the last bits (worked out exactly by tools/number-text-model).
INSTANTIATE_TEST_SUITE_P(
    ExtendedSteps, TextToRealTest,
    ::testing::Values(TextReal{"0.3", 0x3FD3333333333334},  // not the double nearest to 0.3
                      TextReal{"0.000001", 0x3EB0C6F7A0B5ED8E}, TextReal{"0.7", 0x3FE6666666666667},
                      TextReal{"38.66e-25", 0x3B12B1E04E1C61F1},
                      TextReal{"4.93e25", 0x454463D72D766EAF},
                      TextReal{"1.585304e-19", 0x3C07651BF33535EC},
                      TextReal{"508.86579754323e-11", 0x3E35DB09E29770CC},
                      TextReal{"123456789012345678901234567890", 0x45F8EE90FF6C373D},
                      TextReal{"19584830401198036494205", 0x449096C87B740B3F},
                      TextReal{"6266786981984634648485", 0x44753B923D5412C8},
                      TextReal{"2.2250738585072014e-308", 0x0010000000000001}));

// Long runs of digits: whole parts past 2^53, where the stored value starts to round, and
// fractions past two dozen digits. The software build reads digits in shortcuts up to such
// points, which must give the bits of the extended steps on both sides of them.
INSTANTIATE_TEST_SUITE_P(
    LongDigitRuns, TextToRealTest,
    ::testing::Values(TextReal{"9007199254740993", 0x4340000000000000},  // 2^53 + 1, ties to even
                      TextReal{"9007199254740995", 0x4340000000000002},
                      TextReal{"90071992547409935.5", 0x4374000000000000},
                      TextReal{"0.1234567890123456789012345678", 0x3FBF9ADD3746F65F},
                      TextReal{"3.14159265358979323846264338327950288", 0x400921FB54442D18},
                      // not the double nearest to the text
                      TextReal{"99999999999999999999.99999999999999999999", 0x4415AF1D78B58C41}));

// Beyond the double range: overflow gives infinity, underflow zero or a subnormal, and
// neither zero nor infinity turns into NaN whatever the exponent.
INSTANTIATE_TEST_SUITE_P(
    OutOfRange, TextToRealTest,
    ::testing::Values(TextReal{"1.7976931348623157e308", 0x7FEFFFFFFFFFFFFF},
                      TextReal{"4.9406564584124654e-324", 0x0000000000000001},
                      TextReal{"1e-320", 0x00000000000007E8}, TextReal{"1e-400", Bits(0.0)},
                      TextReal{"1e400", Bits(Infinity)}, TextReal{"-1e400", Bits(-Infinity)},
                      TextReal{"0e99999", Bits(0.0)}, TextReal{"0e-99999", Bits(0.0)},
                      TextReal{"-0e99999", Bits(-0.0)},
                      // The exponent wraps like TextToInteger: 2^32 + 1 reads as 1.
                      TextReal{"1e4294967297", Bits(10.0)}, TextReal{"1e-2147483648", Bits(0.0)},
                      TextReal{"1e2147483648", Bits(0.0)}));

// 1 followed by 399 zeros is 10^399, already past the double range.
TEST(TextToRealRange, ManyDigitsOverflowToInfinity) {
    const std::string digits = "1" + std::string(399, '0');
    EXPECT_EQ(Bits(TextToReal(digits)), Bits(Infinity));
    EXPECT_EQ(Bits(TextToReal("-" + digits + ".5")), Bits(-Infinity));
    // The digits already overflowed; a large negative exponent must not make NaN of 0 × ∞.
    EXPECT_EQ(Bits(TextToReal(digits + "e-5000")), Bits(Infinity));
    // Even e-300, which would bring a finite 10^399 back into range, leaves infinity once the
    // digits have overflowed.
    EXPECT_EQ(Bits(TextToReal(digits + "e-300")), Bits(Infinity));
}

TEST(TextToRealRange, AMegabyteOfDigitsEndsAtTheOverflow) {
    // Arithmetic on infinity is slow on the x87 unit: reading on after the overflow made a
    // megabyte pasted into an entry field take many seconds.
    const std::string digits(1 << 20, '9');
    // 2^20 nines must still end at infinity, and quickly.
    EXPECT_EQ(Bits(TextToReal(digits)), Bits(Infinity));
    EXPECT_EQ(Bits(TextToReal("-" + digits + ".9e-9999")), Bits(-Infinity));
}

TEST(TextToRealRange, HugeExponentsEndEarly) {
    // Two thousand million multiplications would take seconds; the power stops changing
    // after a few thousand.
    EXPECT_EQ(Bits(TextToReal("1e2000000000")), Bits(Infinity));
    EXPECT_EQ(Bits(TextToReal("-1e2000000000")), Bits(-Infinity));
    EXPECT_EQ(Bits(TextToReal("1e-2000000000")), Bits(0.0));
    // 2147483647 is the largest exponent before it wraps; OutOfRange shows that 2147483648 wraps
    // and gives 0.
    EXPECT_EQ(Bits(TextToReal("1e2147483647")), Bits(Infinity));
    EXPECT_EQ(Bits(TextToReal("1e-2147483647")), Bits(0.0));
}

TEST(TextToRealRange, ExponentsBeyondSevenHundredLeaveTheRangeWhateverTheDigits) {
    // The largest and the smallest mantissas the digits can make: from 10^±700 on no double
    // stays in range, and just inside it the product is still the plain one.
    const std::string largest = "17976931348623157" + std::string(292, '0');
    const std::string smallest = "0." + std::string(322, '0') + "1";
    // largest is about 1.7976931348623157e308, just below the largest double.
    ASSERT_TRUE(std::isfinite(TextToReal(largest)) && TextToReal(largest) > 1.79e308);
    // smallest is 1e-323, which is stored as a subnormal just under 1e-322.
    ASSERT_TRUE(TextToReal(smallest) > 0.0 && TextToReal(smallest) < 1e-322);
    struct Case {
        std::string text;
        double expected;
    };
    // From e±632 outwards the results leave the range. At e-616 the largest gives about 1.8e-308.
    // At e616 the smallest gives 9.88e292, not 1e293, because it was stored as twice the smallest
    // subnormal, about 9.88e-324.
    const Case cases[] = {
        {largest + "e-700", 0.0},
        {largest + "e-2000", 0.0},
        {"-" + largest + "e-700", -0.0},
        {largest + "e-632", 0.0},
        {smallest + "e700", Infinity},
        {smallest + "e5000", Infinity},
        {"-" + smallest + "e700", -Infinity},
        {smallest + "e632", Infinity},
        {largest + "e-616", 1.7976931348623157e-308},
        {smallest + "e616", 9.8813129168249309e292},
    };
    // Zero and infinity are compared bit for bit, sign included, and finite results by a ratio
    // within 1e-12 of 1. The message shows only the text's last 8 characters, where the exponent
    // sits.
    for (const Case& c : cases) {
        const double value = TextToReal(c.text);
        if (c.expected == 0.0 || std::isinf(c.expected)) {
            EXPECT_EQ(Bits(value), Bits(c.expected)) << c.text.substr(c.text.size() - 8);
        } else {
            EXPECT_NEAR(value / c.expected, 1.0, 1e-12) << c.text.substr(c.text.size() - 8);
        }
    }
}

// --- RealToText ---------------------------------------------------------------------------

struct RealText {
    double value;
    const char* text;
};

class RealToTextTest : public ::testing::TestWithParam<RealText> {};

TEST_P(RealToTextTest, WritesFifteenDigitsAtMost) {
    const RealText& c = GetParam();
    EXPECT_EQ(RealToText(c.value), c.text) << c.value;
    if (c.value != 0) {
        EXPECT_EQ(RealToText(-c.value), std::string("-") + c.text);
    }
}

// The quotients are computed at run time, so they are true doubles.
volatile double one = 1.0;

// Results are written without an exponent and rounded to fifteen significant digits.
// 1234567890123456789 keeps fifteen digits and pads with zeros. 9999999999999.998 rounds up to
// 10000000000000, and 1e-7 is written as "0.0000001".
INSTANTIATE_TEST_SUITE_P(
    Values, RealToTextTest,
    ::testing::Values(
        RealText{0.5, "0.5"}, RealText{one / 3, "0.333333333333333"},
        RealText{2 * one / 3, "0.666666666666667"}, RealText{one / 7, "0.142857142857143"},
        RealText{0.1 + one / 5, "0.3"}, RealText{1e-7, "0.0000001"},
        RealText{9.87654321e-5, "0.0000987654321"}, RealText{2.5, "2.5"}, RealText{0.0, "0"},
        RealText{-0.0, "0"}, RealText{1, "1"}, RealText{100, "100"},
        RealText{123456789, "123456789"}, RealText{123456789012345, "123456789012345"},
        RealText{9999999999999.998, "10000000000000"},
        RealText{99999999999999.95, "100000000000000"}, RealText{1e16, "10000000000000000"},
        RealText{1234567890123456789.0, "1234567890123460000"},
        RealText{31.41592654, "31.41592654"}, RealText{986.9604403666764, "986.960440366676"},
        RealText{1e15, "1000000000000000"}, RealText{0.1, "0.1"}, RealText{5e12, "5000000000000"},
        RealText{4999999999999.5, "4999999999999.5"}, RealText{1e13, "10000000000000"}));

// The fifteenth digit of an exact half rounds to even.
INSTANTIATE_TEST_SUITE_P(Ties, RealToTextTest,
                         ::testing::Values(RealText{100000000000000.5, "100000000000000"},
                                           RealText{100000000000002.5, "100000000000002"},
                                           RealText{123456789012344.5, "123456789012344"}));

// Last digits that depend on each step being rounded to a 64-bit significand (see
// tools/number-text-model --sig 53).
INSTANTIATE_TEST_SUITE_P(ExtendedSteps, RealToTextTest,
                         ::testing::Values(RealText{9.383931563257567e+18, "9383931563257570000"},
                                           RealText{7.029079778516745e-11,
                                                    "0.0000000000702907977851674"},
                                           RealText{7700457981.869433, "7700457981.86943"},
                                           RealText{0.008404643746288755, "0.00840464374628875"},
                                           RealText{3.043322506143585e+17, "304332250614359000"}));

// Fifteen digits plus 294 zeros give the 309 integer digits of the largest double.
TEST(RealToTextRange, LargestDoubleIsWrittenWithAllItsZeros) {
    const std::string text = RealToText(std::numeric_limits<double>::max());
    EXPECT_EQ(text, "179769313486232" + std::string(294, '0'));
    EXPECT_EQ(RealToText(-std::numeric_limits<double>::max()), "-" + text);
}

// denorm_min, about 4.94e-324, has 323 zeros after the point and then fifteen digits. The smallest
// normal gives only fourteen, because its fifteenth digit is a zero and is dropped.
TEST(RealToTextRange, SmallestSubnormalIsWrittenWithAllItsLeadingZeros) {
    const std::string text = RealToText(std::numeric_limits<double>::denorm_min());
    EXPECT_EQ(text, "0." + std::string(323, '0') + "494065645841247");
    EXPECT_EQ(RealToText(std::numeric_limits<double>::min()),
              "0." + std::string(307, '0') + "22250738585072");
}

// Lowercased, these become "inf", "-inf" and "nan", and RealEntryCheck refuses each, so a
// non-finite result shown as text cannot be entered back as a number.
TEST(RealToTextRange, NonFiniteValuesGetWordsTheEntryCheckRefuses) {
    EXPECT_EQ(RealToText(Infinity), "INF");
    EXPECT_EQ(RealToText(-Infinity), "-INF");
    EXPECT_EQ(RealToText(std::numeric_limits<double>::quiet_NaN()), "NAN");
    for (const double value : {Infinity, -Infinity, std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_FALSE(RealEntryCheck(LowerCaseAscii(RealToText(value))).has_value()) << value;
    }
}

// Writing, reading back and writing again gives the same fifteen-digit text.
TEST(RealToTextRange, TextReadsBackToTheSameFifteenDigits) {
    for (const double value : {1.0 / 3, 2.0 / 3, 123.456e-78, 6.02214076e23, 9.87654321e-5}) {
        const std::string text = RealToText(value);
        EXPECT_EQ(RealToText(TextToReal(text)), text);
    }
}

// --- RoundToInteger -----------------------------------------------------------------------

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

struct Rounding {
    // Real is the extended type used by RoundToInteger; rounded is the expected 64-bit result.
    Real value;
    std::int64_t rounded;
};

class RoundToIntegerTest : public ::testing::TestWithParam<Rounding> {};

// Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4, -0.5 gives 0 and -2.5 gives -2.
// Non-ties round to nearest, so -7.7 gives -8.
TEST_P(RoundToIntegerTest, RoundsHalfToEven) {
    EXPECT_EQ(RoundToInteger(GetParam().value), GetParam().rounded)
        << static_cast<double>(GetParam().value);
}

// At 2^62 a double's spacing is 1024, so the ties 2^62 + 0.5 and 2^62 + 1.5 exist only in Real.
// 2^63 − 1 and −2^63 are the exact limits of int64.
INSTANTIATE_TEST_SUITE_P(
    Values, RoundToIntegerTest,
    ::testing::Values(Rounding{2.5, 2}, Rounding{3.5, 4}, Rounding{-2.5, -2}, Rounding{-0.5, 0},
                      Rounding{2.4999, 2}, Rounding{0.5, 0}, Rounding{1.5, 2}, Rounding{-1.5, -2},
                      Rounding{2.5000001, 3}, Rounding{-7.7, -8},
                      // Ties beyond the double's precision are decided on the extended value.
                      Rounding{0x1p62_real + 0.5_real, 4611686018427387904},
                      Rounding{0x1p62_real + 1.5_real, 4611686018427387906},
                      Rounding{0x1p63_real - 1, std::numeric_limits<std::int64_t>::max()},
                      Rounding{-0x1p63_real, std::numeric_limits<std::int64_t>::min()}));

// What does not fit in 64 bits gives the x87 "integer indefinite", INT64_MIN.
INSTANTIATE_TEST_SUITE_P(
    OutOfRange, RoundToIntegerTest,
    ::testing::Values(Rounding{0x1p63_real, Indefinite},
                      Rounding{0x1p63_real - 0.5_real, Indefinite},
                      Rounding{-0x1p63_real - 1, Indefinite}, Rounding{1e300, Indefinite},
                      Rounding{-1e300, Indefinite}, Rounding{RealInfinity(), Indefinite},
                      Rounding{-RealInfinity(), Indefinite}, Rounding{NaN, Indefinite}));

// RoundToWide tells an INT64_MIN that is the answer from one that is not; FitsWide says
// whether truncation toward zero has a 64-bit integer.
struct WideCase {
    Real value;
    // Whether truncation toward zero fits in int64.
    bool fits;
    // nullopt when rounding falls outside int64.
    std::optional<std::int64_t> rounded;
};

class WideRange : public ::testing::TestWithParam<WideCase> {};

// The two answers can differ. 2^63 − 0.5 truncates to 2^63 − 1 and fits, but rounds up to 2^63, so
// RoundToWide gives nullopt. −2^63 + 0.5 is a tie that rounds to the even −2^63.
TEST_P(WideRange, EdgesOfTheSixtyFourBitIntegers) {
    const WideCase& c = GetParam();
    EXPECT_EQ(FitsWide(c.value), c.fits) << static_cast<double>(c.value);
    EXPECT_EQ(RoundToWide(c.value), c.rounded) << static_cast<double>(c.value);
}

// The int64 limits that the edge cases are expected to reach.
constexpr std::int64_t kWideMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kWideMax = std::numeric_limits<std::int64_t>::max();

INSTANTIATE_TEST_SUITE_P(
    Edges, WideRange,
    ::testing::Values(WideCase{-0x1p63_real, true, kWideMin},
                      WideCase{-0x1p63_real + 0.5_real, true, kWideMin},  // a tie, to the even end
                      WideCase{-0x1p63_real - 1, false, std::nullopt},
                      WideCase{0x1p63_real - 1, true, kWideMax},
                      WideCase{0x1p63_real - 0.5_real, true, std::nullopt},  // rounds up to 2^63
                      WideCase{0x1p63_real, false, std::nullopt}, WideCase{-0.0, true, 0},
                      WideCase{NaN, false, std::nullopt}));

// --- LowerCaseAscii -----------------------------------------------------------------------

TEST(LowerCaseAscii, LowersOnlyAsciiCapitals) {
    // '@', '[', '`' and '{' lie just outside the capital and small letter ranges, so only A–Z
    // change.
    EXPECT_EQ(LowerCaseAscii("AbZ@[`az{1E"), "abz@[`az{1e");
    // Cyrillic capitals in Windows-1251 stay; an inner NUL keeps the length.
    const std::string mixed("\xC0\xDF\xA8X\0Y", 6);
    EXPECT_EQ(LowerCaseAscii(mixed), std::string("\xC0\xDF\xA8x\0y", 6));
    EXPECT_EQ(LowerCaseAscii(""), "");
}

// --- RealEntryCheck -----------------------------------------------------------------------

class RealEntryAccepted : public ::testing::TestWithParam<const char*> {};

// An accepted text gives exactly TextToReal's value; the check adds only validation.
TEST_P(RealEntryAccepted, YieldsTheValueOfTextToReal) {
    const std::optional<double> value = RealEntryCheck(GetParam());
    ASSERT_TRUE(value.has_value()) << '"' << GetParam() << '"';
    EXPECT_EQ(Bits(*value), Bits(TextToReal(GetParam())));
}

// Accepted forms include a sign before digits or '.', and blanks after a mantissa that has no
// exponent ("12 ", "12\t"). Blanks are also accepted around 'e' and its sign ("1.5 \t e \t-  3").
// An out-of-range "1e400" is still accepted.
INSTANTIATE_TEST_SUITE_P(Texts, RealEntryAccepted,
                         ::testing::Values("12", "12.", ".5", "-.5", "-3.25", "+7", "0", "12 ",
                                           "12\t", "1e5", "5.e2", "1.5e-3", "2 e 3", "2e 3",
                                           "2e+ 3", "1e-0", "1e-\t7", "007", "1.5 \t e \t-  3",
                                           "1e400", "99999999999999999999"));

class RealEntryRefused : public ::testing::TestWithParam<const char*> {};

TEST_P(RealEntryRefused, IsNotANumber) {
    EXPECT_FALSE(RealEntryCheck(GetParam()).has_value()) << '"' << GetParam() << '"';
}

// Refused forms include leading blanks, blanks after exponent digits ("1e5 "), a capital E, a
// second sign, a comma, and a newline anywhere.
INSTANTIATE_TEST_SUITE_P(Texts, RealEntryRefused,
                         ::testing::Values("", "+", "-", ".", "..5", "+.e1", "1.2.3", " 12", "1 .5",
                                           "1,5", "1e", "1e+", "1e5 ", "e5", "abc", "1x", "+-1",
                                           "- 1", "1e--3", "1e5.", "1E5", "0x10", "inf", "nan",
                                           "1\n", "1e5\t"));

TEST(RealEntryCheck, AcceptedValues) {
    EXPECT_EQ(RealEntryCheck("5.e2"), 500.0);
    EXPECT_EQ(RealEntryCheck("1.5e-3"), 0.0015);
    EXPECT_EQ(RealEntryCheck("2 e 3"), 2.0);
    EXPECT_EQ(RealEntryCheck("-.5"), -0.5);
    // The embedded NUL counts as a character, not as the end, so the text is refused.
    EXPECT_EQ(RealEntryCheck(std::string_view("12\0", 3)), std::nullopt);
}

// --- Extended precision -------------------------------------------------------------------

// The x87 control word: the software type has no precision or rounding setting to lose.
#if VIBCONV_HAS_X87

// 1 + 2^-60 survives only with a 64-bit significand.
bool ExtendedStepsKeepSixtyFourBits() {
    // volatile keeps the addition at run time. 2^-60 is lost next to 1 at 53 bits but kept at 64.
    volatile long double one_ext = 1.0L;
    volatile long double tiny = 0x1p-60L;
    const long double sum = one_ext + tiny;
    return sum != 1.0L;
}

class PrecisionControl : public ::testing::Test {
  protected:
    // Saves the control word so that TearDown can put it back and no test's setting leaks into the
    // next.
    void SetUp() override { saved_ = FpuControlWord(); }
    void TearDown() override { SetFpuControlWord(saved_); }

    // Switches the unit to 53-bit precision, as Windows starts its threads.
    void UseDoublePrecision() {
        // Clears only the precision field and sets it to double, leaving the other bits of the
        // saved word.
        SetFpuControlWord(
            static_cast<std::uint16_t>((saved_ & ~FpuPrecisionMask) | FpuPrecisionDouble));
        // Confirms that the switch really changed how the unit computes.
        ASSERT_FALSE(ExtendedStepsKeepSixtyFourBits());
    }

    std::uint16_t saved_ = 0;
};

// Before any test ran, the word already had extended precision, and its rounding field was zero,
// which means round to nearest.
TEST_F(PrecisionControl, ExtendedPrecisionIsSetBeforeMain) {
    EXPECT_EQ(control_word_at_start & FpuPrecisionMask, FpuPrecisionExtended)
        << std::hex << control_word_at_start;
    EXPECT_EQ(control_word_at_start & FpuRoundingMask, 0) << "rounding to nearest";
}

// EnsureExtendedPrecision returns true when it had to change the word, and false on the second
// call, when nothing was left to change.
TEST_F(PrecisionControl, EnsureRestoresSixtyFourBits) {
    UseDoublePrecision();
    EXPECT_TRUE(EnsureExtendedPrecision());
    EXPECT_EQ(FpuControlWord() & FpuPrecisionMask, FpuPrecisionExtended);
    EXPECT_EQ(FpuControlWord() & (FpuRoundingMask | FpuExceptionMasks), FpuExceptionMasks)
        << "nearest, exceptions masked";
    EXPECT_TRUE(ExtendedStepsKeepSixtyFourBits());
    EXPECT_FALSE(EnsureExtendedPrecision());
}

TEST_F(PrecisionControl, EnsureResetsRoundingAndMasks) {
    // Round toward zero, zero-divide exception unmasked.
    SetFpuControlWord(static_cast<std::uint16_t>((saved_ | 0x0C00) & ~0x0004));
    EXPECT_TRUE(EnsureExtendedPrecision());
    // The rounding field is cleared and the bits of 0x033F are forced on; the rest of the caller's
    // word is kept.
    EXPECT_EQ(FpuControlWord(), static_cast<std::uint16_t>((saved_ & ~0x0C00) | 0x033F));
}

// A calculation holds the unit at the extended word and hands the caller's own word back,
// with no exception flag left that the caller's unmasked exceptions would trap on.
TEST_F(PrecisionControl, ScopeHandsTheCallersWordBackClean) {
    const std::uint16_t hostile = 0x0240;  // 53 bits, every exception unmasked
    ClearFpuExceptions();                  // flags left by earlier steps would trap at once
    SetFpuControlWord(hostile);
    std::uint16_t inside = 0;
    {
        // Constructing the scope switches the unit to the extended word, and leaving the braces
        // restores the caller's word.
        ExtendedPrecisionScope scope;
        inside = FpuControlWord();
        // 2^16000 fits the extended exponent range, and squaring it overflows.
        volatile long double huge = 0x1p16000L;
        huge = huge * huge;  // overflow: raises a flag, masked here
    }
    std::uint16_t status = 0;
    // fnstsw stores the status word without first handling pending exceptions, so reading it
    // cannot trap under the unmasked word.
    __asm__ volatile("fnstsw %0" : "=m"(status));
    const std::uint16_t after = FpuControlWord();
    // Restored before the checks, so a failing EXPECT does not run with every exception unmasked.
    SetFpuControlWord(saved_);
    EXPECT_EQ(inside, 0x037F);
    EXPECT_EQ(after, hostile);
    EXPECT_EQ(status & FpuExceptionMasks, 0) << std::hex << status;
}

// Each conversion starts with the unit at 53 bits and must still give the extended-steps results
// from the tables above. UseDoublePrecision is repeated so that every call starts from that state.
TEST_F(PrecisionControl, ConversionsDoNotDependOnTheCallerSettingIt) {
    UseDoublePrecision();
    EXPECT_EQ(Bits(TextToReal("38.66e-25")), 0x3B12B1E04E1C61F1u);
    UseDoublePrecision();
    EXPECT_EQ(RealToText(7700457981.869433), "7700457981.86943");
    UseDoublePrecision();
    const std::optional<double> entry = RealEntryCheck("4.93e25");
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(Bits(*entry), 0x454463D72D766EAFu);
}

#endif

}  // namespace
}  // namespace vib
