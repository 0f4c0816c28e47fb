// Cost of the element network per user action, against a floor measured in the same run: the
// nine formulas computed directly in C++ and the three results turned into text.
//   app_bench [google benchmark flags]
// prints, after the usual table, each action's time as a multiple of the floor.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "elements/visual/visual_element.hpp"
#include "runtime/number_text.hpp"
#include "tests/app/converter_window.hpp"

namespace vib::testing {
namespace {

// Each evaluator step: operands widened, computed in extended precision, rounded to double.
double Mul(double a, double b) {
    return static_cast<double>(static_cast<long double>(a) * b);
}
double Div(double a, double b) {
    return static_cast<double>(static_cast<long double>(a) / b);
}

void Floor(benchmark::State& state) {
    const double pi = TextToReal("3.141592654");
    double a = 2.0;
    double f = 50.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(f);
        double r[9];
        r[0] = a;
        r[1] = Mul(Mul(Mul(2.0, a), f), pi);
        r[2] = Mul(Mul(Mul(Mul(Mul(4.0, a), f), pi), f), pi);
        r[3] = Div(Div(Div(a, f), pi), 2.0);
        r[4] = a;
        r[5] = Mul(Mul(Mul(2.0, a), f), pi);
        r[6] = Div(Div(Div(Div(Div(a, f), f), 4.0), pi), pi);
        r[7] = Div(Div(Div(a, f), 2.0), pi);
        r[8] = a;
        benchmark::DoNotOptimize(r);
        std::string d = RealToText(r[6]);
        std::string v = RealToText(r[7]);
        std::string c = RealToText(r[8]);
        benchmark::DoNotOptimize(d);
        benchmark::DoNotOptimize(v);
        benchmark::DoNotOptimize(c);
    }
}
BENCHMARK(Floor);

// Click to last field refresh: each click changes the mode, so two groups run.
void ModeChange(benchmark::State& state) {
    ConverterWindow window;
    window.Append(Id::AmplitudeEdit, "2");
    window.ReplaceAll(Id::FrequencyEdit, "50");
    Control& velocity = *window.Form().As<VisualElement>(Id::VelocityButton).ControlAccess();
    Control& acceleration =
        *window.Form().As<VisualElement>(Id::AccelerationButton).ControlAccess();
    bool toVelocity = true;
    for (auto _ : state) {
        (toVelocity ? velocity : acceleration).Click();
        toVelocity = !toVelocity;
    }
    if (!window.Boxes().boxes.empty()) state.SkipWithError("a formula failed");
}
BENCHMARK(ModeChange);

// One keystroke over the selected amplitude: nine evaluations and their refreshes.
void AmplitudeKeystroke(benchmark::State& state) {
    ConverterWindow window;
    window.Click(Id::AccelerationButton);
    window.ReplaceAll(Id::FrequencyEdit, "50");
    EditControl& amplitude = window.Field(Id::AmplitudeEdit);
    char digit = '2';
    for (auto _ : state) {
        amplitude.SetSelection(0, 1);
        amplitude.TypeText(std::string_view(&digit, 1));
        digit = digit == '2' ? '3' : '2';
    }
    if (!window.Boxes().boxes.empty()) state.SkipWithError("a formula failed");
}
BENCHMARK(AmplitudeKeystroke);

// Keeps each benchmark's CPU time per iteration (the machine may be shared, so wall time
// says less) beside the usual console output.
class Collector : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // With repetitions, the mean stands for the benchmark.
            const bool aggregate = run.run_type == Run::RT_Aggregate;
            if (aggregate ? run.aggregate_name != "mean" : run.iterations <= 0) continue;
            times[run.run_name.function_name] = run.GetAdjustedCPUTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

}  // namespace
}  // namespace vib::testing

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    vib::testing::Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();
    const auto floor = collector.times.find("Floor");
    if (floor == collector.times.end() || floor->second <= 0) return 0;
    std::printf("\nper action, as a multiple of the floor (%.1f ns):\n", floor->second);
    for (const auto& [name, time] : collector.times) {
        if (name != "Floor")
            std::printf("  %-20s %8.1f ns  %6.1fx\n", name.c_str(), time, time / floor->second);
    }
    return 0;
}
