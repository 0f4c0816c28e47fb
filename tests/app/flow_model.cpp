#include "tests/app/flow_model.hpp"

#include <algorithm>
#include <cmath>

#include "runtime/number_text.hpp"
#include "runtime/real.hpp"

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
        // The caret kept with "0" may be older than the "0" itself.
        caret = selectionEnd = std::min(lastGoodCaret, Size());
    } else if (text.empty()) {
        text = "0";
        lastGood = "0";
        caret = selectionEnd = 0;
    }
    return std::nullopt;
}

bool EntryField::Changed() {
    return Read().has_value();
}

bool EntryField::Replace(std::string_view with) {
    text.replace(static_cast<std::size_t>(caret), static_cast<std::size_t>(selectionEnd - caret),
                 with);
    caret = selectionEnd = caret + static_cast<std::int32_t>(with.size());
    return Changed();
}

bool EntryField::Backspace() {
    if (caret == selectionEnd) {
        if (caret == 0) return false;
        --caret;
    }
    return Replace({});
}

bool EntryField::Delete() {
    if (caret == selectionEnd) {
        if (selectionEnd == Size()) return false;
        ++selectionEnd;
    }
    return Replace({});
}

void EntryField::Select(std::int32_t from, std::int32_t to) {
    from = std::min(from, Size());
    to = std::min(to, Size());
    caret = std::min(from, to);
    selectionEnd = std::max(from, to);
}

void EntryField::Left() {
    const std::int32_t at = caret == selectionEnd ? std::max(caret - 1, 0) : caret;
    caret = selectionEnd = at;
}

void EntryField::Right() {
    const std::int32_t at = caret == selectionEnd ? std::min(caret + 1, Size()) : selectionEnd;
    caret = selectionEnd = at;
}

void EntryField::Show(std::string_view newText) {
    const std::int32_t kept = caret;
    text = std::string(newText);
    caret = selectionEnd = 0;  // a text set as a whole puts the caret at the start
    Changed();
    caret = selectionEnd = std::min(kept, Size());
}

namespace {

// One evaluator step: operands widened, the operation done in extended precision, the result
// rounded to a double.
struct Steps {
    explicit Steps(const std::function<double()>& readFrequency) : read(readFrequency) {}

    Outcome out;
    double acc = 0.0;
    int consumed = 0;  // characters read so far, as the evaluator counts them when it fails
    const std::function<double()>& read;
    std::optional<double> frequency;  // %2, once the evaluation has got to it

    Steps& Mul(double b, int consumedAfter) {
        return Check(static_cast<double>(Real(acc) * Real(b)), consumedAfter);
    }
    Steps& Div(double b, int consumedAfter) {
        if (!out.ok) return *this;
        if (b == 0.0) return Fail(consumedAfter);
        return Check(static_cast<double>(Real(acc) / Real(b)), consumedAfter);
    }
    // The same with %2 as the right operand: after a failure it is not read at all.
    Steps& MulF(int consumedAfter) {
        if (!out.ok) return *this;
        const double f = Frequency();
        return Mul(f, consumedAfter);
    }
    Steps& DivF(int consumedAfter) {
        if (!out.ok) return *this;
        const double f = Frequency();
        return Div(f, consumedAfter);
    }
    // A value beyond the double range fails as soon as it is read; where exactly is not
    // worked out here (-1).
    double Frequency() {
        if (!frequency) {
            frequency = read();
            if (!std::isfinite(*frequency)) Fail(-1);
        }
        return *frequency;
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
Outcome Evaluate(int given, int computed, double a, const std::function<double()>& f) {
    Steps s(f);
    if (!std::isfinite(a)) return s.Fail(-1).Done();  // %1 comes first in every formula
    switch (given * 3 + computed) {
        case 0:  // "%1 "
        case 4:  // "%1"
        case 8:  // "%1 "
            s.acc = a;
            return s.Done();
        case 1:  // "2.0 * %1 * %2 * 3.141592654"
        case 5:
            s.acc = Two;
            return s.Mul(a, 11).MulF(16).Mul(Pi, 27).Done();
        case 2:  // "4.0 * %1 * %2 * 3.141592654 * %2 * 3.141592654"
            s.acc = Four;
            return s.Mul(a, 11).MulF(16).Mul(Pi, 30).MulF(35).Mul(Pi, 46).Done();
        case 3:  // "%1 / %2 / 3.141592654 / 2.0"
            s.acc = a;
            return s.DivF(10).Div(Pi, 24).Div(Two, 27).Done();
        case 6:  // "%1 /  %2 / %2 / 4.0 / 3.141592654 / 3.141592654"
            s.acc = a;
            return s.DivF(11).DivF(16).Div(Four, 22).Div(Pi, 36).Div(Pi, 47).Done();
        case 7:  // "%1 /  %2 /  2.0 / 3.141592654 "
            s.acc = a;
            return s.DivF(12).Div(Two, 18).Div(Pi, 30).Done();
    }
    return {};
}

Converter::Converter() {
    frequency.text = frequency.lastGood = "1";
}

EntryField& Converter::Field(int stop) {
    if (stop == AmplitudeStop) return amplitude;
    if (stop == FrequencyStop) return frequency;
    return results[static_cast<std::size_t>(stop - DisplacementStop)];
}

void Converter::PressButton(int newMode) {
    modeEcho = std::to_string(newMode);
    if (newMode == mode) return;
    const int old = mode;
    mode = newMode;  // the selectors follow before any lamp switches
    if (old >= 0) RunGroup(old);
    RunGroup(newMode);
}

void Converter::EntryChanged() {
    for (int group = 0; group < 3; ++group) RunGroup(group);
}

void Converter::ClickButton(int newMode) {
    focus = DisplacementButtonStop + newMode;
    PressButton(newMode);
}

void Converter::ClickField(int stop, std::int32_t from, std::int32_t to) {
    focus = stop;
    Field(stop).Select(from, to);
}

void Converter::Type(char ch) {
    if (focus >= FieldCount || static_cast<unsigned char>(ch) < 0x20) return;
    Edited(Field(focus).Replace(std::string_view(&ch, 1)));
}

void Converter::Paste(std::string_view clipboard) {
    if (focus >= FieldCount) return;
    // A single-line field takes the first line only.
    clipboard = clipboard.substr(0, clipboard.find_first_of(std::string_view("\r\n\0", 3)));
    EntryField& field = Field(focus);
    if (clipboard.empty() && field.caret == field.selectionEnd) return;
    Edited(field.Replace(clipboard));
}

void Converter::Press(Key key, bool shift) {
    const bool inField = focus < FieldCount;
    switch (key) {
        case Key::Tab:
            return MoveFocus(shift ? -1 : 1);
        case Key::Up:
        case Key::PageUp:
            return MoveFocus(-1);
        case Key::Down:
        case Key::PageDown:
            return MoveFocus(1);
        case Key::Left:
            if (!inField) return MoveFocus(-1);
            return Field(focus).Left();
        case Key::Right:
            if (!inField) return MoveFocus(1);
            return Field(focus).Right();
        case Key::Home:
            if (inField) Field(focus).Home();
            return;
        case Key::End:
            if (inField) Field(focus).End();
            return;
        case Key::Backspace:
            if (inField) Edited(Field(focus).Backspace());
            return;
        case Key::Delete:
            if (inField) Edited(Field(focus).Delete());
            return;
        case Key::Space:
            if (inField) return Type(' ');
            return PressButton(focus - DisplacementButtonStop);
        case Key::Return:
        case Key::Escape:
            return;
    }
}

void Converter::MoveFocus(int step) {
    focus = (focus + step + StopCount) % StopCount;
}

void Converter::Edited(bool reported) {
    if (reported && (focus == AmplitudeStop || focus == FrequencyStop)) EntryChanged();
}

void Converter::RunGroup(int given) {
    for (int column = 0; column < 3; ++column) {
        // Each evaluation reads the fields afresh, the frequency only if it gets that far.
        const double a = amplitude.Read().value_or(0.0);
        const Outcome outcome =
            Evaluate(given, column, a, [this] { return frequency.Read().value_or(0.0); });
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
    results[static_cast<std::size_t>(column)].Show(shown);
}

}  // namespace vib::model
