// vibcalc chart: the vibration nomograph as a self-contained SVG. Frequency runs along a log
// x axis and velocity up a log y axis, one decade the same length on both; lines of constant
// displacement rise a decade per decade, lines of constant acceleration fall a decade per decade.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "vibration/scaled_conversion.hpp"

namespace vib {

struct ChartPoint {
    std::string label;
    double frequency = 0.0;  // in the chart's frequency unit
    double velocity = 0.0;   // in the chart's velocity scale
};

struct ChartLimit {
    std::string label;
    double velocity = 0.0;
};

struct ChartSettings {
    ConversionRequest scales;  // frequency unit and the three shown scales
    // Ranges in the chart's units; unset: 1 Hz to 10 kHz and 10 µm/s to 1 m/s, widened to hold
    // the points and limits, then to whole decades.
    std::optional<double> fromFrequency, toFrequency, fromVelocity, toVelocity;
    std::vector<ChartPoint> points;
    std::vector<ChartLimit> limits;
};

// Empty string and `why` set when the ranges make no chart.
std::string ChartSvg(const ChartSettings& settings, std::string& why);

}  // namespace vib
