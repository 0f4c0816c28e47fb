#include "tests/e2e/model.hpp"

#include <cmath>
#include <cstdint>
#include <utility>

namespace vib::e2e {
namespace {

constexpr long double kTenth = 0.1L;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::int32_t ModelTextToInteger(std::string_view text) {
    if (text.empty()) return 0;
    std::size_t i = 0;
    bool negative = false;
    if (text[0] == '-') {
        negative = true;
        i = 1;
    } else if (text[0] == '+') {
        i = 1;
    }
    std::uint32_t result = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i)
        result = result * 10u + static_cast<std::uint32_t>(text[i] - '0');
    if (negative) result = 0u - result;
    return static_cast<std::int32_t>(result);
}

long double PowerOfTen(std::int32_t n) {
    if (n == 0) return 1.0L;
    const long double base = n > 0 ? 10.0L : kTenth;
    std::int64_t count = n > 0 ? std::int64_t{n} : -std::int64_t{n};
    long double power = 1.0L;
    // Once the power has left the extended range it stays where it is.
    for (; count > 0; --count) {
        power *= base;
        if (power == 0.0L || std::isinf(power)) break;
    }
    return power;
}

}  // namespace

double ModelTextToReal(std::string_view text) {
    double value = 0.0;
    if (text.empty()) return value;
    std::size_t i = 0;
    const bool negative = text[0] == '-';
    if (negative) i = 1;
    bool in_fraction = false;
    double scale = 1.0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        const auto code = static_cast<unsigned char>(c);
        if (code < '.') continue;
        if (c == '.') {
            if (in_fraction) break;
            in_fraction = true;
        } else if (IsDigit(c)) {
            if (!in_fraction) {
                value = static_cast<double>(static_cast<long double>(value) * 10.0L + code - 48.0L);
            } else {
                scale = static_cast<double>(static_cast<long double>(scale) * kTenth);
                value = static_cast<double>(static_cast<long double>(value) +
                                            static_cast<long double>(c - '0') *
                                                static_cast<long double>(scale));
            }
        } else if (c == 'e' || c == 'E') {
            const std::int32_t n = ModelTextToInteger(text.substr(i + 1));
            value = static_cast<double>(static_cast<long double>(value) * PowerOfTen(n));
            break;
        }
    }
    return negative ? -value : value;
}

std::string ModelRealToText(double value) {
    if (value == 0.0) return "0";
    // The program may write these as it likes; the scaling loops below would never end.
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0.0 ? "-inf" : "inf";
    const bool negative = value < 0.0;
    long double x = std::fabs(static_cast<long double>(value));
    int p = 15;
    while (x < 5e12L) {
        x *= 10.0L;
        --p;
    }
    if (p == 15) {
        while (x >= 1e13L) {
            x /= 10.0L;
            ++p;
        }
    }
    long double n = 0.0L;
    for (;;) {
        n = std::nearbyint(x);
        if (n >= 1e14L) break;
        x *= 10.0L;
        --p;
    }
    std::string digits = std::to_string(static_cast<std::uint64_t>(n));
    std::string text;
    bool point = true;
    if (p <= 0) {
        text = "0." + std::string(static_cast<std::size_t>(-p), '0') + digits;
    } else if (p <= 14) {
        text = digits.substr(0, static_cast<std::size_t>(p)) + "." +
               digits.substr(static_cast<std::size_t>(p));
    } else {
        text = digits + std::string(static_cast<std::size_t>(p - 15), '0');
        point = false;
    }
    if (point) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    return negative ? "-" + text : text;
}

std::string ModelLowerCaseAscii(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lowered;
}

std::optional<double> ModelRealEntryCheck(std::string_view t) {
    std::size_t i = 0;
    const std::size_t n = t.size();
    auto digits = [&] {
        const std::size_t start = i;
        while (i < n && IsDigit(t[i])) ++i;
        return i > start;
    };
    auto blanks = [&] {
        while (i < n && IsBlank(t[i])) ++i;
    };
    if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
    if (i < n && IsDigit(t[i])) {
        digits();
        if (i < n && t[i] == '.') {
            ++i;
            digits();
        }
    } else if (i + 1 < n && t[i] == '.' && IsDigit(t[i + 1])) {
        ++i;
        digits();
    } else {
        return std::nullopt;
    }
    blanks();
    if (i < n && t[i] == 'e') {
        ++i;
        blanks();
        if (i < n && (t[i] == '+' || t[i] == '-')) {
            ++i;
            blanks();
        }
        if (!digits()) return std::nullopt;
    }
    if (i != n) return std::nullopt;
    return ModelTextToReal(t);
}

FormulaOutcome EvaluateFormula(int mode, int column, double a, double f) {
    static const double pi = ModelTextToReal("3.141592654");
    FormulaOutcome out;
    auto mul = [](double x, double y) {
        return static_cast<double>(static_cast<long double>(x) * static_cast<long double>(y));
    };
    // Division by zero stops the formula where the divisor was read.
    auto div = [&out](double x, double y, int position) {
        if (y == 0.0) {
            if (!out.failed) {
                out.failed = true;
                out.error_position = position;
            }
            return 0.0;
        }
        return static_cast<double>(static_cast<long double>(x) / static_cast<long double>(y));
    };
    double v = 0.0;
    switch (mode * 3 + column) {
        case 0:
            v = a;
            break;
        case 1:
            v = mul(mul(mul(2.0, a), f), pi);
            break;
        case 2:
            v = mul(mul(mul(mul(mul(4.0, a), f), pi), f), pi);
            break;
        case 3:
            v = div(div(div(a, f, 10), pi, 0), 2.0, 0);
            break;
        case 4:
            v = a;
            break;
        case 5:
            v = mul(mul(mul(2.0, a), f), pi);
            break;
        case 6:
            v = div(div(div(div(div(a, f, 11), f, 11), 4.0, 0), pi, 0), pi, 0);
            break;
        case 7:
            v = div(div(div(a, f, 12), 2.0, 0), pi, 0);
            break;
        case 8:
            v = a;
            break;
        default:
            break;
    }
    if (!out.failed) out.value = v;
    return out;
}

ConverterModel::ConverterModel() {
    for (auto& row : formulas_)
        for (auto& formula : row) formula = FormulaOutcome{};
}

std::vector<int> ConverterModel::TakeBoxes() {
    return std::exchange(boxes_, {});
}

std::optional<double> ConverterModel::ReadEntry(EntryField& field) {
    const std::string lowered = ModelLowerCaseAscii(field.text);
    if (auto value = ModelRealEntryCheck(lowered)) {
        field.last_good = field.text;
        if (!std::isfinite(*value)) out_of_range_ = true;
        return value;
    }
    if (!ModelRealEntryCheck(lowered + "0")) {
        field.text = field.last_good;
    } else if (field.text.empty()) {
        field.text = "0";
        field.last_good = "0";
    }
    return std::nullopt;
}

void ConverterModel::UserEdit(EntryField& field, const std::string& new_text) {
    field.text = new_text;
    if (ReadEntry(field)) RunAllGroups();
}

void ConverterModel::PressButton(int mode) {
    if (mode == mode_) return;
    const int old = std::exchange(mode_, mode);
    if (old >= 0) RunGroup(old);
    RunGroup(mode);
}

void ConverterModel::RunAllGroups() {
    for (int mode = 0; mode < 3; ++mode) RunGroup(mode);
}

void ConverterModel::RunGroup(int mode) {
    for (int column = 0; column < 3; ++column) {
        // Every formula reads the amplitude first; only "%1 " leaves the frequency unread.
        const double a = ReadEntry(amplitude_).value_or(0.0);
        const bool reads_frequency = mode != column;
        const double f = reads_frequency ? ReadEntry(frequency_).value_or(0.0) : 0.0;
        FormulaOutcome outcome = EvaluateFormula(mode, column, a, f);
        formulas_[mode][column] = outcome;
        if (outcome.failed) {
            boxes_.push_back(outcome.error_position);
            continue;
        }
        if (!std::isfinite(outcome.value) || std::fabs(outcome.value) > 1e300) out_of_range_ = true;
        if (!out_of_range_) Refresh(column);
    }
}

void ConverterModel::Refresh(int column) {
    if (mode_ < 0) {
        results_[column] = "0";
        return;
    }
    const FormulaOutcome& shown = formulas_[mode_][column];
    results_[column] = shown.failed ? "0" : ModelRealToText(shown.value);
}

}  // namespace vib::e2e
