#include "cli/csv_conversion.hpp"

#include <array>

#include "cli/console.hpp"
#include "cli/csv_row.hpp"
#include "cli/language.hpp"
#include "runtime/number_text.hpp"

namespace vib {
namespace {

bool IsUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t length = c < 0x80         ? 1
                                   : (c >> 5) == 6  ? 2
                                   : (c >> 4) == 14 ? 3
                                   : (c >> 3) == 30 ? 4
                                                    : 0;
        if (length == 0 || i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        }
        i += length;
    }
    return true;
}

bool Blank(std::string_view line) {
    return line.empty();
}

// Control bytes would break the output's lines in some readers: each becomes "?".
std::string WithoutControlBytes(std::string_view text) {
    std::string clean(text);
    for (char& c : clean) {
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t') c = '?';
    }
    return clean;
}

}  // namespace

CsvConverter::CsvConverter(CsvSettings settings) : settings_(std::move(settings)) {
    delimiter_ = settings_.delimiter.value_or(',');
}

void CsvConverter::Fail(std::string_view echo, std::string_view why, std::string& out) const {
    out.append(echo);
    out.append(4, delimiter_);
    // The line comes back in its own bytes, the message in the terminal's encoding; one that
    // quotes bytes of the line that are not UTF-8 stays as it is.
    const std::string message = Say("error: ", "ошибка: ") + WithoutControlBytes(why);
    out.append(IsUtf8(message) ? TerminalText(message) : message);
    out.push_back('\n');
}

bool CsvConverter::ConvertLine(std::string_view line, bool tooLong, std::string& out) {
    if (tooLong) {
        out.append(2, delimiter_);
        Fail({},
             std::string(Say("line too long (over ", "слишком длинная строка (больше ")) +
                 std::to_string(kMaxLine) + Say(" bytes)", " байт)"),
             out);
        return false;
    }
    if (Blank(line)) return true;
    if (!settings_.delimiter) {
        delimiter_ = line.find(';') != std::string_view::npos ? ';' : ',';
        settings_.delimiter = delimiter_;
    }

    // The line comes back as it was, but for control bytes.
    const std::string echo = WithoutControlBytes(line);

    std::array<std::string_view, 3> fields;
    std::size_t count = 0;
    for (std::size_t start = 0;;) {
        const std::size_t end = line.find(delimiter_, start);
        if (count < fields.size()) fields[count] = line.substr(start, end - start);
        ++count;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    if (count != 3) {
        const std::string d(1, delimiter_);
        Fail(echo,
             Say("expected given", "ожидается задано") + d + Say("amplitude", "амплитуда") + d +
                 std::string(Say("frequency", "частота")),
             out);
        return false;
    }

    if (fields[0] != lastGiven_ || !lastRequest_.request) {
        lastGiven_ = fields[0];
        lastRequest_ = BuildRequest(fields[0], settings_.fields);
        if (!lastRequest_.request) {
            // A quantity word from a Windows file, in its ANSI code page.
            RequestOrError again = BuildRequest(TerminalToUtf8(fields[0]), settings_.fields);
            if (again.request) lastRequest_ = std::move(again);
        }
    }
    if (!lastRequest_.request) {
        Fail(echo,
             settings_.fields.Any() ? lastRequest_.error
                                    : std::string(Say("unknown quantity", "неизвестная величина")),
             out);
        return false;
    }
    const std::optional<double> amplitude = ReadCsvNumber(fields[1], settings_.decimalComma);
    if (!amplitude) {
        Fail(echo, Say("amplitude is not a number", "амплитуда — не число"), out);
        return false;
    }
    const std::optional<double> frequency = ReadCsvNumber(fields[2], settings_.decimalComma);
    if (!frequency) {
        Fail(echo, Say("frequency is not a number", "частота — не число"), out);
        return false;
    }

    const auto results = converter_.Convert(*lastRequest_.request, *amplitude, *frequency);
    out.append(echo);
    // Numbers and the error column are the program's own text.
    std::string columns;
    const bool converted =
        AppendResultColumns(results, *frequency, delimiter_, settings_.decimalComma, columns);
    out.append(TerminalText(columns));
    out.push_back('\n');
    return converted;
}

}  // namespace vib
