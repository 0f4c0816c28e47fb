// The expression evaluator element: computes a formula over numbered arguments read through
// its data links, and raises Result, or Error (or shows a message) on failure.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/links.hpp"

namespace vib {

class MathParse : public Element {
  public:
    // Resizes the argument links and cache, keeping what existing entries hold.
    void SetArgumentCount(std::int32_t n);
    // Stored with the end mark appended. Text beyond 32766 characters cannot be counted by
    // the 16-bit position: it is cut there, so such a formula fails with a syntax error at
    // position 32766 at the latest.
    void SetFormula(std::string_view text);
    bool RealResult = false;
    // Also sets the current value and clears the error state.
    void SetDefaultValue(double x);
    void SetAnglesInDegrees(bool on);

    // Input: evaluates the formula; its link index is ignored.
    void Calculate(TData& data, std::uint16_t index);
    // Data source: the last result, or the error marker after a failure.
    void Value(TData& data, std::uint16_t index);

    // Data link of argument k, 1 <= k <= ArgumentCount.
    EventLink& Argument(int k) { return arguments_[static_cast<std::size_t>(k - 1)]; }
    EventLink Result;
    EventLink Error;

    std::int32_t ArgumentCount() const { return static_cast<std::int32_t>(arguments_.size()); }
    std::int16_t ErrorCode() const { return errorCode_; }
    std::int16_t Position() const { return position_; }
    double CurrentValue() const { return current_; }
    double DefaultValue() const { return default_; }
    double AngleFactor() const { return angleFactor_; }

  private:
    std::vector<EventLink> arguments_;
    std::vector<double> cachedValues_;
    std::vector<std::uint8_t> cachedFlags_;
    std::string formula_ = std::string(1, '\x01');
    double default_ = 0.0;
    double angleFactor_ = 1.0;
    double current_ = 0.0;
    std::int16_t errorCode_ = -1;
    std::int16_t position_ = -1;
    TData storedInput_;
};

// The message shown for a failure: the text for the code, CR LF, "Обнаружена в позиции " and
// the position, in Windows-1251.
std::string MathParseErrorMessage(int code, int position);

}  // namespace vib
