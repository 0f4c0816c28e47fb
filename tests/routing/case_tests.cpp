/*
 * Tests for the Case routing element, which takes the head value from the caller's record and
 * compares it with CaseValue. On a match it fires Matched with a copy of MatchData; otherwise it
 * fires NotMatched with the head itself. A parameterised table checks the comparison rules, and
 * single tests check the caller's record and MatchData afterwards. A chain of three Case elements,
 * each linked NotMatched to the next one's Test, checks that the first equal value ends the
 * search.
 */
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "elements/routing/case.hpp"
#include "probes.hpp"

namespace vib::routing_test {
namespace {

struct MatchCase {
    const char* name;
    TData caseValue;
    TData incoming;
    bool matched;
};

void PrintTo(const MatchCase& c, std::ostream* os) {
    *os << c.name;
}

class CaseMatchTest : public DeliveryTest, public ::testing::WithParamInterface<MatchCase> {};

TEST_P(CaseMatchTest, ComparesTheHeadWithTheCaseValue) {
    const MatchCase& c = GetParam();
    Case element;
    element.CaseValue = c.caseValue;
    element.MatchData = TextData("hit");
    Recorder matched, notMatched;
    element.Matched = matched.Link();
    element.NotMatched = notMatched.Link();

    // FireEvent changes the record it is given, so the test fires a copy and the parameter stays
    // intact for the checks below.
    TData record = c.incoming;
    FireEvent(MakeLink<&Case::Test>(element, 0), record);

    if (c.matched) {
        ASSERT_EQ(matched.seen.size(), 1u);
        EXPECT_EQ(AsText(matched.seen[0]), "hit");
        EXPECT_TRUE(notMatched.seen.empty());
    } else {
        ASSERT_EQ(notMatched.seen.size(), 1u);
        // NotMatched gets the head unchanged, so both the kind and the text are checked; an
        // Integer 1 turned into Text "1" would pass the text check alone.
        EXPECT_EQ(notMatched.seen[0].Kind, c.incoming.Kind);
        EXPECT_EQ(AsText(notMatched.seen[0]), AsText(c.incoming));
        EXPECT_TRUE(matched.seen.empty());
    }
    EXPECT_TRUE(IsNullValue(record));  // the head was taken from the caller's record
}

// The outcomes follow ValuesEqual with the incoming head first. CaseValue Integer 1 against
// incoming Text "01" compares "01" with "1" and fails, while CaseValue Text "01" against incoming
// Integer 1 compares 1 with 1 and matches.
INSTANTIATE_TEST_SUITE_P(
    Values, CaseMatchTest,
    ::testing::Values(MatchCase{"IntegerOneTextOne", IntegerData(1), TextData("1"), true},
                      MatchCase{"IntegerOneTextZeroOne", IntegerData(1), TextData("01"), false},
                      MatchCase{"TextZeroOneIntegerOne", TextData("01"), IntegerData(1), true},
                      MatchCase{"IntegerOneTextWithBlank", IntegerData(1), TextData("1 "), false},
                      MatchCase{"RealTwoTextTwo", RealData(2.0), TextData("2"), true},
                      MatchCase{"TextCaseMatters", TextData("a"), TextData("A"), false},
                      MatchCase{"NullMatchesNull", NullData(), NullData(), true},
                      MatchCase{"ZeroDoesNotMatchNull", IntegerData(0), NullData(), false}),
    [](const auto& info) { return std::string(info.param.name); });

using CaseTest = DeliveryTest;

TEST_F(CaseTest, MatchedCarriesACopyOfMatchData) {
    Case element;
    element.CaseValue = IntegerData(3);
    element.MatchData = IntegerData(30);
    Spoiler spoiler;
    element.Matched = spoiler.Link();
    // Spoiler overwrites whatever record it is handed, so MatchData still holding Integer 30
    // afterwards shows that Matched received a copy.
    FireEventWithCopy(MakeLink<&Case::Test>(element, 0), IntegerData(3));
    EXPECT_EQ(element.MatchData.IntValue, 30);
    EXPECT_EQ(element.MatchData.Kind, KindByte(DataKind::Integer));
}

TEST_F(CaseTest, NotMatchedPassesTheWholeChainOn) {
    const TData rest = IntegerData(2);
    TData record = TextData("x");
    record.Next = &rest;
    Case element;
    element.CaseValue = TextData("y");
    Recorder notMatched;
    element.NotMatched = notMatched.Link();
    FireEvent(MakeLink<&Case::Test>(element, 0), record);
    ASSERT_EQ(notMatched.seen.size(), 1u);
    EXPECT_EQ(AsText(notMatched.seen[0]), "x");
    // Only the head is handed on, still pointing at rest, so a later element can walk the
    // remainder of the chain.
    EXPECT_EQ(notMatched.seen[0].Next, &rest);
    EXPECT_EQ(AsText(record), "2");  // the caller's record moved on to the next value
}

// Three cases linked NotMatched -> Test, trying 0, 1 and 2 in turn.
struct ChainCase {
    const char* name;
    TData incoming;
    int matchedCase;  // -1: none
};

void PrintTo(const ChainCase& c, std::ostream* os) {
    *os << c.name;
}

// Case k has CaseValue k and its own Matched recorder, and a value no case equals ends at
// unmatched.
class CaseChainTest : public DeliveryTest, public ::testing::WithParamInterface<ChainCase> {
  protected:
    std::array<Case, 3> cases;
    std::array<Recorder, 3> matched;
    Recorder unmatched;

    void SetUp() override {
        DeliveryTest::SetUp();
        for (int k = 0; k < 3; ++k) {
            cases[k].CaseValue = IntegerData(k);
            cases[k].Matched = matched[k].Link();
            // The last case has no further case to try, so its NotMatched goes to the unmatched
            // recorder.
            cases[k].NotMatched = k < 2 ? MakeLink<&Case::Test>(cases[k + 1], 0) : unmatched.Link();
        }
    }
};

TEST_P(CaseChainTest, FirstEqualValueEndsTheChain) {
    const ChainCase& c = GetParam();
    TData record = c.incoming;
    FireEvent(MakeLink<&Case::Test>(cases[0], 0), record);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(matched[k].seen.size(), k == c.matchedCase ? 1u : 0u) << "case " << k;
    }
    if (c.matchedCase >= 0) {
        EXPECT_TRUE(IsNullValue(matched[c.matchedCase].seen[0]));  // MatchData left Null
        EXPECT_TRUE(unmatched.seen.empty());
    } else {
        ASSERT_EQ(unmatched.seen.size(), 1u);
        EXPECT_EQ(AsText(unmatched.seen[0]), AsText(c.incoming));
    }
}

// RealOne shows an incoming Real 1.0 passed on by case 0 and matching Integer 1 at case 1. Text
// "5" equals none of 0, 1 and 2, so it reaches unmatched.
INSTANTIATE_TEST_SUITE_P(Inputs, CaseChainTest,
                         ::testing::Values(ChainCase{"First", TextData("0"), 0},
                                           ChainCase{"Last", TextData("2"), 2},
                                           ChainCase{"RealOne", RealData(1.0), 1},
                                           ChainCase{"None", TextData("5"), -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// With NotMatched unlinked, the head is still taken and dropped, so the record ends Null and is
// not scheduled.
TEST_F(CaseTest, UnmatchedEndOfChainIsSilent) {
    Case element;
    element.CaseValue = IntegerData(1);
    TData record = IntegerData(2);
    FireEvent(MakeLink<&Case::Test>(element, 0), record);
    EXPECT_TRUE(IsNullValue(record));
    EXPECT_FALSE(IsScheduled(record));
}

}  // namespace
}  // namespace vib::routing_test
