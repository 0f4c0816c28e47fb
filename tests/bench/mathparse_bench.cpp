// One-shot evaluation of the conversion formulas (and a longer one with functions) by a
// MathParse element, against muparser parsing and evaluating the same text in the same run.
// Both sides start from the text every time: Calculate reads the formula anew by design, and
// muparser gets SetExpr + Eval. The speed-ups (from CPU time, which a busy machine disturbs
// less than wall time) are printed at the end.
#include <benchmark/benchmark.h>
#include <muParser.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "elements/mathparse/math_parse.hpp"

namespace {

struct BenchSource : vib::Element {
    double value = 0;
    void Value(vib::TData& data, std::uint16_t) { vib::MakeReal(data, value); }
};

struct Formula {
    const char* name;
    const char* ours;
    const char* peer;  // the same text with %1, %2 named a, f
};

const std::vector<Formula>& Formulas() {
    static const std::vector<Formula> formulas = {
        {"DisplacementFromDisplacement", "%1 ", "a "},
        {"VelocityFromDisplacement", "2.0 * %1 * %2 * 3.141592654", "2.0 * a * f * 3.141592654"},
        {"AccelerationFromDisplacement", "4.0 * %1 * %2 * 3.141592654 * %2 * 3.141592654",
         "4.0 * a * f * 3.141592654 * f * 3.141592654"},
        {"DisplacementFromVelocity", "%1 / %2 / 3.141592654 / 2.0", "a / f / 3.141592654 / 2.0"},
        {"VelocityFromVelocity", "%1", "a"},
        {"AccelerationFromVelocity", "2.0 * %1 * %2 * 3.141592654", "2.0 * a * f * 3.141592654"},
        {"DisplacementFromAcceleration", "%1 /  %2 / %2 / 4.0 / 3.141592654 / 3.141592654",
         "a /  f / f / 4.0 / 3.141592654 / 3.141592654"},
        {"VelocityFromAcceleration", "%1 /  %2 /  2.0 / 3.141592654 ",
         "a /  f /  2.0 / 3.141592654 "},
        {"AccelerationFromAcceleration", "%1 ", "a "},
        {"Functions",
         "sqrt(%1 * %1 + 1) * sin(%2 / 10) + cos(%1) * abs(%2 - 3) + exp(%1 / 100) - "
         "ln(%2 + 1) + min(%1, %2, 4) + max(1, %1) + (%1 + 2) ^ 3",
         "sqrt(a * a + 1) * sin(f / 10) + cos(a) * abs(f - 3) + exp(a / 100) - "
         "ln(f + 1) + min(a, f, 4) + max(1, a) + (a + 2) ^ 3"},
    };
    return formulas;
}

void Ours(benchmark::State& state, const Formula& formula) {
    vib::EnableDelivery();
    BenchSource amplitude, frequency;
    amplitude.value = 0.001;
    frequency.value = 50;
    vib::MathParse m;
    m.SetArgumentCount(2);
    m.SetFormula(formula.ours);
    m.RealResult = true;
    m.SetDefaultValue(0.0);
    m.SetAnglesInDegrees(false);
    m.Argument(1) = vib::MakeLink<&BenchSource::Value>(amplitude, 0);
    m.Argument(2) = vib::MakeLink<&BenchSource::Value>(frequency, 0);
    for (auto _ : state) {
        vib::TData data;
        m.Calculate(data, 0);
        benchmark::DoNotOptimize(data.RealValue);
    }
    if (m.ErrorCode() != -1) state.SkipWithError("formula failed");
}

void Peer(benchmark::State& state, const Formula& formula) {
    mu::Parser parser;
    double a = 0.001, f = 50;
    parser.DefineVar("a", &a);
    parser.DefineVar("f", &f);
    for (auto _ : state) {
        parser.SetExpr(formula.peer);
        double value = parser.Eval();
        benchmark::DoNotOptimize(value);
    }
}

class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) times_[run.benchmark_name()] = run.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        double worst = 0;
        for (const Formula& f : Formulas()) {
            const std::string ours = std::string("MathParse/") + f.name;
            const std::string peer = std::string("muparser/") + f.name;
            if (!times_.count(ours) || !times_.count(peer) || times_[ours] <= 0) continue;
            const double ratio = times_[peer] / times_[ours];
            std::printf("ratio %s: MathParse is %.2fx faster than muparser\n", f.name, ratio);
            if (worst == 0 || ratio < worst) worst = ratio;
        }
        if (worst > 0) std::printf("ratio worst: %.2fx\n", worst);
    }

  private:
    std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
    for (const Formula& f : Formulas()) {
        benchmark::RegisterBenchmark((std::string("MathParse/") + f.name).c_str(), Ours, f);
        benchmark::RegisterBenchmark((std::string("muparser/") + f.name).c_str(), Peer, f);
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    return 0;
}
