/*
 * Tests for TData and its helpers: conversion by kind to integer, real and text, ValuesEqual, the
 * Make functions that change a value's kind, and the text shared between copies. Helpers build
 * values with a raw kind byte, a stub array or a scheduled mark, so each case isolates one rule.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "runtime/data.hpp"
#include "runtime/links.hpp"

namespace vib {
namespace {

// Fills every payload with 5 under a raw kind byte, so a result of 0 or empty text shows the
// conversion ignored the payloads for that kind.
TData WithKind(std::uint8_t kind) {
    TData d;
    d.Kind = kind;
    d.IntValue = 5;
    d.RealValue = 5.0;
    d.TextValue = "5";
    return d;
}

// A minimal ArrayValue whose ReadIndex always returns true; kArray is the one instance that every
// array value below is built on.
struct ArrayStub : ArrayValue {
    bool ReadIndex(const TData&, TData&) const override { return true; }
};
const ArrayStub kArray;

TData ArrayData() {
    TData d;
    MakeArray(d, kArray);
    return d;
}

// Adds ScheduledMark to the kind byte, keeping the kind itself.
TData Marked(TData d) {
    d.Kind |= ScheduledMark;
    return d;
}

struct ConversionCase {
    const char* name;
    TData value;
    std::int32_t integer;
    double real;
    std::string text;
};

void PrintTo(const ConversionCase& c, std::ostream* os) {
    *os << c.name;
}

class ConversionTest : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(ConversionTest, ConvertsByKind) {
    const ConversionCase& c = GetParam();
    EXPECT_EQ(AsInteger(c.value), c.integer);
    EXPECT_EQ(AsReal(c.value), c.real);
    EXPECT_EQ(AsText(c.value), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ConversionTest,
    ::testing::Values(
        ConversionCase{"Integer", IntegerData(-7), -7, -7.0, "-7"},
        ConversionCase{"LargeIntegerIsExactAsReal", IntegerData(2147483647), 2147483647,
                       2147483647.0, "2147483647"},
        ConversionCase{"RealTieRoundsDown", RealData(2.5), 2, 2.5, "2.5"},
        ConversionCase{"RealTieRoundsUp", RealData(3.5), 4, 3.5, "3.5"},
        ConversionCase{"NegativeTie", RealData(-2.5), -2, -2.5, "-2.5"},
        ConversionCase{"RealKeepsLow32Bits", RealData(4294967297.0), 1, 4294967297.0, "4294967297"},
        ConversionCase{"TextWithTrailingLetters", TextData("12abc"), 12, 12.0, "12abc"},
        ConversionCase{"TextWithLeadingBlank", TextData(" 12"), 0, 12.0, " 12"},
        ConversionCase{"ScheduledValueStillConverts", Marked(IntegerData(3)), 3, 3.0, "3"},
        ConversionCase{"Null", WithKind(0), 0, 0.0, ""},
        ConversionCase{"Unconnected", WithKind(21), 0, 0.0, ""},
        ConversionCase{"Array", ArrayData(), 0, 0.0, ""},
        ConversionCase{"UnknownKind", WithKind(3), 0, 0.0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct EqualityCase {
    const char* name;
    TData first;
    TData second;
    bool equal;
};

void PrintTo(const EqualityCase& c, std::ostream* os) {
    *os << c.name;
}

class ValuesEqualTest : public ::testing::TestWithParam<EqualityCase> {};

TEST_P(ValuesEqualTest, DecidedByTheFirstKind) {
    const EqualityCase& c = GetParam();
    EXPECT_EQ(ValuesEqual(c.first, c.second), c.equal);
}

// The first value's kind decides how the second is read. Text "01" against Integer 1 compares "01"
// with "1" and fails, while Integer 1 against Text "01" compares 1 with 1 and passes. Integer 2
// against Real 2.5 compares 2 with the rounded 2. A Null first matches Null but neither 0 nor
// Unconnected, and an Unconnected pair and two copies of one array compare unequal.
INSTANTIATE_TEST_SUITE_P(
    Pairs, ValuesEqualTest,
    ::testing::Values(
        EqualityCase{"TextOneIntegerOne", TextData("1"), IntegerData(1), true},
        EqualityCase{"TextWithBlankIntegerOne", TextData("1 "), IntegerData(1), false},
        EqualityCase{"TextZeroOneIntegerOne", TextData("01"), IntegerData(1), false},
        EqualityCase{"IntegerOneTextZeroOne", IntegerData(1), TextData("01"), true},
        EqualityCase{"TextCaseMatters", TextData("a"), TextData("A"), false},
        EqualityCase{"TextLengthMatters", TextData("ab"), TextData("a"), false},
        EqualityCase{"EmptyTextEqualsNull", TextData(""), NullData(), true},
        EqualityCase{"RealAgainstText", RealData(0.5), TextData("0.5"), true},
        EqualityCase{"RealAgainstRoundedInteger", RealData(2.5), IntegerData(2), false},
        EqualityCase{"IntegerAgainstRoundedReal", IntegerData(2), RealData(2.5), true},
        EqualityCase{"TwoNulls", NullData(), NullData(), true},
        EqualityCase{"NullAgainstZero", NullData(), IntegerData(0), false},
        EqualityCase{"ZeroAgainstNull", IntegerData(0), NullData(), true},
        EqualityCase{"NullAgainstUnconnected", NullData(), WithKind(21), false},
        EqualityCase{"UnconnectedPair", WithKind(21), WithKind(21), false},
        EqualityCase{"SameArray", ArrayData(), ArrayData(), false},
        EqualityCase{"ScheduledIntegers", Marked(IntegerData(4)), IntegerData(4), true}),
    [](const auto& info) { return std::string(info.param.name); });

// Makers replace the kind and its payload only; the mark and both references go.
struct MakerCase {
    const char* name;
    void (*make)(TData&);
    DataKind kind;
};

void PrintTo(const MakerCase& c, std::ostream* os) {
    *os << c.name;
}

class MakerTest : public ::testing::TestWithParam<MakerCase> {};

TEST_P(MakerTest, KeepsOtherPayloadsAndDropsReferences) {
    // other and link only supply addresses for Next and ForwardLink, so the test can see both
    // cleared.
    const TData other = IntegerData(0);
    const EventLink link{};
    TData d;
    // The value starts as a scheduled Integer with every payload set, so each maker can be seen
    // clearing the mark and touching only its own payload.
    d.Kind = static_cast<std::uint8_t>(DataKind::Integer) | ScheduledMark;
    d.IntValue = 11;
    d.RealValue = 1.5;
    d.TextValue = "old";
    d.ForwardLink = &link;
    d.Next = &other;
    GetParam().make(d);
    EXPECT_EQ(d.Kind, static_cast<std::uint8_t>(GetParam().kind));
    EXPECT_EQ(d.ForwardLink, nullptr);
    EXPECT_EQ(d.Next, nullptr);
    // Each maker may rewrite its own payload, so only the other two are checked.
    if (GetParam().kind != DataKind::Integer) {
        EXPECT_EQ(d.IntValue, 11);
    }
    if (GetParam().kind != DataKind::Real) {
        EXPECT_EQ(d.RealValue, 1.5);
    }
    if (GetParam().kind != DataKind::Text) {
        EXPECT_EQ(d.TextValue.View(), "old");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Makers, MakerTest,
    ::testing::Values(MakerCase{"Null", [](TData& d) { MakeNull(d); }, DataKind::Null},
                      MakerCase{"Integer", [](TData& d) { MakeInteger(d, 2); }, DataKind::Integer},
                      MakerCase{"Real", [](TData& d) { MakeReal(d, 2.0); }, DataKind::Real},
                      MakerCase{"Text", [](TData& d) { MakeText(d, "new"); }, DataKind::Text},
                      MakerCase{"Array", [](TData& d) { MakeArray(d, kArray); }, DataKind::Array}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SharedTextTest, CopiesShareTextUntilOneIsReplaced) {
    TData original = TextData("abc");
    TData copy = original;
    // The same data pointer shows the copy shares the text buffer.
    EXPECT_EQ(copy.TextValue.View().data(), original.TextValue.View().data());
    MakeText(copy, "xyz");
    // Replacing the copy's text leaves the original's contents alone.
    EXPECT_EQ(AsText(original), "abc");
    EXPECT_EQ(AsText(copy), "xyz");
}

TEST(SharedTextTest, EmbeddedNulAndHighBytesSurvive) {
    const std::string bytes("\xCE\x00\xFF", 3);
    const TData d = TextData(bytes);
    EXPECT_EQ(AsText(d), bytes);
    // Text equality uses the full length, so the one-byte prefix "\xCE" is unequal to the
    // three-byte text.
    EXPECT_TRUE(ValuesEqual(d, TextData(bytes)));
    EXPECT_FALSE(ValuesEqual(d, TextData("\xCE")));
}

}  // namespace
}  // namespace vib
