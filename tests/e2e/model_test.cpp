// The UI runs trust this model as their oracle, so it is pinned to known answers here.
#include "tests/e2e/model.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace vib::e2e {
namespace {

struct RealText {
    double value;
    const char* text;
};

class ModelRealToTextTest : public ::testing::TestWithParam<RealText> {};

TEST_P(ModelRealToTextTest, WritesFifteenDigitsWithoutExponent) {
    EXPECT_EQ(ModelRealToText(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Values, ModelRealToTextTest,
    ::testing::Values(RealText{0.5, "0.5"}, RealText{1.0 / 3.0, "0.333333333333333"},
                      RealText{2.0 / 3.0, "0.666666666666667"}, RealText{0.1 + 0.2, "0.3"},
                      RealText{1e-7, "0.0000001"}, RealText{9.87654321e-5, "0.0000987654321"},
                      RealText{-2.5, "-2.5"}, RealText{-0.0, "0"}, RealText{100.0, "100"},
                      RealText{123456789012345.0, "123456789012345"},
                      RealText{9999999999999.998, "10000000000000"},
                      RealText{99999999999999.95, "100000000000000"},
                      RealText{1e16, "10000000000000000"},
                      RealText{1234567890123456789.0, "1234567890123460000"},
                      RealText{986.9604403666764, "986.960440366676"}));

struct TextReal {
    const char* text;
    double value;
};

class ModelTextToRealTest : public ::testing::TestWithParam<TextReal> {};

TEST_P(ModelTextToRealTest, ReadsLeniently) {
    EXPECT_EQ(ModelTextToReal(GetParam().text), GetParam().value) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ModelTextToRealTest,
    ::testing::Values(TextReal{"12.5", 12.5}, TextReal{".5", 0.5},
                      TextReal{"0.3", 0.30000000000000004},
                      TextReal{"0.000001", 1.0000000000000002e-6}, TextReal{"1,5", 15.0},
                      TextReal{"1.2.3", 1.2}, TextReal{"12abc34", 1234.0}, TextReal{"--5", -5.0},
                      TextReal{"5-", 5.0}, TextReal{"1E+3", 1000.0}, TextReal{"1e-2", 0.01},
                      TextReal{"1e3.5", 1000.0}, TextReal{"1e", 1.0}, TextReal{"2 e 3", 2.0},
                      TextReal{"2 e3", 2000.0}, TextReal{"e5", 0.0}, TextReal{"", 0.0}));

struct EntryCase {
    const char* text;
    bool accepted;
};

class ModelRealEntryCheckTest : public ::testing::TestWithParam<EntryCase> {};

TEST_P(ModelRealEntryCheckTest, FollowsTheStrictGrammar) {
    EXPECT_EQ(ModelRealEntryCheck(GetParam().text).has_value(), GetParam().accepted)
        << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ModelRealEntryCheckTest,
    ::testing::Values(EntryCase{"12.", true}, EntryCase{"-.5", true}, EntryCase{"12 ", true},
                      EntryCase{"12\t", true}, EntryCase{"5.e2", true}, EntryCase{"2 e 3", true},
                      EntryCase{"2e+ 3", true}, EntryCase{"1e-0", true}, EntryCase{"", false},
                      EntryCase{"-", false}, EntryCase{".", false}, EntryCase{"..5", false},
                      EntryCase{"+.e1", false}, EntryCase{" 12", false}, EntryCase{"1 .5", false},
                      EntryCase{"1,5", false}, EntryCase{"1e+", false}, EntryCase{"1e5 ", false},
                      EntryCase{"e5", false}, EntryCase{"1x", false}));

TEST(ConverterModelTest, OverflowIsFlaggedInsteadOfHanging) {
    ConverterModel model;
    model.EditAmplitude("1e300");
    model.EditFrequency("1e300");
    model.PressButton(0);
    EXPECT_TRUE(model.OutOfRange());
    EXPECT_EQ(ModelRealToText(std::numeric_limits<double>::infinity()), "inf");
}

// Scenario tables that the UI runs replay against the program.
struct Step {
    char action;  // 'a' amplitude text, 'f' frequency text, 'b' button
    std::string text;
    int mode = 0;
};

struct Expect {
    std::string d, v, a;
    std::vector<int> boxes;
};

Expect Apply(ConverterModel& model, const Step& step) {
    if (step.action == 'a') model.EditAmplitude(step.text);
    if (step.action == 'f') model.EditFrequency(step.text);
    if (step.action == 'b') model.PressButton(step.mode);
    return {model.ResultText(0), model.ResultText(1), model.ResultText(2), model.TakeBoxes()};
}

TEST(ConverterModelTest, ConversionWalkThrough) {
    ConverterModel model;
    EXPECT_EQ(model.ResultText(0), "");
    const std::vector<std::pair<Step, Expect>> steps = {
        {{'a', "2"}, {"0", "0", "0", {}}},
        {{'b', "", 0}, {"2", "12.566370616", "78.9568352293341", {}}},
        {{'b', "", 1}, {"0.318309886142228", "2", "12.566370616", {}}},
        {{'b', "", 1}, {"0.318309886142228", "2", "12.566370616", {}}},
        {{'f', "50"}, {"0.00636619772284456", "2", "628.3185308", {}}},
    };
    for (const auto& [step, expect] : steps) {
        const Expect got = Apply(model, step);
        EXPECT_EQ(got.d, expect.d);
        EXPECT_EQ(got.v, expect.v);
        EXPECT_EQ(got.a, expect.a);
        EXPECT_EQ(got.boxes, expect.boxes);
    }
}

TEST(ConverterModelTest, ZeroFrequencyFailsTheDividingFormulasInOrder) {
    ConverterModel model;
    model.EditAmplitude("2");
    model.PressButton(2);
    model.EditFrequency("50");
    const std::string d50 = model.ResultText(0), v50 = model.ResultText(1);
    model.TakeBoxes();
    model.EditFrequency("0");
    EXPECT_EQ(model.TakeBoxes(), (std::vector<int>{10, 11, 12}));
    EXPECT_EQ(model.ResultText(0), d50);
    EXPECT_EQ(model.ResultText(1), v50);
    EXPECT_EQ(model.ResultText(2), "2");
    model.EditAmplitude("23");
    EXPECT_EQ(model.TakeBoxes(), (std::vector<int>{10, 11, 12}));
    EXPECT_EQ(model.ResultText(0), "0");
    EXPECT_EQ(model.ResultText(1), "0");
    EXPECT_EQ(model.ResultText(2), "23");
}

TEST(ConverterModelTest, ModeChangeRunsOnlyTheGroupsOfTheTwoLamps) {
    ConverterModel model;
    model.EditFrequency("0");
    EXPECT_EQ(model.TakeBoxes(), (std::vector<int>{10, 11, 12}));
    model.PressButton(0);
    EXPECT_TRUE(model.TakeBoxes().empty());
    model.PressButton(2);
    EXPECT_EQ(model.TakeBoxes(), (std::vector<int>{11, 12}));
    EXPECT_EQ(model.AmplitudeText(), "0");
}

TEST(ConverterModelTest, EntryFieldRefusesPutsBackOrKeepsUnfinishedText) {
    ConverterModel model;
    model.EditAmplitude("1");
    model.EditAmplitude("1,");
    EXPECT_EQ(model.AmplitudeText(), "1");
    model.EditAmplitude("1e");
    EXPECT_EQ(model.AmplitudeText(), "1e");
    model.EditAmplitude("1ex");
    EXPECT_EQ(model.AmplitudeText(), "1");
    model.EditFrequency("");
    EXPECT_EQ(model.FrequencyText(), "0");
    model.EditFrequency("0,");
    EXPECT_EQ(model.FrequencyText(), "0");
}

}  // namespace
}  // namespace vib::e2e
