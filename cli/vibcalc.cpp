// vibcalc: the window program's conversions and formulas from the command line, in the units,
// amplitude forms and levels engineers use; frequency tables and a nomograph.
//
// Exit codes: 0 success, 1 calculation error, 2 syntax error, refused input or bad usage.

#include <CLI/CLI.hpp>
#include <algorithm>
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
#include "cli/language.hpp"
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

constexpr std::string_view RussianDescription =
    "Пересчитывает амплитуду синусоидальной вибрации между виброперемещением, виброскоростью\n"
    "и виброускорением по формулам оконной программы, в инженерных единицах, формах амплитуды\n"
    "и уровнях; печатает таблицы по частотам и строит номограмму вибрации.";

constexpr std::string_view Footer =
    "Units: displacement m, mm, µm (um), in, mil; velocity m/s, mm/s, in/s (ips);\n"
    "acceleration m/s² (m/s2, m/s^2), mm/s², g (9.80665 m/s²), in/s²; frequency Hz, rpm (cpm),\n"
    "rad/s; dB for a level: 20·lg(x/x0), x0 = 1 pm, 1 nm/s, 1 µm/s². 1 in = 0.0254 m.\n"
    "Forms: peak (×1), pk-pk (×2), rms (peak/√2), avg (rectified average, 2/π × peak).\n"
    "Amplitudes are peak and levels RMS unless a form is named; -v mm/s:rms names both.\n"
    "The formulas keep the window's π = 3.141592654; the new factors (avg, rad/s) use the true\n"
    "π. Each printed value is the window formula's result times one exact factor, rounded once.\n"
    "A lone amplitude or frequency may be written with a decimal comma: 4,5.\n"
    "Answers come in Russian under a Russian locale; --lang en or --lang ru chooses.\n"
    "Exit codes: 0 success, 1 calculation error, 2 syntax error, refused input or bad usage.\n";

constexpr std::string_view RussianSummary =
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

constexpr std::string_view RussianFooter =
    "Единицы: виброперемещение м, мм, мкм (um), дюйм, мил; виброскорость м/с, мм/с, дюйм/с;\n"
    "виброускорение м/с², мм/с², g (9,80665 м/с²), дюйм/с²; частота Гц, об/мин, рад/с; дБ —\n"
    "уровень: 20·lg(x/x0), x0 = 1 пм, 1 нм/с, 1 мкм/с². Английские обозначения тоже понятны.\n"
    "Формы: пик (×1), размах (×2), СКЗ (пик/√2), среднее (средневыпрямленное, 2/π × пик).\n"
    "Амплитуды — пиковые, уровни — СКЗ, если форма не названа; -v мм/с:СКЗ называет обе.\n"
    "Одиночную амплитуду или частоту можно писать с десятичной запятой: 4,5.\n"
    "Язык ответа: русский при русской локали; --lang en или --lang ru выбирает.\n"
    "\n";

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

// "amplitude "x" is not a number"
std::string NotANumber(const std::string& what, std::string_view text) {
    return what + Quoted(text) + Say(" is not a number", " — не число");
}

// A lone amplitude or frequency cannot be ambiguous: a decimal comma reads as the point.
std::optional<double> ReadLoneNumber(std::string_view text) {
    return ReadCsvNumber(text, true);
}

void AddFieldOptions(CLI::App& command, FieldOptions& o) {
    const std::string group = Say("Units and forms", "Единицы и формы");
    command
        .add_option("-u,--unit", o.unit,
                    Say("unit of the given amplitude, or dB for a level",
                        "единица заданной амплитуды или дБ для уровня"))
        ->group(group);
    command
        .add_option("-f,--form", o.form,
                    Say("form of the given amplitude: peak, pk-pk, rms, avg",
                        "форма заданной амплитуды: пик, размах, СКЗ, среднее"))
        ->group(group);
    command
        .add_option("-F,--frequency-unit", o.frequencyUnit,
                    Say("Hz (default), rpm (cpm), rad/s", "Гц (по умолчанию), об/мин, рад/с"))
        ->group(group);
    command
        .add_option("-d,--displacement", o.shown[0],
                    Say("show displacement as UNIT[:FORM]",
                        "показать виброперемещение как ЕДИНИЦА[:ФОРМА]"))
        ->group(group);
    command
        .add_option(
            "-v,--velocity", o.shown[1],
            Say("show velocity as UNIT[:FORM]", "показать виброскорость как ЕДИНИЦА[:ФОРМА]"))
        ->group(group);
    command
        .add_option(
            "-a,--acceleration", o.shown[2],
            Say("show acceleration as UNIT[:FORM]", "показать виброускорение как ЕДИНИЦА[:ФОРМА]"))
        ->group(group);
    command
        .add_option("--show-form", o.showForm,
                    Say("form of every shown amplitude without its own",
                        "форма каждой показанной амплитуды без своей"))
        ->group(group);
}

void UnmarkAll(FieldOptions& o) {
    for (std::string* s :
         {&o.unit, &o.form, &o.frequencyUnit, &o.showForm, &o.shown[0], &o.shown[1], &o.shown[2]}) {
        *s = Unmark(*s);
    }
}

// The values and unit options of a command as typed, checked before any input is read; false
// once the reason is said.
bool ReadyFields(std::vector<std::string>& values, FieldOptions& fields) {
    for (std::string& v : values) v = Unmark(v);
    UnmarkAll(fields);
    if (const std::string why = CheckOptions(fields); !why.empty()) {
        Error(why);
        return false;
    }
    return true;
}

struct SpreadsheetOptions {
    std::string delimiter;
    bool decimalComma = false;
};

void AddSpreadsheetOptions(CLI::App& command, SpreadsheetOptions& o, bool input) {
    command.add_option("--delimiter", o.delimiter,
                       input ? Say("field delimiter: , (default), ; or tab; auto finds ; on the "
                                   "first line",
                                   "разделитель полей: , (по умолчанию), ; или tab; auto "
                                   "находит ; в первой строке")
                             : Say("field delimiter: , (default), ; or tab",
                                   "разделитель полей: , (по умолчанию), ; или tab"));
    command.add_flag("--decimal-comma", o.decimalComma,
                     Say("numbers are written with a decimal comma: 0,5 is 0.5",
                         "числа пишутся с десятичной запятой: 0,5 — это 0.5"));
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
        Error("--delimiter " + Quoted(d) + Say(": use , ; tab", ": используйте , ; tab") +
              (allowAuto ? Say(" or auto", " или auto") : ""));
        return false;
    }
    if (o.decimalComma && delimiter == ',') {
        Error(Say("--decimal-comma needs --delimiter ; (or tab, or auto)",
                  "для --decimal-comma нужен --delimiter ; (или tab, или auto)"));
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
            "convert", Say("convert one amplitude (GIVEN AMPLITUDE FREQUENCY), or CSV lines with "
                           "--csv",
                           "пересчитать одну амплитуду (ЗАДАНО АМПЛИТУДА ЧАСТОТА) или строки CSV "
                           "с --csv"));
        command
            ->add_option("GIVEN AMPLITUDE FREQUENCY", values,
                         Say("GIVEN: displacement, velocity, acceleration (d, v, a; Russian too) "
                             "or a unit such as mm/s",
                             "ЗАДАНО: виброперемещение, виброскорость, виброускорение (начало "
                             "слова, английские тоже) или единица, например мм/с"))
            ->type_name("");
        command->add_flag("--csv", csv,
                          Say("read lines given,amplitude,frequency from standard input; each "
                              "line gets one output line, blank lines none",
                              "читать строки задано,амплитуда,частота со стандартного входа; на "
                              "каждую строку — одна строка ответа, на пустую — ни одной"));
        AddFieldOptions(*command, fields);
        AddSpreadsheetOptions(*command, sheet, true);
    }

    int Run() {
        if (!ReadyFields(values, fields)) return Usage;
        if (csv) {
            CsvSettings settings;
            settings.fields = fields;
            settings.decimalComma = sheet.decimalComma;
            if (!ReadSpreadsheetOptions(sheet, true, settings.delimiter)) return Usage;
            if (!values.empty()) {
                Error(Say("convert --csv reads its lines from standard input, not from arguments",
                          "convert --csv читает строки со стандартного входа, а не из "
                          "аргументов"));
                return Usage;
            }
            return ConvertStream(settings);
        }
        if (!sheet.delimiter.empty() || sheet.decimalComma) {
            Error(Say("--delimiter and --decimal-comma are for --csv",
                      "--delimiter и --decimal-comma — только для --csv"));
            return Usage;
        }
        if (values.size() != 3) {
            Error(Say("usage: vibcalc convert GIVEN AMPLITUDE FREQUENCY, or vibcalc convert --csv",
                      "использование: vibcalc convert ЗАДАНО АМПЛИТУДА ЧАСТОТА или vibcalc "
                      "convert --csv"));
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
        const std::optional<double> amplitude = ReadLoneNumber(values[1]);
        if (!amplitude) {
            Error(NotANumber(Say("amplitude ", "амплитуда "), values[1]));
            return Usage;
        }
        const std::optional<double> frequency = ReadLoneNumber(values[2]);
        if (!frequency) {
            Error(NotANumber(Say("frequency ", "частота "), values[2]));
            return Usage;
        }
        ScaledConverter converter;
        const auto results = converter.Convert(request, *amplitude, *frequency);
        const bool stateForms = fields.Any();
        int exit = Success;
        for (Quantity q : AllQuantities) {
            const FieldResult& r = results[static_cast<int>(q)];
            if (r.Ok()) {
                WriteText(stdout, std::string(QuantityName(q, AnswerLanguage())) + ": " +
                                      RealToText(r.value) + " " +
                                      ScaleText(request.shown[static_cast<int>(q)], stateForms) +
                                      "\n");
            }
        }  // Said once, of the input: no evaluator positions, no echo of the window's box.
        if (const std::string failures = FailuresText(results, *frequency); !failures.empty()) {
            Error(failures);
            exit = CalculationFailed;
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
            why = NotANumber("--frequencies: ", item);
            return {};
        }
        frequencies.push_back(*f);
    }
    if (frequencies.empty()) {
        why = Say("--frequencies names no frequency", "в --frequencies нет ни одной частоты");
    }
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
            "table", Say("CSV of the three quantities over frequencies (GIVEN AMPLITUDE)",
                         "CSV трёх величин по частотам (ЗАДАНО АМПЛИТУДА)"));
        command
            ->add_option("GIVEN AMPLITUDE", values,
                         Say("the given quantity (or unit) and amplitude",
                             "заданная величина (или единица) и амплитуда"))
            ->type_name("");
        command->add_option(
            "--from", from,
            Say("lowest frequency of a log sweep", "нижняя частота логарифмической развёртки"));
        command->add_option(
            "--to", to,
            Say("highest frequency of a log sweep", "верхняя частота логарифмической развёртки"));
        command->add_option(
            "--per-decade", perDecade,
            Say("points per decade of the sweep (default 10); at 10, 20 and 40 the sweep takes "
                "the preferred numbers of the R10, R20 and R40 series (10, 12.5, 16, 20, 25, "
                "31.5, ...) between --from and --to, other counts exact logarithmic steps from "
                "--from",
                "точек на декаду (по умолчанию 10); при 10, 20 и 40 берутся предпочтительные "
                "числа рядов R10, R20 и R40 (10, 12,5, 16, 20, 25, 31,5, ...) от --from до "
                "--to, при других — точные логарифмические шаги от --from"));
        command->add_option(
            "--frequencies", frequencyList,
            Say("a list instead of a sweep: 10,25,50", "список вместо развёртки: 10,25,50"));
        AddFieldOptions(*command, fields);
        AddSpreadsheetOptions(*command, sheet, false);
    }

    int Run() {
        if (!ReadyFields(values, fields)) return Usage;
        std::optional<char> delimiter;
        if (!ReadSpreadsheetOptions(sheet, false, delimiter)) return Usage;
        const TableFormat format{*delimiter, sheet.decimalComma};
        if (values.size() != 2) {
            Error(Say("usage: vibcalc table GIVEN AMPLITUDE (--from F --to F | --frequencies LIST)",
                      "использование: vibcalc table ЗАДАНО АМПЛИТУДА (--from F --to F | "
                      "--frequencies СПИСОК)"));
            return Usage;
        }
        const RequestOrError built = BuildRequest(values[0], fields);
        if (!built.request) {
            Error(built.error);
            return Usage;
        }
        const std::optional<double> amplitude = ReadLoneNumber(values[1]);
        if (!amplitude) {
            Error(NotANumber(Say("amplitude ", "амплитуда "), values[1]));
            return Usage;
        }
        std::string why;
        std::vector<double> list;
        Sweep sweep;
        std::int64_t count = 0;
        if (!frequencyList.empty()) {
            if (!from.empty() || !to.empty()) {
                Error(Say("--frequencies or --from/--to, not both",
                          "--frequencies или --from/--to, но не оба"));
                return Usage;
            }
            list = ReadFrequencyList(Unmark(frequencyList), format.decimalComma, why);
            count = static_cast<std::int64_t>(list.size());
        } else {
            if (from.empty() || to.empty()) {
                Error(Say("table needs --from and --to, or --frequencies",
                          "для table нужны --from и --to или --frequencies"));
                return Usage;
            }
            const std::optional<double> f0 = ReadLoneNumber(Unmark(from));
            const std::optional<double> f1 = ReadLoneNumber(Unmark(to));
            if (!f0 || !f1) {
                Error(!f0 ? NotANumber("--from ", Unmark(from)) : NotANumber("--to ", Unmark(to)));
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
        command = app.add_subcommand(
            "chart", Say("the vibration nomograph as SVG", "номограмма вибрации в SVG"));
        command->add_option("--point", pointTexts,
                            Say("mark GIVEN,AMPLITUDE,FREQUENCY[,LABEL]; GIVEN a quantity (in "
                                "-u, -f) or its own unit (in -f)",
                                "отметить ЗАДАНО,АМПЛИТУДА,ЧАСТОТА[,ПОДПИСЬ]; ЗАДАНО — величина "
                                "(в -u, -f) или своя единица (в -f)"));
        command->add_option("--points", pointsFile,
                            Say("CSV file of points, one per line, as --point",
                                "файл CSV с точками, по одной в строке, как --point"));
        command->add_option("--limit", limitTexts,
                            Say("horizontal line VELOCITY[:LABEL]",
                                "горизонтальная линия ВИБРОСКОРОСТЬ[:ПОДПИСЬ]"));
        const std::string decades =
            Say("; the axes run over whole decades, widened outwards to hold the range asked for",
                "; оси охватывают целые декады, расширяясь наружу до запрошенного диапазона");
        command->add_option("--from", from,
                            Say("lowest frequency shown", "нижняя частота") + decades);
        command->add_option("--to", to,
                            Say("highest frequency shown", "верхняя частота") + decades);
        command->add_option("--velocity-from", velocityFrom,
                            Say("lowest velocity shown", "нижняя виброскорость") + decades);
        command->add_option("--velocity-to", velocityTo,
                            Say("highest velocity shown", "верхняя виброскорость") + decades);
        command->add_option("-o,--output", output,
                            Say("SVG file to write (default: standard output)",
                                "файл SVG (по умолчанию — стандартный вывод)"));
        AddFieldOptions(*command, fields);
        AddSpreadsheetOptions(*command, sheet, true);
    }

    int Run() {
        std::vector<std::string> none;
        if (!ReadyFields(none, fields)) return Usage;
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
            const std::optional<double> v = ReadLoneNumber(Unmark(*text));
            if (!v) {
                Error(NotANumber(std::string(name) + " ", Unmark(*text)));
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
                Error("--points " + Quoted(name) +
                      Say(": cannot open the file", ": не удаётся открыть файл"));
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
            const std::optional<double> v = ReadLoneNumber(value);
            if (!v) {
                Error(NotANumber("--limit " + Quoted(text) + ": ", value));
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
            Error("--output " + Quoted(name) +
                  Say(": cannot write the file", ": не удаётся записать файл"));
            return Usage;
        }
        return Success;
    }
};

// eval FORMULA [ARG...]: options first; "--" ends them, for a formula that starts with one.
struct EvalCommand {
    bool degrees = false, integer = false;
    std::vector<std::string> formula;  // the formula and its arguments
    CLI::App* command = nullptr;

    void Add(CLI::App& app) {
        command =
            app.add_subcommand("eval", Say("evaluate FORMULA [ARG...]; %1, %2, ... are the ARGs; "
                                           "options anywhere, -- ends them",
                                           "вычислить ФОРМУЛА [АРГУМЕНТ...]; %1, %2, ... — "
                                           "аргументы; параметры где угодно, -- завершает их"));
        command->add_flag("--degrees", degrees, Say("angles in degrees", "углы в градусах"));
        command->add_flag(
            "--integer", integer,
            Say("round the result to an integer",
                "округлить результат до целого"));  // The formula and its arguments are taken out
                                                    // before parsing (TakeFormula): what is
        // left over is an unknown option.
        command->prefix_command();
        command->allow_extras();
    }  // Takes the formula and its arguments out before the parser sees them, wherever the options
    // stand: "--degrees" after the formula is an option, and "--" ends the options.
    void TakeFormula(std::vector<std::string>& args) {
        std::vector<std::string> options{args[0]};
        bool ended = false;
        for (std::size_t i = 1; i < args.size(); ++i) {
            const std::string& a = args[i];
            if (!ended && a == "--") {
                ended = true;
            } else if (!ended && (a.starts_with("--") || a == "-h")) {
                options.push_back(a);
            } else {
                formula.push_back(a);
            }
        }
        args = std::move(options);
    }

    int Run() const {
        // Options the parser did not know.
        const std::vector<std::string> rest = command->remaining();
        if (!rest.empty()) {
            Error(Say("unknown option ", "неизвестный параметр ") + rest[0]);
            return Usage;
        }
        return Evaluate(formula);
    }

    int Evaluate(const std::vector<std::string>& rest) const {
        if (rest.empty()) {
            Error(Say("eval needs a formula", "для eval нужна формула"));
            return Usage;
        }
        // The formula is read in the window program's code page, so positions count its bytes.
        const std::string formula = Utf8ToCp1251(rest[0]);
        // Arguments are read as convert reads its numbers: "1,5" is refused, not taken for 15.
        std::vector<double> arguments;
        for (std::size_t i = 1; i < rest.size(); ++i) {
            const std::optional<double> value = ReadEntryText(rest[i]);
            if (!value) {
                Error(
                    NotANumber(Say("argument %", "аргумент %") + std::to_string(i) + " ", rest[i]));
                return Usage;
            }
            arguments.push_back(*value);
        }
        const FormulaOutcome outcome = EvaluateFormula(formula, arguments, {!integer, degrees});
        if (!outcome.Ok()) {
            FieldResult r;
            r.error = outcome.Error == kSyntaxError ? FieldError::Syntax : FieldError::Calculation;
            r.position = outcome.Position;
            Error(FieldErrorText(r, AnswerLanguage()));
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

// --lang en|ru, anywhere before "--", chooses the answer's language; without it the user's
// locale does. It is taken out before parsing, since the help is written in that language.
bool TakeLanguage(std::vector<std::string>& args) {
    SetAnswerLanguage(UserLanguage());
    for (std::size_t i = 0; i < args.size() && args[i] != "--";) {
        std::size_t count = 1;
        std::string value;
        if (args[i] == "--lang" && i + 1 < args.size()) {
            value = args[i + 1];
            count = 2;
        } else if (args[i].starts_with("--lang=") || args[i] == "--lang") {
            value = args[i].substr(std::min<std::size_t>(args[i].size(), 7));
        } else {
            ++i;
            continue;
        }
        const std::optional<Language> language = ParseLanguage(value);
        if (!language) {
            Error("--lang " + Quoted(value) + Say(": use en or ru", ": используйте en или ru"));
            return false;
        }
        SetAnswerLanguage(*language);
        args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
                   args.begin() + static_cast<std::ptrdiff_t>(i + count));
    }
    return true;
}

int Run(std::vector<std::string> args) {
    if (!TakeLanguage(args)) return Usage;
    const bool russian = AnswerLanguage() == Language::Russian;
    CLI::App app(std::string(russian ? RussianDescription : Description), "vibcalc");
    app.footer(russian ? std::string(RussianFooter) + std::string(RussianSummary)
                       : std::string(Footer) + "\n" + std::string(RussianSummary));
    app.set_help_flag("-h,--help",
                      Say("Print this help message and exit", "вывести эту справку и выйти"));
    // Read before parsing (TakeLanguage); here for the help only.
    std::string language;
    app.add_option("--lang", language,
                   Say("answer in en (English) or ru (Russian); default: the locale's",
                       "язык ответа: en (английский) или ru (русский); по умолчанию — "
                       "язык локали"))
        ->type_name("en|ru");
    app.require_subcommand(0, 1);
    bool version = false;
    app.add_flag("--version", version, Say("print the version", "вывести версию"));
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
    if (args[0] == "eval") eval.TakeFormula(args);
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
        Error(std::string(e.what()) + Say("; see vibcalc --help", "; см. vibcalc --help"));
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
