#include "cli/chart.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "cli/console.hpp"
#include "cli/csv_row.hpp"
#include "cli/language.hpp"
#include "cli/line_reader.hpp"
#include "elements/mathparse/extended_math.hpp"
#include "runtime/cp1251.hpp"
#include "runtime/extended.hpp"
#include "runtime/number_text.hpp"

namespace vib {
namespace {

constexpr Real kLog10Of2 = 0x9a209a84fbcff799p-65_real;
// The extended value nearest to 1e-5.
constexpr Real kTenMicro = 0xa7c5ac471b478423p-80_real;
static_assert(NearestToDecimal(kTenMicro, 1e-5L));
constexpr int kMaxDecades = 30;

// lg x with the evaluator's own logarithm, so that every build draws the same picture.
double Lg(double x) {
    return static_cast<double>(kLog10Of2 * extended::Log2(x));
}

double PowerOfTen(int n) {
    return TextToReal("1e" + std::to_string(n));
}

std::string Fixed(double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", v);
    return buffer;
}

bool IsUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const int length = c < 0x80         ? 1
                           : (c >> 5) == 6  ? 2
                           : (c >> 4) == 14 ? 3
                           : (c >> 3) == 30 ? 4
                                            : 0;
        if (length == 0 || i + length > text.size()) return false;
        for (int k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        }
        i += length;
    }
    return true;
}

// The SVG is UTF-8: a label in any other bytes is taken for Windows-1251, which a points file
// from a Russian Windows is written in.
std::string Escaped(std::string_view raw) {
    const std::string text = IsUtf8(raw) ? std::string(raw) : Cp1251ToUtf8(raw);
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                // Control bytes are not allowed in XML at all.
                if (static_cast<unsigned char>(c) >= 0x20 || c == '\t') out.push_back(c);
        }
    }
    return out;
}

struct Frame {
    double left, top, decade;  // pixels
    double lgF0, lgV1;         // lg of the lowest frequency and the highest velocity
    int decadesX, decadesY;

    double X(double lgF) const { return left + (lgF - lgF0) * decade; }
    double Y(double lgV) const { return top + (lgV1 - lgV) * decade; }
    double Right() const { return left + decadesX * decade; }
    double Bottom() const { return top + decadesY * decade; }
};

// The part of the segment (x0,y0)-(x1,y1) in log units that lies within the frame's decades.
bool Clip(const Frame& f, double& x0, double& y0, double& x1, double& y1) {
    const double xMin = f.lgF0, xMax = f.lgF0 + f.decadesX;
    const double yMin = f.lgV1 - f.decadesY, yMax = f.lgV1;
    double t0 = 0.0, t1 = 1.0;
    const double dx = x1 - x0, dy = y1 - y0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - xMin, xMax - x0, y0 - yMin, yMax - y0};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0) {
            t0 = std::max(t0, t);
        } else {
            t1 = std::min(t1, t);
        }
    }
    if (t0 >= t1) return false;
    const double ax = x0 + t0 * dx, ay = y0 + t0 * dy;
    x1 = x0 + t1 * dx;
    y1 = y0 + t1 * dy;
    x0 = ax;
    y0 = ay;
    return true;
}

std::string Line(const char* cls, double x0, double y0, double x1, double y1,
                 std::string_view extra = {}) {
    return "<line class=\"" + std::string(cls) + "\" x1=\"" + Fixed(x0) + "\" y1=\"" + Fixed(y0) +
           "\" x2=\"" + Fixed(x1) + "\" y2=\"" + Fixed(y1) + "\"" + std::string(extra) + "/>\n";
}

std::string Text(const char* cls, double x, double y, std::string_view text,
                 std::string_view extra = {}) {
    return "<text class=\"" + std::string(cls) + "\" x=\"" + Fixed(x) + "\" y=\"" + Fixed(y) +
           "\"" + std::string(extra) + ">" + Escaped(text) + "</text>\n";
}

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// "velocity mm/s RMS, displacement µm peak-to-peak, acceleration g peak, frequency rpm"
std::string Subtitle(const ConversionRequest& scales, Language language) {
    std::string text;
    for (Quantity q : {Quantity::Velocity, Quantity::Displacement, Quantity::Acceleration}) {
        text += std::string(QuantityName(q, language)) + " " +
                ScaleLabel(scales.shown[static_cast<int>(q)], language) + ", ";
    }
    return text + Say("frequency ", "частота ") +
           std::string(FrequencySymbol(*scales.frequencyUnit, language));
}

}  // namespace

bool ReadChartPoint(std::string_view text, char delimiter, const PointFormat& format,
                    const ConversionRequest& scales, ChartPoint& point, std::string& why) {
    std::vector<std::string> fields;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(delimiter, start);
        fields.emplace_back(text.substr(start, end - start));
        if (end == std::string_view::npos || fields.size() == 4) {
            if (end != std::string_view::npos) fields.back() = std::string(text.substr(start));
            break;
        }
        start = end + 1;
    }
    if (fields.size() < 3) {
        why = Say("expected given,amplitude,frequency[,label]",
                  "ожидается задано,амплитуда,частота[,подпись]");
        return false;
    }
    RequestOrError built = BuildRequest(fields[0], format.fields);
    if (!built.request) built = BuildRequest(TerminalToUtf8(fields[0]), format.fields);
    if (!built.request) {
        why = built.error;
        return false;
    }
    const std::optional<double> amplitude = ReadCsvNumber(fields[1], format.decimalComma);
    const std::optional<double> frequency = ReadCsvNumber(fields[2], format.decimalComma);
    if (!amplitude || !frequency) {
        why = (!amplitude ? Say("amplitude ", "амплитуда ") + Quoted(fields[1])
                          : Say("frequency ", "частота ") + Quoted(fields[2])) +
              Say(" is not a number", " — не число");
        return false;
    }
    ConversionRequest request = *built.request;
    request.frequencyUnit = scales.frequencyUnit;
    request.shown = scales.shown;
    // One converter for all the points: each holds the nine formulas ready.
    static ScaledConverter converter;
    const FieldResult v = converter.Convert(request, *amplitude, *frequency)[1];
    if (!v.Ok()) {
        why = FailuresText({FieldResult{}, v, FieldResult{}}, *frequency);
        return false;
    }
    point.frequency = *frequency;
    point.velocity = v.value;
    point.label = fields.size() > 3 ? fields[3] : std::string(text);
    return true;
}

bool ReadChartPoints(std::FILE* file, const PointFormat& format, const ConversionRequest& scales,
                     std::vector<ChartPoint>& points, std::string& why) {
    why.clear();
    std::string failure;
    std::size_t lineNumber = 0;
    std::optional<char> delimiter = format.delimiter;
    ReadLines(file, [&](std::string_view line, bool tooLong) {
        ++lineNumber;
        if (!why.empty() || (line.empty() && !tooLong)) return;
        if (tooLong) {
            failure = Say("line too long", "слишком длинная строка");
        } else if (points.size() >= kMaxChartPoints) {
            failure = Say("more than ", "больше ") + std::to_string(kMaxChartPoints) +
                      Say(" points", " точек");
        } else {
            if (!delimiter) delimiter = line.find(';') != line.npos ? ';' : ',';
            ChartPoint point;
            if (ReadChartPoint(line, *delimiter, format, scales, point, failure)) {
                points.push_back(point);
            }
        }
        if (!failure.empty()) {
            why = Say("line ", "строка ") + std::to_string(lineNumber) + ": " + failure;
        }
    });
    return why.empty();
}

std::string ChartSvg(const ChartSettings& settings, std::string& why) {
    EnsureExtendedPrecision();
    const ConversionRequest& scales = settings.scales;
    const AmplitudeScale& velocityScale = scales.shown[1];
    if (velocityScale.unit->level) {
        why = Say("the chart's velocity axis needs a unit, not dB",
                  "оси виброскорости нужна единица, а не дБ");
        return {};
    }
    ScaledConverter converter;
    // Velocity in the chart's scale of `value` of quantity q (in its chart scale) at frequency f.
    auto velocityOf = [&](Quantity q, double value, double f) -> std::optional<double> {
        ConversionRequest r = scales;
        r.given = q;
        r.givenScale = scales.shown[static_cast<int>(q)];
        const FieldResult v = converter.Convert(r, value, f)[1];
        if (!v.Ok()) return std::nullopt;
        return v.value;
    };

    // Default ranges are physical (1 Hz .. 10 kHz, 10 µm/s .. 1 m/s peak), given in the chart's
    // units.
    double f0 = settings.fromFrequency.value_or(
        static_cast<double>(scales.frequencyUnit->perHertz * 1.0_real));
    double f1 = settings.toFrequency.value_or(
        static_cast<double>(scales.frequencyUnit->perHertz * 10000.0_real));
    const Real perMps = PeakPerForm(velocityScale.form) * velocityScale.unit->siFactor;
    double v0 = settings.fromVelocity.value_or(static_cast<double>(kTenMicro / perMps));
    double v1 = settings.toVelocity.value_or(static_cast<double>(1.0_real / perMps));
    for (double x : {f0, f1, v0, v1}) {
        if (!(x > 0) || !std::isfinite(x)) {
            why = Say("chart ranges must be above 0", "диапазоны номограммы должны быть больше 0");
            return {};
        }
    }
    if (!(f1 > f0) || !(v1 > v0)) {
        why = Say("a chart range must end above where it starts",
                  "диапазон номограммы должен кончаться выше начала");
        return {};
    }
    for (const ChartPoint& p : settings.points) {
        if (!(p.frequency > 0) || !(p.velocity > 0)) {
            why = Say("point ", "точка ") + Quoted(p.label) +
                  Say(" is not above 0 in frequency and velocity",
                      " не выше 0 по частоте и виброскорости");
            return {};
        }
        if (!settings.fromFrequency) f0 = std::min(f0, p.frequency);
        if (!settings.toFrequency) f1 = std::max(f1, p.frequency);
        if (!settings.fromVelocity) v0 = std::min(v0, p.velocity);
        if (!settings.toVelocity) v1 = std::max(v1, p.velocity);
    }
    for (const ChartLimit& l : settings.limits) {
        if (!(l.velocity > 0) || !std::isfinite(l.velocity)) {
            why =
                Say("limit ", "граница ") + Quoted(l.label) + Say(" is not above 0", " не выше 0");
            return {};
        }
        if (!settings.fromVelocity) v0 = std::min(v0, l.velocity);
        if (!settings.toVelocity) v1 = std::max(v1, l.velocity);
    }

    Frame frame{};
    const int fLow = static_cast<int>(std::floor(Lg(f0) + 1e-9));
    const int fHigh = static_cast<int>(std::ceil(Lg(f1) - 1e-9));
    const int vLow = static_cast<int>(std::floor(Lg(v0) + 1e-9));
    const int vHigh = static_cast<int>(std::ceil(Lg(v1) - 1e-9));
    frame.decadesX = std::max(1, fHigh - fLow);
    frame.decadesY = std::max(1, vHigh - vLow);
    if (frame.decadesX > kMaxDecades || frame.decadesY > kMaxDecades) {
        why = Say("a chart spans at most ", "номограмма охватывает не больше ") +
              std::to_string(kMaxDecades) + Say(" decades each way", " декад по каждой оси");
        return {};
    }
    frame.lgF0 = fLow;
    frame.lgV1 = vLow + frame.decadesY;
    frame.decade = std::min(120.0, 960.0 / std::max(frame.decadesX, frame.decadesY));
    frame.left = 100;
    frame.top = 64;
    const double width = frame.Right() + 150;
    const double height = frame.Bottom() + 70;

    const Language language = AnswerLanguage();
    const std::string fUnit(FrequencySymbol(*scales.frequencyUnit, language));
    std::string svg;
    svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Fixed(width) + "\" height=\"" +
           Fixed(height) + "\" viewBox=\"0 0 " + Fixed(width) + " " + Fixed(height) + "\">\n";
    svg +=
        "<style>\n"
        "text { font-family: sans-serif; font-size: 12px; fill: #222; }\n"
        ".title { font-size: 16px; font-weight: bold; }\n"
        ".grid-frequency, .grid-velocity { stroke: #888; stroke-width: 1; }\n"
        ".displacement { stroke: #1f5fbf; stroke-width: 0.8; }\n"
        ".acceleration { stroke: #c0392b; stroke-width: 0.8; }\n"
        ".displacement-label { fill: #1f5fbf; font-size: 11px; }\n"
        ".acceleration-label { fill: #c0392b; font-size: 11px; }\n"
        ".limit { stroke: #e67e22; stroke-width: 2; stroke-dasharray: 8 4; }\n"
        ".limit-label { fill: #a04000; font-weight: bold; }\n"
        ".point { fill: #111; stroke: white; stroke-width: 1.5; }\n"
        ".point-label { font-weight: bold; }\n"
        ".frame { fill: white; stroke: #222; stroke-width: 1.5; }\n"
        "</style>\n";
    svg += "<rect x=\"0\" y=\"0\" width=\"" + Fixed(width) + "\" height=\"" + Fixed(height) +
           "\" fill=\"white\"/>\n";
    svg += Text("title", frame.left, 24, Say("Vibration nomograph", "Номограмма вибрации"));
    svg += Text("subtitle", frame.left, 44, Subtitle(scales, language));
    svg += "<rect class=\"frame\" x=\"" + Fixed(frame.left) + "\" y=\"" + Fixed(frame.top) +
           "\" width=\"" + Fixed(frame.Right() - frame.left) + "\" height=\"" +
           Fixed(frame.Bottom() - frame.top) + "\"/>\n";

    // Decades of frequency and velocity: grid lines with their labels.
    for (int n = fLow; n <= fLow + frame.decadesX; ++n) {
        const double x = frame.X(n);
        const std::string value = RealToText(PowerOfTen(n));
        svg += Line("grid-frequency", x, frame.top, x, frame.Bottom(),
                    " data-value=\"" + value + "\"");
        svg += Text("frequency-label", x, frame.Bottom() + 18, value, " text-anchor=\"middle\"");
    }
    for (int n = vLow; n <= vLow + frame.decadesY; ++n) {
        const double y = frame.Y(n);
        const std::string value = RealToText(PowerOfTen(n));
        svg +=
            Line("grid-velocity", frame.left, y, frame.Right(), y, " data-value=\"" + value + "\"");
        svg += Text("velocity-label", frame.left - 6, y + 4, value, " text-anchor=\"end\"");
    }
    svg += Text("axis-title", (frame.left + frame.Right()) / 2, frame.Bottom() + 45,
                Say("frequency, ", "частота, ") + fUnit, " text-anchor=\"middle\"");
    svg += Text("axis-title", 24, (frame.top + frame.Bottom()) / 2,
                std::string(QuantityName(Quantity::Velocity, language)) + ", " +
                    ScaleLabel(velocityScale, language),
                " text-anchor=\"middle\" transform=\"rotate(-90 24 " +
                    Fixed((frame.top + frame.Bottom()) / 2) + ")\"");

    // Diagonals: each decade of displacement and of acceleration whose line crosses the frame.
    const double fA = PowerOfTen(fLow), fB = PowerOfTen(fLow + frame.decadesX);
    for (Quantity q : {Quantity::Displacement, Quantity::Acceleration}) {
        if (scales.shown[static_cast<int>(q)].unit->level) continue;
        const char* cls = q == Quantity::Displacement ? "displacement" : "acceleration";
        const std::string labelClass = std::string(cls) + "-label";
        const std::string unit(UnitSymbol(*scales.shown[static_cast<int>(q)].unit, language));
        const std::optional<double> atA = velocityOf(q, 1.0, fA), atB = velocityOf(q, 1.0, fB);
        if (!atA || !atB || !(*atA > 0) || !(*atB > 0)) continue;
        // Decades n for which 10^n of q lands between the lowest and highest velocity.
        const double lgA = Lg(*atA), lgB = Lg(*atB);
        const double lgVLow = frame.lgV1 - frame.decadesY;
        const int nLow = static_cast<int>(std::floor(lgVLow - std::max(lgA, lgB))) - 1;
        const int nHigh = static_cast<int>(std::ceil(frame.lgV1 - std::min(lgA, lgB))) + 1;
        for (int n = nLow; n <= nHigh; ++n) {
            const double value = PowerOfTen(n);
            const std::optional<double> va = velocityOf(q, value, fA);
            const std::optional<double> vb = velocityOf(q, value, fB);
            if (!va || !vb || !(*va > 0) || !(*vb > 0)) continue;
            double x0 = fLow, y0 = Lg(*va), x1 = fLow + frame.decadesX, y1 = Lg(*vb);
            if (!Clip(frame, x0, y0, x1, y1)) continue;
            if (std::hypot(x1 - x0, y1 - y0) < 0.05) continue;  // a mere corner
            const std::string text = RealToText(value) + " " + unit;
            svg += Line(cls, frame.X(x0), frame.Y(y0), frame.X(x1), frame.Y(y1),
                        " data-value=\"" + RealToText(value) + "\"");
            // Labels at the right-hand end, just inside the frame: displacement along the top
            // and right edges, acceleration along the bottom and right, so they never meet.
            const bool rising = y1 > y0;
            const double py = rising ? frame.Y(y1) + 12 : frame.Y(y1) - 4;
            svg += Text(labelClass.c_str(), frame.X(x1) - 4, py, text, " text-anchor=\"end\"");
        }
    }

    for (const ChartLimit& l : settings.limits) {
        const double lg = Lg(l.velocity);
        if (lg < frame.lgV1 - frame.decadesY || lg > frame.lgV1) continue;
        const double y = frame.Y(lg);
        svg += Line("limit", frame.left, y, frame.Right(), y,
                    " data-value=\"" + RealToText(l.velocity) + "\"");
        svg += Text("limit-label", frame.Right() + 6, y + 4,
                    l.label.empty() ? RealToText(l.velocity) : l.label);
    }
    for (const ChartPoint& p : settings.points) {
        const double lgF = Lg(p.frequency), lgV = Lg(p.velocity);
        if (lgF < frame.lgF0 || lgF > frame.lgF0 + frame.decadesX ||
            lgV < frame.lgV1 - frame.decadesY || lgV > frame.lgV1) {
            continue;
        }
        const double x = frame.X(lgF), y = frame.Y(lgV);
        svg += "<circle class=\"point\" cx=\"" + Fixed(x) + "\" cy=\"" + Fixed(y) +
               "\" r=\"5\" data-frequency=\"" + RealToText(p.frequency) + "\" data-velocity=\"" +
               RealToText(p.velocity) + "\"/>\n";
        svg += Text("point-label", x + 8, y - 8, p.label);
    }
    svg += "</svg>\n";
    return svg;
}

}  // namespace vib
