// The software extended type against the x87 unit, operation by operation, on seeded random
// and edge operands: + - * /, the square root, rounding to an integral value, the conversions
// from and to double, int32 and int64, and the comparisons. Every result must have the same
// bits as the unit's.
//   soft_extended_diff [--cases N] [--seed S] [--digest HEX] [--only NAME]
// prints the cases and the differences of each operation (the first few in full) and a digest
// of all the software results, and fails on any difference or on a digest other than HEX.
// --only runs just the operations whose name holds NAME ("sqrt", "to double", "int"), to
// repeat one at length; the digest then stands for nothing.
// Where there is no x87 unit only the digest is made: one that a run on x86 has checked case by
// case against the unit stands for the unit there. The operands come from integer arithmetic
// alone, the same on every machine.
#include <bit>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "runtime/extended.hpp"
#include "runtime/soft_extended.hpp"

namespace {

using vib::SoftExtended;
using U64 = std::uint64_t;
using U16 = std::uint16_t;

constexpr int kBias = SoftExtended::kBias;

struct Bits {
    U64 sig;
    U16 se;
};

long double Hardware(Bits b) {
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &b.sig, 8);
    std::memcpy(bytes + 8, &b.se, 2);
    long double x;
    std::memcpy(&x, bytes, sizeof x);
    return x;
}
Bits BitsOf(long double x) {
    Bits b;
    std::memcpy(&b.sig, &x, 8);
    std::memcpy(&b.se, reinterpret_cast<const unsigned char*>(&x) + 8, 2);
    return b;
}
SoftExtended Soft(Bits b) {
    return SoftExtended::FromBits(b.sig, b.se);
}
Bits BitsOf(SoftExtended x) {
    return {x.Significand(), x.SignExponent()};
}
U64 DoubleBits(double d) {
    U64 u;
    std::memcpy(&u, &d, 8);
    return u;
}
double DoubleFrom(U64 u) {
    double d;
    std::memcpy(&d, &u, 8);
    return d;
}

// splitmix64: small, fast and the same everywhere.
class Random {
  public:
    explicit Random(U64 seed) : state_(seed) {}
    U64 Next() {
        U64 z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 <= result < n
    U64 Below(U64 n) { return Next() % n; }
    int Between(int lo, int hi) {
        return lo + static_cast<int>(Below(static_cast<U64>(hi - lo + 1)));
    }
    bool OneIn(U64 n) { return Below(n) == 0; }

  private:
    U64 state_;
};

// Significands whose shape provokes ties, carries and cancellation.
U64 Significand(Random& r) {
    switch (r.Below(10)) {
        case 0:
            return SoftExtended::kIntegerBit;
        case 1:
            return ~U64{0};
        case 2:
            return SoftExtended::kIntegerBit | (r.Next() & 0xFF);
        case 3:
            return ~U64{0} - (r.Next() & 0xFF);
        case 4: {  // few significant bits: products and sums land on halves
            const int keep = r.Between(1, 64);
            return (r.Next() | SoftExtended::kIntegerBit) & (~U64{0} << (64 - keep));
        }
        case 5: {  // a run of ones or zeros from some bit on
            const int at = r.Between(0, 62);
            const U64 low = (U64{1} << at) - 1;
            return SoftExtended::kIntegerBit | (r.OneIn(2) ? low : (r.Next() & ~low));
        }
        case 6: {  // at the boundaries of the divider's first reciprocal table
            const U64 edge = static_cast<U64>(r.Between(257, 512)) << 55;
            return edge - 1 - (r.OneIn(2) ? r.Below(256) : (U64{1} << 55) - 1 - r.Below(256));
        }
        default:
            return r.Next() | SoftExtended::kIntegerBit;
    }
}

Bits Nan(Random& r) {
    const U16 sign = r.OneIn(2) ? 0x8000 : 0;
    switch (r.Below(5)) {
        case 0:
            return {0xC000000000000000ull, static_cast<U16>(sign | 0x7FFF)};  // default NaN
        case 1:                                                               // signalling
            return {SoftExtended::kIntegerBit | ((r.Next() >> 2) | 1),
                    static_cast<U16>(sign | 0x7FFF)};
        case 2:  // a payload of few bits, so that two NaNs often tie
            return {0xC000000000000000ull | (r.Next() & 3), static_cast<U16>(sign | 0x7FFF)};
        default:
            return {0xC000000000000000ull | (r.Next() >> 2), static_cast<U16>(sign | 0x7FFF)};
    }
}

// A valid encoding: no unnormals, pseudo-denormals, pseudo-NaNs or pseudo-infinities.
Bits Any(Random& r) {
    const U16 sign = r.OneIn(2) ? 0x8000 : 0;
    int e;
    switch (r.Below(20)) {
        case 0:
            return {0, sign};
        case 1:
            return {SoftExtended::kIntegerBit, static_cast<U16>(sign | 0x7FFF)};
        case 2:
            return Nan(r);
        case 3:
        case 4: {  // subnormal
            const U64 s = Significand(r) >> r.Between(1, 63);
            return {s != 0 ? s : 1, sign};
        }
        case 5:
            e = r.Between(1, 80);
            break;
        case 6:
            e = r.Between(0x7FFE - 80, 0x7FFE);
            break;
        case 7:  // around the double's subnormals and its largest values
            e = r.OneIn(2) ? r.Between(kBias - 1022 - 70, kBias - 1022 + 3)
                           : r.Between(kBias + 1023 - 3, kBias + 1024);
            break;
        case 8:
        case 9:
        case 10:  // where integers and rounding to integers live
            e = r.Between(kBias - 3, kBias + 65);
            break;
        case 11:
        case 12:
        case 13:
        case 14:
            e = r.Between(kBias - 70, kBias + 70);
            break;
        default:
            e = r.Between(1, 0x7FFE);
            break;
    }
    return {Significand(r), static_cast<U16>(sign | e)};
}

// A second operand: independent, or near the first (cancellation, exponent steps that cross the
// significand's width), or placing the result near the ends of the range.
Bits Partner(Random& r, Bits a, char op) {
    const int ea = a.se & 0x7FFF;
    if (ea == 0 || ea == 0x7FFF || r.OneIn(3)) return Any(r);
    const U16 sign = r.OneIn(2) ? 0x8000 : 0;
    switch (r.Below(4)) {
        case 0: {  // the same value or a neighbour
            const U64 delta = r.Below(4);
            U64 s = r.OneIn(2) ? a.sig + delta : a.sig - delta;
            if ((s >> 63) == 0) s = a.sig;
            return {s, static_cast<U16>(sign | ea)};
        }
        case 1: {  // an exponent step around the width of a significand
            const int step = r.Between(-2, 130);
            const int e = r.OneIn(2) ? ea - step : ea + step;
            if (e < 1 || e > 0x7FFE) return Any(r);
            return {Significand(r), static_cast<U16>(sign | e)};
        }
        default: {
            // * and / give results near the top or the bottom of the range (overflow, the
            // subnormals) or near 1; + and - get operands of a like size.
            int target = r.OneIn(3)   ? r.Between(-70, 5)
                         : r.OneIn(2) ? r.Between(0x7FFE - 3, 0x7FFE + 2)
                                      : kBias;
            int e = ea;
            if (op == '*') e = target - ea + kBias;
            if (op == '/') e = ea - target + kBias;
            if (op == '+') e = ea + r.Between(-3, 3);
            if (e < 1 || e > 0x7FFE) return Any(r);
            return {Significand(r), static_cast<U16>(sign | e)};
        }
    }
}

double AnyDouble(Random& r) {
    switch (r.Below(6)) {
        case 0:
            return DoubleFrom(r.Next());
        case 1: {  // subnormal
            const U64 f = r.Next() >> r.Between(12, 63);
            return DoubleFrom((r.OneIn(2) ? 0x8000000000000000ull : 0) | f);
        }
        case 2:  // NaNs, signalling and quiet, and infinities
            return DoubleFrom((r.Next() & 0x800FFFFFFFFFFFFFull) | 0x7FF0000000000000ull);
        case 3:
            return r.OneIn(2) ? 0.0 : -0.0;
        default: {
            const double whole =
                static_cast<double>(static_cast<std::int64_t>(r.Next()) >> r.Between(0, 63));
            return whole * std::ldexp(1.0, r.Between(-60, 60));
        }
    }
}

std::int64_t AnyInteger(Random& r) {
    switch (r.Below(4)) {
        case 0: {
            const auto power = static_cast<std::int64_t>(0x8000000000000000ull >> r.Between(0, 63));
            return r.OneIn(2) ? -power : power;
        }
        case 1:
            return r.OneIn(2) ? INT64_MIN : INT64_MAX;
        default:
            return static_cast<std::int64_t>(r.Next()) >> r.Between(0, 63);
    }
}

// Values around the edges of conversions to integers: halves, the int32 and int64 limits.
Bits NearInteger(Random& r) {
    if (r.OneIn(4)) return Any(r);
    const U16 sign = r.OneIn(2) ? 0x8000 : 0;
    const int e = r.Between(kBias - 2, kBias + 64);
    U64 s = Significand(r);
    if (r.OneIn(3)) {
        // exactly an integer and a half, or a neighbour of it
        const int fractionBits = kBias + 63 - e;
        if (fractionBits >= 1 && fractionBits <= 63) {
            s = (s & (~U64{0} << fractionBits)) | (U64{1} << (fractionBits - 1));
            s += r.Below(3) - 1;
            s |= SoftExtended::kIntegerBit;
        }
    }
    return {s, static_cast<U16>(sign | e)};
}

std::string Show(Bits b) {
    char text[40];
    std::snprintf(text, sizeof text, "%04x:%016" PRIx64, b.se, b.sig);
    return text;
}
std::string Show(U64 v) {
    char text[40];
    std::snprintf(text, sizeof text, "%016" PRIx64, v);
    return text;
}

// Each case's software result goes into the digest; where there is a unit to compare with, its
// result must have the same bits.
class Checker {
  public:
    Checker(bool compare) : compare_(compare) {}

    struct Tally {
        const char* name;
        U64 cases = 0;
        U64 differences = 0;
    };

    Tally& Begin(const char* name) { return tallies_.emplace_back(Tally{name}); }

    // The tallies so far, on stderr at once: a long run stopped early still tells what it did.
    void Progress() const {
        for (std::size_t i = shown_; i < tallies_.size(); ++i) {
            const Tally& t = tallies_[i];
            std::fprintf(stderr, "done: %s, %" PRIu64 " cases, %" PRIu64 " differences\n", t.name,
                         t.cases, t.differences);
        }
        shown_ = tallies_.size();
        std::fflush(stderr);
    }

    // `describe` makes the text of a difference, only when there is one.
    template <class Hardware, class Describe>
    void Check(Tally& t, U64 soft1, U64 soft2, Hardware hardware, Describe describe) {
        ++t.cases;
        Mix(soft1);
        Mix(soft2);
        if (!compare_) return;
        const auto [h1, h2] = hardware();
        if (h1 == soft1 && h2 == soft2) return;
        if (++t.differences <= 5) std::printf("  %s: %s\n", t.name, describe().c_str());
    }

    bool Report() const {
        U64 differences = 0;
        for (const Tally& t : tallies_) {
            if (compare_) {
                std::printf("%-18s %12" PRIu64 " cases %8" PRIu64 " differences\n", t.name, t.cases,
                            t.differences);
            } else {
                std::printf("%-18s %12" PRIu64 " cases\n", t.name, t.cases);
            }
            differences += t.differences;
        }
        std::printf("digest %016" PRIx64 "\n", digest_);
        return differences == 0;
    }
    U64 Digest() const { return digest_; }

  private:
    void Mix(U64 v) {
        digest_ ^= v;
        digest_ *= 0x100000001B3ull;
        digest_ ^= digest_ >> 29;
    }

    bool compare_;
    std::deque<Tally> tallies_;  // Begin hands out references that later Begins must keep
    mutable std::size_t shown_ = 0;
    U64 digest_ = 0xCBF29CE484222325ull;
};

struct Pair {
    U64 first, second;
};
Pair Of(Bits b) {
    return {b.sig, b.se};
}

long double HardwareSqrt(long double x) {
#if VIBCONV_HAS_X87
    __asm__("fsqrt" : "+t"(x));
    return x;
#else
    return x;
#endif
}

// An operand whose root lies a hair from a half, where rounding the root is hardest: for an
// odd j and a small c with j^2 = c modulo 2^bits, 4n = j^2 - c makes sqrt(n) about
// j/2 - c/(4j). The root j of c (c = 1 modulo 8) is found a bit at a time.
Bits NearHalfRoot(Random& g) {
    __extension__ typedef unsigned __int128 U128;
    const bool oddExponent = g.OneIn(2);
    const int bits = oddExponent ? 66 : 65;  // 4n = m * 2^66 or m * 2^65
    const std::int64_t c = 1 + 8 * (static_cast<std::int64_t>(g.Below(32)) - 16);
    const U128 modulus = U128{1} << bits;
    U128 j = 1;
    for (int i = 3; i < bits; ++i) {
        if (((j * j - static_cast<U128>(c)) >> i) & 1) j += U128{1} << (i - 1);
    }
    // c has four such roots: j, -j, and both moved by 2^(bits - 1).
    if (g.OneIn(2)) j = modulus - j;
    if (g.OneIn(2)) j = (j + (modulus >> 1)) & (modulus - 1);
    // m = (j^2 - c) / 2^bits, exact, with j = h * 2^64 + l.
    const U64 h = static_cast<U64>(j >> 64), l = static_cast<U64>(j);
    const U128 square = static_cast<U128>(l) * l;
    const U128 cross = static_cast<U128>(2 * h) * l;
    U128 low = square + (cross << 64);
    U128 top = U128{h * h} + (cross >> 64) + (low < square);
    if (c >= 0) {
        top -= low < static_cast<U128>(c);
        low -= static_cast<U128>(c);
    } else {
        low += static_cast<U128>(-c);
        top += low < static_cast<U128>(-c);
    }
    if ((top >> (bits - 64)) != 0) return Any(g);
    const U64 m = static_cast<U64>(top << (128 - bits)) | static_cast<U64>(low >> bits);
    if ((m >> 63) == 0) return Any(g);
    const int e = kBias + 2 * g.Between(-8000, 8000) + (oddExponent ? 1 : 0);
    return Bits{m, static_cast<U16>(e)};
}

Bits SquareCandidate(Random& g) {
    if (g.OneIn(4)) return NearHalfRoot(g);
    if (g.OneIn(3)) {  // an exact square, or a neighbour of one
        const U64 root = (g.Next() >> 32) | 0x80000000ull;
        U64 square = root * root;
        square <<= std::countl_zero(square);
        square += g.Below(3) - 1;
        if ((square >> 63) == 0) square = root * root << 1;
        return Bits{square, static_cast<U16>(g.Between(1, 0x7FFE))};
    }
    return Any(g);
}

}  // namespace

int main(int argc, char** argv) {
    U64 cases = 1000000;
    U64 seed = 1;
    const char* expected = nullptr;
    std::string_view only;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view flag = argv[i];
        if (flag == "--cases") cases = std::strtoull(argv[i + 1], nullptr, 10);
        if (flag == "--seed") seed = std::strtoull(argv[i + 1], nullptr, 10);
        if (flag == "--digest") expected = argv[i + 1];
        if (flag == "--only") only = argv[i + 1];
    }
    vib::EnsureExtendedPrecision();
    Random r(seed);
    Checker check(VIBCONV_HAS_X87 != 0);
    std::printf("soft_extended_diff: %" PRIu64 " cases per operation, seed %" PRIu64 "%s\n", cases,
                seed, VIBCONV_HAS_X87 ? "" : " (no x87 unit here: digest only)");

    auto casesOf = [&](std::string_view name) {
        return name.find(only) != std::string_view::npos ? cases : 0;
    };

    auto binary = [&](const char* name, char op, auto hardware, auto soft) {
        Checker::Tally& t = check.Begin(name);
        const U64 count = casesOf(name);
        for (U64 i = 0; i < count; ++i) {
            const Bits a = Any(r);
            const Bits b = Partner(r, a, op);
            const Bits s = BitsOf(soft(Soft(a), Soft(b)));
            check.Check(
                t, s.sig, s.se, [&] { return Of(BitsOf(hardware(Hardware(a), Hardware(b)))); },
                [&] {
                    return Show(a) + " " + Show(b) + ": x87 " +
                           Show(BitsOf(hardware(Hardware(a), Hardware(b)))) + ", soft " + Show(s);
                });
        }
        check.Progress();
    };
    binary(
        "add", '+', [](long double a, long double b) { return a + b; },
        [](SoftExtended a, SoftExtended b) { return a + b; });
    binary(
        "subtract", '+', [](long double a, long double b) { return a - b; },
        [](SoftExtended a, SoftExtended b) { return a - b; });
    binary(
        "multiply", '*', [](long double a, long double b) { return a * b; },
        [](SoftExtended a, SoftExtended b) { return a * b; });
    binary(
        "divide", '/', [](long double a, long double b) { return a / b; },
        [](SoftExtended a, SoftExtended b) { return a / b; });

    auto unary = [&](const char* name, auto operand, auto hardware, auto soft) {
        Checker::Tally& t = check.Begin(name);
        const U64 count = casesOf(name);
        for (U64 i = 0; i < count; ++i) {
            const Bits a = operand(r);
            const Bits s = BitsOf(soft(Soft(a)));
            check.Check(
                t, s.sig, s.se, [&] { return Of(BitsOf(hardware(Hardware(a)))); },
                [&] {
                    return Show(a) + ": x87 " + Show(BitsOf(hardware(Hardware(a)))) + ", soft " +
                           Show(s);
                });
        }
        check.Progress();
    };
    unary("sqrt", SquareCandidate, HardwareSqrt, [](SoftExtended a) { return a.Sqrt(); });
    unary(
        "round to integral", NearInteger, [](long double a) { return std::rint(a); },
        [](SoftExtended a) { return a.RoundToIntegral(); });

    {
        Checker::Tally& t = check.Begin("from double");
        const U64 count = casesOf("from double");
        for (U64 i = 0; i < count; ++i) {
            const double d = AnyDouble(r);
            const Bits s = BitsOf(SoftExtended(d));
            check.Check(
                t, s.sig, s.se, [&] { return Of(BitsOf(static_cast<long double>(d))); },
                [&] {
                    return Show(DoubleBits(d)) + ": x87 " +
                           Show(BitsOf(static_cast<long double>(d))) + ", soft " + Show(s);
                });
        }
        check.Progress();
    }
    {
        Checker::Tally& t = check.Begin("to double");
        const U64 count = casesOf("to double");
        for (U64 i = 0; i < count; ++i) {
            Bits a = Any(r);
            if (r.OneIn(2) && (a.se & 0x7FFF) != 0x7FFF) {  // the double's ties and its subnormals
                a.se = static_cast<U16>((a.se & 0x8000) |
                                        r.Between(kBias - 1022 - 66, kBias - 1022 + 2));
                if (r.OneIn(2)) a.sig = (a.sig & ~U64{0x7FF}) | 0x400;
                a.sig |= SoftExtended::kIntegerBit;
            }
            const U64 s = DoubleBits(static_cast<double>(Soft(a)));
            const auto hardware = [&] { return DoubleBits(static_cast<double>(Hardware(a))); };
            check.Check(
                t, s, 0,
                [&] {
                    return Pair{hardware(), 0};
                },
                [&] { return Show(a) + ": x87 " + Show(hardware()) + ", soft " + Show(s); });
        }
        check.Progress();
    }
    {
        Checker::Tally& t32 = check.Begin("from int32");
        Checker::Tally& t64 = check.Begin("from int64");
        const U64 count = casesOf("from int");
        for (U64 i = 0; i < count; ++i) {
            const std::int64_t v = AnyInteger(r);
            const auto v32 = static_cast<std::int32_t>(v >> (r.OneIn(2) ? 32 : 0));
            const Bits s32 = BitsOf(SoftExtended(v32));
            check.Check(
                t32, s32.sig, s32.se, [&] { return Of(BitsOf(static_cast<long double>(v32))); },
                [&] { return std::to_string(v32) + ": soft " + Show(s32); });
            const Bits s64 = BitsOf(SoftExtended(v));
            check.Check(
                t64, s64.sig, s64.se, [&] { return Of(BitsOf(static_cast<long double>(v))); },
                [&] { return std::to_string(v) + ": soft " + Show(s64); });
        }
        check.Progress();
    }
    {
        Checker::Tally& t32 = check.Begin("to int32");
        Checker::Tally& t64 = check.Begin("to int64");
        const U64 count = casesOf("to int");
        for (U64 i = 0; i < count; ++i) {
            const Bits a = NearInteger(r);
            const auto s32 = static_cast<std::int32_t>(Soft(a));
            const auto s64 = static_cast<std::int64_t>(Soft(a));
            check.Check(
                t32, static_cast<U64>(s32), 0,
                [&] {
                    return Pair{static_cast<U64>(static_cast<std::int32_t>(Hardware(a))), 0};
                },
                [&] { return Show(a) + ": soft " + std::to_string(s32); });
            check.Check(
                t64, static_cast<U64>(s64), 0,
                [&] {
                    return Pair{static_cast<U64>(static_cast<std::int64_t>(Hardware(a))), 0};
                },
                [&] { return Show(a) + ": soft " + std::to_string(s64); });
        }
        check.Progress();
    }
    {
        Checker::Tally& t = check.Begin("compare");
        const U64 count = casesOf("compare");
        auto outcomes = [](auto a, auto b) {
            return static_cast<U64>((a == b) | (a != b) << 1 | (a < b) << 2 | (a <= b) << 3 |
                                    (a > b) << 4 | (a >= b) << 5);
        };
        for (U64 i = 0; i < count; ++i) {
            const Bits a = Any(r);
            const Bits b = r.OneIn(4)
                               ? Bits{a.sig, static_cast<U16>(a.se ^ (r.OneIn(2) ? 0x8000 : 0))}
                               : Partner(r, a, '+');
            const U64 s = outcomes(Soft(a), Soft(b));
            check.Check(
                t, s, 0,
                [&] {
                    return Pair{outcomes(Hardware(a), Hardware(b)), 0};
                },
                [&] { return Show(a) + " " + Show(b) + ": soft " + std::to_string(s); });
        }
        check.Progress();
    }

    bool ok = check.Report();
    if (expected != nullptr && std::strtoull(expected, nullptr, 16) != check.Digest()) {
        std::printf("the digest should be %s\n", expected);
        ok = false;
    }
    return ok ? 0 : 1;
}
