#include "elements/mathparse/formula.hpp"

#include <optional>

#include "elements/mathparse/lexer.hpp"
#include "runtime/number_text.hpp"

namespace vib {
namespace {

constexpr double kDegree = 0.017453292519943295;  // the extended pi / 180, rounded to double

}  // namespace

std::string StoredFormula(std::string_view text) {
    std::string stored;
    if (text.size() <= kMaxFormulaLength) {
        stored.reserve(text.size() + 1);
        stored.assign(text);
        stored += kEndMark;
    } else {
        // A code 0 stops the lexer without moving, so the evaluation fails right there.
        stored.assign(text.substr(0, kMaxFormulaLength));
        stored += '\0';
    }
    return stored;
}

double AngleFactor(bool inDegrees) {
    return inDegrees ? kDegree : 1.0;
}

std::int32_t IntegerResult(Evaluation& outcome) {
    if (outcome.Error != kNoError) return 0;
    if (const std::optional<std::int64_t> wide = RoundToWide(outcome.Value)) {
        return static_cast<std::int32_t>(static_cast<std::uint64_t>(*wide));
    }
    outcome.Error = kCalculationError;  // found once the whole formula was read
    return 0;
}

Formula::Formula(std::string_view text, FormulaSettings settings)
    : stored_(StoredFormula(text)),
      settings_(settings),
      angleFactor_(AngleFactor(settings.AnglesInDegrees)) {}

FormulaOutcome Formula::Evaluate(std::span<const double> arguments) const {
    ArgumentTable table;
    table.Current = settings_.DefaultValue;
    table.Given = arguments;
    Evaluation outcome = vib::Evaluate(stored_, table, angleFactor_);
    if (!settings_.RealResult) outcome.Value = IntegerResult(outcome);
    if (outcome.Error != kNoError) return {0.0, outcome.Error, outcome.Consumed};
    return {outcome.Value, kNoError, -1};
}

FormulaOutcome EvaluateFormula(std::string_view text, std::span<const double> arguments,
                               FormulaSettings settings) {
    return Formula(text, settings).Evaluate(arguments);
}

}  // namespace vib
