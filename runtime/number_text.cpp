#include "runtime/number_text.hpp"

#include <cmath>
#include <limits>

#include "runtime/extended.hpp"
#include "runtime/real.hpp"

namespace vib {

namespace {

// The extended value nearest to 0.1 (1 / 10 rounded to a 64-bit significand).
constexpr Real OneTenth = 0xC.CCCCCCCCCCCCCCDp-7_real;
static_assert(OneTenth == 1.0_real / 10);

bool IsDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}
bool IsBlank(unsigned char c) {
    return c == ' ' || c == '\t';
}

// 10^n built by repeated multiplication in extended precision. Once the product has reached
// zero or infinity it can no longer change, so a huge exponent ends after a few thousand steps.
Real PowerOfTen(std::int32_t n) {
    Real power = 1.0_real;
    if (n == 0) return power;
    const Real base = n > 0 ? 10.0_real : OneTenth;
    // Magnitude in unsigned arithmetic: the most negative exponent has no positive counterpart.
    std::uint32_t count =
        n > 0 ? static_cast<std::uint32_t>(n) : 0u - static_cast<std::uint32_t>(n);
    for (; count > 0; --count) {
        power *= base;
        if (power == 0.0_real || IsInf(power)) break;
    }
    return power;
}

// A finite nonzero double lies between 4.9e-324 and 1.8e308, so times 10^700 it overflows and
// times 10^-700 it rounds to zero whatever its digits. Such exponents skip the hundreds or
// thousands of multiplications of PowerOfTen: texts are read again on every keystroke.
constexpr std::int32_t OutOfDoubleRange = 700;

}  // namespace

std::string IntegerToText(std::int32_t value) {
    const bool negative = value < 0;
    std::uint32_t magnitude = static_cast<std::uint32_t>(value);
    if (negative) magnitude = 0u - magnitude;
    char digits[10];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    std::string text;
    text.reserve(static_cast<std::size_t>(count) + 1);
    if (negative) text.push_back('-');
    while (count > 0) text.push_back(digits[--count]);
    return text;
}

std::int32_t TextToInteger(std::string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        i = 1;
    }
    // Unsigned arithmetic: overflow wraps modulo 2^32 as intended, without undefined behaviour.
    std::uint32_t result = 0;
    for (; i < text.size() && IsDigit(static_cast<unsigned char>(text[i])); ++i) {
        result = result * 10u + static_cast<std::uint32_t>(text[i] - '0');
    }
    if (negative) result = 0u - result;
    return static_cast<std::int32_t>(result);
}

std::int32_t HexTextToInteger(std::string_view text) {
    std::size_t i = (!text.empty() && text[0] == '$') ? 1 : 0;
    std::uint32_t result = 0;
    for (; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        std::uint32_t digit;
        if (IsDigit(c)) {
            digit = c - '0';
        } else if (c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else {
            break;
        }
        result = (result << 4) | digit;
    }
    return static_cast<std::int32_t>(result);
}

double TextToReal(std::string_view text) {
    EnsureExtendedPrecision();
    double value = 0.0;
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) i = 1;
    bool in_fraction = false;
    double scale = 1.0;
    for (; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < '.' || c == '/') continue;
        if (c == '.') {
            if (in_fraction) break;
            in_fraction = true;
        } else if (IsDigit(c)) {
            if (!in_fraction) {
                Real step = Real(value) * 10;
                step = step + c;
                step = step - 48;
                value = static_cast<double>(step);
                // Nothing later in the text brings an overflowed value back, and x87
                // arithmetic on infinity is slow: a pasted megabyte of digits must not crawl.
                if (std::isinf(value)) break;
            } else {
                scale = static_cast<double>(scale * OneTenth);
                value = static_cast<double>(value + Real(c - '0') * scale);
            }
        } else if (c == 'E' || c == 'e') {
            // Zero and infinity keep their value whatever the exponent; the plain product
            // would turn 0 × 10^5000 and ∞ × 10^-5000 into NaN.
            if (value != 0.0 && !std::isinf(value)) {
                const std::int32_t n = TextToInteger(text.substr(i + 1));
                if (n >= OutOfDoubleRange) {
                    value = std::numeric_limits<double>::infinity();
                } else if (n <= -OutOfDoubleRange) {
                    value = 0.0;
                } else {
                    value = static_cast<double>(value * PowerOfTen(n));
                }
            }
            break;
        }
    }
    return negative ? -value : value;
}

std::string RealToText(double value) {
    if (value == 0.0) return "0";
    // Non-finite values never reach the digit thresholds below; they get words a user can read,
    // which RealEntryCheck does not take for numbers.
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";

    EnsureExtendedPrecision();
    const bool negative = value < 0;
    Real x = Abs(Real(value));
    int p = 15;  // digits before the decimal point
    bool scaled_up = false;
    while (x < 5e12_real) {
        x = x * 10;
        --p;
        scaled_up = true;
    }
    if (!scaled_up) {
        while (x >= 1e13_real) {
            x = x / 10;
            ++p;
        }
    }
    Real rounded;
    for (;;) {
        rounded = RoundToIntegral(x);
        if (rounded >= 1e14_real) break;
        x = x * 10;
        --p;
    }

    // rounded < 10^15, so it holds exactly 15 digits.
    auto n = static_cast<std::uint64_t>(static_cast<std::int64_t>(rounded));
    char digits[15];
    for (int k = 14; k >= 0; --k) {
        digits[k] = static_cast<char>('0' + n % 10);
        n /= 10;
    }
    const std::string_view all(digits, sizeof digits);

    std::string text;
    if (negative) text.push_back('-');
    if (p >= 15) {
        text.append(all);
        text.append(static_cast<std::size_t>(p - 15), '0');
        return text;
    }
    if (p <= 0) {
        text.append("0.");
        text.append(static_cast<std::size_t>(-p), '0');
        text.append(all);
    } else {
        text.append(all.substr(0, static_cast<std::size_t>(p)));
        text.push_back('.');
        text.append(all.substr(static_cast<std::size_t>(p)));
    }
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text;
}

bool FitsWide(Real value) {
    constexpr Real Limit = 0x1p63_real;
    return value >= -Limit && value < Limit;
}

std::optional<std::int64_t> RoundToWide(Real value) {
    const Real rounded = RoundToIntegral(value);
    if (!FitsWide(rounded)) return std::nullopt;
    return static_cast<std::int64_t>(rounded);
}

std::int64_t RoundToInteger(Real value) {
    // NaN and magnitudes that do not fit give INT64_MIN, the "integer indefinite" the x87 unit
    // itself stores for them.
    return RoundToWide(value).value_or(std::numeric_limits<std::int64_t>::min());
}

std::string LowerCaseAscii(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lowered;
}

std::optional<double> RealEntryCheck(std::string_view lowered) {
    std::size_t i = 0;
    const std::size_t size = lowered.size();
    auto at = [&](std::size_t k) -> unsigned char {
        return k < size ? static_cast<unsigned char>(lowered[k]) : 0;
    };
    auto skip_digits = [&] {
        const std::size_t start = i;
        while (IsDigit(at(i))) ++i;
        return i > start;
    };
    auto skip_blanks = [&] {
        while (IsBlank(at(i))) ++i;
    };

    if (at(i) == '+' || at(i) == '-') ++i;
    if (skip_digits()) {
        if (at(i) == '.') {
            ++i;
            skip_digits();
        }
    } else if (at(i) == '.') {
        ++i;
        if (!skip_digits()) return std::nullopt;
    } else {
        return std::nullopt;
    }
    skip_blanks();
    if (at(i) == 'e') {
        ++i;
        skip_blanks();
        if (at(i) == '+' || at(i) == '-') {
            ++i;
            skip_blanks();
        }
        if (!skip_digits()) return std::nullopt;
    }
    if (i != size) return std::nullopt;
    return TextToReal(lowered);
}

}  // namespace vib
