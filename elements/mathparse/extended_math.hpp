// Transcendental steps of the evaluator in extended precision (Real, runtime/real.hpp).
//
// Results must be the same bits on every build and every machine. The x87 instructions
// fsin/fcos/fptan/fpatan/fyl2x/f2xm1 are no good for that: their last bits differ between
// processor makers, and the emulator that runs our 32-bit Windows tests computes fsin and
// fcos in double precision only. libm's sinl/expl/... differ between glibc and mingw.
// So every function here is built from +, -, *, / and the square root alone, which are
// correctly rounded everywhere (hardware, emulator and the software type alike), with series
// that leave an error of a few units in the last extended place, far below the double the
// caller rounds to.
//
// Range: the trigonometric functions reduce the argument with a four-piece pi/2 that is
// exact for |x| < 2^37 and stays deterministic (if less accurate) up to 2^63; callers must
// refuse what InReductionRange refuses. Log2 needs x > 0, finite. ExpE saturates to infinity
// or zero.
#pragma once

#include <cstdint>

#include "runtime/real.hpp"

namespace vib::extended {

using vib::Real;
using vib::Sqrt;

inline constexpr Real kPi = 0xc90fdaa22168c235p-62_real;
inline constexpr Real kHalfPi = 0xc90fdaa22168c235p-63_real;
inline constexpr Real kLn2 = 0xb17217f7d1cf79acp-64_real;
inline constexpr Real kLog2E = 0xb8aa3b295c17f0bcp-63_real;
inline constexpr Real kSqrt2 = 0xb504f333f9de6484p-63_real;
inline constexpr Real kTwoPow63 = 0x1p63_real;

inline Real Abs(Real x) {
    return x < 0 ? -x : x;
}

// Whether SinCos gives x a meaningful angle: |x| < 2^63.
inline bool InReductionRange(Real x) {
    return extended::Abs(x) < kTwoPow63;
}

// 2^n as an exact extended value; zero below the normal range, infinity above.
inline Real PowerOfTwo(std::int32_t n) {
    if (n < -16382) return 0.0_real;
    if (n > 16383) return RealInfinity();
    return RealFromParts({0x8000000000000000ull, static_cast<std::uint16_t>(n + 16383)});
}

namespace detail {

// 1/n! for n = 0..24, each folded once by the compiler (correctly rounded).
struct InverseFactorials {
    Real v[25];
    constexpr InverseFactorials() : v() {
        v[0] = 1.0_real;
        for (int n = 1; n < 25; ++n) v[n] = v[n - 1] / n;
    }
};
inline constexpr InverseFactorials kInvFact{};

// sin and cos of r, |r| <= about pi/4.
inline Real SinSeries(Real r) {
    const Real r2 = r * r;
    Real p = kInvFact.v[23];
    for (int n = 21; n >= 3; n -= 2) p = kInvFact.v[n] - r2 * p;
    return r - r * r2 * p;
}
inline Real CosSeries(Real r) {
    const Real r2 = r * r;
    Real p = kInvFact.v[24];
    for (int n = 22; n >= 2; n -= 2) p = kInvFact.v[n] - r2 * p;
    return 1.0_real - r2 * p;
}

// atan(z) for 0 <= z <= about 0.2.
inline Real AtanSeries(Real z) {
    const Real z2 = z * z;
    Real p = 1.0_real / 31;
    for (int n = 29; n >= 3; n -= 2) p = 1.0_real / n - z2 * p;
    return z - z * z2 * p;
}

}  // namespace detail

// x = k * pi/2 + r; returns r and the quadrant k mod 4.
inline Real ReduceHalfPi(Real x, int& quadrant) {
    constexpr Real kP1 = 0x6487ed5p-26_real;
    constexpr Real kP2 = 0x442d184p-56_real;
    constexpr Real kP3 = 0x69898ccp-84_real;
    constexpr Real kP4 = 0xa2e03707344a4094p-149_real;
    constexpr Real kTwoOverPi = 0xa2f9836e4e44152ap-64_real;
    const Real v = x * kTwoOverPi;
    const std::int64_t k = static_cast<std::int64_t>(v + (v < 0 ? -0.5_real : 0.5_real));
    const Real kk = static_cast<Real>(k);
    quadrant = static_cast<int>(k & 3);
    return (((x - kk * kP1) - kk * kP2) - kk * kP3) - kk * kP4;
}

inline void SinCos(Real x, Real& s, Real& c) {
    // Exact at zero, which also keeps the sign of -0: the reduction and the series below
    // would turn it into +0 (-0 - 0 is +0).
    if (x == 0) {
        s = x;
        c = 1.0_real;
        return;
    }
    int q = 0;
    const Real r = ReduceHalfPi(x, q);
    const Real sr = detail::SinSeries(r);
    const Real cr = detail::CosSeries(r);
    switch (q) {
        case 0:
            s = sr;
            c = cr;
            break;
        case 1:
            s = cr;
            c = -sr;
            break;
        case 2:
            s = -sr;
            c = -cr;
            break;
        default:
            s = -cr;
            c = sr;
            break;
    }
}

inline Real Sin(Real x) {
    Real s, c;
    SinCos(x, s, c);
    return s;
}

inline Real Cos(Real x) {
    Real s, c;
    SinCos(x, s, c);
    return c;
}

// atan(z) for z >= 0, halving the argument twice before the series.
inline Real AtanNonNegative(Real z) {
    if (z > 1.0_real) return kHalfPi - AtanNonNegative(1.0_real / z);
    for (int i = 0; i < 2; ++i) z = z / (1.0_real + Sqrt(1.0_real + z * z));
    return 4.0_real * detail::AtanSeries(z);
}

// The angle of (x, y), signed zeros included, like the C library's atan2.
inline Real Atan2(Real y, Real x) {
    const bool yNegative = SignBit(y);
    const Real ay = extended::Abs(y), ax = extended::Abs(x);
    Real a;
    if (ay == 0 && ax == 0) {
        a = SignBit(x) ? kPi : 0.0_real;
    } else if (ay <= ax) {
        a = AtanNonNegative(ay / ax);
    } else {
        a = kHalfPi - AtanNonNegative(ax / ay);
    }
    if (x < 0) a = kPi - a;
    return yNegative ? -a : a;
}

// log2(x) for finite x > 0.
inline Real Log2(Real x) {
    RealParts parts = PartsOf(x);
    int e = parts.signExponent & 0x7FFF;
    int bias = 16383;
    if (e == 0) {  // subnormal extended: normalise first
        x *= 0x1p64_real;
        parts = PartsOf(x);
        e = parts.signExponent & 0x7FFF;
        bias += 64;
    }
    parts.signExponent = 16383;
    Real m = RealFromParts(parts);  // 1 <= m < 2
    int exponent = e - bias;
    if (m > kSqrt2) {
        m *= 0.5_real;
        ++exponent;
    }
    const Real s = (m - 1.0_real) / (m + 1.0_real);
    const Real s2 = s * s;
    Real p = 1.0_real / 29;
    for (int n = 27; n >= 3; n -= 2) p = 1.0_real / n + s2 * p;
    const Real atanh = s + s * s2 * p;
    return static_cast<Real>(exponent) + (2.0_real * kLog2E) * atanh;
}

// e^z.
inline Real ExpE(Real z) {
    if (z > 12000.0_real) return RealInfinity();
    if (z < -12000.0_real) return 0.0_real;
    constexpr Real kLn2Hi = 0xb17217f7d1cfp-48_real;  // n * kLn2Hi is exact for |n| < 2^16
    constexpr Real kLn2Lo = 0xf35793c7673007e6p-113_real;
    const Real v = z * kLog2E;
    const std::int32_t n = static_cast<std::int32_t>(v + (v < 0 ? -0.5_real : 0.5_real));
    const Real nn = static_cast<Real>(n);
    const Real r = (z - nn * kLn2Hi) - nn * kLn2Lo;  // |r| <= about ln2 / 2
    Real p = detail::kInvFact.v[19];
    for (int k = 18; k >= 0; --k) p = detail::kInvFact.v[k] + r * p;
    // Scale in two steps so that 2^n itself never leaves the extended range.
    const std::int32_t half = n / 2;
    return p * PowerOfTwo(half) * PowerOfTwo(n - half);
}

}  // namespace vib::extended
