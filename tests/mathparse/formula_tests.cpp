// Values and errors of formulas, run through a MathParse element with two arguments, and
// through the plain call with the same two numbers, which must agree with the element.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

#include "elements/mathparse/formula.hpp"
#include "elements/mathparse/math_parse.hpp"
#include "runtime/extended.hpp"

namespace vib {
namespace {

struct MpConstant : Element {
    double value = 0.0;
    void Value(TData& data, std::uint16_t) { MakeReal(data, value); }
};

struct MpFormulaCatcher : Element {
    TData last;
    int calls = 0;
    void Take(TData& data, std::uint16_t) {
        last = data;
        ++calls;
    }
};

class FormulaTest : public ::testing::Test {
  protected:
    void SetUp() override {
        EnableDelivery();
        SetDebugTextShower([](std::string_view) {});
        element.SetArgumentCount(2);
        element.RealResult = true;
        element.SetDefaultValue(0.0);
        a.value = 0.5;
        element.Argument(1) = MakeLink<&MpConstant::Value>(a, 0);
        element.Argument(2) = MakeLink<&MpConstant::Value>(b, 0);
        element.Result = MakeLink<&MpFormulaCatcher::Take>(result, 0);
        element.Error = MakeLink<&MpFormulaCatcher::Take>(error, 0);
    }
    void TearDown() override {
        DisableDelivery();
        SetDebugTextShower(nullptr);
    }
    void Run(const std::string& formula, bool degrees = false) {
        element.SetFormula(formula);
        element.SetAnglesInDegrees(degrees);
        TData data;
        FireEvent(MakeLink<&MathParse::Calculate>(element, 0), data);
        // The plain call reads no link: it must not need delivery.
        DisableDelivery();
        const double arguments[] = {a.value, b.value};
        plain = EvaluateFormula(formula, arguments, {element.RealResult, degrees});
        EnableDelivery();
    }
    // The plain call gives what the element gives: value bits, or code and position.
    void ExpectPlainCallAgrees() const {
        EXPECT_EQ(plain.Error, element.ErrorCode());
        EXPECT_EQ(plain.Position, element.Position());
        if (element.ErrorCode() == -1 && element.RealResult) {
            EXPECT_EQ(std::bit_cast<std::uint64_t>(plain.Value),
                      std::bit_cast<std::uint64_t>(element.CurrentValue()));
        }
    }

    MathParse element;
    MpConstant a, b;
    MpFormulaCatcher result, error;
    FormulaOutcome plain;
};

std::string Bits(double x) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17g (0x%016llx)", x,
                  static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(x)));
    return buffer;
}

struct ValueCase {
    std::string formula;
    double expected;
    double tolerance = 0;  // 0: the exact bits
    bool degrees = false;
};

void PrintTo(const ValueCase& c, std::ostream* os) {
    *os << "\"" << c.formula << "\"";
}

class FormulaValue : public FormulaTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(FormulaValue, Computes) {
    const ValueCase& c = GetParam();
    Run(c.formula, c.degrees);
    ASSERT_EQ(element.ErrorCode(), -1) << "failed at " << element.Position();
    ASSERT_EQ(result.calls, 1);
    EXPECT_EQ(result.last.Kind, static_cast<std::uint8_t>(DataKind::Real));
    if (c.tolerance == 0) {
        EXPECT_EQ(Bits(result.last.RealValue), Bits(c.expected));
    } else {
        EXPECT_NEAR(result.last.RealValue, c.expected, c.tolerance);
    }
    ExpectPlainCallAgrees();
}

constexpr double kPi = 3.141592653589793;

INSTANTIATE_TEST_SUITE_P(
    Grammar, FormulaValue,
    ::testing::Values(
        ValueCase{"1 + 2 * 3", 7}, ValueCase{"(1 + 2) * 3", 9}, ValueCase{"2*(-3)", -6},
        ValueCase{"-(3)", -3}, ValueCase{"- 3", -3}, ValueCase{"+3", 3}, ValueCase{"-pi", -kPi},
        ValueCase{"PI", kPi}, ValueCase{"e", 2.718281828459045},
        // Comparisons are left-associative and yield exactly 1 or 0.
        ValueCase{"1 < 2 < 3", 1}, ValueCase{"3 > 2 > 1", 0}, ValueCase{"1 > 2 = 0", 1},
        ValueCase{"2 <= 2", 1}, ValueCase{"3 >= 4", 0}, ValueCase{"0.1 + 0.2 = 0.3", 1},
        ValueCase{"1 < -3", 0},
        // Logical operators bind tighter than arithmetic and take factors.
        ValueCase{"5 xor 0", 1}, ValueCase{"5 xor 2", 0}, ValueCase{"0 or 0", 0},
        ValueCase{"-2 and 0.5", -1}, ValueCase{"1 + 2 and 0", 1}, ValueCase{"2 * 3 or 0", 2},
        // A sign binds tighter than "^", which is left-associative.
        ValueCase{"-2^2", 4}, ValueCase{"-1 ^ 2", 1}, ValueCase{"2^3^2", 64},
        ValueCase{"(-2)^3", -8}, ValueCase{"0^2", 0}, ValueCase{"0^0", 1},
        ValueCase{"(-2)^(-1)", -0.5}, ValueCase{"2^0.5", 1.4142135623730951},
        ValueCase{"4^(1/2)", 2}, ValueCase{"10^(-2)", 0.01}, ValueCase{"(-1)^4294967296", 1},
        ValueCase{"(-1)^4294967297", -1}, ValueCase{"0^4294967296", 0},
        // div and mod round their operands (ties to even) and truncate toward zero.
        ValueCase{"7 div 2", 3}, ValueCase{"-7 div 2", -3}, ValueCase{"7.5 div 2", 4},
        ValueCase{"6.5 div 2", 3}, ValueCase{"-7 div -2", 3}, ValueCase{"7 div -2", -3},
        ValueCase{"10 DIV 3", 3}, ValueCase{"10 mod 3", 1}, ValueCase{"-7 mod 2", -1},
        ValueCase{"10.5 mod 3", 1}, ValueCase{"1 / 3", 1.0 / 3},
        // Numbers.
        ValueCase{"$FF", 255}, ValueCase{"0x1f", 31}, ValueCase{"$FFFFFFFF", -1},
        ValueCase{"$123456789", 0x23456789}, ValueCase{".5", 0.5}, ValueCase{"5.", 5},
        ValueCase{"2 e 2", 200}, ValueCase{"% 1 + 2", 2.5}, ValueCase{"%0 + 1", 1},
        ValueCase{"1E+3", 1000}, ValueCase{"2 E - 3", 0.002}, ValueCase{"1 \x01 garbage", 1}));

INSTANTIATE_TEST_SUITE_P(
    Functions, FormulaValue,
    ::testing::Values(
        ValueCase{"Sin(pi/2)", 1}, ValueCase{"cos(0)", 1}, ValueCase{"sin(0)", 0},
        ValueCase{"tg(0)", 0}, ValueCase{"cos(pi)", -1}, ValueCase{"tg(pi/4)", 1, 1e-15},
        ValueCase{"ctg(pi/4)", 1, 1e-15}, ValueCase{"sin(1)", 0.8414709848078965},
        ValueCase{"cos(1)", 0.5403023058681398}, ValueCase{"tg(1)", 1.5574077246549023},
        ValueCase{"sin(-100)", 0.5063656411097588}, ValueCase{"cos(1e9)", 0.8378871813639024},
        ValueCase{"arctg(1)", kPi / 4}, ValueCase{"arcctg(0)", kPi / 2},
        ValueCase{"arcctg(-1)", 3 * kPi / 4}, ValueCase{"arccos(-1)", kPi},
        ValueCase{"arcsin(1)", kPi / 2}, ValueCase{"arccos(0.5)", 1.0471975511965979},
        ValueCase{"atan(1, 1)", 0.7853981633974483}, ValueCase{"atan(0, -1)", kPi},
        ValueCase{"atan(-1, 0)", -kPi / 2},
        // Degrees: the factor is pi/180 as the double 0.017453292519943295.
        ValueCase{"atan(1, 1)", 45, 0, true}, ValueCase{"arctg(1)", 45, 0, true},
        ValueCase{"arcsin(1)", 90, 0, true}, ValueCase{"sin(30)", 0.5, 1e-15, true},
        ValueCase{"cos(180)", -1, 0, true},
        // Hyperbolic functions; th and cth reach 1 where e^(2x) leaves the double range.
        ValueCase{"ch(0)", 1}, ValueCase{"sh(0)", 0}, ValueCase{"th(0)", 0},
        ValueCase{"ch(1)", 1.5430806348152437}, ValueCase{"sh(1)", 1.1752011936438014},
        ValueCase{"th(1)", 0.7615941559557649}, ValueCase{"cth(1)", 1.3130352854993312},
        ValueCase{"th(400)", 1}, ValueCase{"th(-400)", -1}, ValueCase{"cth(400)", 1},
        ValueCase{"cth(-400)", -1}, ValueCase{"arcch(1)", 0},
        ValueCase{"arcch(2)", 1.3169578969248168}, ValueCase{"arcsh(1)", 0.881373587019543},
        ValueCase{"arcsh(-1)", -0.881373587019543}, ValueCase{"arcsh(-1e10)", -23.718998110500404},
        ValueCase{"arcth(0.5)", 0.5493061443340549}, ValueCase{"arccth(2)", 0.5493061443340549},
        ValueCase{"arccth(-2)", -0.5493061443340549},
        // Logarithms and powers.
        ValueCase{"log(2, 8)", 3}, ValueCase{"log(10, 0.001)", -3}, ValueCase{"lg(1000)", 3},
        ValueCase{"lg(2)", 0.3010299956639812}, ValueCase{"ln(1)", 0},
        ValueCase{"ln(10)", 2.302585092994046}, ValueCase{"exp(0)", 1},
        ValueCase{"exp(1)", 2.718281828459045}, ValueCase{"exp(-1)", 0.36787944117144233},
        ValueCase{"exp(700)", 1.0142320547350045e304}, ValueCase{"exp(-800)", 0},
        ValueCase{"sqr(-3)", 9}, ValueCase{"sqrt(2)", 1.4142135623730951}, ValueCase{"sqrt(0)", 0},
        // The rest.
        ValueCase{"abs(-2.5)", 2.5}, ValueCase{"abs(3)", 3}, ValueCase{"sign(-7)", -1},
        ValueCase{"sign(0.1)", 1}, ValueCase{"sign(0)", 0}, ValueCase{"round(2.5)", 2},
        ValueCase{"round(3.5)", 4}, ValueCase{"round(-2.5)", -2},
        ValueCase{"round(1.26, 0.1)", 1.3}, ValueCase{"round(2.675, 0.01)", 2.67},
        ValueCase{"frac(5.25)", 0.25}, ValueCase{"frac(-2.7)", -0.7000000000000002},
        ValueCase{"frac(7, 2)", 1}, ValueCase{"frac(1e30)", 0}, ValueCase{"trunc(-2.7)", -2},
        ValueCase{"trunc(7, 2)", 6}, ValueCase{"min(3, 1, 2)", 1}, ValueCase{"max(1)", 1},
        ValueCase{"max(1, 5, 3)", 5}, ValueCase{"min(2, -0.5, (1))", -0.5},
        ValueCase{"sqrt(sqr(3) + sqr(4))", 5}));

// The sign of a zero shows where a formula goes on to atan: atan(-0, -1) is -pi, atan(0, -1)
// is pi. Functions keep it where their extended steps do, and the results that come from an
// integer (trunc, round, div, mod) or from a difference of equal values are +0.
INSTANTIATE_TEST_SUITE_P(
    SignOfZero, FormulaValue,
    ::testing::Values(
        ValueCase{"sin(-0)", -0.0}, ValueCase{"sin(-0)", -0.0, 0, true}, ValueCase{"tg(-0)", -0.0},
        ValueCase{"atan(sin(-0), -1)", -kPi}, ValueCase{"atan(sin(-0), -1)", -180, 0, true},
        ValueCase{"atan(tg(-0), -1)", -kPi}, ValueCase{"atan(sin(0), -1)", kPi},
        ValueCase{"cos(-0)", 1}, ValueCase{"arcsin(-0)", -0.0}, ValueCase{"arctg(-0)", -0.0},
        ValueCase{"arctg(-0)", -0.0, 0, true}, ValueCase{"arcctg(-0)", kPi / 2},
        ValueCase{"atan(-0, -0)", -kPi}, ValueCase{"atan(-0, 0)", -0.0},
        ValueCase{"sqrt(-0)", -0.0}, ValueCase{"abs(-0)", -0.0}, ValueCase{"sign(-0)", -0.0},
        // (E - 1/E) / 2 and (E - 1) / (E + 1) with E = 1, ln(1): differences of equal values.
        ValueCase{"sh(-0)", 0.0}, ValueCase{"th(-0)", 0.0}, ValueCase{"arcsh(-0)", 0.0},
        ValueCase{"arcth(-0)", 0.0},
        // An integer 0 times the step; frac(-0) is -0 minus its own truncation, like frac(-3).
        ValueCase{"trunc(-0)", 0.0}, ValueCase{"trunc(-0.5)", 0.0}, ValueCase{"round(-0.4)", 0.0},
        ValueCase{"round(0.3, -1)", -0.0}, ValueCase{"frac(-0)", 0.0}, ValueCase{"frac(-3)", 0.0},
        ValueCase{"frac(-0.5)", -0.5}, ValueCase{"-1 div 2", 0.0}, ValueCase{"-4 mod 2", 0.0},
        ValueCase{"-0 * 5", -0.0}, ValueCase{"0 / (-5)", -0.0}, ValueCase{"-0 + 0", 0.0},
        ValueCase{"-0 - 0", -0.0}, ValueCase{"(-0)^3", -0.0}, ValueCase{"(-0)^2", 0.0},
        ValueCase{"min(-0, 0)", -0.0}, ValueCase{"max(0, -0)", 0.0}));

// -2^63 is (-2)^63 here (a sign binds tighter than "^"): the one value at the edge of the
// 64-bit integers that has a 64-bit integer of its own.
constexpr double kMinWide = -0x1p63;

INSTANTIATE_TEST_SUITE_P(
    WideBoundary, FormulaValue,
    ::testing::Values(ValueCase{"trunc(-2^63)", kMinWide}, ValueCase{"trunc(-(2^64), 2)", -0x1p64},
                      ValueCase{"trunc(-2^63 * 3, 3)", 3 * kMinWide},
                      ValueCase{"trunc(2^63 - 1024)", 0x1p63 - 1024},
                      ValueCase{"round(-2^63)", kMinWide},
                      ValueCase{"round(-(2^62), 0.5)", -0x1p62}, ValueCase{"frac(-2^63)", 0.0},
                      ValueCase{"-2^63 div 1", kMinWide},
                      ValueCase{"-2^63 div 10", -922337203685477580.0},
                      ValueCase{"-2^63 mod 10", -8}, ValueCase{"-2^63 div -1", 0x1p63},
                      ValueCase{"-2^63 mod -1", 0}, ValueCase{"7 div -1", -7},
                      ValueCase{"2 ^ (-2^63)", 0}, ValueCase{"(-1) ^ (-2^63)", 1}));

// ln(x + √(x² + 1)) as written, down to -2^15; below, -arcsh(-x). The formula's values there
// would be -11.090385406304408 at -32769, -12.20607264521276 at -1e5, -21.36977956170192 at
// -1e9 and ln 0 from about -4.3e9 on, against -11.090385406304415, -12.206072645555174,
// -21.416413017506358 (the expected values come from an exact model of the extended steps).
INSTANTIATE_TEST_SUITE_P(ArcshOfNegatives, FormulaValue,
                         ::testing::Values(ValueCase{"arcsh(-2)", -1.4436354751788105},
                                           ValueCase{"arcsh(-1000)", -7.600902709542023},
                                           ValueCase{"arcsh(1000)", 7.600902709541989},
                                           ValueCase{"arcsh(-10000)", -9.903487555043123},
                                           ValueCase{"arcsh(-32768)", -11.090354889191957},
                                           ValueCase{"arcsh(-32769)", -11.090385406304415},
                                           ValueCase{"arcsh(-1e5)", -12.206072645555174},
                                           ValueCase{"arcsh(-1e9)", -21.416413017506358},
                                           ValueCase{"arcsh(-5e9)", -23.025850929940457}));

#if VIBCONV_HAS_X87
// Foreign code may leave the x87 unit at 53 bits with its exceptions unmasked: the results
// must keep their extended-precision bits and overflows must stay calculation errors.
TEST_F(FormulaTest, FpuStateOfTheCallerDoesNotLeakIn) {
    const std::uint16_t saved = FpuControlWord();
    const std::uint16_t hostile = 0x0240;  // 53-bit precision, every exception unmasked
    struct Case {
        const char* formula;
        double a, b;  // no literals: reading one would set the unit up as a side effect
    } cases[3] = {{"exp(%1 * %2)", 0.5, 2000}, {"%2 ^ %2", 0, 2000}, {"ln(%2)", 0, 10}};
    double values[3];
    int codes[3];
    std::uint16_t after = 0;
    for (int i = 0; i < 3; ++i) {
        element.SetFormula(cases[i].formula);
        a.value = cases[i].a;
        b.value = cases[i].b;
        TData data;
        ClearFpuExceptions();  // flags left by earlier steps would trap at once
        SetFpuControlWord(hostile);
        element.Calculate(data, 0);
        after = FpuControlWord();
        ClearFpuExceptions();
        SetFpuControlWord(saved);
        EXPECT_EQ(after, hostile) << "the caller's setting must come back";
        values[i] = element.CurrentValue();
        codes[i] = element.ErrorCode();
    }
    EXPECT_EQ(codes[0], 1);
    EXPECT_EQ(codes[1], 1);
    EXPECT_EQ(codes[2], -1);
    EXPECT_EQ(Bits(values[2]), Bits(2.302585092994046));
}
#endif

// The plain call's arguments answer as a data source holding a real: the element here reads
// the same numbers through links.
struct PlainCase {
    std::string formula;
    double a, b;
    bool integer = false;
};

void PrintTo(const PlainCase& c, std::ostream* os) {
    *os << "\"" << c.formula.substr(0, 40) << "\" with " << c.a << ", " << c.b;
}

class PlainCall : public FormulaTest, public ::testing::WithParamInterface<PlainCase> {};

TEST_P(PlainCall, AgreesWithTheElement) {
    const PlainCase& c = GetParam();
    a.value = c.a;
    b.value = c.b;
    element.RealResult = !c.integer;
    Run(c.formula);
    ExpectPlainCallAgrees();
    if (element.ErrorCode() == -1) {
        ASSERT_EQ(result.calls, 1);
        EXPECT_EQ(plain.Value, c.integer ? result.last.IntValue : result.last.RealValue);
    }
}

constexpr double kInfinity = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Arguments, PlainCall,
    ::testing::Values(PlainCase{"%2 + %1 * %1", 3, 4}, PlainCase{"%1(7) + %2(8)", 3, 4},
                      PlainCase{"%1[1] + 2", 3, 4}, PlainCase{"%2[1, 2]", 3, 4},
                      PlainCase{"2 * %1", kInfinity, 1}, PlainCase{"%2 + %1", 1, -kInfinity},
                      PlainCase{"%1 - %2", std::numeric_limits<double>::quiet_NaN(), 1},
                      PlainCase{"%3", 1, 2}, PlainCase{"%0 + %1", 5, 0},
                      PlainCase{"%1 / %2 / 3.141592654 / 2.0", 2, 0},
                      PlainCase{"%1 /  %2 /  2.0 / 3.141592654 ", 2, 0},
                      PlainCase{"%1", 2.5, 0, true}, PlainCase{"%1 * 3", 3.5, 0, true},
                      PlainCase{"%1", 1e19, 0, true}, PlainCase{std::string(40000, '1'), 0, 0}));

struct ErrorCase {
    std::string formula;
    int code;
    int position;
};

void PrintTo(const ErrorCase& c, std::ostream* os) {
    *os << "\"" << c.formula << "\"";
}

class FormulaError : public FormulaTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(FormulaError, FailsWithCodeAtPosition) {
    const ErrorCase& c = GetParam();
    b.value = 0;
    Run(c.formula);
    EXPECT_EQ(element.ErrorCode(), c.code);
    EXPECT_EQ(element.Position(), c.position);
    EXPECT_EQ(result.calls, 0);
    ASSERT_EQ(error.calls, 1);
    EXPECT_EQ(error.last.Kind, static_cast<std::uint8_t>(DataKind::Integer));
    EXPECT_EQ(error.last.IntValue, c.code);
    ExpectPlainCallAgrees();
}

INSTANTIATE_TEST_SUITE_P(
    Syntax, FormulaError,
    ::testing::Values(ErrorCase{"", 0, 0}, ErrorCase{"   ", 0, 3}, ErrorCase{"2)", 0, 2},
                      ErrorCase{"2 3", 0, 3}, ErrorCase{"%3", 0, 2}, ErrorCase{"log(2)", 0, 6},
                      ErrorCase{"atan(1)", 0, 7}, ErrorCase{"cos 1", 0, 5}, ErrorCase{"2*-3", 0, 2},
                      ErrorCase{"2^-1", 0, 2}, ErrorCase{"2--3", 0, 2}, ErrorCase{"2 - -3", 0, 4},
                      ErrorCase{"+-3", 0, 1}, ErrorCase{"2 +* 3", 0, 5},
                      ErrorCase{"1 and -1", 0, 7}, ErrorCase{"sqrt(4, 2)", 0, 7},
                      ErrorCase{"%1.5", 0, 4}, ErrorCase{"%a", 0, 2}, ErrorCase{"%(1)", 0, 2},
                      ErrorCase{"%99999999999", 0, 12}, ErrorCase{"1 !", 0, 2},
                      ErrorCase{"\xA8\xE6", 0, 0}, ErrorCase{"foo(1)", 0, 3},
                      ErrorCase{"12ab", 0, 4}, ErrorCase{"(1", 0, 2}, ErrorCase{"(1]", 0, 3},
                      ErrorCase{"2 < = 3", 0, 5}, ErrorCase{"1 <> 2", 0, 4},
                      ErrorCase{"1 == 1", 0, 4}, ErrorCase{"not 1", 0, 3}, ErrorCase{"2e", 0, 2},
                      ErrorCase{".", 0, 1}, ErrorCase{"$", 0, 1}, ErrorCase{"0X1F", 0, 4},
                      ErrorCase{"div 2", 0, 3}, ErrorCase{"max()", 0, 5},
                      ErrorCase{"round(1, 2, 3)", 0, 11}, ErrorCase{"%1(2", 0, 4}));

INSTANTIATE_TEST_SUITE_P(
    Calculation, FormulaError,
    ::testing::Values(
        ErrorCase{"1/0", 1, 3}, ErrorCase{"1/0 + 5", 1, 6}, ErrorCase{"7 div 0.4", 1, 9},
        ErrorCase{"3 mod 0.4", 1, 9}, ErrorCase{"-8^(1/3)", 1, 8}, ErrorCase{"(-2)^0.5", 1, 8},
        ErrorCase{"0 ^ 0.5", 1, 7}, ErrorCase{"(-8)^0.5^2", 1, 9}, ErrorCase{"sqrt(-1)", 1, 8},
        ErrorCase{"sqrt(-1, 2)", 1, 8}, ErrorCase{"ln(0)", 1, 5}, ErrorCase{"lg(-1)", 1, 6},
        ErrorCase{"arccos(2)", 1, 9}, ErrorCase{"arcsin(-1.5)", 1, 12}, ErrorCase{"cth(0)", 1, 6},
        ErrorCase{"arcth(1)", 1, 8}, ErrorCase{"arccth(1)", 1, 9}, ErrorCase{"arcch(0.5)", 1, 10},
        ErrorCase{"ctg(0)", 1, 6}, ErrorCase{"log(0, 2)", 1, 9}, ErrorCase{"log(2, -2)", 1, 10},
        ErrorCase{"%2 / %2", 1, 7},
        // Beyond the double range, wherever it arises.
        ErrorCase{"1e308 * 10", 1, 10}, ErrorCase{"-1e308 - 1e308", 1, 14},
        ErrorCase{"exp(1000)", 1, 9}, ErrorCase{"sqr(1e200)", 1, 10}, ErrorCase{"ch(1000)", 1, 8},
        ErrorCase{"sh(-1000)", 1, 9}, ErrorCase{"cth(1e-30)", 1, 10}, ErrorCase{"10^400", 1, 6},
        ErrorCase{"1e400", 1, 5}, ErrorCase{"1e400 * 0", 1, 5},
        // Divisions by zero inside other operations.
        ErrorCase{"0^(-1)", 1, 6}, ErrorCase{"0^(-4294967296)", 1, 15},
        ErrorCase{"log(1, 5)", 1, 9}, ErrorCase{"round(1, 0)", 1, 11},
        ErrorCase{"frac(1, 0)", 1, 10}, ErrorCase{"trunc(1, 0)", 1, 11},
        // Operands without a 64-bit integer: 2^63 = 9223372036854775808.
        ErrorCase{"9223372036854775808 div 1", 1, 25}, ErrorCase{"1 mod 1e19", 1, 10},
        ErrorCase{"round(1e19)", 1, 11}, ErrorCase{"trunc(-1e19)", 1, 12},
        ErrorCase{"2 ^ 1e19", 1, 8}, ErrorCase{"sin(1e19)", 1, 9}, ErrorCase{"tg(-1e19)", 1, 9},
        ErrorCase{"cos(-5e18 * 2)", 1, 14}, ErrorCase{"sin(-2^63)", 1, 10},
        // Just beyond the 64-bit integers: 2^63, and -2^63 - 2048, the next double below -2^63.
        ErrorCase{"trunc(2^63)", 1, 11}, ErrorCase{"trunc(-2^64, 2)", 1, 15},
        ErrorCase{"trunc(-2^63 - 2048)", 1, 19}, ErrorCase{"round(2^63)", 1, 11},
        ErrorCase{"2^63 div 1", 1, 10}, ErrorCase{"(-2^63 - 2048) mod 3", 1, 20},
        ErrorCase{"2 ^ (2^63)", 1, 10}));

}  // namespace
}  // namespace vib
