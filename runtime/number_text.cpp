#include "runtime/number_text.hpp"

#include <array>
#include <bit>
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

// One digit of the whole part: value * 10 + digit, in extended steps and stored as a double.
double AppendWholeDigit(double value, unsigned char c) {
#if VIBCONV_REAL_IS_SOFT
    // Below 2^53 the value is an exact integer, and every step below it is exact in 64 bits
    // (value * 10 + c < 2^58): the one rounding is the store, which the integer's conversion
    // makes alike. The software steps cost several times this.
    if (value < 0x1p53)
        return static_cast<double>(static_cast<std::uint64_t>(value) * 10 + (c - '0'));
#endif
    Real step = Real(value) * 10;
    step = step + c;
    step = step - 48;
    return static_cast<double>(step);
}

// The place value of the next fraction digit: the last one times a tenth, stored as a double.
constexpr double NextFractionScale(double scale) {
    return static_cast<double>(scale * OneTenth);
}

#if VIBCONV_REAL_IS_SOFT
// The place values of the first fraction digits, made by the steps above once and for all.
constexpr int KnownFractionScales = 24;
constexpr std::array<double, KnownFractionScales> FractionScales = [] {
    std::array<double, KnownFractionScales> scales{};
    double scale = 1.0;
    for (double& s : scales) s = scale = NextFractionScale(scale);
    return scales;
}();

// value + digit * scale as the extended steps below make it, for a value and a scale of
// ordinary size (normal, scale's exponent at most value's) and a digit 1 to 9: the product is
// exact (57 bits), so the sum is rounded once to 64 bits and then once more to double. Done
// here on the bare significands, which costs a fraction of the general software steps; other
// operands give false.
bool AddDigitTimesScale(double value, int digit, double scale, double& sum) {
    using U64 = std::uint64_t;
    using U128 = soft_extended_detail::U128;
    constexpr U64 kFraction = (U64{1} << 52) - 1;
    const U64 vBits = __builtin_bit_cast(U64, value), sBits = __builtin_bit_cast(U64, scale);
    const int ev = static_cast<int>(vBits >> 52), es = static_cast<int>(sBits >> 52);
    if (ev < 100 || ev > 2000 || es < 1 || es > ev) return false;  // a sign bit fails here too
    const U64 mv = (vBits & kFraction) | (kFraction + 1);
    const U64 mp = static_cast<U64>(digit) * ((sBits & kFraction) | (kFraction + 1));
    // The exact sum in units of 2^-70 of value's last place (below that, only whether
    // anything is left counts): value's top bit at 122, the product's at most 126.
    const int shift = es - ev + 70;
    U128 product;
    if (shift >= 0) {
        product = static_cast<U128>(mp) << shift;
    } else if (shift > -64) {
        product = (mp >> -shift) | ((mp << (64 + shift)) != 0);
    } else {
        product = 1;
    }
    const U128 exact = (static_cast<U128>(mv) << 70) + product;
    U64 hi = static_cast<U64>(exact >> 64);
    const int lead = std::countl_zero(hi);  // 0 to 5: the sum lies in [2^122, 2^128)
    const U128 aligned = exact << lead;
    hi = static_cast<U64>(aligned >> 64);
    const U64 lo = static_cast<U64>(aligned);
    // The double exponent of hi's top bit: value's own when the sum's top bit is at 122.
    int exponent = ev + 5 - lead;
    // To 64 bits, ties to even; a carry out leaves 2^64, one place up.
    hi += (lo >> 63) & (((lo << 1) != 0) | hi);
    if (hi == 0) {
        hi = U64{1} << 63;
        ++exponent;
    }
    // Then to double, ties to even; a carry into bit 53 adds one to the exponent field.
    U64 m = hi >> 11;
    const U64 rest = hi & 0x7FF;
    m += (rest > 0x400) | ((rest == 0x400) & m);
    sum = __builtin_bit_cast(double, (static_cast<U64>(exponent - 1) << 52) + m);
    return true;
}
#endif

// One digit of the fraction at place value `scale`: value + digit * scale, in extended steps
// and stored as a double.
double AppendFractionDigit(double value, int digit, double scale) {
#if VIBCONV_REAL_IS_SOFT
    // A zero digit adds +0, which leaves the value as it is. Onto zero, the product of a digit
    // and a double is exact in 64 bits, so it is rounded only on the store, as the double
    // product is rounded once (the scales stay far above the subnormals).
    if (digit == 0) return value;
    if (value == 0.0 && scale >= 0x1p-900) return digit * scale;
    double sum;
    if (AddDigitTimesScale(value, digit, scale, sum)) return sum;
#endif
    return static_cast<double>(value + Real(digit) * scale);
}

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
#if VIBCONV_REAL_IS_SOFT
    int fraction_digits = 0;
#endif
    for (; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < '.' || c == '/') continue;
        if (c == '.') {
            if (in_fraction) break;
            in_fraction = true;
        } else if (IsDigit(c)) {
            if (!in_fraction) {
                value = AppendWholeDigit(value, c);
                // Nothing later in the text brings an overflowed value back, and x87
                // arithmetic on infinity is slow: a pasted megabyte of digits must not crawl.
                if (std::isinf(value)) break;
            } else {
#if VIBCONV_REAL_IS_SOFT
                scale = fraction_digits < KnownFractionScales ? FractionScales[fraction_digits]
                                                              : NextFractionScale(scale);
                ++fraction_digits;
#else
                scale = NextFractionScale(scale);
#endif
                value = AppendFractionDigit(value, c - '0', scale);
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
