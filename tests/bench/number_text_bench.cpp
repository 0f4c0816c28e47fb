// Per call, on the same inputs: TextToReal against strtod, RealToText against
// snprintf("%.15g"). The ratios are printed at the end.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "runtime/extended.hpp"
#include "runtime/number_text.hpp"

namespace {

// Texts as users type them into the entry fields, and results as the fields show them.
const std::array<const char*, 8> Texts = {
    "2", "50", "0.001", "12.566370616", "1e-3", "-3.25", "78.9568352293341", "123456789"};
const std::array<double, 8> Values = {2.0,  0.318309886142228, 12.566370616, 78.9568352293341,
                                      1e-7, 628.3185308,       0.5,          123456789012345.0};

void TextToRealOurs(benchmark::State& state) {
    vib::EnsureExtendedPrecision();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(vib::TextToReal(Texts[i++ % Texts.size()]));
    }
}

void TextToRealStrtod(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(std::strtod(Texts[i++ % Texts.size()], nullptr));
    }
}

void RealToTextOurs(benchmark::State& state) {
    vib::EnsureExtendedPrecision();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(vib::RealToText(Values[i++ % Values.size()]));
    }
}

void RealToTextSnprintf(benchmark::State& state) {
    std::size_t i = 0;
    char buffer[64];
    for (auto _ : state) {
        std::snprintf(buffer, sizeof buffer, "%.15g", Values[i++ % Values.size()]);
        benchmark::DoNotOptimize(std::string(buffer));
    }
}

BENCHMARK(TextToRealOurs);
BENCHMARK(TextToRealStrtod);
BENCHMARK(RealToTextOurs);
BENCHMARK(RealToTextSnprintf);

// Collects the per-call times so the ratios can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) times_[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        Print("TextToReal / strtod", "TextToRealOurs", "TextToRealStrtod");
        Print("RealToText / snprintf(%.15g)", "RealToTextOurs", "RealToTextSnprintf");
    }

  private:
    void Print(const char* label, const std::string& ours, const std::string& peer) {
        if (times_.count(ours) && times_.count(peer) && times_[peer] > 0) {
            std::printf("ratio %s: %.2fx\n", label, times_[ours] / times_[peer]);
        }
    }
    std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    return 0;
}
