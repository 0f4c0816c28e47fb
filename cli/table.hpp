// vibcalc table: the three quantities over a sweep of frequencies, as CSV.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "vibration/scaled_conversion.hpp"

namespace vib {

// Log-spaced frequencies, `perDecade` points per decade from `from` up to `to`. At 10, 20 and
// 40 points per decade they are the preferred numbers of the R10, R20 and R40 series (10, 12.5,
// 16, 20, 25, 31.5, ...) that lie between the ends, as printed charts and third-octave analysers
// mark them; at any other count exact logarithmic steps from `from`, ends included.
struct Sweep {
    double from = 0.0;
    double to = 0.0;
    int perDecade = 0;
    std::int64_t first = 0;  // of the preferred numbers: the index of the first point
};

// Most rows a sweep may have.
inline constexpr std::int64_t kMaxSweepPoints = 1000000;

// Whether a sweep of this many points per decade takes the preferred numbers.
bool TakesPreferredNumbers(int perDecade);

// Number of points of a sweep, or nullopt (with the reason) when it is not a sweep. Sets where
// a sweep of preferred numbers begins.
std::optional<std::int64_t> SweepPoints(Sweep& sweep, std::string& why);

// Point i of the sweep, written with 15 significant digits and read back as an entry text, so
// that each row is what `convert` gives for the frequency it shows.
double SweepFrequency(const Sweep& sweep, std::int64_t i);

struct TableFormat {
    char delimiter = ',';
    bool decimalComma = false;
};

std::string TableHeader(const ConversionRequest& request, const TableFormat& format);

// One row; false when a quantity failed (its cell is then empty and an error column follows).
bool TableRow(ScaledConverter& converter, const ConversionRequest& request, double amplitude,
              double frequency, const TableFormat& format, std::string& out);

}  // namespace vib
