#include "elements/mathparse/math_parse.hpp"

#include <algorithm>
#include <array>
#include <optional>

#include "elements/mathparse/evaluator.hpp"
#include "elements/mathparse/formula.hpp"
#include "runtime/cp1251.hpp"
#include "runtime/number_text.hpp"

namespace vib {

using namespace vib::literals;

namespace {

constexpr std::array<std::string_view, 2> kErrorTexts = {
    "Ошибка синтаксиса в элементе MathParser\r\nОбнаружена в позиции "_cp1251,
    "Ошибка вычисления в элементе MathParser\r\nОбнаружена в позиции "_cp1251,
};

}  // namespace

std::string MathParseErrorMessage(int code, int position) {
    std::string text(kErrorTexts[code == kSyntaxError ? 0 : 1]);
    text += IntegerToText(position);
    return text;
}

void MathParse::SetArgumentCount(std::int32_t n) {
    const std::size_t size = n > 0 ? static_cast<std::size_t>(n) : 0;
    arguments_.resize(size);
    cachedValues_.resize(size);
    cachedFlags_.resize(size);
}

void MathParse::SetFormula(std::string_view text) {
    formula_ = StoredFormula(text);
}

void MathParse::SetDefaultValue(double x) {
    default_ = x;
    current_ = x;
    errorCode_ = kNoError;
    position_ = -1;
}

void MathParse::SetAnglesInDegrees(bool on) {
    angleFactor_ = vib::AngleFactor(on);
}

void MathParse::Calculate(TData& data, std::uint16_t) {
    storedInput_ = data;
    std::fill(cachedFlags_.begin(), cachedFlags_.end(), std::uint8_t{0});
    if (position_ != -1) current_ = default_;
    position_ = 1;
    errorCode_ = kNoError;

    ArgumentTable table{arguments_, cachedValues_, cachedFlags_, &storedInput_, current_, {}};
    Evaluation outcome = Evaluate(formula_, table, angleFactor_);
    // The chain behind the stored input belongs to the caller and is gone after we return.
    storedInput_.Next = nullptr;

    const std::int32_t rounded = RealResult ? 0 : IntegerResult(outcome);
    if (outcome.Error == kNoError) {
        current_ = outcome.Value;
        position_ = -1;
        if (RealResult) {
            ScheduleReal(data, Result, current_);
        } else {
            ScheduleInteger(data, Result, rounded);
        }
        return;
    }
    errorCode_ = outcome.Error;
    position_ = outcome.Consumed;
    if (Error.Connected()) {
        ScheduleInteger(data, Error, errorCode_);
    } else {
        ShowDebugText(MathParseErrorMessage(errorCode_, position_));
    }
}

void MathParse::Value(TData& data, std::uint16_t) {
    if (errorCode_ != kNoError) {
        MakeNull(data);
        data.IntValue = errorCode_;
        data.TextValue = SharedText(kErrorMarkerText);
    } else if (RealResult) {
        MakeReal(data, current_);
    } else {
        // Only a DefaultValue can be out of range here; it gives 0 rather than a made-up number.
        const std::uint64_t wide = static_cast<std::uint64_t>(RoundToWide(current_).value_or(0));
        MakeInteger(data, static_cast<std::int32_t>(wide));
    }
}

}  // namespace vib
