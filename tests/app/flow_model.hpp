// What the converter window should show, worked out without the element network: the entry
// fields' accept-or-restore rule, the nine formulas computed operation by operation, the
// order in which mode changes and entry changes run the formula groups, and what the keys
// and the mouse do to the focus, the caret and the selection.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vib::model {

// A single-line field that only keeps texts that are, or may become, real numbers. The
// selection runs from `caret` to `selectionEnd` (equal when nothing is selected).
struct EntryField {
    std::string text;
    std::string lastGood;
    std::int32_t caret = 0;
    std::int32_t selectionEnd = 0;
    std::int32_t lastGoodCaret = 0;

    std::int32_t Size() const { return static_cast<std::int32_t>(text.size()); }

    // The field's reading of its own text; may put back the last good text or "0".
    std::optional<double> Read();

    // Edits as the user makes them; each returns true when the change is reported.
    // The selection (or the caret) gets `with`.
    bool Replace(std::string_view with);
    // Backspace and Delete remove the selection, else one character before or after the
    // caret; with nothing to remove nothing changes and nothing runs.
    bool Backspace();
    bool Delete();
    // Selecting by mouse: positions past the end stop at the end.
    void Select(std::int32_t from, std::int32_t to);
    void Left();
    void Right();
    void Home() { Select(0, 0); }
    void End() { Select(Size(), Size()); }

    // The program shows a text: the caret stays where it was, as far as the new text allows.
    void Show(std::string_view newText);

  private:
    bool Changed();
};

struct Failure {
    int formula;   // index into Formulas order below (given * 3 + computed)
    int position;  // characters consumed when the error was found; -1: not worked out
};

struct FormulaState {
    bool failed = false;
    double value = 0.0;
};

// The result of one formula from the entry values (absent ones count as 0).
struct Outcome {
    bool ok = true;
    double value = 0.0;
    int position = 0;
};
// The evaluator reads an argument only when it gets to it, once, and stops at the first
// error: `frequency` is called at most once, and not at all when the formula fails before
// its first %2 (or has none). A read keeps the field's caret for a later restore, so a read
// too many shows.
Outcome Evaluate(int given, int computed, double amplitude,
                 const std::function<double()>& frequency);

// The window's tab stops in their cycle order; the first five are the fields.
enum Stop : int {
    AmplitudeStop,
    FrequencyStop,
    DisplacementStop,
    VelocityStop,
    AccelerationStop,
    DisplacementButtonStop,
    VelocityButtonStop,
    AccelerationButtonStop,
    StopCount,
};
constexpr int FieldCount = 5;

// Keys that type no character into a field.
enum class Key : std::uint8_t {
    Backspace,
    Delete,
    Tab,
    Left,
    Right,
    Up,
    Down,
    PageUp,
    PageDown,
    Home,
    End,
    Return,
    Escape,
    Space,
};

class Converter {
  public:
    Converter();

    EntryField amplitude;
    EntryField frequency;
    std::array<EntryField, 3> results;  // displacement, velocity, acceleration
    std::string modeEcho = "Edit";      // the hidden copy of the mode text
    int mode = -1;
    int focus = AmplitudeStop;             // the window shows itself with the first stop focused
    std::array<FormulaState, 9> formulas;  // [given * 3 + computed]
    std::vector<Failure> failures;         // every message box shown, in order

    EntryField& Field(int stop);
    const EntryField& Field(int stop) const { return const_cast<Converter*>(this)->Field(stop); }
    void PressButton(int newMode);
    // The entry field changed and reported it.
    void EntryChanged();

    // The user's hands: a mouse click on a button or into a field (selecting from `from` to
    // `to`), a character typed, a key pressed (Shift only matters with Tab), a paste.
    void ClickButton(int newMode);
    void ClickField(int stop, std::int32_t from, std::int32_t to);
    void Type(char ch);
    void Press(Key key, bool shift = false);
    void Paste(std::string_view clipboard);

  private:
    void RunGroup(int given);
    void Refresh(int column);
    void MoveFocus(int step);
    // An edit of the focused field: an accepted change of an entry field recomputes.
    void Edited(bool reported);
};

}  // namespace vib::model
