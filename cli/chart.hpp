// vibcalc chart: the vibration nomograph as a self-contained SVG. Frequency runs along a log
// x axis and velocity up a log y axis, one decade the same length on both; lines of constant
// displacement rise a decade per decade, lines of constant acceleration fall a decade per decade.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "cli/field_options.hpp"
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

// How points are written: "GIVEN,AMPLITUDE,FREQUENCY[,LABEL]", or with a spreadsheet's
// delimiter and decimal comma.
struct PointFormat {
    // --unit of the points that name a quantity, not a unit; --form of every point; the chart's
    // frequency unit.
    FieldOptions fields;
    std::optional<char> delimiter;  // nullopt: ";" when a file's first line has one, else ","
    bool decimalComma = false;
};

// One point in the chart's scales (`scales`), the label being the text itself when it names
// none. False with `why` when the text is not a point.
bool ReadChartPoint(std::string_view text, char delimiter, const PointFormat& format,
                    const ConversionRequest& scales, ChartPoint& point, std::string& why);

// Every line of a points file that is not blank; false with `why` ("line 3: ...") on the first
// line that is not a point.
bool ReadChartPoints(std::FILE* file, const PointFormat& format, const ConversionRequest& scales,
                     std::vector<ChartPoint>& points, std::string& why);

// Most points a chart takes.
inline constexpr std::size_t kMaxChartPoints = 10000;

// Empty string and `why` set when the ranges make no chart.
std::string ChartSvg(const ChartSettings& settings, std::string& why);

}  // namespace vib
