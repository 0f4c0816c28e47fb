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

// Advance widths of DejaVu Sans, the usual sans-serif, in thousandths of the font size:
// printable ASCII from the space, then Cyrillic А..я.
constexpr unsigned short kAsciiWidths[2][95] = {
    {318,  401, 460, 838, 636, 950, 780, 275, 390, 390, 500, 838, 318, 361, 318, 337,
     636,  636, 636, 636, 636, 636, 636, 636, 636, 636, 337, 337, 838, 838, 838, 531,
     1000, 684, 686, 698, 770, 632, 575, 775, 752, 295, 295, 656, 557, 863, 748, 787,
     603,  787, 695, 635, 611, 732, 684, 989, 685, 611, 685, 390, 337, 390, 838, 500,
     500,  613, 635, 550, 635, 615, 352, 635, 634, 278, 278, 579, 278, 974, 634, 612,
     635,  635, 411, 521, 392, 634, 592, 818, 592, 592, 525, 636, 337, 636, 838},
    {348,  456, 521, 838, 696, 1002, 872, 306,  457, 457, 523, 838, 380, 415,  380, 365,
     696,  696, 696, 696, 696, 696,  696, 696,  696, 696, 400, 400, 838, 838,  838, 580,
     1000, 774, 762, 734, 830, 683,  683, 821,  837, 372, 372, 775, 637, 995,  837, 850,
     733,  850, 770, 720, 682, 812,  774, 1103, 771, 724, 725, 457, 365, 457,  838, 500,
     500,  675, 716, 593, 716, 678,  435, 716,  712, 343, 343, 665, 343, 1042, 712, 687,
     716,  716, 493, 595, 478, 712,  652, 924,  645, 652, 582, 712, 365, 712,  838},
};
constexpr unsigned short kCyrillicWidths[2][64] = {
    {684, 686, 686, 610, 781, 632, 1077, 641, 748,  748,  710, 752, 863, 752, 787,  752,
     603, 698, 611, 609, 861, 685, 776,  686, 1069, 1094, 833, 882, 686, 698, 1080, 695,
     613, 617, 589, 525, 691, 615, 901,  532, 650,  650,  604, 639, 754, 654, 612,  654,
     635, 550, 583, 592, 855, 592, 681,  591, 915,  942,  707, 790, 589, 549, 842,  602},
    {774, 762, 762, 637, 891, 683, 1224, 710, 837,  837,  817, 831,  995, 837, 850,  837,
     733, 734, 682, 771, 992, 771, 928,  808, 1235, 1326, 939, 1036, 762, 734, 1174, 770,
     675, 698, 633, 522, 808, 678, 995,  581, 701,  701,  679, 732,  817, 691, 687,  691,
     716, 593, 580, 652, 992, 645, 741,  687, 1062, 1105, 751, 904,  632, 593, 972,  642},
};
// Above and below the baseline: the font's line box, which holds every glyph.
constexpr double kAscent = 0.93, kDescent = 0.24;

// Width of a UTF-8 text in pixels. Characters the tables lack count as wide as the widest.
double TextWidth(std::string_view utf8, double size, bool bold) {
    const int b = bold ? 1 : 0;
    double thousandths = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        const int length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
        std::uint32_t code = length == 1 ? c : c & (0x7F >> length);
        for (int k = 1; k < length && i + k < utf8.size(); ++k) {
            code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        }
        i += length;
        if (code >= 0x20 && code < 0x7F) {
            thousandths += kAsciiWidths[b][code - 0x20];
        } else if (code >= 0x410 && code < 0x450) {
            thousandths += kCyrillicWidths[b][code - 0x410];
        } else if (code == 0xB2) {  // ²
            thousandths += bold ? 438 : 401;
        } else if (code == 0xB5 || code == 0x401 || code == 0x451) {  // µ Ё ё
            thousandths += bold ? 736 : 636;
        } else if (code >= 0x20) {
            thousandths += 1000;
        }
    }
    return thousandths * size / 1000;
}

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

struct Box {
    double left, top, right, bottom;

    bool Meets(const Box& o) const {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
    bool Within(const Box& o) const {
        return left >= o.left && right <= o.right && top >= o.top && bottom <= o.bottom;
    }
};

enum class Anchor { Start, Middle, End };

// A text to be drawn: the box it covers follows from its position, size and width.
struct Label {
    const char* cls;
    std::string text;  // escaped already
    double size;
    bool bold;
    double width;
    double x = 0, y = 0;
    Anchor anchor = Anchor::Start;
    bool vertical = false;  // turned a quarter to the left about (x, y)

    Label(const char* c, std::string_view raw, double fontSize, bool isBold = false)
        : cls(c), text(Escaped(raw)), size(fontSize), bold(isBold) {
        width = TextWidth(IsUtf8(raw) ? std::string(raw) : Cp1251ToUtf8(raw), size, bold);
    }

    Box At(double px, double py, Anchor a) const {
        const double left = a == Anchor::Start    ? px
                            : a == Anchor::Middle ? px - width / 2
                                                  : px - width;
        return {left, py - kAscent * size, left + width, py + kDescent * size};
    }
    Box Covers() const {
        if (!vertical) return At(x, y, anchor);
        return {x - kAscent * size, y - width / 2, x + kDescent * size, y + width / 2};
    }

    std::string Svg() const {
        std::string extra;
        if (anchor != Anchor::Start) {
            extra += anchor == Anchor::Middle ? " text-anchor=\"middle\"" : " text-anchor=\"end\"";
        }
        if (vertical) extra += " transform=\"rotate(-90 " + Fixed(x) + " " + Fixed(y) + ")\"";
        return "<text class=\"" + std::string(cls) + "\" x=\"" + Fixed(x) + "\" y=\"" + Fixed(y) +
               "\" font-size=\"" + Fixed(size) + "\" textLength=\"" + Fixed(width) + "\"" + extra +
               ">" + text + "</text>\n";
    }
};

// Where the texts go: none meets another, a limit line or a point, and all stay in `area`.
class Layout {
  public:
    void Block(const Box& box) { blocked_.push_back(box); }
    bool Free(const Box& box, const Box& area) const {
        if (!box.Within(area)) return false;
        for (const Box& b : blocked_) {
            if (box.Meets(b)) return false;
        }
        return true;
    }
    struct Spot {
        double x, y;
        Anchor anchor;
    };
    // Places the label at the first free spot; false when there is none.
    bool Place(Label& label, const std::vector<Spot>& spots, const Box& area) {
        for (const Spot& s : spots) {
            const Box box = label.At(s.x, s.y, s.anchor);
            if (!Free(box, area)) continue;
            label.x = s.x;
            label.y = s.y;
            label.anchor = s.anchor;
            Block(box);
            return true;
        }
        return false;
    }

  private:
    std::vector<Box> blocked_;
};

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
    // A point that names its own unit is in that unit; --unit is for those naming a quantity.
    const auto build = [&](const std::string& given) {
        FieldOptions options = format.fields;
        if (!ParseQuantityName(given) && QuantityOfUnit(given)) options.unit.clear();
        return BuildRequest(given, options);
    };
    RequestOrError built = build(fields[0]);
    if (!built.request) built = build(TerminalToUtf8(fields[0]));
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
    const Language language = AnswerLanguage();
    const std::string fUnit(FrequencySymbol(*scales.frequencyUnit, language));

    // The velocity labels left of the frame set its margin.
    std::vector<Label> velocityLabels;
    double widestVelocity = 0;
    for (int n = vLow; n <= vLow + frame.decadesY; ++n) {
        velocityLabels.emplace_back("velocity-label", RealToText(PowerOfTen(n)), 12);
        widestVelocity = std::max(widestVelocity, velocityLabels.back().width);
    }
    frame.left = std::max(100.0, widestVelocity + 46);
    frame.top = 64;

    Layout layout;
    std::vector<Label> labels;
    auto fixed = [&](Label label, double x, double y, Anchor anchor) {
        label.x = x;
        label.y = y;
        label.anchor = anchor;
        layout.Block(label.Covers());
        labels.push_back(std::move(label));
    };
    fixed(Label("title", Say("Vibration nomograph", "Номограмма вибрации"), 16, true), frame.left,
          24, Anchor::Start);
    fixed(Label("subtitle", Subtitle(scales, language), 12), frame.left, 44, Anchor::Start);
    for (std::size_t i = 0; i < velocityLabels.size(); ++i) {
        fixed(velocityLabels[i], frame.left - 6, frame.Y(vLow + static_cast<int>(i)) + 4,
              Anchor::End);
    }
    // Decades of frequency: every one labelled where the labels fit side by side, else every
    // second, fifth, ... one.
    double widestFrequency = 0;
    for (int n = fLow; n <= fLow + frame.decadesX; ++n) {
        widestFrequency =
            std::max(widestFrequency, TextWidth(RealToText(PowerOfTen(n)), 12, false));
    }
    int every = 1;
    for (int step : {1, 2, 5, 10, 30}) {
        every = step;
        if (widestFrequency + 6 <= frame.decade * step) break;
    }
    for (int n = fLow; n <= fLow + frame.decadesX; ++n) {
        if ((n - fLow) % every != 0) continue;
        fixed(Label("frequency-label", RealToText(PowerOfTen(n)), 12), frame.X(n),
              frame.Bottom() + 20, Anchor::Middle);
    }
    fixed(Label("axis-title", Say("frequency, ", "частота, ") + fUnit, 12),
          (frame.left + frame.Right()) / 2, frame.Bottom() + 46, Anchor::Middle);
    {
        Label title("axis-title",
                    std::string(QuantityName(Quantity::Velocity, language)) + ", " +
                        ScaleLabel(velocityScale, language),
                    12);
        title.vertical = true;
        fixed(title, 24, (frame.top + frame.Bottom()) / 2, Anchor::Middle);
    }

    std::string lines;
    for (int n = fLow; n <= fLow + frame.decadesX; ++n) {
        const double x = frame.X(n);
        lines += Line("grid-frequency", x, frame.top, x, frame.Bottom(),
                      " data-value=\"" + RealToText(PowerOfTen(n)) + "\"");
    }
    for (int n = vLow; n <= vLow + frame.decadesY; ++n) {
        const double y = frame.Y(n);
        lines += Line("grid-velocity", frame.left, y, frame.Right(), y,
                      " data-value=\"" + RealToText(PowerOfTen(n)) + "\"");
    }

    // Limit lines, their labels beside the frame's right edge, moved apart when they crowd.
    const Box page{0, 0, 1e9, 1e9};
    std::string limits;
    for (const ChartLimit& l : settings.limits) {
        const double lg = Lg(l.velocity);
        if (lg < frame.lgV1 - frame.decadesY || lg > frame.lgV1) continue;
        const double y = frame.Y(lg);
        limits += Line("limit", frame.left, y, frame.Right(), y,
                       " data-value=\"" + RealToText(l.velocity) + "\"");
        layout.Block({frame.left, y - 1.5, frame.Right(), y + 1.5});
    }
    // From the highest line down, each label at its line or, when that is taken, just below:
    // the labels keep the order of their lines.
    std::vector<const ChartLimit*> byHeight;
    for (const ChartLimit& l : settings.limits) byHeight.push_back(&l);
    std::stable_sort(
        byHeight.begin(), byHeight.end(),
        [](const ChartLimit* a, const ChartLimit* b) { return a->velocity > b->velocity; });
    double below = 0;  // the lowest label so far
    for (const ChartLimit* l : byHeight) {
        const double lg = Lg(l->velocity);
        if (lg < frame.lgV1 - frame.decadesY || lg > frame.lgV1) continue;
        Label label("limit-label", l->label.empty() ? RealToText(l->velocity) : l->label, 12, true);
        std::vector<Layout::Spot> spots;
        const double y = std::max(frame.Y(lg) + 4, below + kAscent * label.size + 1);
        for (int d = 0; d <= 2000; ++d) spots.push_back({frame.Right() + 6, y + d, Anchor::Start});
        if (layout.Place(label, spots, {frame.Right() + 1, frame.top - 10, 1e9, 1e9})) {
            below = label.Covers().bottom;
            labels.push_back(std::move(label));
        }
    }

    // Points and their labels, beside the mark where there is room.
    std::string marks;
    const Box inside{frame.left + 2, frame.top + 2, frame.Right() - 2, frame.Bottom() - 2};
    std::vector<std::pair<double, double>> shown;
    for (const ChartPoint& p : settings.points) {
        const double lgF = Lg(p.frequency), lgV = Lg(p.velocity);
        if (lgF < frame.lgF0 || lgF > frame.lgF0 + frame.decadesX ||
            lgV < frame.lgV1 - frame.decadesY || lgV > frame.lgV1) {
            continue;
        }
        const double x = frame.X(lgF), y = frame.Y(lgV);
        marks += "<circle class=\"point\" cx=\"" + Fixed(x) + "\" cy=\"" + Fixed(y) +
                 "\" r=\"5\" data-frequency=\"" + RealToText(p.frequency) + "\" data-velocity=\"" +
                 RealToText(p.velocity) + "\"/>\n";
        layout.Block({x - 6.5, y - 6.5, x + 6.5, y + 6.5});
        shown.emplace_back(x, y);
    }
    std::size_t next = 0;
    for (const ChartPoint& p : settings.points) {
        const double lgF = Lg(p.frequency), lgV = Lg(p.velocity);
        if (lgF < frame.lgF0 || lgF > frame.lgF0 + frame.decadesX ||
            lgV < frame.lgV1 - frame.decadesY || lgV > frame.lgV1) {
            continue;
        }
        const auto [x, y] = shown[next++];
        Label label("point-label", p.label, 12, true);
        std::vector<Layout::Spot> spots;
        for (double d : {8.0, 14.0, 22.0, 34.0}) {
            spots.push_back({x + d, y - d, Anchor::Start});
            spots.push_back({x + d, y + d + 9, Anchor::Start});
            spots.push_back({x - d, y - d, Anchor::End});
            spots.push_back({x - d, y + d + 9, Anchor::End});
            spots.push_back({x, y - d - 2, Anchor::Middle});
            spots.push_back({x, y + d + 11, Anchor::Middle});
        }
        if (layout.Place(label, spots, inside) || layout.Place(label, spots, page)) {
            labels.push_back(std::move(label));
        }
    }

    // Diagonals: each decade of displacement and of acceleration whose line crosses the frame,
    // labelled beside the line as near its right-hand end as the other texts leave room.
    std::string diagonals;
    const double fA = PowerOfTen(fLow), fB = PowerOfTen(fLow + frame.decadesX);
    for (Quantity q : {Quantity::Displacement, Quantity::Acceleration}) {
        if (scales.shown[static_cast<int>(q)].unit->level) continue;
        const char* cls = q == Quantity::Displacement ? "displacement" : "acceleration";
        const char* labelClass =
            q == Quantity::Displacement ? "displacement-label" : "acceleration-label";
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
            const double px0 = frame.X(x0), py0 = frame.Y(y0), px1 = frame.X(x1), py1 = frame.Y(y1);
            diagonals += Line(cls, px0, py0, px1, py1, " data-value=\"" + RealToText(value) + "\"");
            // Beside the line, on either side, from the right-hand end inwards: a box that
            // touches the line only at a corner never crosses it.
            Label label(labelClass, RealToText(value) + " " + unit, 11);
            const bool rising = py1 < py0;
            const double length = px1 - px0;
            std::vector<Layout::Spot> spots;
            for (double t = length; t >= 0; t -= 3) {
                const double x = px0 + t, y = py0 + (py1 - py0) * (t / length);
                const double drop = kDescent * label.size, rise = kAscent * label.size;
                if (rising) {
                    spots.push_back({x - 2, y - 2 - drop, Anchor::End});    // above, left
                    spots.push_back({x + 2, y + 2 + rise, Anchor::Start});  // below, right
                } else {
                    spots.push_back({x + 2, y - 2 - drop, Anchor::Start});  // above, right
                    spots.push_back({x - 2, y + 2 + rise, Anchor::End});    // below, left
                }
            }
            if (layout.Place(label, spots, inside)) labels.push_back(std::move(label));
        }
    }

    // The drawing holds every text.
    double width = frame.Right() + 150, height = frame.Bottom() + 70;
    for (const Label& l : labels) {
        const Box b = l.Covers();
        width = std::max(width, b.right + 10);
        height = std::max(height, b.bottom + 10);
    }

    std::string svg;
    svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Fixed(width) + "\" height=\"" +
           Fixed(height) + "\" viewBox=\"0 0 " + Fixed(width) + " " + Fixed(height) + "\">\n";
    svg +=
        "<style>\n"
        "text { font-family: 'DejaVu Sans', sans-serif; fill: #222; }\n"
        ".title, .limit-label, .point-label { font-weight: bold; }\n"
        ".grid-frequency, .grid-velocity { stroke: #888; stroke-width: 1; }\n"
        ".displacement { stroke: #1f5fbf; stroke-width: 0.8; }\n"
        ".acceleration { stroke: #c0392b; stroke-width: 0.8; }\n"
        ".displacement-label { fill: #1f5fbf; }\n"
        ".acceleration-label { fill: #c0392b; }\n"
        ".limit { stroke: #e67e22; stroke-width: 2; stroke-dasharray: 8 4; }\n"
        ".limit-label { fill: #a04000; }\n"
        ".point { fill: #111; stroke: white; stroke-width: 1.5; }\n"
        ".frame { fill: white; stroke: #222; stroke-width: 1.5; }\n"
        "</style>\n";
    svg += "<rect x=\"0\" y=\"0\" width=\"" + Fixed(width) + "\" height=\"" + Fixed(height) +
           "\" fill=\"white\"/>\n";
    svg += "<rect class=\"frame\" x=\"" + Fixed(frame.left) + "\" y=\"" + Fixed(frame.top) +
           "\" width=\"" + Fixed(frame.Right() - frame.left) + "\" height=\"" +
           Fixed(frame.Bottom() - frame.top) + "\"/>\n";
    svg += lines + diagonals + limits + marks;
    for (const Label& l : labels) svg += l.Svg();
    svg += "</svg>\n";
    return svg;
}

}  // namespace vib
