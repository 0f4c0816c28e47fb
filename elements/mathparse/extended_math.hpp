// Transcendental steps of the evaluator in x87 extended precision.
//
// Results must be the same bits on every build and every machine. The x87 instructions
// fsin/fcos/fptan/fpatan/fyl2x/f2xm1 are no good for that: their last bits differ between
// processor makers, and the emulator that runs our 32-bit Windows tests computes fsin and
// fcos in double precision only. libm's sinl/expl/... differ between glibc and mingw.
// So every function here is built from +, -, *, / and fsqrt alone, which are correctly
// rounded everywhere (hardware and emulator alike), with series that leave an error of a
// few units in the last extended place, far below the double the caller rounds to.
//
// Range: the trigonometric functions reduce the argument with a four-piece pi/2 that is
// exact for |x| < 2^37 and stays deterministic (if less accurate) up to 2^63; callers must
// refuse what InReductionRange refuses. Log2 needs x > 0, finite. ExpE saturates to infinity
// or zero.
#pragma once

#include <cstdint>
#include <cstring>

namespace vib::extended {

using Real = long double;

inline constexpr Real kPi = 0xc90fdaa22168c235p-62L;
inline constexpr Real kHalfPi = 0xc90fdaa22168c235p-63L;
inline constexpr Real kLn2 = 0xb17217f7d1cf79acp-64L;
inline constexpr Real kLog2E = 0xb8aa3b295c17f0bcp-63L;
inline constexpr Real kSqrt2 = 0xb504f333f9de6484p-63L;
inline constexpr Real kTwoPow63 = 0x1p63L;

inline Real Abs(Real x) {
    return x < 0 ? -x : x;
}

// Whether SinCos gives x a meaningful angle: |x| < 2^63.
inline bool InReductionRange(Real x) {
    return Abs(x) < kTwoPow63;
}

inline Real Sqrt(Real x) {
#if defined(__i386__) || defined(__x86_64__)
    __asm__("fsqrt" : "+t"(x));
    return x;
#else
#error "the evaluator needs the x87 unit"
#endif
}

// 2^n as an exact extended value; zero below the normal range, infinity above.
inline Real PowerOfTwo(std::int32_t n) {
    if (n < -16382) return 0.0L;
    if (n > 16383) return __builtin_infl();
    unsigned char bytes[sizeof(Real)] = {};
    const std::uint64_t mantissa = 0x8000000000000000ull;
    const std::uint16_t exponent = static_cast<std::uint16_t>(n + 16383);
    std::memcpy(bytes, &mantissa, 8);
    std::memcpy(bytes + 8, &exponent, 2);
    Real r;
    std::memcpy(&r, bytes, sizeof(Real));
    return r;
}

namespace detail {

// 1/n! for n = 0..24, each folded once by the compiler (correctly rounded).
struct InverseFactorials {
    Real v[25];
    constexpr InverseFactorials() : v() {
        v[0] = 1.0L;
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
    return 1.0L - r2 * p;
}

// atan(z) for 0 <= z <= about 0.2.
inline Real AtanSeries(Real z) {
    const Real z2 = z * z;
    Real p = 1.0L / 31;
    for (int n = 29; n >= 3; n -= 2) p = 1.0L / n - z2 * p;
    return z - z * z2 * p;
}

}  // namespace detail

// x = k * pi/2 + r; returns r and the quadrant k mod 4.
inline Real ReduceHalfPi(Real x, int& quadrant) {
    constexpr Real kP1 = 0x6487ed5p-26L;
    constexpr Real kP2 = 0x442d184p-56L;
    constexpr Real kP3 = 0x69898ccp-84L;
    constexpr Real kP4 = 0xa2e03707344a4094p-149L;
    constexpr Real kTwoOverPi = 0xa2f9836e4e44152ap-64L;
    const Real v = x * kTwoOverPi;
    const std::int64_t k = static_cast<std::int64_t>(v + (v < 0 ? -0.5L : 0.5L));
    const Real kk = static_cast<Real>(k);
    quadrant = static_cast<int>(k & 3);
    return (((x - kk * kP1) - kk * kP2) - kk * kP3) - kk * kP4;
}

inline void SinCos(Real x, Real& s, Real& c) {
    // Exact at zero, which also keeps the sign of -0: the reduction and the series below
    // would turn it into +0 (-0 - 0 is +0).
    if (x == 0) {
        s = x;
        c = 1.0L;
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
    if (z > 1.0L) return kHalfPi - AtanNonNegative(1.0L / z);
    for (int i = 0; i < 2; ++i) z = z / (1.0L + Sqrt(1.0L + z * z));
    return 4.0L * detail::AtanSeries(z);
}

// The angle of (x, y), signed zeros included, like the C library's atan2.
inline Real Atan2(Real y, Real x) {
    const bool yNegative = __builtin_signbit(y);
    const Real ay = Abs(y), ax = Abs(x);
    Real a;
    if (ay == 0 && ax == 0) {
        a = __builtin_signbit(x) ? kPi : 0.0L;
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
    unsigned char bytes[sizeof(Real)];
    std::memcpy(bytes, &x, sizeof(Real));
    std::uint16_t se;
    std::memcpy(&se, bytes + 8, 2);
    int e = se & 0x7FFF;
    int bias = 16383;
    if (e == 0) {  // subnormal extended: normalise first
        x *= 0x1p64L;
        std::memcpy(bytes, &x, sizeof(Real));
        std::memcpy(&se, bytes + 8, 2);
        e = se & 0x7FFF;
        bias += 64;
    }
    const std::uint16_t one = 16383;
    std::memcpy(bytes + 8, &one, 2);
    Real m;
    std::memcpy(&m, bytes, sizeof(Real));  // 1 <= m < 2
    int exponent = e - bias;
    if (m > kSqrt2) {
        m *= 0.5L;
        ++exponent;
    }
    const Real s = (m - 1.0L) / (m + 1.0L);
    const Real s2 = s * s;
    Real p = 1.0L / 29;
    for (int n = 27; n >= 3; n -= 2) p = 1.0L / n + s2 * p;
    const Real atanh = s + s * s2 * p;
    return static_cast<Real>(exponent) + (2.0L * kLog2E) * atanh;
}

// e^z.
inline Real ExpE(Real z) {
    if (z > 12000.0L) return __builtin_infl();
    if (z < -12000.0L) return 0.0L;
    constexpr Real kLn2Hi = 0xb17217f7d1cfp-48L;  // n * kLn2Hi is exact for |n| < 2^16
    constexpr Real kLn2Lo = 0xf35793c7673007e6p-113L;
    const Real v = z * kLog2E;
    const std::int32_t n = static_cast<std::int32_t>(v + (v < 0 ? -0.5L : 0.5L));
    const Real nn = static_cast<Real>(n);
    const Real r = (z - nn * kLn2Hi) - nn * kLn2Lo;  // |r| <= about ln2 / 2
    Real p = detail::kInvFact.v[19];
    for (int k = 18; k >= 0; --k) p = detail::kInvFact.v[k] + r * p;
    // Scale in two steps so that 2^n itself never leaves the extended range.
    const std::int32_t half = n / 2;
    return p * PowerOfTwo(half) * PowerOfTwo(n - half);
}

}  // namespace vib::extended
