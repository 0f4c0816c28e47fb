// Real: the 80-bit extended type of the numeric core's intermediate steps. On x86 it is the
// x87 unit's long double; elsewhere, and in builds made with VIBCONV_SOFT_REAL, the software
// model of the same format (runtime/soft_extended.hpp), which gives the same bits.
//
// Constants are written with the _real suffix. A decimal constant that is not exact in 64 bits
// must be written in hexadecimal (the long double of other machines would round it twice), with
// NearestToDecimal checking it against what the x86 compiler makes of the decimal.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(VIBCONV_SOFT_REAL) || !(defined(__i386__) || defined(__x86_64__))
#define VIBCONV_REAL_IS_SOFT 1
#include "runtime/soft_extended.hpp"
#else
#define VIBCONV_REAL_IS_SOFT 0
#endif

namespace vib {

// Sign and biased exponent, and the 64-bit significand with its explicit integer bit.
struct RealParts {
    std::uint64_t significand;
    std::uint16_t signExponent;
};

#if VIBCONV_REAL_IS_SOFT

using Real = SoftExtended;
inline constexpr bool kRealIsSoftware = true;

consteval Real operator""_real(long double v) {
    return SoftExtended::FromLongDouble(v);
}
constexpr Real RealInfinity() {
    return SoftExtended::Infinity();
}
inline Real Sqrt(Real x) {
    return x.Sqrt();
}
// Nearest integral value, ties to even.
constexpr Real RoundToIntegral(Real x) {
    return x.RoundToIntegral();
}
constexpr Real Abs(Real x) {
    return x.Abs();
}
constexpr bool IsNaN(Real x) {
    return x.IsNaN();
}
constexpr bool IsInf(Real x) {
    return x.IsInf();
}
constexpr bool SignBit(Real x) {
    return x.SignBit();
}
constexpr RealParts PartsOf(Real x) {
    return {x.Significand(), x.SignExponent()};
}
constexpr Real RealFromParts(RealParts p) {
    return SoftExtended::FromBits(p.significand, p.signExponent);
}

#else

using Real = long double;
inline constexpr bool kRealIsSoftware = false;

consteval Real operator""_real(long double v) {
    return v;
}
constexpr Real RealInfinity() {
    return __builtin_infl();
}
inline Real Sqrt(Real x) {
    __asm__("fsqrt" : "+t"(x));
    return x;
}
// Under the rounding to nearest our control word sets; rint, not nearbyint: the inexact flag it
// may raise is masked, and nearbyint saves and restores the whole floating-point environment.
inline Real RoundToIntegral(Real x) {
    return std::rint(x);
}
inline Real Abs(Real x) {
    return std::fabs(x);
}
inline bool IsNaN(Real x) {
    return std::isnan(x);
}
inline bool IsInf(Real x) {
    return std::isinf(x);
}
inline bool SignBit(Real x) {
    return __builtin_signbit(x);
}
inline RealParts PartsOf(Real x) {
    unsigned char bytes[sizeof(Real)];
    std::memcpy(bytes, &x, sizeof(Real));
    RealParts p;
    std::memcpy(&p.significand, bytes, 8);
    std::memcpy(&p.signExponent, bytes + 8, 2);
    return p;
}
inline Real RealFromParts(RealParts p) {
    unsigned char bytes[sizeof(Real)] = {};
    std::memcpy(bytes, &p.significand, 8);
    std::memcpy(bytes + 8, &p.signExponent, 2);
    Real r;
    std::memcpy(&r, bytes, sizeof(Real));
    return r;
}

#endif

// The name of the arithmetic this build carries out its extended steps with.
inline constexpr const char* kRealArithmetic =
    kRealIsSoftware ? "80-bit extended, in software" : "80-bit extended, on the x87 unit";

// Whether `value` is the extended value that the x86 compiler makes of the decimal literal
// `decimal`; where long double is not that format the check cannot be made and holds.
constexpr bool NearestToDecimal(Real value, long double decimal) {
#if LDBL_MANT_DIG == 64
#if VIBCONV_REAL_IS_SOFT
    return value == SoftExtended::FromLongDouble(decimal);
#else
    return value == decimal;
#endif
#else
    (void)value;
    (void)decimal;
    return true;
#endif
}

}  // namespace vib
