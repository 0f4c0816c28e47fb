// What the converter window should show, worked out without the element network: the entry
// fields' accept-or-restore rule, the nine formulas computed operation by operation, and the
// order in which mode changes and entry changes run the formula groups.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vib::model {

// A single-line field that only keeps texts that are, or may become, real numbers.
struct EntryField {
    std::string text;
    std::string lastGood;
    std::int32_t caret = 0;
    std::int32_t lastGoodCaret = 0;

    // The field's reading of its own text; may put back the last good text or "0".
    std::optional<double> Read();
    // The user replaced [start, end) by ch (caret after it); true when the change is reported.
    bool Type(std::int32_t start, std::int32_t end, char ch);
    // The text was set as a whole (by the program, or a paste); true when reported.
    bool Set(std::string_view newText, std::int32_t newCaret);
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
Outcome Evaluate(int given, int computed, double amplitude, double frequency);

class Converter {
  public:
    Converter();

    EntryField amplitude;
    EntryField frequency;
    std::array<EntryField, 3> results;  // displacement, velocity, acceleration
    int mode = -1;
    std::array<FormulaState, 9> formulas;  // [given * 3 + computed]
    std::vector<Failure> failures;         // every message box shown, in order
    std::vector<int> groupsRun;            // every group run, in order

    void PressButton(int newMode);
    // The entry field changed and reported it.
    void EntryChanged();

  private:
    void RunGroup(int given);
    void Refresh(int column);
};

}  // namespace vib::model
