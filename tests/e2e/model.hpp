// The driver's own picture of what the converter must show: number texts, the entry
// fields' acceptance rule and the order in which the formulas run. It is written apart
// from the program's sources so that the UI runs check the program against an
// independent oracle.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vib::e2e {

double ModelTextToReal(std::string_view text);
std::string ModelRealToText(double value);
std::string ModelLowerCaseAscii(std::string_view text);
std::optional<double> ModelRealEntryCheck(std::string_view lowered);

enum class Column { Displacement = 0, Velocity = 1, Acceleration = 2 };

struct EntryField {
    std::string text;
    std::string last_good;
};

// Outcome of one formula run: a value, or the position of a calculation error.
struct FormulaOutcome {
    bool failed = false;
    double value = 0.0;
    int error_position = 0;
};

// Evaluates formula [mode][column] for amplitude a and frequency f the way the
// evaluator does: every operator on doubles in extended precision, rounded to double.
FormulaOutcome EvaluateFormula(int mode, int column, double a, double f);

class ConverterModel {
  public:
    ConverterModel();

    // A user edit of an entry field that changed its text (the control reported a change).
    void EditAmplitude(const std::string& new_text) { UserEdit(amplitude_, new_text); }
    void EditFrequency(const std::string& new_text) { UserEdit(frequency_, new_text); }
    void PressButton(int mode);

    const std::string& AmplitudeText() const { return amplitude_.text; }
    const std::string& FrequencyText() const { return frequency_.text; }
    const std::string& ResultText(int column) const { return results_[column]; }
    int Mode() const { return mode_; }
    bool LampOn(int lamp) const { return mode_ == lamp; }

    // Error positions of the message boxes since the last call, in the order shown.
    std::vector<int> TakeBoxes();
    // True when some value left the range the program is required to handle.
    bool OutOfRange() const { return out_of_range_; }

  private:
    void UserEdit(EntryField& field, const std::string& new_text);
    // The entry procedure; empty when the text is not accepted.
    std::optional<double> ReadEntry(EntryField& field);
    void RunGroup(int mode);
    void RunAllGroups();
    void Refresh(int column);

    EntryField amplitude_{"", ""};
    EntryField frequency_{"1", "1"};
    int mode_ = -1;
    std::array<std::array<FormulaOutcome, 3>, 3> formulas_{};
    std::array<std::string, 3> results_{};
    std::vector<int> boxes_;
    bool out_of_range_ = false;
};

}  // namespace vib::e2e
