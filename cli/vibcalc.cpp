// vibcalc: the window program's conversions and formulas from the command line, in the units,
// amplitude forms and levels engineers use; frequency tables and a nomograph.
//
// Exit codes: 0 success, 1 calculation error, 2 syntax error, refused input or bad usage.

#include <CLI/CLI.hpp>
#include <cctype>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "cli/chart.hpp"
#include "cli/console.hpp"
#include "cli/csv_conversion.hpp"
#include "cli/csv_row.hpp"
#include "cli/field_options.hpp"
#include "cli/line_reader.hpp"
#include "cli/table.hpp"
#include "elements/mathparse/formula.hpp"
#include "elements/mathparse/math_parse.hpp"
#include "runtime/cp1251.hpp"
#include "runtime/extended.hpp"
#include "runtime/number_text.hpp"
#include "runtime/real.hpp"

namespace vib {
namespace {

constexpr std::string_view Version = "vibcalc 1.1.0";

enum Exit : int { Success = 0, CalculationFailed = 1, Usage = 2 };

constexpr std::string_view Description =
    "Converts the amplitude of a sinusoidal vibration between displacement, velocity and\n"
    "acceleration with the window program's formulas, in engineering units, amplitude forms\n"
    "and levels; prints frequency tables and draws the vibration nomograph.";

constexpr std::string_view Footer =
    "Units: displacement m, mm, µm (um), in, mil; velocity m/s, mm/s, in/s (ips);\n"
    "acceleration m/s² (m/s2, m/s^2), mm/s², g (9.80665 m/s²), in/s²; frequency Hz, rpm (cpm),\n"
    "rad/s; dB for a level: 20·lg(x/x0), x0 = 1 pm, 1 nm/s, 1 µm/s². 1 in = 0.0254 m.\n"
    "Forms: peak (×1), pk-pk (×2), rms (peak/√2), avg (rectified average, 2/π × peak).\n"
    "Amplitudes are peak and levels RMS unless a form is named; -v mm/s:rms names both.\n"
    "The formulas keep the window's π = 3.141592654; the new factors (avg, rad/s) use the true\n"
    "π. Each printed value is the window formula's result times one exact factor, rounded once.\n"
    "Exit codes: 0 success, 1 calculation error, 2 syntax error, refused input or bad usage.\n"
    "\n"
    "Использование: vibcalc КОМАНДА ...\n"
    "  convert ЗАДАНО АМПЛИТУДА ЧАСТОТА  пересчитывает амплитуду вибрации; ЗАДАНО:\n"
    "          перемещение, скорость, ускорение (можно начало слова) или единица (мм/с);\n"
    "  convert --csv   читает строки «задано,амплитуда,частота» со стандартного входа;\n"
    "          --delimiter ';' (или auto) и --decimal-comma для CSV электронных таблиц;\n"
    "  table   таблица по частотам; chart  номограмма в SVG;\n"
    "  eval [--degrees] [--integer] ФОРМУЛА [АРГУМЕНТ...]  вычисляет формулу.\n"
    "Единицы: -u единица заданной амплитуды, -f её форма (peak, pk-pk, rms, avg),\n"
    "-F единица частоты (Hz, rpm, rad/s), -d/-v/-a ЕДИНИЦА[:ФОРМА] для показа, dB — уровень.\n"
    "Коды возврата: 0 успех, 1 ошибка вычисления, 2 ошибка синтаксиса, ввода или вызова.\n";

// Texts that start like a short option but cannot be one of ours ("-.5") are numbers: they are
// marked before parsing, so that the parser takes them as values, and unmarked when read.
constexpr char kValueMark = '\x1f';

std::string Unmark(std::string text) {
    if (!text.empty() && text[0] == kValueMark) text.erase(0, 1);
    return text;
}

void Error(std::string_view message) {
    std::fflush(stdout);
    WriteText(stderr, "vibcalc: ");
    WriteText(stderr, message);
    WriteText(stderr, "\n");
}

// The window program's own message, in the terminal's encoding.
void ShowWindowMessage(const FieldResult& r) {
    if (r.error != FieldError::Syntax && r.error != FieldError::Calculation) return;
    WriteText(stderr, Cp1251ToUtf8(MathParseErrorMessage(r.error == FieldError::Syntax ? 0 : 1,
                                                         r.position)));
    WriteText(stderr, "\n");
}

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

void AddFieldOptions(CLI::App& command, FieldOptions& o) {
    command.add_option("-u,--unit", o.unit, "unit of the given amplitude, or dB for a level")
        ->group("Units and forms");
    command.add_option("-f,--form", o.form, "form of the given amplitude: peak, pk-pk, rms, avg")
        ->group("Units and forms");
    command.add_option("-F,--frequency-unit", o.frequencyUnit, "Hz (default), rpm (cpm), rad/s")
        ->group("Units and forms");
    command.add_option("-d,--displacement", o.shown[0], "show displacement as UNIT[:FORM]")
        ->group("Units and forms");
    command.add_option("-v,--velocity", o.shown[1], "show velocity as UNIT[:FORM]")
        ->group("Units and forms");
    command.add_option("-a,--acceleration", o.shown[2], "show acceleration as UNIT[:FORM]")
        ->group("Units and forms");
    command.add_option("--show-form", o.showForm, "form of every shown amplitude without its own")
        ->group("Units and forms");
}

void UnmarkAll(FieldOptions& o) {
    for (std::string* s :
         {&o.unit, &o.form, &o.frequencyUnit, &o.showForm, &o.shown[0], &o.shown[1], &o.shown[2]}) {
        *s = Unmark(*s);
    }
}

struct SpreadsheetOptions {
    std::string delimiter;
    bool decimalComma = false;
};

void AddSpreadsheetOptions(CLI::App& command, SpreadsheetOptions& o, bool input) {
    command.add_option("--delimiter", o.delimiter,
                       input ? "field delimiter: , (default), ; or tab; auto finds ; on the "
                               "first line"
                             : "field delimiter: , (default), ; or tab");
    command.add_flag("--decimal-comma", o.decimalComma,
                     "numbers are written with a decimal comma: 0,5 is 0.5");
}

// The delimiter, nullopt for auto; false with a message when the options do not fit.
bool ReadSpreadsheetOptions(const SpreadsheetOptions& o, bool allowAuto,
                            std::optional<char>& delimiter) {
    const std::string d = Unmark(o.delimiter);
    if (d.empty() || d == ",") {
        delimiter = ',';
    } else if (d == ";") {
        delimiter = ';';
    } else if (d == "tab" || d == "\t" || d == "\\t") {
        delimiter = '\t';
    } else if (d == "auto" && allowAuto) {
        delimiter.reset();
    } else {
        Error("--delimiter " + Quoted(d) + ": use , ; tab" + (allowAuto ? " or auto" : ""));
        return false;
    }
    if (o.decimalComma && delimiter == ',') {
        Error("--decimal-comma needs --delimiter ; (or tab, or auto)");
        return false;
    }
    return true;
}

// convert GIVEN AMPLITUDE FREQUENCY, or lines of them with --csv.
struct ConvertCommand {
    FieldOptions fields;
    SpreadsheetOptions sheet;
    std::vector<std::string> values;
    bool csv = false;
    CLI::App* command = nullptr;

    void Add(CLI::App& app) {
        command = app.add_subcommand(
            "convert",
            "convert one amplitude (GIVEN AMPLITUDE FREQUENCY), or CSV lines with --csv");
        command
            ->add_option("GIVEN AMPLITUDE FREQUENCY", values,
                         "GIVEN: displacement, velocity, acceleration (d, v, a; Russian too) or "
                         "a unit such as mm/s")
            ->type_name("");
        command->add_flag("--csv", csv,
                          "read lines given,amplitude,frequency from standard input; each line "
                          "gets one output line, blank lines none");
        AddFieldOptions(*command, fields);
        AddSpreadsheetOptions(*command, sheet, true);
    }

    int Run() {
        for (std::string& v : values) v = Unmark(v);
        UnmarkAll(fields);
        if (const std::string why = CheckOptions(fields); !why.empty()) {
            Error(why);
            return Usage;
        }
        if (csv) {
            CsvSettings settings;
            settings.fields = fields;
            settings.decimalComma = sheet.decimalComma;
            if (!ReadSpreadsheetOptions(sheet, true, settings.delimiter)) return Usage;
            if (!values.empty()) {
                Error("convert --csv reads its lines from standard input, not from arguments");
                return Usage;
            }
            return ConvertStream(settings);
        }
        if (!sheet.delimiter.empty() || sheet.decimalComma) {
            Error("--delimiter and --decimal-comma are for --csv");
            return Usage;
        }
        if (values.size() != 3) {
            Error("usage: vibcalc convert GIVEN AMPLITUDE FREQUENCY, or vibcalc convert --csv");
            return Usage;
        }
        return ConvertOne();
    }

    int ConvertOne() const {
        const RequestOrError built = BuildRequest(values[0], fields);
        if (!built.request) {
            Error(built.error);
            return Usage;
        }
        const ConversionRequest& request = *built.request;
        const std::optional<double> amplitude = ReadEntryText(values[1]);
        if (!amplitude) {
            Error("amplitude " + Quoted(values[1]) + " is not a number");
            return Usage;
        }
        const std::optional<double> frequency = ReadEntryText(values[2]);
        if (!frequency) {
            Error("frequency " + Quoted(values[2]) + " is not a number");
            return Usage;
        }
        ScaledConverter converter;
        const auto results = converter.Convert(request, *amplitude, *frequency);
        const bool stateForms = fields.Any();
        int exit = Success;
        for (Quantity q : AllQuantities) {
            const FieldResult& r = results[static_cast<int>(q)];
            if (r.Ok()) {
                WriteText(stdout, std::string(QuantityName(q)) + ": " + RealToText(r.value) + " " +
                                      ScaleText(request.shown[static_cast<int>(q)], stateForms) +
                                      "\n");
            }
        }
        for (Quantity q : AllQuantities) {
            const FieldResult& r = results[static_cast<int>(q)];
            if (!r.Ok()) {
                Error(std::string(QuantityName(q)) + ": " + FieldErrorText(r));
                ShowWindowMessage(r);
                exit = CalculationFailed;
            }
        }
        return exit;
    }

    static int ConvertStream(const CsvSettings& settings) {
        CsvConverter converter(settings);
        bool anyFailed = false;
        std::string out;
        ReadLines(stdin, [&](std::string_view line, bool tooLong) {
            anyFailed |= !converter.ConvertLine(line, tooLong, out);
            if (out.size() >= (1 << 16)) {
                std::fwrite(out.data(), 1, out.size(), stdout);
                out.clear();
            }
        });
        std::fwrite(out.data(), 1, out.size(), stdout);
        return anyFailed ? CalculationFailed : Success;
    }
};

std::vector<double> ReadFrequencyList(const std::string& list, bool decimalComma,
                                      std::string& why) {
    std::vector<double> frequencies;
    const std::string separators = decimalComma ? "; \t" : ",; \t";
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find_first_of(separators, start);
        if (end == std::string::npos) end = list.size();
        const std::string item = list.substr(start, end - start);
        start = end + 1;
        if (item.empty()) continue;
        const std::optional<double> f = ReadCsvNumber(item, decimalComma);
        if (!f) {
            why = "--frequencies: " + Quoted(item) + " is not a number";
            return {};
        }
        frequencies.push_back(*f);
    }
    if (frequencies.empty()) why = "--frequencies names no frequency";
    return frequencies;
}

// table GIVEN AMPLITUDE over a sweep or a list of frequencies.
struct TableCommand {
    FieldOptions fields;
    SpreadsheetOptions sheet;
    std::vector<std::string> values;
    std::string from, to, frequencyList;
    int perDecade = 10;
    CLI::App* command = nullptr;

    void Add(CLI::App& app) {
        command = app.add_subcommand(
            "table", "CSV of the three quantities over frequencies (GIVEN AMPLITUDE)");
        command->add_option("GIVEN AMPLITUDE", values, "the given quantity (or unit) and amplitude")
            ->type_name("");
        command->add_option("--from", from, "lowest frequency of a log sweep");
        command->add_option("--to", to, "highest frequency of a log sweep");
        command->add_option("--per-decade", perDecade,
                            "points per decade of the sweep (default 10)");
        command->add_option("--frequencies", frequencyList, "a list instead of a sweep: 10,25,50");
        AddFieldOptions(*command, fields);
        AddSpreadsheetOptions(*command, sheet, false);
    }

    int Run() {
        for (std::string& v : values) v = Unmark(v);
        UnmarkAll(fields);
        if (const std::string why = CheckOptions(fields); !why.empty()) {
            Error(why);
            return Usage;
        }
        std::optional<char> delimiter;
        if (!ReadSpreadsheetOptions(sheet, false, delimiter)) return Usage;
        const TableFormat format{*delimiter, sheet.decimalComma};
        if (values.size() != 2) {
            Error("usage: vibcalc table GIVEN AMPLITUDE (--from F --to F | --frequencies LIST)");
            return Usage;
        }
        const RequestOrError built = BuildRequest(values[0], fields);
        if (!built.request) {
            Error(built.error);
            return Usage;
        }
        const std::optional<double> amplitude = ReadCsvNumber(values[1], format.decimalComma);
        if (!amplitude) {
            Error("amplitude " + Quoted(values[1]) + " is not a number");
            return Usage;
        }
        std::string why;
        std::vector<double> list;
        Sweep sweep;
        std::int64_t count = 0;
        if (!frequencyList.empty()) {
            if (!from.empty() || !to.empty()) {
                Error("--frequencies or --from/--to, not both");
                return Usage;
            }
            list = ReadFrequencyList(Unmark(frequencyList), format.decimalComma, why);
            count = static_cast<std::int64_t>(list.size());
        } else {
            if (from.empty() || to.empty()) {
                Error("table needs --from and --to, or --frequencies");
                return Usage;
            }
            const std::optional<double> f0 = ReadCsvNumber(Unmark(from), format.decimalComma);
            const std::optional<double> f1 = ReadCsvNumber(Unmark(to), format.decimalComma);
            if (!f0 || !f1) {
                Error(!f0 ? "--from " + Quoted(Unmark(from)) + " is not a number"
                          : "--to " + Quoted(Unmark(to)) + " is not a number");
                return Usage;
            }
            sweep = {*f0, *f1, perDecade};
            count = SweepPoints(sweep, why).value_or(0);
        }
        if (!why.empty()) {
            Error(why);
            return Usage;
        }
        ScaledConverter converter;
        std::string out = TableHeader(*built.request, format);
        bool anyFailed = false;
        for (std::int64_t i = 0; i < count; ++i) {
            const double f =
                list.empty() ? SweepFrequency(sweep, i) : list[static_cast<std::size_t>(i)];
            anyFailed |= !TableRow(converter, *built.request, *amplitude, f, format, out);
            if (out.size() >= (1 << 16)) {
                WriteText(stdout, out);
                out.clear();
            }
        }
        WriteText(stdout, out);
        return anyFailed ? CalculationFailed : Success;
    }
};

// chart: the nomograph with points and limit lines, as SVG.
struct ChartCommand {
    FieldOptions fields;
    SpreadsheetOptions sheet;
    std::vector<std::string> pointTexts, limitTexts;
    std::string pointsFile, output, from, to, velocityFrom, velocityTo;
    CLI::App* command = nullptr;

    void Add(CLI::App& app) {
        command = app.add_subcommand("chart", "the vibration nomograph as SVG");
        command->add_option("--point", pointTexts, "mark GIVEN,AMPLITUDE,FREQUENCY[,LABEL]");
        command->add_option("--points", pointsFile, "CSV file of points, one per line, as --point");
        command->add_option("--limit", limitTexts, "horizontal line VELOCITY[:LABEL]");
        command->add_option("--from", from, "lowest frequency shown");
        command->add_option("--to", to, "highest frequency shown");
        command->add_option("--velocity-from", velocityFrom, "lowest velocity shown");
        command->add_option("--velocity-to", velocityTo, "highest velocity shown");
        command->add_option("-o,--output", output, "SVG file to write (default: standard output)");
        AddFieldOptions(*command, fields);
        AddSpreadsheetOptions(*command, sheet, true);
    }

    int Run() {
        UnmarkAll(fields);
        if (const std::string why = CheckOptions(fields); !why.empty()) {
            Error(why);
            return Usage;
        }
        PointFormat points{fields, {}, sheet.decimalComma};
        if (!ReadSpreadsheetOptions(sheet, true, points.delimiter)) return Usage;
        // --unit and --form describe the points; the axes follow -d, -v, -a and --show-form.
        FieldOptions scaleFields = fields;
        scaleFields.unit.clear();
        scaleFields.form.clear();
        ChartSettings settings;
        settings.scales = *BuildRequest("velocity", scaleFields).request;
        for (auto [text, slot, name] :
             {std::tuple{&from, &settings.fromFrequency, "--from"},
              std::tuple{&to, &settings.toFrequency, "--to"},
              std::tuple{&velocityFrom, &settings.fromVelocity, "--velocity-from"},
              std::tuple{&velocityTo, &settings.toVelocity, "--velocity-to"}}) {
            if (text->empty()) continue;
            const std::optional<double> v = ReadCsvNumber(Unmark(*text), sheet.decimalComma);
            if (!v) {
                Error(std::string(name) + " " + Quoted(Unmark(*text)) + " is not a number");
                return Usage;
            }
            *slot = *v;
        }
        for (const std::string& marked : pointTexts) {
            const std::string text = Unmark(marked);
            ChartPoint point;
            std::string why;
            if (!ReadChartPoint(text, points.delimiter.value_or(','), points, settings.scales,
                                point, why)) {
                Error("--point " + Quoted(text) + ": " + why);
                return Usage;
            }
            settings.points.push_back(point);
        }
        if (!pointsFile.empty()) {
            const std::string name = Unmark(pointsFile);
            std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(OpenFile(name, "rb"),
                                                                 &std::fclose);
            if (!file) {
                Error("--points " + Quoted(name) + ": cannot open the file");
                return Usage;
            }
            std::string why;
            if (!ReadChartPoints(file.get(), points, settings.scales, settings.points, why)) {
                Error("--points " + Quoted(name) + " " + why);
                return Usage;
            }
        }
        for (const std::string& marked : limitTexts) {
            const std::string text = Unmark(marked);
            const std::size_t colon = text.find(':');
            const std::string value = text.substr(0, colon);
            const std::optional<double> v = ReadCsvNumber(value, sheet.decimalComma);
            if (!v) {
                Error("--limit " + Quoted(text) + ": " + Quoted(value) + " is not a number");
                return Usage;
            }
            settings.limits.push_back(
                {colon == std::string::npos ? std::string() : text.substr(colon + 1), *v});
        }
        std::string why;
        const std::string svg = ChartSvg(settings, why);
        if (svg.empty()) {
            Error(why);
            return Usage;
        }
        return WriteSvg(svg);
    }

    int WriteSvg(const std::string& svg) const {
        // The SVG is a file in UTF-8, whatever the console's code page.
        if (output.empty() || output == "-") {
            std::fwrite(svg.data(), 1, svg.size(), stdout);
            return Success;
        }
        const std::string name = Unmark(output);
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(OpenFile(name, "wb"), &std::fclose);
        if (!file || std::fwrite(svg.data(), 1, svg.size(), file.get()) != svg.size()) {
            Error("--output " + Quoted(name) + ": cannot write the file");
            return Usage;
        }
        return Success;
    }
};

// eval FORMULA [ARG...]: options first; "--" ends them, for a formula that starts with one.
struct EvalCommand {
    bool degrees = false, integer = false;
    std::vector<std::string> tail;  // what followed "--"
    CLI::App* command = nullptr;

    void Add(CLI::App& app) {
        command = app.add_subcommand("eval", "evaluate FORMULA [ARG...]; %1, %2, ... are the ARGs");
        command->add_flag("--degrees", degrees, "angles in degrees");
        command->add_flag("--integer", integer, "round the result to an integer");
        // Whatever follows the options is the formula and its arguments, even when it looks
        // like an option ("-pi", "-3").
        command->prefix_command();
        command->allow_extras();
    }

    // Takes what follows "--" out of the arguments before they are parsed.
    void TakeTail(std::vector<std::string>& args) {
        for (std::size_t i = 1; i < args.size() && args[i].starts_with("--"); ++i) {
            if (args[i] != "--") continue;
            tail.assign(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
            args.resize(i);
            break;
        }
    }

    int Run() const {
        std::vector<std::string> rest = command->remaining();
        if (!rest.empty() && rest[0].starts_with("--")) {
            Error("unknown option " + rest[0]);
            return Usage;
        }
        rest.insert(rest.end(), tail.begin(), tail.end());
        return Evaluate(rest);
    }

    int Evaluate(const std::vector<std::string>& rest) const {
        if (rest.empty()) {
            Error("eval needs a formula");
            return Usage;
        }
        // The formula is read in the window program's code page, so positions count its bytes.
        const std::string formula = Utf8ToCp1251(rest[0]);
        // Arguments are read as convert reads its numbers: "1,5" is refused, not taken for 15.
        std::vector<double> arguments;
        for (std::size_t i = 1; i < rest.size(); ++i) {
            const std::optional<double> value = ReadEntryText(rest[i]);
            if (!value) {
                Error("argument %" + std::to_string(i) + " " + Quoted(rest[i]) +
                      " is not a number");
                return Usage;
            }
            arguments.push_back(*value);
        }
        const FormulaOutcome outcome = EvaluateFormula(formula, arguments, {!integer, degrees});
        if (!outcome.Ok()) {
            FieldResult r;
            r.error = outcome.Error == kSyntaxError ? FieldError::Syntax : FieldError::Calculation;
            r.position = outcome.Position;
            Error(FieldErrorText(r));
            ShowWindowMessage(r);
            return outcome.Error == kSyntaxError ? Usage : CalculationFailed;
        }
        WriteText(stdout, (integer ? IntegerToText(static_cast<std::int32_t>(outcome.Value))
                                   : RealToText(outcome.Value)) +
                              "\n");
        return Success;
    }
};

// Texts of convert, table and chart that start like a short option but cannot be one of ours
// are marked as values.
void MarkNumbers(std::vector<std::string>& args) {
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a.size() > 1 && a[0] == '-' && a[1] != '-' &&
            !std::isalpha(static_cast<unsigned char>(a[1])) &&
            !std::isdigit(static_cast<unsigned char>(a[1]))) {
            args[i].insert(args[i].begin(), kValueMark);
        }
    }
}

int Run(std::vector<std::string> args) {
    CLI::App app(std::string(Description), "vibcalc");
    app.footer(std::string(Footer));
    app.require_subcommand(0, 1);
    bool version = false;
    app.add_flag("--version", version, "print the version");
    ConvertCommand convert;
    TableCommand table;
    ChartCommand chart;
    EvalCommand eval;
    convert.Add(app);
    table.Add(app);
    chart.Add(app);
    eval.Add(app);

    if (args.empty()) {
        WriteText(stderr, app.help());
        return Usage;
    }
    if (args[0] == "convert" || args[0] == "table" || args[0] == "chart") MarkNumbers(args);
    if (args[0] == "eval") eval.TakeTail(args);
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        WriteText(stdout, app.help());
        return Success;
    } catch (const CLI::CallForAllHelp&) {
        WriteText(stdout, app.help("", CLI::AppFormatMode::All));
        return Success;
    } catch (const CLI::ParseError& e) {
        Error(std::string(e.what()) + "; see vibcalc --help");
        return Usage;
    }
    if (version) {
        // The second line tells which arithmetic the digits come from.
        WriteText(stdout, std::string(Version) + "\narithmetic: " + kRealArithmetic + "\n");
        return Success;
    }
    if (convert.command->parsed()) return convert.Run();
    if (table.command->parsed()) return table.Run();
    if (chart.command->parsed()) return chart.Run();
    if (eval.command->parsed()) return eval.Run();
    WriteText(stderr, app.help());
    return Usage;
}

}  // namespace
}  // namespace vib

int main(int argc, char** argv) {
    vib::EnsureExtendedPrecision();
    vib::PrepareConsole();
    // Every text is UTF-8 from here on.
    std::vector<std::string> args = vib::ProgramArguments(argc, argv);
    int exit = vib::Usage;
    try {
        exit = vib::Run(std::move(args));
    } catch (const std::exception& e) {
        vib::WriteText(stderr, std::string("vibcalc: ") + e.what() + "\n");
    }
    std::fflush(stdout);
    return exit;
}
