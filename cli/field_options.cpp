#include "cli/field_options.hpp"

#include "cli/language.hpp"

namespace vib {
namespace {

constexpr std::array<std::string_view, 3> ShownOption = {"--displacement", "--velocity",
                                                         "--acceleration"};

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

std::string UnitsOf(Quantity q) {
    return UnitList(q, AnswerLanguage());
}

// "a velocity unit", "an acceleration unit"; in Russian "единица виброскорости".
std::string UnitOf(Quantity q) {
    if (AnswerLanguage() == Language::Russian) {
        return "единица " + std::string(RussianGenitive(q));
    }
    return std::string(q == Quantity::Acceleration ? "an " : "a ") + std::string(QuantityName(q)) +
           " unit";
}

std::string WrongUnit(std::string_view option, std::string_view text, Quantity wanted) {
    const std::string named = std::string(option) + " " + Quoted(text);
    if (std::optional<Quantity> other = QuantityOfUnit(text); other && *other != wanted) {
        return named +
               Say(" is " + UnitOf(*other) + ", not " + UnitOf(wanted),
                   " — " + UnitOf(*other) + ", а не " + std::string(RussianGenitive(wanted)));
    }
    return named +
           Say(" is not " + UnitOf(wanted) + ": use ",
               " — не " + UnitOf(wanted) + ": используйте ") +
           UnitsOf(wanted);
}

std::string FormsHint() {
    return Say("use peak, pk-pk, rms or avg", "используйте пик, размах, СКЗ или среднее");
}

// UNIT, FORM, UNIT:FORM or "UNIT FORM" of one shown quantity.
std::string ParseShown(Quantity q, std::string_view text, AmplitudeScale& scale, bool& ownForm) {
    const std::string_view option = ShownOption[static_cast<int>(q)];
    ownForm = false;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find_first_of(": ", start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view token = text.substr(start, end - start);
        start = end + 1;
        if (token.empty()) continue;
        if (std::optional<AmplitudeForm> form = ParseAmplitudeForm(token)) {
            if (ownForm) {
                return std::string(option) + " " + Quoted(text) +
                       Say(" names two forms", " называет две формы");
            }
            scale.form = *form;
            ownForm = true;
        } else if (const AmplitudeUnit* unit = ParseAmplitudeUnit(token, q)) {
            if (scale.unit != nullptr) {
                return std::string(option) + " " + Quoted(text) +
                       Say(" names two units", " называет две единицы");
            }
            scale.unit = unit;
        } else if (QuantityOfUnit(token)) {
            return WrongUnit(option, token, q);
        } else {
            return std::string(option) + " " + Quoted(text) + ": " + Quoted(token) +
                   Say(" is neither " + UnitOf(q) + " (" + UnitsOf(q) +
                           ") nor an amplitude form (peak, pk-pk, rms, avg)",
                       " — ни " + UnitOf(q) + " (" + UnitsOf(q) +
                           "), ни форма амплитуды (пик, размах, СКЗ, среднее)");
        }
    }
    return {};
}

}  // namespace

bool FieldOptions::Any() const {
    if (!unit.empty() || !form.empty() || !frequencyUnit.empty() || !showForm.empty()) {
        return true;
    }
    for (const std::string& s : shown) {
        if (!s.empty()) return true;
    }
    return false;
}

RequestOrError BuildRequest(std::string_view given, const FieldOptions& options) {
    ConversionRequest request;
    const AmplitudeUnit* givenUnit = nullptr;
    if (std::optional<Quantity> q = ParseQuantityName(given)) {
        request.given = *q;
    } else if (std::optional<Quantity> u = QuantityOfUnit(given)) {
        request.given = *u;
        givenUnit = ParseAmplitudeUnit(given, *u);
        if (!options.unit.empty() && ParseAmplitudeUnit(options.unit, *u) != givenUnit) {
            return {std::nullopt, Say("the given " + Quoted(given) + " is a unit, and --unit " +
                                          Quoted(options.unit) + " another one",
                                      "задано " + Quoted(given) + " — это единица, а --unit " +
                                          Quoted(options.unit) + " — другая")};
        }
    } else {
        return {std::nullopt,
                Say("unknown quantity " + Quoted(given) +
                        ": use displacement, velocity or acceleration, or a unit such as mm/s",
                    "неизвестная величина " + Quoted(given) +
                        ": используйте виброперемещение, виброскорость или виброускорение либо "
                        "единицу, например мм/с")};
    }

    if (!options.unit.empty() && givenUnit == nullptr) {
        givenUnit = ParseAmplitudeUnit(options.unit, request.given);
        if (givenUnit == nullptr) {
            return {std::nullopt, WrongUnit("--unit", options.unit, request.given)};
        }
    }
    request.givenScale.unit = givenUnit;
    if (!options.form.empty()) {
        const std::optional<AmplitudeForm> form = ParseAmplitudeForm(options.form);
        if (!form) return {std::nullopt, "--form " + Quoted(options.form) + ": " + FormsHint()};
        request.givenScale.form = *form;
    } else if (givenUnit != nullptr && givenUnit->level) {
        request.givenScale.form = AmplitudeForm::Rms;
    }

    if (!options.frequencyUnit.empty()) {
        request.frequencyUnit = ParseFrequencyUnit(options.frequencyUnit);
        if (request.frequencyUnit == nullptr) {
            return {std::nullopt,
                    "--frequency-unit " + Quoted(options.frequencyUnit) +
                        Say(" is not a frequency unit: use Hz, rpm (cpm) or rad/s",
                            " — не единица частоты: используйте Гц, об/мин или рад/с")};
        }
    }

    std::optional<AmplitudeForm> showForm;
    if (!options.showForm.empty()) {
        showForm = ParseAmplitudeForm(options.showForm);
        if (!showForm) {
            return {std::nullopt, "--show-form " + Quoted(options.showForm) + ": " + FormsHint()};
        }
    }
    for (Quantity q : AllQuantities) {
        AmplitudeScale& scale = request.shown[static_cast<int>(q)];
        bool ownForm = false;
        const std::string error = ParseShown(q, options.shown[static_cast<int>(q)], scale, ownForm);
        if (!error.empty()) return {std::nullopt, error};
        if (q == request.given && scale.unit == nullptr && !ownForm) {
            // The given quantity is shown as it was given, unless asked otherwise.
            scale = {request.givenScale.unit ? request.givenScale.unit : &SiUnit(q),
                     showForm.value_or(request.givenScale.form)};
            continue;
        }
        if (scale.unit == nullptr) scale.unit = &SiUnit(q);
        if (!ownForm) {
            // Levels are RMS unless said otherwise, as is usual for them.
            scale.form =
                scale.unit->level ? AmplitudeForm::Rms : showForm.value_or(AmplitudeForm::Peak);
        }
    }
    return {Completed(request), {}};
}

std::string CheckOptions(const FieldOptions& options) {
    // Everything but --unit can be checked with any quantity; --unit only names a wrong
    // spelling here, its quantity is the given one's.
    FieldOptions rest = options;
    rest.unit.clear();
    const RequestOrError r = BuildRequest("displacement", rest);
    if (!r.request) return r.error;
    if (!options.unit.empty() && !QuantityOfUnit(options.unit) && !IsLevelUnit(options.unit)) {
        return "--unit " + Quoted(options.unit) +
               Say(" is not a unit: use one of ", " — не единица: используйте одну из ") +
               UnitList(std::nullopt, AnswerLanguage());
    }
    return {};
}

std::string ScaleText(const AmplitudeScale& scale, bool stateForm) {
    if (scale.unit->level || stateForm) return ScaleLabel(scale, AnswerLanguage());
    return std::string(UnitSymbol(*scale.unit, AnswerLanguage()));
}

}  // namespace vib
