// The window and the model of the flow side by side on short, fixed action sequences: each
// one a case where they once parted (most of them found by the program's fuzz target), kept
// so that neither side drifts back. And the model's own rule for when a formula reads the
// frequency, which decides where a refused entry puts the caret back.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "tests/app/session.hpp"

namespace vib::testing {
namespace {

using model::Key;

struct Replay {
    const char* name;
    std::vector<Action> actions;
    friend void PrintTo(const Replay& replay, std::ostream* out) { *out << replay.name; }
};

class SessionReplay : public ::testing::TestWithParam<Replay> {};

TEST_P(SessionReplay, WindowShowsWhatTheModelExpectsAfterEveryAction) {
    Session session;
    ASSERT_EQ(session.Differences(), "") << "before any action";
    for (const Action& action : GetParam().actions) {
        session.Apply(action);
        ASSERT_EQ(session.Differences(), "") << "after " << Describe(action);
    }
}

std::vector<Action> Typed(std::vector<Action> before, const std::string& text) {
    for (const char ch : text) before.push_back(Action::Char(ch));
    return before;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SessionReplay,
    ::testing::Values(
        // 2.0 * 1e308 overflows before the velocity and acceleration formulas reach %2, so
        // the displacement button does not read the frequency: the caret kept with "5" is
        // still the one from typing it (1), not the one moved by Left (0).
        Replay{"OverflowBeforeTheFrequencyLeavesItsCaretAlone",
               [] {
                   auto a = Typed({Action::Field(model::AmplitudeStop, 0, 0)}, "1e308");
                   a.push_back(Action::Field(model::FrequencyStop, 0, 1));
                   a.push_back(Action::Char('5'));
                   a.push_back(Action::Key(Key::Left));
                   a.push_back(Action::Button(0));
                   a.push_back(Action::Field(model::FrequencyStop, 0, 1));
                   a.push_back(Action::Char('\xE2'));  // refused: "5" comes back
                   return a;
               }()},
        // The same amplitude with the velocity chosen: "%1 / %2 ..." reads the frequency
        // first, so there the caret is taken along.
        Replay{"DivisionReadsTheFrequencyAndItsCaret",
               [] {
                   auto a = Typed({Action::Field(model::AmplitudeStop, 0, 0)}, "1e308");
                   a.push_back(Action::Field(model::FrequencyStop, 0, 1));
                   a.push_back(Action::Char('5'));
                   a.push_back(Action::Key(Key::Left));
                   a.push_back(Action::Button(1));
                   a.push_back(Action::Field(model::FrequencyStop, 0, 1));
                   a.push_back(Action::Char('\xE2'));
                   return a;
               }()}),
    [](const auto& info) { return std::string(info.param.name); });

struct FrequencyReads {
    int given;
    int computed;
    double amplitude;
    int reads;
};

class FormulaReads : public ::testing::TestWithParam<FrequencyReads> {};

TEST_P(FormulaReads, FrequencyIsReadOnceAndOnlyWhenReached) {
    const FrequencyReads& c = GetParam();
    int reads = 0;
    model::Evaluate(c.given, c.computed, c.amplitude, [&reads] {
        ++reads;
        return 50.0;
    });
    EXPECT_EQ(reads, c.reads);
}

constexpr double Huge = 1e308;  // doubled or quadrupled it leaves the double range
constexpr double Infinite = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Formulas, FormulaReads,
    ::testing::Values(FrequencyReads{0, 0, 1.0, 0}, FrequencyReads{1, 1, 1.0, 0},
                      FrequencyReads{2, 2, 1.0, 0}, FrequencyReads{0, 1, 1.0, 1},
                      FrequencyReads{0, 2, 1.0, 1},  // %2 twice, read once
                      FrequencyReads{2, 0, 1.0, 1},  // the same
                      FrequencyReads{1, 0, 1.0, 1}, FrequencyReads{2, 1, 1.0, 1},
                      FrequencyReads{0, 1, Huge, 0}, FrequencyReads{0, 2, Huge, 0},
                      FrequencyReads{1, 2, Huge, 0}, FrequencyReads{1, 0, Huge, 1},
                      FrequencyReads{2, 0, Huge, 1}, FrequencyReads{2, 1, Infinite, 0}),
    [](const auto& info) {
        const FrequencyReads& c = info.param;
        const char* a = c.amplitude == Huge ? "Huge" : std::isinf(c.amplitude) ? "Infinite" : "One";
        return "Given" + std::to_string(c.given) + "Computed" + std::to_string(c.computed) + a;
    });

}  // namespace
}  // namespace vib::testing
