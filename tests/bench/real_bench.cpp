// The software extended type against the x87 unit, operation by operation, in the same run:
// each operation alone (independent operations over arrays, so that they may overlap) and in a
// dependent chain (each result is the next operand, so that every step waits for the one
// before). Prints, after the usual table, the software type's time as a multiple of the unit's
// (from CPU time) for each operation, and the worst of each kind.
//   real_bench [google benchmark flags]
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "runtime/soft_extended.hpp"

namespace {

using vib::SoftExtended;
using Hard = long double;

constexpr int kCount = 1024;

// splitmix64, so that both types get the same operands.
std::uint64_t Next(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Normal operands of ordinary size, as the conversions meet them: (0.5, 2) times 2^[-20, 20],
// both signs.
std::vector<double> Operands(std::uint64_t seed) {
    std::vector<double> v(kCount);
    for (double& x : v) {
        const std::uint64_t r = Next(seed);
        const double m = 1.0 + static_cast<double>(r >> 11) * 0x1p-53;
        x = m * static_cast<double>(std::int64_t{1} << ((r & 31) % 21)) /
            static_cast<double>(std::int64_t{1} << ((r >> 5 & 31) % 21));
        if (r & 64) x = -x;
    }
    return v;
}

template <class T>
std::vector<T> Widened(const std::vector<double>& v) {
    std::vector<T> out;
    for (double x : v) out.push_back(static_cast<T>(x));
    return out;
}

template <class T>
T Root(T x) {
    if constexpr (std::is_same_v<T, SoftExtended>) {
        return x.Sqrt();
    } else {
        __asm__("fsqrt" : "+t"(x));
        return x;
    }
}

template <class T>
T Magnitude(T x) {
    return x < T(0.0) ? -x : x;
}

enum class Op {
    Add,
    Subtract,
    Multiply,
    Divide,
    Sqrt,
    FromDouble,
    ToDouble,
    FromInt32,
    ToInt32,
    FromInt64,
    ToInt64,
    Compare
};

// A conversion's chain is the round trip through the other type with an addition between, so
// only one of each pair has one.
struct OpName {
    Op op;
    const char* name;
    bool chain;
};
constexpr OpName kOps[] = {
    {Op::Add, "add", true},
    {Op::Subtract, "subtract", true},
    {Op::Multiply, "multiply", true},
    {Op::Divide, "divide", true},
    {Op::Sqrt, "sqrt", true},
    {Op::FromDouble, "from_double", false},
    {Op::ToDouble, "to_double", false},
    {Op::FromInt32, "from_int32", false},
    {Op::ToInt32, "to_int32", false},
    {Op::FromInt64, "from_int64", false},
    {Op::ToInt64, "to_int64", false},
    {Op::Compare, "compare", true},
    {Op::ToDouble, "double_round_trip", true},
    {Op::ToInt32, "int32_round_trip", true},
    {Op::ToInt64, "int64_round_trip", true},
};

template <class T>
void Alone(benchmark::State& state, Op op) {
    const std::vector<double> da = Operands(1), db = Operands(2);
    const std::vector<T> a = Widened<T>(da), b = Widened<T>(db);
    std::vector<std::int32_t> i32(kCount);
    std::vector<std::int64_t> i64(kCount);
    // Operands of to_int64 past the int32 range, scaled before the clock runs.
    std::vector<T> wide(kCount);
    for (int i = 0; i < kCount; ++i) {
        i32[i] = static_cast<std::int32_t>(da[i] * 1e4);
        i64[i] = static_cast<std::int64_t>(da[i] * 1e12);
        wide[i] = a[i] * T(1e6);
    }
    std::vector<T> out(kCount);
    std::vector<double> outDouble(kCount);
    std::vector<std::int64_t> outInt(kCount);
    for (auto _ : state) {
        switch (op) {
            case Op::Add:
                for (int i = 0; i < kCount; ++i) out[i] = a[i] + b[i];
                break;
            case Op::Subtract:
                for (int i = 0; i < kCount; ++i) out[i] = a[i] - b[i];
                break;
            case Op::Multiply:
                for (int i = 0; i < kCount; ++i) out[i] = a[i] * b[i];
                break;
            case Op::Divide:
                for (int i = 0; i < kCount; ++i) out[i] = a[i] / b[i];
                break;
            case Op::Sqrt:
                for (int i = 0; i < kCount; ++i) out[i] = Root(Magnitude(a[i]));
                break;
            case Op::FromDouble:
                for (int i = 0; i < kCount; ++i) out[i] = static_cast<T>(da[i]);
                break;
            case Op::ToDouble:
                for (int i = 0; i < kCount; ++i) outDouble[i] = static_cast<double>(a[i]);
                break;
            case Op::FromInt32:
                for (int i = 0; i < kCount; ++i) out[i] = static_cast<T>(i32[i]);
                break;
            case Op::ToInt32:
                for (int i = 0; i < kCount; ++i) outInt[i] = static_cast<std::int32_t>(a[i]);
                break;
            case Op::FromInt64:
                for (int i = 0; i < kCount; ++i) out[i] = static_cast<T>(i64[i]);
                break;
            case Op::ToInt64:
                for (int i = 0; i < kCount; ++i) outInt[i] = static_cast<std::int64_t>(wide[i]);
                break;
            case Op::Compare:
                for (int i = 0; i < kCount; ++i) outInt[i] = (a[i] < b[i]) + (a[i] == b[i]);
                break;
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::DoNotOptimize(outDouble.data());
        benchmark::DoNotOptimize(outInt.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

// Each step's operand depends on the step before; the constants keep the values bounded.
template <class T>
void Chain(benchmark::State& state, Op op) {
    const std::vector<double> dc = Operands(3);
    std::vector<T> c = Widened<T>(dc), inverse(kCount);
    for (int i = 0; i < kCount; ++i) inverse[i] = T(1.0) / c[i];
    T x;
    double d;
    std::int64_t n;
    for (auto _ : state) {
        // Each round starts afresh, so that no value drifts out of its ordinary range.
        x = T(1.5);
        d = 1.5;
        n = 3;
        switch (op) {
            case Op::Add:
                for (int i = 0; i < kCount; i += 2) x = (x + c[i]) + c[i + 1];
                break;
            case Op::Subtract:
                for (int i = 0; i < kCount; i += 2) x = (x - c[i]) - c[i + 1];
                break;
            case Op::Multiply:
                for (int i = 0; i < kCount; ++i) x = x * c[i] * inverse[i];
                break;
            case Op::Divide:
                for (int i = 0; i < kCount; ++i) x = x / c[i] / inverse[i];
                break;
            case Op::Sqrt:
                for (int i = 0; i < kCount; ++i) x = Root(x + T(1.25));
                break;
            case Op::ToDouble:
                for (int i = 0; i < kCount; ++i) d = static_cast<double>(static_cast<T>(d) + c[i]);
                break;
            case Op::ToInt32:
                for (int i = 0; i < kCount; ++i) {
                    n = static_cast<std::int32_t>(static_cast<T>(static_cast<std::int32_t>(n)) +
                                                  c[i]);
                }
                break;
            case Op::ToInt64:
                for (int i = 0; i < kCount; ++i) {
                    n = static_cast<std::int64_t>(static_cast<T>(n) + c[i]);
                }
                break;
            case Op::Compare:
                // a running maximum of magnitudes
                for (int i = 0; i < kCount; ++i) x = x < c[i] ? c[i] : -c[i] < x ? x : -c[i];
                break;
            default:
                break;
        }
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(d);
        benchmark::DoNotOptimize(n);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) times_[run.benchmark_name()] = run.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n");  // after the table's last colour code
        for (const char* kind : {"alone", "chain"}) {
            double worst = 0;
            for (const OpName& o : kOps) {
                const std::string soft = std::string("soft/") + kind + "/" + o.name;
                const std::string x87 = std::string("x87/") + kind + "/" + o.name;
                if (!times_.count(soft) || !times_.count(x87) || times_[x87] <= 0) continue;
                const double ratio = times_[soft] / times_[x87];
                std::printf("ratio %s %s: the software type takes %.2fx the x87's time\n", kind,
                            o.name, ratio);
                if (ratio > worst) worst = ratio;
            }
            if (worst > 0) std::printf("ratio worst %s: %.2fx\n", kind, worst);
        }
    }

  private:
    std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
    for (const OpName& o : kOps) {
        const std::string name = o.name;
        if (!name.ends_with("round_trip")) {
            benchmark::RegisterBenchmark(("x87/alone/" + name).c_str(), Alone<Hard>, o.op);
            benchmark::RegisterBenchmark(("soft/alone/" + name).c_str(), Alone<SoftExtended>, o.op);
        }
        if (o.chain) {
            benchmark::RegisterBenchmark(("x87/chain/" + name).c_str(), Chain<Hard>, o.op);
            benchmark::RegisterBenchmark(("soft/chain/" + name).c_str(), Chain<SoftExtended>, o.op);
        }
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    return 0;
}
