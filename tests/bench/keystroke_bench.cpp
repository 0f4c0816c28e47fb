// What one keystroke in an entry field costs in arithmetic: both entry texts read, the nine
// formulas evaluated and the three results written as the result fields show them. Built
// with either arithmetic (the x87 unit or the software type); tools/bench-soft-real runs both
// builds' programs and compares them.
//   keystroke_bench [google benchmark flags]
#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "vibration/converter.hpp"

namespace {

struct Entry {
    const char* amplitude;
    const char* frequency;
};

// Entries as people type them, prefixes of unfinished numbers among them.
constexpr std::array<Entry, 8> kEntries = {{
    {"4.5", "50"},
    {"0.0012", "1500"},
    {"12", "25.5"},
    {"3e-5", "120"},
    {"250", "0.5"},
    {"7.25", "6000"},
    {"0.1", "1"},
    {"98.0665", "314.159"},
}};

void Keystroke(benchmark::State& state) {
    vib::Converter converter;
    std::size_t i = 0;
    for (auto _ : state) {
        const Entry& e = kEntries[i++ % kEntries.size()];
        const double amplitude = vib::ReadEntryText(e.amplitude).value_or(0.0);
        const double frequency = vib::ReadEntryText(e.frequency).value_or(0.0);
        std::array<vib::QuantityResult, 3> shown{};
        for (vib::Quantity given : vib::AllQuantities) {
            const auto results = converter.Convert(given, amplitude, frequency);
            if (given == vib::Quantity::Velocity) shown = results;
        }
        for (const vib::QuantityResult& r : shown) {
            std::string text = r.Text();
            benchmark::DoNotOptimize(text.data());
        }
    }
}
BENCHMARK(Keystroke);

}  // namespace

BENCHMARK_MAIN();
