// The x87 80-bit extended format in software, for machines without the x87 unit: the same
// values and the same bits as the unit gives for the operations the numeric core uses.
//
// A value is kept as the unit keeps it: a 64-bit significand with an explicit integer bit and a
// 16-bit word of sign and biased exponent (bias 16383). Every operation rounds to nearest with
// ties to even, once, subnormal results included; overflow gives an infinity. NaNs behave as on
// the unit: an invalid operation gives its default NaN (negative, quiet, no payload), a
// signalling NaN comes out quieted, and of two NaN operands the quiet one wins, then the one
// with the larger significand, then the positive one. Unnormals and pseudo-denormals, which the
// unit never makes, are not expected as operands.
//
// Only integer arithmetic decides a result. Division uses a reciprocal of the divisor built
// from a small table and Newton steps; the square root starts from the double square root and
// corrects it exactly. Both run on any 64-bit integer unit, without x86 instructions.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

namespace vib {

namespace soft_extended_detail {

__extension__ typedef unsigned __int128 U128;
__extension__ typedef __int128 I128;

// floor((2^19 - 3 * 2^8) / d9) for the top nine bits d9 of a divisor: 11-bit first reciprocals.
struct ReciprocalTable {
    std::uint16_t v[256];
    constexpr ReciprocalTable() : v() {
        for (unsigned d9 = 256; d9 < 512; ++d9) {
            v[d9 - 256] = static_cast<std::uint16_t>(((1u << 19) - 3u * (1u << 8)) / d9);
        }
    }
};
inline constexpr ReciprocalTable kReciprocalTable{};

// Reached only while a literal is evaluated at compile time: such a call stops the build there.
inline void LiteralIsNotAnExtendedValue() {}

}  // namespace soft_extended_detail

class SoftExtended {
    using U64 = std::uint64_t;
    using U16 = std::uint16_t;
    using U128 = soft_extended_detail::U128;
    using I128 = soft_extended_detail::I128;

  public:
    static constexpr int kBias = 16383;
    static constexpr U16 kSign = 0x8000;
    static constexpr U16 kMaxExponent = 0x7FFF;
    static constexpr U64 kIntegerBit = 0x8000000000000000ull;
    static constexpr U64 kQuietBit = 0x4000000000000000ull;

    constexpr SoftExtended() = default;
    // Exact, as the unit loads a double, an int32 or an int64.
    constexpr SoftExtended(double d) : SoftExtended(FromDouble(d)) {}
    constexpr SoftExtended(int v) : SoftExtended(FromSigned(v)) {}
    constexpr SoftExtended(long v) : SoftExtended(FromSigned(v)) {}
    constexpr SoftExtended(long long v) : SoftExtended(FromSigned(v)) {}
    constexpr SoftExtended(unsigned v) : SoftExtended(FromUnsigned(v, false)) {}
    constexpr SoftExtended(unsigned long v) : SoftExtended(FromUnsigned(v, false)) {}
    constexpr SoftExtended(unsigned long long v) : SoftExtended(FromUnsigned(v, false)) {}

    static constexpr SoftExtended FromBits(U64 significand, U16 signExponent) {
        SoftExtended r;
        r.sig_ = significand;
        r.se_ = signExponent;
        return r;
    }
    constexpr U64 Significand() const { return sig_; }
    constexpr U16 SignExponent() const { return se_; }

    static constexpr SoftExtended Infinity(U16 sign = 0) {
        return FromBits(kIntegerBit, static_cast<U16>(sign | kMaxExponent));
    }
    // What the unit gives for an invalid operation (0/0, inf - inf, sqrt(-1)).
    static constexpr SoftExtended DefaultNaN() {
        return FromBits(kIntegerBit | kQuietBit, kSign | kMaxExponent);
    }

    // The value of a long double that holds an extended value exactly, for literals: on machines
    // whose long double is wider than 64 bits a decimal literal would be rounded twice, so such
    // constants are written in hexadecimal, and anything else stops the build.
    static constexpr SoftExtended FromLongDouble(long double x) {
        if (!(x == x) || x > 0x1.fffffffffffffffep16383L || x < -0x1.fffffffffffffffep16383L) {
            soft_extended_detail::LiteralIsNotAnExtendedValue();
        }
        const U16 sign = x < 0 ? kSign : 0;
        if (x < 0) x = -x;
        if (x == 0) return FromBits(0, sign);
        int exponent = kBias + 63;
        while (x >= 0x1p64L) {
            x *= 0.5L;
            ++exponent;
        }
        while (x < 0x1p63L) {
            x *= 2;
            --exponent;
        }
        const U64 significand = static_cast<U64>(x);
        if (static_cast<long double>(significand) != x || exponent < 1) {
            soft_extended_detail::LiteralIsNotAnExtendedValue();
        }
        return FromBits(significand, static_cast<U16>(sign | exponent));
    }

    explicit constexpr operator double() const { return ToDouble(); }
    // Truncation toward zero; NaN, infinities and what does not fit give the "integer
    // indefinite", the most negative integer, as the unit stores it.
    explicit constexpr operator int() const { return static_cast<int>(ToSigned(32)); }
    explicit constexpr operator long() const {
        return static_cast<long>(ToSigned(8 * static_cast<int>(sizeof(long))));
    }
    explicit constexpr operator long long() const { return static_cast<long long>(ToSigned(64)); }

    constexpr bool IsNaN() const { return Magnitude() > kInfinityMagnitude; }
    constexpr bool IsInf() const { return Magnitude() == kInfinityMagnitude; }
    constexpr bool SignBit() const { return (se_ & kSign) != 0; }

    constexpr SoftExtended operator-() const { return FromBits(sig_, se_ ^ kSign); }
    constexpr SoftExtended operator+() const { return *this; }
    constexpr SoftExtended Abs() const { return FromBits(sig_, se_ & kMaxExponent); }

    friend constexpr SoftExtended operator+(SoftExtended a, SoftExtended b) {
        return Add(a, b, b.se_);
    }
    friend constexpr SoftExtended operator-(SoftExtended a, SoftExtended b) {
        return Add(a, b, b.se_ ^ kSign);
    }
    friend constexpr SoftExtended operator*(SoftExtended a, SoftExtended b) {
        const U16 sign = (a.se_ ^ b.se_) & kSign;
        if (a.IsNormal() && b.IsNormal()) [[likely]] {
            return Multiply(sign, a.Exponent(), a.sig_, b.Exponent(), b.sig_);
        }
        return MultiplySpecial(a, b);
    }
    friend constexpr SoftExtended operator/(SoftExtended a, SoftExtended b) {
        const U16 sign = (a.se_ ^ b.se_) & kSign;
        if (a.IsNormal() && b.IsNormal()) [[likely]] {
            return Divide(sign, a.Exponent(), a.sig_, b.Exponent(), b.sig_);
        }
        return DivideSpecial(a, b);
    }
    constexpr SoftExtended& operator+=(SoftExtended b) { return *this = *this + b; }
    constexpr SoftExtended& operator-=(SoftExtended b) { return *this = *this - b; }
    constexpr SoftExtended& operator*=(SoftExtended b) { return *this = *this * b; }
    constexpr SoftExtended& operator/=(SoftExtended b) { return *this = *this / b; }

    // Ordered comparisons: false whenever a NaN takes part (!= true); -0 equals +0.
    friend constexpr bool operator==(SoftExtended a, SoftExtended b) {
        return !a.IsNaN() && !b.IsNaN() && a.Key() == b.Key();
    }
    friend constexpr bool operator<(SoftExtended a, SoftExtended b) {
        return !a.IsNaN() && !b.IsNaN() && a.Key() < b.Key();
    }
    friend constexpr bool operator>(SoftExtended a, SoftExtended b) { return b < a; }
    friend constexpr bool operator<=(SoftExtended a, SoftExtended b) {
        return !a.IsNaN() && !b.IsNaN() && a.Key() <= b.Key();
    }
    friend constexpr bool operator>=(SoftExtended a, SoftExtended b) { return b <= a; }

    // The nearest integral value, ties to even (what frndint gives under rounding to nearest).
    constexpr SoftExtended RoundToIntegral() const {
        const int e = se_ & kMaxExponent;
        if (e >= kBias + 63) return IsNaN() ? Quieted() : *this;
        if (e < kBias - 1) return FromBits(0, se_ & kSign);  // |x| < 0.5
        if (e == kBias - 1) {                                // 0.5 <= |x| < 1
            return sig_ == kIntegerBit ? FromBits(0, se_ & kSign)
                                       : FromBits(kIntegerBit, (se_ & kSign) | kBias);
        }
        const int fractionBits = kBias + 63 - e;  // 1..63
        const U64 unit = U64{1} << fractionBits;
        const U64 fraction = sig_ & (unit - 1);
        const U64 half = unit >> 1;
        U64 whole = sig_ - fraction;
        if (fraction > half || (fraction == half && (whole & unit) != 0)) {
            whole += unit;
            if (whole == 0) return FromBits(kIntegerBit, static_cast<U16>(se_ + 1));
        }
        return FromBits(whole, se_);
    }

    // Correctly rounded, as fsqrt.
    SoftExtended Sqrt() const {
        const int e = se_ & kMaxExponent;
        if (SignBit()) {
            if (IsNaN()) return Quieted();
            return sig_ == 0 ? *this : DefaultNaN();  // sqrt(-0) is -0
        }
        if (e == kMaxExponent) return IsNaN() ? Quieted() : *this;
        if (sig_ == 0) return *this;
        if (e == 0) {
            const int shift = std::countl_zero(sig_);
            return SquareRoot(1 - shift, sig_ << shift);
        }
        return SquareRoot(e, sig_);
    }

  private:
    static constexpr U128 kInfinityMagnitude = (U128{kMaxExponent} << 64) | kIntegerBit;

    // Exponent and significand as one number: for valid encodings its order is the order of
    // the magnitudes, infinity included, and anything above infinity is a NaN.
    constexpr U128 Magnitude() const {
        return (U128{static_cast<U16>(se_ & kMaxExponent)} << 64) | sig_;
    }
    // The magnitude with the sign, for ordered comparisons (both zeros give 0).
    constexpr I128 Key() const {
        const I128 m = static_cast<I128>(Magnitude());
        return SignBit() ? -m : m;
    }

    constexpr int Exponent() const { return se_ & kMaxExponent; }
    // Finite, nonzero and not subnormal.
    constexpr bool IsNormal() const {
        return static_cast<U16>((se_ & kMaxExponent) - 1) < kMaxExponent - 1;
    }
    constexpr SoftExtended Quieted() const { return FromBits(sig_ | kQuietBit, se_); }

    static constexpr SoftExtended FromDouble(double d) {
        const U64 bits = __builtin_bit_cast(U64, d);
        const U16 sign = static_cast<U16>((bits >> 48) & kSign);
        const int e = static_cast<int>((bits >> 52) & 0x7FF);
        const U64 fraction = bits & 0xFFFFFFFFFFFFFull;
        if (e - 1u < 0x7FEu) [[likely]] {
            return FromBits(kIntegerBit | (fraction << 11),
                            static_cast<U16>(sign | (e - 1023 + kBias)));
        }
        if (e == 0x7FF) {  // a signalling NaN comes in quieted, as fld makes it
            return FromBits(kIntegerBit | (fraction << 11) | (fraction != 0 ? kQuietBit : 0),
                            sign | kMaxExponent);
        }
        if (fraction == 0) return FromBits(0, sign);
        // A double subnormal, fraction * 2^-1074, is a normal extended value.
        const int shift = std::countl_zero(fraction);
        return FromBits(fraction << shift, static_cast<U16>(sign | (kBias + 63 - 1074 - shift)));
    }

    static constexpr SoftExtended FromSigned(long long v) {
        return v < 0 ? FromUnsigned(0 - static_cast<U64>(v), true)
                     : FromUnsigned(static_cast<U64>(v), false);
    }
    static constexpr SoftExtended FromUnsigned(U64 magnitude, bool negative) {
        const U16 sign = negative ? kSign : 0;
        if (magnitude == 0) return FromBits(0, 0);  // fild gives +0
        const int shift = std::countl_zero(magnitude);
        return FromBits(magnitude << shift, static_cast<U16>(sign | (kBias + 63 - shift)));
    }

    // Rounded to double as fst m64 stores it: once, subnormals included; NaNs keep the top of
    // their payload and come out quiet.
    constexpr double ToDouble() const {
        const U64 sign = static_cast<U64>(se_ & kSign) << 48;
        const int e = se_ & kMaxExponent;
        const int de = e - kBias + 1023;  // the double's biased exponent
        if (de - 1u < 2046u) [[likely]] {
            U64 m = sig_ >> 11;
            const U64 rest = sig_ & 0x7FF;
            m += (rest > 0x400) | ((rest == 0x400) & m);
            // The integer bit adds one to the exponent field; a carry out of the significand
            // adds another, up to the infinity pattern.
            return __builtin_bit_cast(double, sign | ((static_cast<U64>(de - 1) << 52) + m));
        }
        if (e == kMaxExponent) {
            const U64 fraction =
                (sig_ << 1) == 0 ? 0 : ((sig_ >> 11) & 0xFFFFFFFFFFFFFull) | 0x8000000000000ull;
            return __builtin_bit_cast(double, sign | 0x7FF0000000000000ull | fraction);
        }
        if (de >= 2047) return __builtin_bit_cast(double, sign | 0x7FF0000000000000ull);
        if (sig_ == 0) return __builtin_bit_cast(double, sign);
        // Below the normal doubles: the multiple of 2^-1074 nearest to sig * 2^(e - 16446).
        const int shift = 12 - de;  // sig_ >> shift counts units of 2^-1074
        if (shift > 64) return __builtin_bit_cast(double, sign);
        const U64 m = shift == 64 ? 0 : sig_ >> shift;
        const U64 rest = shift == 64 ? sig_ : sig_ << (64 - shift);
        const U64 up = (rest > kIntegerBit) | ((rest == kIntegerBit) & m);
        return __builtin_bit_cast(double, sign | (m + up));
    }

    constexpr std::int64_t ToSigned(int bits) const {
        const U64 indefinite = U64{1} << (bits - 1);
        const int e = se_ & kMaxExponent;
        if (e < kBias) return 0;  // |x| < 1, zeros and subnormals included
        const int scale = e - kBias;
        // From 2^(bits - 1) on only the most negative integer fits, and it has the bits of the
        // indefinite value that everything else there gives.
        if (scale >= bits - 1) return static_cast<std::int64_t>(0 - indefinite);
        const U64 magnitude = sig_ >> (63 - scale);
        return static_cast<std::int64_t>(SignBit() ? 0 - magnitude : magnitude);
    }

    // Rounds hi (bit 63 set) with the bits below it in lo, at biased exponent `exponent`.
    static constexpr SoftExtended Round(U16 sign, int exponent, U64 hi, U64 lo) {
        if (exponent - 1u < kMaxExponent - 1u) [[likely]] {
            const U64 up = (lo >> 63) & (((lo << 1) != 0) | hi);
            hi += up;
            if (hi == 0) [[unlikely]] {
                hi = kIntegerBit;
                if (++exponent == kMaxExponent) return Infinity(sign);
            }
            return FromBits(hi, static_cast<U16>(sign | exponent));
        }
        return RoundOutOfRange(sign, exponent, hi, lo);
    }

    // Overflow to infinity, or a result below the normal range: shifted to the subnormal grid
    // and rounded there, once.
    [[gnu::noinline]] static constexpr SoftExtended RoundOutOfRange(U16 sign, int exponent, U64 hi,
                                                                    U64 lo) {
        if (exponent >= kMaxExponent) return Infinity(sign);
        const int shift = 1 - exponent;
        U64 sticky;
        if (shift >= 128) {
            sticky = 1;
            lo = hi = 0;
        } else if (shift >= 64) {
            sticky = lo != 0 || (shift > 64 && (hi << (128 - shift)) != 0);
            lo = shift == 64 ? hi : hi >> (shift - 64);
            hi = 0;
        } else {
            sticky = (lo << (64 - shift)) != 0;
            lo = (lo >> shift) | (hi << (64 - shift));
            hi >>= shift;
        }
        lo |= sticky;
        hi += (lo >> 63) & (((lo << 1) != 0) | hi);
        // A carry into bit 63 gives the smallest normal value.
        return FromBits(hi, static_cast<U16>(sign | (hi >> 63)));
    }

    // The NaN an operation with at least one NaN operand gives.
    static constexpr SoftExtended PropagateNaN(SoftExtended a, SoftExtended b) {
        if (!a.IsNaN()) return b.Quieted();
        if (!b.IsNaN()) return a.Quieted();
        const bool aQuiet = (a.sig_ & kQuietBit) != 0, bQuiet = (b.sig_ & kQuietBit) != 0;
        if (aQuiet != bQuiet) return aQuiet ? a : b;
        if (a.sig_ != b.sig_) return (a.sig_ > b.sig_ ? a : b).Quieted();
        return (a.SignBit() ? b : a).Quieted();
    }

    // A finite nonzero operand as exponent and a significand with bit 63 set; the exponent of a
    // subnormal goes below 1.
    static constexpr void Normalize(SoftExtended x, int& exponent, U64& significand) {
        exponent = x.Exponent();
        significand = x.sig_;
        if (exponent == 0) {
            const int shift = std::countl_zero(significand);
            significand <<= shift;
            exponent = 1 - shift;
        }
    }

    // a + b with b's sign word replaced by bSign (b's own sign for +, flipped for -).
    static constexpr SoftExtended Add(SoftExtended a, SoftExtended b, U16 bSign) {
        if (a.IsNormal() && b.IsNormal()) [[likely]] {
            return AddNormalized(a.se_ & kSign, a.Exponent(), a.sig_, bSign & kSign, b.Exponent(),
                                 b.sig_);
        }
        return AddSpecial(a, b, bSign);
    }

    [[gnu::noinline]] static constexpr SoftExtended AddSpecial(SoftExtended a, SoftExtended b,
                                                               U16 bSign) {
        if (a.IsNaN() || b.IsNaN()) return PropagateNaN(a, b);
        b.se_ = static_cast<U16>((b.se_ & kMaxExponent) | (bSign & kSign));
        if (a.IsInf()) return b.IsInf() && a.se_ != b.se_ ? DefaultNaN() : a;
        if (b.IsInf()) return b;
        if (b.sig_ == 0) {
            // -0 + -0 is -0; every other sum of zeros is +0.
            return a.sig_ == 0 ? FromBits(0, a.se_ & b.se_ & kSign) : a;
        }
        if (a.sig_ == 0) return b;
        int ea = 0, eb = 0;
        U64 ma = 0, mb = 0;
        Normalize(a, ea, ma);
        Normalize(b, eb, mb);
        return AddNormalized(a.se_ & kSign, ea, ma, b.se_ & kSign, eb, mb);
    }

    static constexpr SoftExtended AddNormalized(U16 sa, int ea, U64 ma, U16 sb, int eb, U64 mb) {
        if (ea < eb || (ea == eb && ma < mb)) {
            const U16 s = sa;
            sa = sb;
            sb = s;
            const int e = ea;
            ea = eb;
            eb = e;
            const U64 m = ma;
            ma = mb;
            mb = m;
        }
        // The smaller operand aligned to the larger one as hi:lo, its last bits beyond lo
        // folded into lo's lowest bit.
        const int d = ea - eb;
        U64 yh, yl;
        if (d == 0) {
            yh = mb;
            yl = 0;
        } else if (d < 64) {
            yh = mb >> d;
            yl = mb << (64 - d);
        } else if (d == 64) {
            yh = 0;
            yl = mb;
        } else if (d < 128) {
            yh = 0;
            yl = (mb >> (d - 64)) | ((mb << (128 - d)) != 0);
        } else {
            yh = 0;
            yl = 1;
        }
        U64 hi, lo;
        if (sa == sb) {
            hi = ma + yh;
            lo = yl;
            if (hi < ma) {  // carry out: one bit to the right
                lo = (lo >> 1) | (hi << 63) | (lo & 1);
                hi = (hi >> 1) | kIntegerBit;
                ++ea;
            }
            return Round(sa, ea, hi, lo);
        }
        lo = 0 - yl;
        hi = ma - yh - (yl != 0);
        if (hi == 0) {
            if (lo == 0) return FromBits(0, 0);  // exact cancellation gives +0
            hi = lo;
            lo = 0;
            ea -= 64;
        }
        const int shift = std::countl_zero(hi);
        if (shift != 0) {
            hi = (hi << shift) | (lo >> (64 - shift));
            lo <<= shift;
            ea -= shift;
        }
        return Round(sa, ea, hi, lo);
    }

    static constexpr SoftExtended Multiply(U16 sign, int ea, U64 ma, int eb, U64 mb) {
        const U128 p = static_cast<U128>(ma) * mb;
        U64 hi = static_cast<U64>(p >> 64), lo = static_cast<U64>(p);
        int exponent = ea + eb - kBias + 1;
        if ((hi >> 63) == 0) {
            hi = (hi << 1) | (lo >> 63);
            lo <<= 1;
            --exponent;
        }
        return Round(sign, exponent, hi, lo);
    }

    [[gnu::noinline]] static constexpr SoftExtended MultiplySpecial(SoftExtended a,
                                                                    SoftExtended b) {
        if (a.IsNaN() || b.IsNaN()) return PropagateNaN(a, b);
        const U16 sign = (a.se_ ^ b.se_) & kSign;
        if (a.IsInf() || b.IsInf())
            return a.sig_ == 0 || b.sig_ == 0 ? DefaultNaN() : Infinity(sign);
        if (a.sig_ == 0 || b.sig_ == 0) return FromBits(0, sign);
        int ea = 0, eb = 0;
        U64 ma = 0, mb = 0;
        Normalize(a, ea, ma);
        Normalize(b, eb, mb);
        return Multiply(sign, ea, ma, eb, mb);
    }

    // floor((2^128 - 1) / d) - 2^64 for 2^63 <= d < 2^64 (Möller and Granlund, "Improved
    // division by invariant integers", algorithm 2).
    static constexpr U64 Reciprocal(U64 d) {
        const U64 d0 = d & 1;
        const U64 d9 = d >> 55;
        const U64 d40 = (d >> 24) + 1;
        const U64 d63 = (d >> 1) + d0;
        const U64 v0 = soft_extended_detail::kReciprocalTable.v[d9 - 256];
        const U64 v1 = (v0 << 11) - ((v0 * v0 * d40) >> 40) - 1;
        const U64 v2 = (v1 << 13) + ((v1 * ((U64{1} << 60) - v1 * d40)) >> 47);
        const U64 e = ((v2 >> 1) & (0 - d0)) - v2 * d63;
        const U64 v3 = (v2 << 31) + static_cast<U64>((static_cast<U128>(v2) * e) >> 65);
        // v3 - ((v3 * d + d) >> 64) - d, the carry of the low half's sum taken by hand: the
        // 128-bit sum made the compiler widen the product and spill it.
        const U128 p = static_cast<U128>(v3) * d;
        const U64 low = static_cast<U64>(p);
        const U64 high = static_cast<U64>(p >> 64) + (low + d < low);
        return v3 - high - d;
    }

    // (u1:u0) / d for u1 < d, 2^63 <= d, with v = Reciprocal(d): quotient and remainder
    // (the same paper, algorithm 4).
    static constexpr U64 DivideByReciprocal(U64 u1, U64 u0, U64 d, U64 v, U64& remainder) {
        const U128 p = static_cast<U128>(v) * u1 + ((static_cast<U128>(u1) << 64) | u0);
        U64 q = static_cast<U64>(p >> 64) + 1;
        U64 r = u0 - q * d;
        if (r > static_cast<U64>(p)) {
            --q;
            r += d;
        }
        if (r >= d) [[unlikely]] {
            ++q;
            r -= d;
        }
        remainder = r;
        return q;
    }

    static constexpr SoftExtended Divide(U16 sign, int ea, U64 ma, int eb, U64 mb) {
        int exponent = ea - eb + kBias;
        // The numerator as ma * 2^63 or ma * 2^64, whichever makes a 64-bit quotient.
        U64 u1 = ma, u0 = 0;
        if (ma >= mb) {
            u1 = ma >> 1;
            u0 = ma << 63;
        } else {
            --exponent;
        }
        U64 r = 0;
        const U64 q = DivideByReciprocal(u1, u0, mb, Reciprocal(mb), r);
        // What lies below the quotient's last bit: the half by r against d - r, then whether
        // anything is left.
        const U64 rest = mb - r;
        const U64 lo = (static_cast<U64>(r >= rest) << 63) | ((r != 0) & (r != rest));
        return Round(sign, exponent, q, lo);
    }

    [[gnu::noinline]] static constexpr SoftExtended DivideSpecial(SoftExtended a, SoftExtended b) {
        if (a.IsNaN() || b.IsNaN()) return PropagateNaN(a, b);
        const U16 sign = (a.se_ ^ b.se_) & kSign;
        if (a.IsInf()) return b.IsInf() ? DefaultNaN() : Infinity(sign);
        if (b.IsInf()) return FromBits(0, sign);
        if (b.sig_ == 0) return a.sig_ == 0 ? DefaultNaN() : Infinity(sign);
        if (a.sig_ == 0) return FromBits(0, sign);
        int ea = 0, eb = 0;
        U64 ma = 0, mb = 0;
        Normalize(a, ea, ma);
        Normalize(b, eb, mb);
        return Divide(sign, ea, ma, eb, mb);
    }

    // The square root of m * 2^(exponent - 16383 - 63), m with bit 63 set.
    static SoftExtended SquareRoot(int exponent, U64 m) {
        // n = m * 2^64 or m * 2^63, whichever leaves an even power of two beside it; its root
        // lies in [2^63, 2^64).
        const int unbiased = exponent - kBias;
        const bool odd = (unbiased & 1) != 0;
        const U128 n = static_cast<U128>(m) << (odd ? 64 : 63);
        const int biased = (unbiased - (odd ? 127 : 126)) / 2 + kBias + 63;
        // 53 bits from the double root, good to some 2^12 units; one Newton step on the exact
        // residual then gives the root to far better than a unit.
        // n / 16, its significand cut to 53 bits, made from the bits; its root is a quarter of
        // the root, up to 2^62.
        const double sixteenth = __builtin_bit_cast(
            double, (U64{odd ? 1146u : 1145u} << 52) | ((m >> 11) & 0xFFFFFFFFFFFFFull));
        const double first = std::sqrt(sixteenth);
        // 2^15 / s for the step below, divided while the residual is being made rather than
        // after it.
        const double inverse = 0x1p13 / first;
        const U64 s =
            first < 0x1p62 ? static_cast<U64>(static_cast<std::int64_t>(first)) << 2 : ~U64{0};
        // n - s², of either sign, far within 2^79.
        const I128 residual = static_cast<I128>(n - static_cast<U128>(s) * s);
        // sqrt(n) - s lies within 2^13 of 0; the step gives it to within 2^-36 (the step's
        // three roundings, the residual's cut bits, and the Newton step's own excess of at
        // most 2^26 / 2^64). Moved by 2^13 + 1/2 it is positive, and its integer part is the
        // rounded root's distance from s - 2^13.
        const double shifted =
            static_cast<double>(static_cast<std::int64_t>(residual >> 16)) * inverse +
            (0x1p13 + 0.5);
        const std::int64_t whole = static_cast<std::int64_t>(shifted);
        const U64 nearest = s + static_cast<U64>(whole) - 0x2000;
        // The root is never a half, but it may lie closer to one than the step can tell: then
        // the exact residual decides.
        const double fraction = shifted - static_cast<double>(whole);
        if (fraction > 0x1p-30 && fraction < 1 - 0x1p-30) [[likely]] {
            return FromBits(nearest, static_cast<U16>(biased));
        }
        return SquareRootNearHalf(biased, n, nearest);
    }

    // The root of n rounded by its exact residual, from an estimate within a unit or two.
    [[gnu::noinline]] static constexpr SoftExtended SquareRootNearHalf(int biased, U128 n, U64 s) {
        // The largest n has a root just under 2^64 - 1/2, which an estimate may round past
        // 2^64.
        if (s == 0) s = ~U64{0};
        U128 r;
        for (;;) {
            const U128 sq = static_cast<U128>(s) * s;
            if (sq <= n) {
                r = n - sq;
                break;
            }
            --s;
        }
        while (r > 2 * static_cast<U128>(s)) {  // (s + 1)^2 <= n
            r -= 2 * static_cast<U128>(s) + 1;
            ++s;
        }
        // sqrt(n) > s + 1/2 exactly when n - s^2 > s; it is never s + 1/2 itself.
        const U64 lo = (static_cast<U64>(r > s) << 63) | (r != 0);
        return Round(0, biased, s, lo);
    }

    U64 sig_ = 0;
    U16 se_ = 0;
};

}  // namespace vib
