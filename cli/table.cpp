#include "cli/table.hpp"

#include <cmath>

#include "cli/csv_row.hpp"
#include "elements/mathparse/extended_math.hpp"
#include "runtime/extended.hpp"
#include "runtime/number_text.hpp"

namespace vib {
namespace {

constexpr Real kLn10 = 0x935d8dddaaa8ac17p-62_real;
constexpr Real kLog10Of2 = 0x9a209a84fbcff799p-65_real;
// The extended value nearest to 1e-9.
constexpr Real kSlack = 0x89705f4136b4a597p-93_real;
static_assert(NearestToDecimal(kSlack, 1e-9L));

}  // namespace

std::optional<std::int64_t> SweepPoints(const Sweep& sweep, std::string& why) {
    if (!(sweep.from > 0) || !std::isfinite(sweep.from)) {
        why = "--from must be a frequency above 0";
        return std::nullopt;
    }
    if (!(sweep.to >= sweep.from) || !std::isfinite(sweep.to)) {
        why = "--to must be a frequency at or above --from";
        return std::nullopt;
    }
    if (sweep.perDecade < 1 || sweep.perDecade > 10000) {
        why = "--per-decade must be from 1 to 10000";
        return std::nullopt;
    }
    EnsureExtendedPrecision();
    const Real decades = kLog10Of2 * extended::Log2(static_cast<Real>(sweep.to) / sweep.from);
    // A hair of slack, so that an end a whole number of steps away is not lost to rounding.
    const Real steps = decades * sweep.perDecade + kSlack;
    if (steps >= kMaxSweepPoints) {
        why = "the sweep has more than " + std::to_string(kMaxSweepPoints) + " points";
        return std::nullopt;
    }
    return static_cast<std::int64_t>(steps) + 1;
}

double SweepFrequency(const Sweep& sweep, std::int64_t i) {
    EnsureExtendedPrecision();
    const Real exponent = static_cast<Real>(i) / sweep.perDecade;
    const double exact = static_cast<double>(sweep.from * extended::ExpE(exponent * kLn10));
    return ReadEntryText(RealToText(exact)).value_or(exact);
}

std::string TableHeader(const ConversionRequest& request, const TableFormat& format) {
    std::string header = "frequency (" + std::string(request.frequencyUnit->symbol) + ")";
    for (Quantity q : AllQuantities) {
        header.push_back(format.delimiter);
        header.append(QuantityName(q));
        header.append(" (" + ScaleLabel(request.shown[static_cast<int>(q)]) + ")");
    }
    header.push_back('\n');
    return header;
}

bool TableRow(ScaledConverter& converter, const ConversionRequest& request, double amplitude,
              double frequency, const TableFormat& format, std::string& out) {
    const auto results = converter.Convert(request, amplitude, frequency);
    out.append(CsvNumber(frequency, format.decimalComma));
    const bool converted = AppendResultColumns(results, format.delimiter, format.decimalComma, out);
    out.push_back('\n');
    return converted;
}

}  // namespace vib
