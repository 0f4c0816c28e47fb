#include "cli/table.hpp"

#include <cmath>

#include "cli/csv_row.hpp"
#include "cli/language.hpp"
#include "elements/mathparse/extended_math.hpp"
#include "runtime/extended.hpp"
#include "runtime/number_text.hpp"
#include "vibration/converter.hpp"

namespace vib {
namespace {

constexpr Real kLn10 = 0x935d8dddaaa8ac17p-62_real;
constexpr Real kLog10Of2 = 0x9a209a84fbcff799p-65_real;
// The extended value nearest to 1e-9.
constexpr Real kSlack = 0x89705f4136b4a597p-93_real;
static_assert(NearestToDecimal(kSlack, 1e-9L));

// The R40 series of preferred numbers in a decade; R20 is every second of them, R10 every fourth.
constexpr std::string_view R40[] = {
    "1",    "1.06", "1.12", "1.18", "1.25", "1.32", "1.4", "1.5",  "1.6", "1.7",
    "1.8",  "1.9",  "2",    "2.12", "2.24", "2.36", "2.5", "2.65", "2.8", "3",
    "3.15", "3.35", "3.55", "3.75", "4",    "4.25", "4.5", "4.75", "5",   "5.3",
    "5.6",  "6",    "6.3",  "6.7",  "7.1",  "7.5",  "8",   "8.5",  "9",   "9.5",
};

// Preferred number j of the series of n per decade: j = 0 is 1, j = n is 10, j = -n is 0.1.
double PreferredNumber(int n, std::int64_t j) {
    std::int64_t decade = j / n;
    std::int64_t k = j % n;
    if (k < 0) {
        k += n;
        --decade;
    }
    const double value = TextToReal(std::string(R40[k * (40 / n)]) + "e" + std::to_string(decade));
    return ReadEntryText(RealToText(value)).value_or(value);
}

std::int64_t DecadeOf(double x) {
    return static_cast<std::int64_t>(
        std::floor(static_cast<double>(kLog10Of2 * extended::Log2(static_cast<Real>(x)))));
}

}  // namespace

bool TakesPreferredNumbers(int perDecade) {
    return perDecade == 10 || perDecade == 20 || perDecade == 40;
}

std::optional<std::int64_t> SweepPoints(Sweep& sweep, std::string& why) {
    if (!(sweep.from > 0) || !std::isfinite(sweep.from)) {
        why = Say("--from must be a frequency above 0", "--from должна быть частотой больше 0");
        return std::nullopt;
    }
    if (!(sweep.to >= sweep.from) || !std::isfinite(sweep.to)) {
        why = Say("--to must be a frequency at or above --from",
                  "--to должна быть частотой не ниже --from");
        return std::nullopt;
    }
    if (sweep.perDecade < 1 || sweep.perDecade > 10000) {
        why = Say("--per-decade must be from 1 to 10000", "--per-decade должно быть от 1 до 10000");
        return std::nullopt;
    }
    EnsureExtendedPrecision();
    if (TakesPreferredNumbers(sweep.perDecade)) {
        const int n = sweep.perDecade;
        std::int64_t first = (DecadeOf(sweep.from) - 1) * n;
        while (PreferredNumber(n, first) < sweep.from) ++first;
        std::int64_t last = (DecadeOf(sweep.to) + 2) * n;
        while (PreferredNumber(n, last) > sweep.to) --last;
        if (last < first) {
            why = Say("no number of the R", "между --from и --to нет ни одного числа ряда R") +
                  std::to_string(n) + Say(" series lies between --from and --to", "");
            return std::nullopt;
        }
        if (last - first >= kMaxSweepPoints) {
            why = Say("the sweep has more than ", "в развёртке больше ") +
                  std::to_string(kMaxSweepPoints) + Say(" points", " точек");
            return std::nullopt;
        }
        sweep.first = first;
        return last - first + 1;
    }
    const Real decades = kLog10Of2 * extended::Log2(static_cast<Real>(sweep.to) / sweep.from);
    // A hair of slack, so that an end a whole number of steps away is not lost to rounding.
    const Real steps = decades * sweep.perDecade + kSlack;
    if (steps >= kMaxSweepPoints) {
        why = Say("the sweep has more than ", "в развёртке больше ") +
              std::to_string(kMaxSweepPoints) + Say(" points", " точек");
        return std::nullopt;
    }
    return static_cast<std::int64_t>(steps) + 1;
}

double SweepFrequency(const Sweep& sweep, std::int64_t i) {
    EnsureExtendedPrecision();
    if (TakesPreferredNumbers(sweep.perDecade))
        return PreferredNumber(sweep.perDecade, sweep.first + i);
    const Real exponent = static_cast<Real>(i) / sweep.perDecade;
    const double exact = static_cast<double>(sweep.from * extended::ExpE(exponent * kLn10));
    return ReadEntryText(RealToText(exact)).value_or(exact);
}

std::string TableHeader(const ConversionRequest& request, const TableFormat& format) {
    const Language language = AnswerLanguage();
    std::string header = std::string(Say("frequency (", "частота (")) +
                         std::string(FrequencySymbol(*request.frequencyUnit, language)) + ")";
    for (Quantity q : AllQuantities) {
        header.push_back(format.delimiter);
        header.append(QuantityName(q, language));
        header.append(" (" + ScaleLabel(request.shown[static_cast<int>(q)], language) + ")");
    }
    header.push_back('\n');
    return header;
}

bool TableRow(ScaledConverter& converter, const ConversionRequest& request, double amplitude,
              double frequency, const TableFormat& format, std::string& out) {
    const auto results = converter.Convert(request, amplitude, frequency);
    out.append(CsvNumber(frequency, format.decimalComma));
    const bool converted =
        AppendResultColumns(results, frequency, format.delimiter, format.decimalComma, out);
    out.push_back('\n');
    return converted;
}

}  // namespace vib
