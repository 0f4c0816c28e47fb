#include "tests/app/flow_model.hpp"

#include <cmath>

#include "runtime/number_text.hpp"

namespace vib::model {

std::optional<double> EntryField::Read() {
    const std::string lowered = LowerCaseAscii(text);
    if (const std::optional<double> value = RealEntryCheck(lowered)) {
        lastGood = text;
        lastGoodCaret = caret;
        return value;
    }
    if (!RealEntryCheck(lowered + "0")) {
        text = lastGood;
        caret = lastGoodCaret;
    } else if (text.empty()) {
        text = "0";
        lastGood = "0";
        caret = 0;
    }
    return std::nullopt;
}

bool EntryField::Type(std::int32_t start, std::int32_t end, char ch) {
    std::string typed = text.substr(0, static_cast<std::size_t>(start));
    typed += ch;
    typed += text.substr(static_cast<std::size_t>(end));
    return Set(typed, start + 1);
}

bool EntryField::Set(std::string_view newText, std::int32_t newCaret) {
    text = std::string(newText);
    caret = newCaret;
    return Read().has_value();
}

namespace {

// One evaluator step: operands widened, the operation done in extended precision, the result
// rounded to a double.
struct Steps {
    Outcome out;
    double acc = 0.0;
    int consumed = 0;  // characters read so far, as the evaluator counts them when it fails

    Steps& Mul(double b, int consumedAfter) {
        return Check(static_cast<double>(static_cast<long double>(acc) * b), consumedAfter);
    }
    Steps& Div(double b, int consumedAfter) {
        if (!out.ok) return *this;
        if (b == 0.0) return Fail(consumedAfter);
        return Check(static_cast<double>(static_cast<long double>(acc) / b), consumedAfter);
    }
    // Overflow is a calculation error too; where it is reported is not worked out here.
    Steps& Check(double result, int /*consumedAfter*/) {
        if (!out.ok) return *this;
        if (!std::isfinite(result)) return Fail(-1);
        acc = result;
        return *this;
    }
    Steps& Fail(int position) {
        out.ok = false;
        out.position = position;
        return *this;
    }
    Outcome Done() {
        if (out.ok) out.value = acc;
        return out;
    }
};

const double Pi = TextToReal("3.141592654");
const double Two = TextToReal("2.0");
const double Four = TextToReal("4.0");

}  // namespace

// The operations in the order the formula texts give them; the second number of each step
// is how many characters of the formula have been consumed when its result is known, which
// is where a division by zero is reported.
Outcome Evaluate(int given, int computed, double a, double f) {
    Steps s;
    // A value beyond the double range fails as soon as it is read; where exactly is not
    // worked out here (-1).
    const bool readsFrequency = given != computed;
    if (!std::isfinite(a) || (readsFrequency && !std::isfinite(f))) return s.Fail(-1).Done();
    switch (given * 3 + computed) {
        case 0:  // "%1 "
        case 4:  // "%1"
        case 8:  // "%1 "
            s.acc = a;
            return s.Done();
        case 1:  // "2.0 * %1 * %2 * 3.141592654"
        case 5:
            s.acc = Two;
            return s.Mul(a, 11).Mul(f, 16).Mul(Pi, 27).Done();
        case 2:  // "4.0 * %1 * %2 * 3.141592654 * %2 * 3.141592654"
            s.acc = Four;
            return s.Mul(a, 11).Mul(f, 16).Mul(Pi, 30).Mul(f, 35).Mul(Pi, 46).Done();
        case 3:  // "%1 / %2 / 3.141592654 / 2.0"
            s.acc = a;
            return s.Div(f, 10).Div(Pi, 24).Div(Two, 27).Done();
        case 6:  // "%1 /  %2 / %2 / 4.0 / 3.141592654 / 3.141592654"
            s.acc = a;
            return s.Div(f, 11).Div(f, 16).Div(Four, 22).Div(Pi, 36).Div(Pi, 47).Done();
        case 7:  // "%1 /  %2 /  2.0 / 3.141592654 "
            s.acc = a;
            return s.Div(f, 12).Div(Two, 18).Div(Pi, 30).Done();
    }
    return {};
}

Converter::Converter() {
    frequency.text = frequency.lastGood = "1";
}

void Converter::PressButton(int newMode) {
    if (newMode == mode) return;
    const int old = mode;
    mode = newMode;  // the selectors follow before any lamp switches
    if (old >= 0) RunGroup(old);
    RunGroup(newMode);
}

void Converter::EntryChanged() {
    for (int group = 0; group < 3; ++group) RunGroup(group);
}

void Converter::RunGroup(int given) {
    groupsRun.push_back(given);
    for (int column = 0; column < 3; ++column) {
        // Each evaluation reads the fields afresh; the one-argument formulas never reach %2.
        const double a = amplitude.Read().value_or(0.0);
        const bool readsFrequency = given != column;
        const double f = readsFrequency ? frequency.Read().value_or(0.0) : 0.0;
        const Outcome outcome = Evaluate(given, column, a, f);
        FormulaState& state = formulas[static_cast<std::size_t>(given * 3 + column)];
        if (outcome.ok) {
            state = {false, outcome.value};
            Refresh(column);
        } else {
            state.failed = true;
            failures.push_back({given * 3 + column, outcome.position});
        }
    }
}

void Converter::Refresh(int column) {
    std::string shown;
    if (mode >= 0) {
        const FormulaState& state = formulas[static_cast<std::size_t>(mode * 3 + column)];
        if (!state.failed) shown = RealToText(state.value);
    }
    EntryField& field = results[static_cast<std::size_t>(column)];
    field.Set(shown, field.caret);
}

}  // namespace vib::model
