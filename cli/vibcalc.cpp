// vibcalc: the window program's conversions and formulas from the command line.
//
//   vibcalc convert GIVEN AMPLITUDE FREQUENCY
//   vibcalc convert --csv            (lines "given,amplitude,frequency" on standard input)
//   vibcalc eval [--degrees] [--integer] FORMULA [ARG...]
//
// Exit codes: 0 success, 1 calculation error, 2 syntax error, refused input or bad usage.

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/console.hpp"
#include "cli/conversion.hpp"
#include "elements/mathparse/math_parse.hpp"
#include "runtime/cp1251.hpp"
#include "runtime/extended.hpp"
#include "runtime/links.hpp"
#include "runtime/number_text.hpp"

namespace vib {
namespace {

constexpr std::string_view Version = "vibcalc 1.0.0";

enum Exit : int { Success = 0, CalculationFailed = 1, Usage = 2 };

constexpr std::string_view HelpText =
    "Usage:\n"
    "  vibcalc convert GIVEN AMPLITUDE FREQUENCY\n"
    "  vibcalc convert --csv\n"
    "  vibcalc eval [--degrees] [--integer] FORMULA [ARG...]\n"
    "  vibcalc --help | --version\n"
    "\n"
    "convert  Converts the amplitude of a sinusoidal vibration. GIVEN is displacement (m),\n"
    "         velocity (m/s) or acceleration (m/s²); a prefix will do (d, v, a), and so\n"
    "         will the Russian words. FREQUENCY is in hertz. Prints the three quantities\n"
    "         exactly as the window program shows them.\n"
    "  --csv  Reads lines \"given,amplitude,frequency\" from standard input and writes\n"
    "         \"given,amplitude,frequency,displacement,velocity,acceleration\"; a line that\n"
    "         fails gets a seventh column with the error.\n"
    "eval     Evaluates FORMULA with %1, %2, ... bound to the ARGs.\n"
    "  --degrees  angles in degrees\n"
    "  --integer  round the result to an integer\n"
    "\n"
    "Exit codes: 0 success, 1 calculation error, 2 syntax error or bad usage.\n"
    "\n";

// The Russian half of the help, kept readable in the source.
constexpr std::string_view HelpTextRussian =
    "Использование:\n"
    "  vibcalc convert ЗАДАНО АМПЛИТУДА ЧАСТОТА\n"
    "  vibcalc convert --csv\n"
    "  vibcalc eval [--degrees] [--integer] ФОРМУЛА [АРГУМЕНТ...]\n"
    "\n"
    "convert  Пересчитывает амплитуду синусоидальной вибрации. ЗАДАНО: перемещение (м),\n"
    "         скорость (м/с) или ускорение (м/с²), можно начало слова или английское\n"
    "         название. ЧАСТОТА в герцах. Печатает три величины так же, как их\n"
    "         показывает оконная программа.\n"
    "  --csv  Читает строки «задано,амплитуда,частота» со стандартного входа.\n"
    "eval     Вычисляет ФОРМУЛУ, %1, %2, ... — АРГУМЕНТЫ.\n"
    "  --degrees  углы в градусах\n"
    "  --integer  округлить результат до целого\n"
    "\n"
    "Коды возврата: 0 успех, 1 ошибка вычисления, 2 ошибка синтаксиса или вызова.\n";

struct QuantityName {
    Quantity quantity;
    std::string_view english;
    std::string_view russian;
    std::string_view russianLong;
    std::string_view unit;
};

constexpr QuantityName QuantityNames[] = {
    {Quantity::Displacement, "displacement", "перемещение", "виброперемещение", "m"},
    {Quantity::Velocity, "velocity", "скорость", "виброскорость", "m/s"},
    {Quantity::Acceleration, "acceleration", "ускорение", "виброускорение", "m/s²"},
};

const QuantityName& NameOf(Quantity q) {
    return QuantityNames[static_cast<int>(q)];
}

// Accepts a whole name or any prefix of one; ASCII letters in any case.
std::optional<Quantity> MatchQuantity(std::string_view word) {
    const std::string lowered = LowerCaseAscii(word);
    if (lowered.empty()) return std::nullopt;
    std::optional<Quantity> found;
    for (const QuantityName& n : QuantityNames) {
        for (std::string_view name : {n.english, n.russian, n.russianLong}) {
            if (name.substr(0, lowered.size()) == lowered) {
                if (found && *found != n.quantity) return std::nullopt;  // ambiguous
                found = n.quantity;
            }
        }
    }
    return found;
}

// Words come as UTF-8 or, from a Windows command line or file, in its ANSI code page.
std::optional<Quantity> ParseQuantity(std::string_view word) {
    if (auto q = MatchQuantity(word)) return q;
    return MatchQuantity(TerminalToUtf8(word));
}

void Error(std::string_view message) {
    std::fflush(stdout);
    WriteText(stderr, "vibcalc: ");
    WriteText(stderr, message);
    WriteText(stderr, "\n");
}

std::string CalculationErrorText(int code, int position) {
    return std::string(code == 0 ? "syntax error" : "calculation error") + " at position " +
           std::to_string(position);
}

// The window program's own message, in the terminal's encoding.
void ShowWindowMessage(int code, int position) {
    WriteText(stderr, Cp1251ToUtf8(MathParseErrorMessage(code, position)));
    WriteText(stderr, "\n");
}

int Convert(std::string_view givenText, std::string_view amplitudeText,
            std::string_view frequencyText) {
    const std::optional<Quantity> given = ParseQuantity(givenText);
    if (!given) {
        Error("unknown quantity \"" + std::string(givenText) +
              "\": use displacement, velocity or acceleration");
        return Usage;
    }
    const std::optional<double> amplitude = ReadEntryText(amplitudeText);
    if (!amplitude) {
        Error("amplitude \"" + std::string(amplitudeText) + "\" is not a number");
        return Usage;
    }
    const std::optional<double> frequency = ReadEntryText(frequencyText);
    if (!frequency) {
        Error("frequency \"" + std::string(frequencyText) + "\" is not a number");
        return Usage;
    }
    Converter converter;
    const auto results = converter.Convert(*given, *amplitude, *frequency);
    int exit = Success;
    for (Quantity q : AllQuantities) {
        const QuantityResult& r = results[static_cast<int>(q)];
        if (r.Ok()) {
            WriteText(stdout, std::string(NameOf(q).english) + ": " + r.text + " " +
                                  std::string(NameOf(q).unit) + "\n");
        }
    }
    for (Quantity q : AllQuantities) {
        const QuantityResult& r = results[static_cast<int>(q)];
        if (!r.Ok()) {
            Error(std::string(NameOf(q).english) + ": " +
                  CalculationErrorText(r.errorCode, r.errorPosition));
            ShowWindowMessage(r.errorCode, r.errorPosition);
            exit = CalculationFailed;
        }
    }
    return exit;
}

std::vector<std::string_view> SplitCsv(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = line.find(',', start);
        fields.push_back(line.substr(start, comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return fields;
}

// One CSV line: appends the output line to out; false when the line failed.
bool ConvertCsvLine(Converter& converter, std::string_view line, std::string& out) {
    out.append(line);
    const std::vector<std::string_view> fields = SplitCsv(line);
    if (fields.size() != 3) {
        out.append(",,,,error: expected given,amplitude,frequency\n");
        return false;
    }
    const std::optional<Quantity> given = ParseQuantity(fields[0]);
    const std::optional<double> amplitude = ReadEntryText(fields[1]);
    const std::optional<double> frequency = ReadEntryText(fields[2]);
    if (!given || !amplitude || !frequency) {
        out.append(",,,,error: ");
        out.append(!given       ? "unknown quantity"
                   : !amplitude ? "amplitude is not a number"
                                : "frequency is not a number");
        out.push_back('\n');
        return false;
    }
    const auto results = converter.Convert(*given, *amplitude, *frequency);
    std::string errors;
    for (Quantity q : AllQuantities) {
        const QuantityResult& r = results[static_cast<int>(q)];
        out.push_back(',');
        out.append(r.text);
        if (!r.Ok()) {
            errors.append(errors.empty() ? ",error: " : "; ");
            errors.append(NameOf(q).english);
            errors.append(": ");
            errors.append(CalculationErrorText(r.errorCode, r.errorPosition));
        }
    }
    out.append(errors);
    out.push_back('\n');
    return errors.empty();
}

int ConvertCsv() {
    Converter converter;
    bool anyFailed = false;
    std::string line;
    std::string out;
    char chunk[1 << 16];
    // Lines are assembled from fixed chunks, so memory stays constant whatever the input size.
    while (std::fgets(chunk, sizeof chunk, stdin) != nullptr) {
        line.append(chunk);
        if (line.back() != '\n' && !std::feof(stdin)) continue;
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        if (!line.empty()) {
            out.clear();
            anyFailed |= !ConvertCsvLine(converter, line, out);
            std::fwrite(out.data(), 1, out.size(), stdout);
        }
        line.clear();
    }
    return anyFailed ? CalculationFailed : Success;
}

class ArgumentValues : public Element {
  public:
    explicit ArgumentValues(std::string text) : text_(std::move(text)) {}
    void Value(TData& data, std::uint16_t) { MakeText(data, SharedText(text_)); }

  private:
    std::string text_;
};

int Eval(const std::vector<std::string_view>& args) {
    bool degrees = false;
    bool integer = false;
    std::size_t i = 0;
    for (; i < args.size(); ++i) {
        if (args[i] == "--degrees") {
            degrees = true;
        } else if (args[i] == "--integer") {
            integer = true;
        } else if (args[i] == "--") {
            ++i;
            break;
        } else if (args[i].starts_with("--")) {
            Error("unknown option " + std::string(args[i]));
            return Usage;
        } else {
            break;
        }
    }
    if (i >= args.size()) {
        Error("eval needs a formula");
        return Usage;
    }
    // The formula is read in the window program's code page, so positions count its bytes.
    const std::string formula = Utf8ToCp1251(TerminalToUtf8(args[i++]));
    std::vector<std::unique_ptr<ArgumentValues>> values;
    for (; i < args.size(); ++i) {
        values.push_back(std::make_unique<ArgumentValues>(std::string(args[i])));
    }

    MathParse parse;
    parse.SetArgumentCount(static_cast<std::int32_t>(values.size()));
    parse.SetFormula(formula);
    parse.RealResult = !integer;
    parse.SetDefaultValue(0.0);
    parse.SetAnglesInDegrees(degrees);
    for (std::size_t k = 0; k < values.size(); ++k) {
        parse.Argument(static_cast<int>(k + 1)) = MakeLink<&ArgumentValues::Value>(*values[k], 0);
    }
    struct Sink : Element {
        void Take(TData&, std::uint16_t) {}
    } sink;
    parse.Error = MakeLink<&Sink::Take>(sink, 0);

    TData record;
    parse.Calculate(record, 0);
    if (parse.ErrorCode() >= 0) {
        Error(CalculationErrorText(parse.ErrorCode(), parse.Position()));
        ShowWindowMessage(parse.ErrorCode(), parse.Position());
        return parse.ErrorCode() == 0 ? Usage : CalculationFailed;
    }
    TData value;
    parse.Value(value, 0);
    WriteText(stdout, AsText(value) + "\n");
    return Success;
}

int Run(const std::vector<std::string_view>& args) {
    if (args.empty()) {
        WriteText(stderr, HelpText);
        WriteText(stderr, HelpTextRussian);
        return Usage;
    }
    const std::string_view command = args[0];
    if (command == "--help" || command == "-h" || command == "help") {
        WriteText(stdout, HelpText);
        WriteText(stdout, HelpTextRussian);
        return Success;
    }
    if (command == "--version") {
        WriteText(stdout, std::string(Version) + "\n");
        return Success;
    }
    if (command == "convert") {
        if (args.size() == 2 && args[1] == "--csv") return ConvertCsv();
        if (args.size() == 4) return Convert(args[1], args[2], args[3]);
        Error("usage: vibcalc convert GIVEN AMPLITUDE FREQUENCY, or vibcalc convert --csv");
        return Usage;
    }
    if (command == "eval") {
        return Eval(std::vector<std::string_view>(args.begin() + 1, args.end()));
    }
    Error("unknown command \"" + std::string(command) + "\"; see vibcalc --help");
    return Usage;
}

}  // namespace
}  // namespace vib

int main(int argc, char** argv) {
    vib::EnsureExtendedPrecision();
    vib::PrepareConsole();
    // The evaluators read their arguments through links: delivery is live from the start.
    vib::EnableDelivery();
    std::vector<std::string_view> args(argv + 1, argv + argc);
    const int exit = vib::Run(args);
    std::fflush(stdout);
    return exit;
}
