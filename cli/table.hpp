// vibcalc table: the three quantities over a sweep of frequencies, as CSV.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "vibration/scaled_conversion.hpp"

namespace vib {

// Log-spaced frequencies: `perDecade` points per decade from `from` up to `to`, ends included.
struct Sweep {
    double from = 0.0;
    double to = 0.0;
    int perDecade = 0;
};

// Most rows a sweep may have.
inline constexpr std::int64_t kMaxSweepPoints = 1000000;

// Number of points of a sweep, or nullopt (with the reason) when it is not a sweep.
std::optional<std::int64_t> SweepPoints(const Sweep& sweep, std::string& why);

// Point i of the sweep: from·10^(i/perDecade) written with 15 significant digits, read back as
// an entry text, so that each row is what `convert` gives for the frequency it shows.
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
