// Any bytes through vibcalc's CSV reading and conversion: every line that is not blank gets
// exactly one output line, in order, whatever it holds; nothing crashes, hangs or prints a NaN.
//
// The first bytes choose the settings, the chunk size the input arrives in, and how often one
// stretch of the input is repeated (so that long lines are reached); the rest is the input.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "cli/csv_conversion.hpp"
#include "runtime/extended.hpp"

namespace {

void Check(bool condition, int line = __builtin_LINE()) {
    if (condition) return;
    std::fprintf(stderr, "csv_fuzz: check on line %d failed\n", line);
    std::abort();
}

vib::CsvSettings SettingsFrom(std::uint8_t choice) {
    vib::CsvSettings s;
    switch (choice % 3) {
        case 0:
            s.delimiter = ',';
            break;
        case 1:
            s.delimiter = ';';
            s.decimalComma = (choice & 0x10) != 0;
            break;
        default:
            s.delimiter.reset();  // auto
            break;
    }
    switch ((choice >> 2) % 4) {
        case 1:
            s.fields.unit = "mm/s";
            s.fields.form = "rms";
            s.fields.frequencyUnit = "rpm";
            break;
        case 2:
            s.fields.shown = {"dB", "dB:peak", "g"};
            break;
        case 3:
            s.fields.unit = "dB";
            s.fields.shown = {"um:pk-pk", "ips", "dB"};
            s.fields.frequencyUnit = "rad/s";
            break;
        default:
            break;
    }
    return s;
}

// Lines as the reader must see them: cut at LF, the first one without a byte-order mark, each
// without the CR of a CR LF; blank ones get no output.
std::size_t ExpectedLines(std::string_view input) {
    if (input.starts_with("\xEF\xBB\xBF")) input.remove_prefix(3);
    std::size_t count = 0;
    while (!input.empty()) {
        const std::size_t end = input.find('\n');
        std::string_view line = input.substr(0, end);
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (!line.empty()) ++count;
        if (end == std::string_view::npos) break;
        input.remove_prefix(end + 1);
    }
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    vib::EnsureExtendedPrecision();
    const vib::CsvSettings settings = SettingsFrom(data[0]);
    const std::size_t chunk = 1 + data[1] % 64;
    const std::size_t repeats = data[2] < 200 ? 0 : (data[2] - 199) * 100;  // up to 5600
    std::string input(reinterpret_cast<const char*>(data + 3), size - 3);
    if (repeats > 0 && !input.empty()) {
        // One stretch of the input, repeated: lines of tens or hundreds of kilobytes.
        const std::size_t at = data[3] % input.size();
        const std::string stretch = input.substr(at, 1 + data[3] % 16);
        // Long lines are the point; thousands of short ones would only slow the search.
        const std::size_t count =
            stretch.find('\n') == std::string::npos ? repeats : std::min<std::size_t>(repeats, 64);
        std::string longer = input.substr(0, at);
        for (std::size_t i = 0; i < count; ++i) longer += stretch;
        longer += input.substr(at);
        input = std::move(longer);
    }

    vib::CsvConverter converter(settings);
    vib::LineSplitter splitter;
    std::size_t produced = 0;
    auto convert = [&](std::string_view line, bool tooLong) {
        Check(line.size() <= vib::kMaxLine);
        std::string out;
        converter.ConvertLine(line, tooLong, out);
        if (line.empty() && !tooLong) {
            Check(out.empty());
            return;
        }
        // One line, ending in LF, holding no other LF, NUL or CR.
        Check(!out.empty() && out.back() == '\n');
        Check(out.find_first_of(std::string_view("\n\r\0", 3)) == out.size() - 1);
        // The numbers after the echoed input hold no NaN and no infinity; an error text may
        // quote the input, which can spell anything.
        std::string_view tail = std::string_view(out).substr(tooLong ? 0 : line.size());
        tail = tail.substr(0, tail.find("error:"));
        Check(tail.find("NAN") == std::string_view::npos);
        Check(tail.find("INF") == std::string_view::npos);
        ++produced;
    };
    for (std::size_t at = 0; at < input.size(); at += chunk) {
        splitter.Feed(std::string_view(input).substr(at, chunk), convert);
    }
    splitter.Finish(convert);
    Check(produced == ExpectedLines(input));
    return 0;
}
