#include "tests/e2e/entry_cases.hpp"

#include <cmath>

#include "tests/e2e/model.hpp"

namespace vib::e2e {
namespace {

using Rng = std::mt19937;

int Roll(Rng& rng, int from, int to) {
    return std::uniform_int_distribution<int>(from, to)(rng);
}

std::string Digits(Rng& rng, int count) {
    std::string digits;
    for (int i = 0; i < count; ++i) digits.push_back(static_cast<char>('0' + Roll(rng, 0, 9)));
    return digits;
}

std::string Blanks(Rng& rng, bool tabs) {
    std::string blanks(static_cast<std::size_t>(Roll(rng, 1, 2)), ' ');
    if (tabs && Roll(rng, 0, 3) == 0) blanks.back() = '\t';
    return blanks;
}

std::string Mantissa(Rng& rng) {
    const int roll = Roll(rng, 0, 99);
    if (roll < 25) return Digits(rng, Roll(rng, 1, 6));
    if (roll < 45) return Digits(rng, Roll(rng, 0, 4)) + "." + Digits(rng, Roll(rng, 1, 6));
    if (roll < 55) return Digits(rng, Roll(rng, 1, 5)) + ".";
    if (roll < 75) {
        // Long digit strings: more digits than a double holds, the point anywhere or nowhere.
        std::string digits = Digits(rng, Roll(rng, 20, 40));
        if (Roll(rng, 0, 1))
            digits.insert(static_cast<std::size_t>(Roll(rng, 0, static_cast<int>(digits.size()))),
                          1, '.');
        return digits;
    }
    if (roll < 85)
        return std::string(static_cast<std::size_t>(Roll(rng, 1, 4)), '0') +
               Digits(rng, Roll(rng, 1, 5));
    return "0." + std::string(static_cast<std::size_t>(Roll(rng, 1, 12)), '0') +
           Digits(rng, Roll(rng, 1, 8));
}

// A candidate text; whatever the fields refuse is sorted out by the caller.
std::string EntryText(Rng& rng, bool tabs) {
    std::string text;
    const int sign = Roll(rng, 0, 99);
    if (sign >= 70) text.push_back(sign < 85 ? '-' : '+');
    text += Mantissa(rng);
    if (Roll(rng, 0, 99) < 45) {
        if (Roll(rng, 0, 4) == 0) text += Blanks(rng, tabs);
        text.push_back(Roll(rng, 0, 1) ? 'e' : 'E');
        if (Roll(rng, 0, 9) == 0) text += Blanks(rng, tabs);
        const int exponent_sign = Roll(rng, 0, 2);
        if (exponent_sign) {
            text.push_back(exponent_sign == 1 ? '+' : '-');
            if (Roll(rng, 0, 19) == 0) text += Blanks(rng, tabs);
        }
        // Mostly moderate exponents; now and then one near the ends of the double range.
        const int magnitude = Roll(rng, 0, 9) == 0 ? Roll(rng, 100, 320) : Roll(rng, 0, 30);
        std::string digits = std::to_string(magnitude);
        if (Roll(rng, 0, 9) == 0) digits.insert(0, "0");
        text += digits;
    } else if (Roll(rng, 0, 9) == 0) {
        text += Blanks(rng, tabs);
    }
    return text;
}

// Every one of the nine formulas runs on each change; keep to results the program must
// show, so that no box and no overflow takes part in the final state.
bool InRange(double a, double f) {
    for (int mode = 0; mode < 3; ++mode)
        for (int column = 0; column < 3; ++column) {
            const FormulaOutcome outcome = EvaluateFormula(mode, column, a, f);
            if (outcome.failed || !std::isfinite(outcome.value) || std::fabs(outcome.value) > 1e300)
                return false;
        }
    return true;
}

}  // namespace

EntryCase RandomEntryCase(std::mt19937& rng, bool typed, EntryCheck accepted) {
    EntryCase c;
    c.mode = Roll(rng, 0, 2);
    c.typed = typed;
    for (;;) {
        c.amplitude = EntryText(rng, !typed);
        c.frequency = EntryText(rng, !typed);
        const auto a = accepted(c.amplitude);
        const auto f = accepted(c.frequency);
        if (a && f && *f != 0.0 && InRange(*a, *f)) return c;
    }
}

}  // namespace vib::e2e
