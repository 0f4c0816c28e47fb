// What the page's browser runs must check, as JSON for tests/web/page_test.py, taken from the
// desktop runs' own tables and oracle (tests/e2e): the page has to show what the window shows.
//
//   page_cases sessions                 the fixed sessions, the controls of a fresh window, the
//                                       keyboard walk, the command lines and the box texts
//   page_cases oracle SEED CASES        seeded entry cases (tests/e2e/entry_cases.hpp) as steps
//                                       of a user, each with what the oracle (model.hpp)
//                                       predicts the fields, the lamps and the boxes show after it
//   page_cases soak SEED ACTIONS        a long session of a user on a phone: random taps on the
//                                       mode buttons, keys typed at the end of an entry field
//                                       (a comma as the phone layout reads it), Backspaces,
//                                       pastes over a whole field, frequencies of 0 and their
//                                       boxes; each action with what the oracle predicts after it
//
// Texts are UTF-8 here; the window's own are Windows-1251, and the page converts at its edge.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <string_view>

#include "tests/e2e/entry_cases.hpp"
#include "tests/e2e/model.hpp"
#include "tests/e2e/sessions.hpp"

namespace vib::e2e {
namespace {

using nlohmann::json;

const char* const kFieldNames[] = {"AmplitudeEdit", "FrequencyEdit", "DisplacementEdit",
                                   "VelocityEdit", "AccelerationEdit"};
const char* const kButtonNames[] = {"DisplacementButton", "VelocityButton", "AccelerationButton"};

const char* ElementName(At at) {
    switch (at) {
        case At::Amplitude:
            return kFieldNames[0];
        case At::Frequency:
            return kFieldNames[1];
        case At::Displacement:
            return kFieldNames[2];
        case At::Velocity:
            return kFieldNames[3];
        case At::Acceleration:
            return kFieldNames[4];
        case At::DisplacementKey:
            return kButtonNames[0];
        case At::VelocityKey:
            return kButtonNames[1];
        case At::AccelerationKey:
            return kButtonNames[2];
    }
    return "";
}

const char* ActionName(Do action) {
    switch (action) {
        case Do::Look:
            return "look";
        case Do::Type:
            return "type";
        case Do::TypeUnits:
            return "type_units";
        case Do::Erase:
            return "erase";
        case Do::Replace:
            return "replace";
        case Do::Click:
            return "click";
        case Do::ClickTwice:
            return "click_twice";
    }
    return "";
}

json StepJson(const Step& step) {
    json out = {{"what", step.what}, {"do", ActionName(step.action)}, {"at", ElementName(step.at)},
                {"text", step.text}, {"count", step.count},           {"boxes", step.boxes}};
    json expect = json::object();
    const std::optional<std::string>* fields[] = {
        &step.amplitude, &step.frequency, &step.displacement, &step.velocity, &step.acceleration};
    for (int i = 0; i < 5; ++i) {
        // kKeep: the text shown before the step.
        if (*fields[i]) expect[kFieldNames[i]] = **fields[i] == kKeep ? json() : json(**fields[i]);
    }
    out["expect"] = expect;
    if (step.lamps) out["lamps"] = step.lamps;
    if (step.caret) out["caret"] = *step.caret;
    return out;
}

json StepsJson(const std::vector<Step>& steps) {
    json out = json::array();
    for (const Step& step : steps) out.push_back(StepJson(step));
    return out;
}

json Sessions() {
    json sessions = json::array();
    for (const FixedSession& session : FixedSessions())
        sessions.push_back({{"name", session.name}, {"steps", StepsJson(session.steps)}});
    sessions.push_back({{"name", "smoke"}, {"steps", StepsJson(SmokeSteps())}});
    json controls = json::array();
    for (const ExpectedControl& c : ExpectedControls()) {
        controls.push_back({{"name", c.name},
                            {"left", c.left},
                            {"top", c.top},
                            {"width", c.width},
                            {"height", c.height},
                            {"kind", c.kind ? json(c.kind) : json()},
                            {"visible", c.visible},
                            {"text", c.text ? json(c.text) : json()}});
    }
    json walk = json::array();
    for (const KeyMove& move : KeyboardWalk())
        walk.push_back(
            {{"key", KeyName(move.key)}, {"to", ElementName(move.to)}, {"name", move.name}});
    json switches = json::array();
    for (const SwitchCase& sw : SwitchCases())
        switches.push_back({{"arguments", sw.arguments}, {"info", sw.info}});
    json errors = json::object();
    for (int position = 0; position <= 20; ++position)
        errors[std::to_string(position)] = CalculationErrorText(position);
    return {{"sessions", sessions},
            {"controls", controls},
            {"window", {{"width", kWindowWidth}, {"height", kWindowHeight}}},
            {"keyboard_walk", walk},
            {"switches", switches},
            {"caption", MainCaption()},
            {"info_box", {{"caption", kInfoCaption}, {"text", kInfoText}}},
            {"error_caption", kErrorCaption},
            {"error_texts", errors}};
}

std::optional<double> Accepted(const std::string& text) {
    return ModelRealEntryCheck(ModelLowerCaseAscii(text));
}

// What the window shows after a step, by the oracle; takes the boxes the step raised.
json Expectation(ConverterModel& model) {
    json expect = {{kFieldNames[0], model.AmplitudeText()},
                   {kFieldNames[1], model.FrequencyText()}};
    for (int column = 0; column < 3; ++column)
        expect[kFieldNames[2 + column]] = model.ResultText(column);
    std::string lamps;
    for (int lamp = 0; lamp < 3; ++lamp) lamps += model.LampOn(lamp) ? 'x' : '-';
    json boxes = json::array();
    for (const int position : model.TakeBoxes()) boxes.push_back(position);
    return {{"expect", expect}, {"lamps", lamps}, {"boxes", boxes}};
}

// The steps of one case, played on the model: the mode's button, then each entry field
// selected whole and given its text, key by key or pasted at once.
json PlayCase(const EntryCase& c, ConverterModel& model) {
    json steps = json::array();
    auto step = [&](json s) {
        s.update(Expectation(model));
        steps.push_back(std::move(s));
    };
    model.PressButton(c.mode);
    step({{"do", "click"}, {"at", kButtonNames[c.mode]}});
    const std::pair<const std::string*, bool> entries[] = {{&c.amplitude, true},
                                                           {&c.frequency, false}};
    for (const auto& [text, amplitude] : entries) {
        const char* at = amplitude ? kFieldNames[0] : kFieldNames[1];
        auto edit = [&](const std::string& shown) {
            if (amplitude)
                model.EditAmplitude(shown);
            else
                model.EditFrequency(shown);
        };
        if (!c.typed) {
            edit(*text);
            step({{"do", "paste_over"}, {"at", at}, {"text", *text}});
            continue;
        }
        // The first key replaces the selected text, each further one is typed at the end: every
        // prefix of an accepted text is accepted or an unfinished number, so none is put back.
        for (std::size_t n = 1; n <= text->size(); ++n) {
            edit(text->substr(0, n));
            step({{"do", n == 1 ? "replace" : "type"},
                  {"at", at},
                  {"text", text->substr(n - 1, 1)}});
        }
    }
    return steps;
}

json Oracle(unsigned seed, int count) {
    std::mt19937 rng(seed);
    ConverterModel model;
    json cases = json::array();
    static const char* const kGiven[] = {"displacement", "velocity", "acceleration"};
    for (int done = 0; done < count;) {
        // As the desktop's agreement run: every tenth case goes in key by key.
        const EntryCase c = RandomEntryCase(rng, done % 10 == 9, &Accepted);
        // A case whose steps would leave the range the program must handle (say, a large
        // amplitude typed while the frequency is still the last case's tiny one) is drawn anew.
        ConverterModel trial = model;
        json steps = PlayCase(c, trial);
        if (trial.OutOfRange()) continue;
        model = trial;
        cases.push_back({{"given", kGiven[c.mode]},
                         {"amplitude", c.amplitude},
                         {"frequency", c.frequency},
                         {"typed", c.typed},
                         {"steps", std::move(steps)}});
        ++done;
    }
    return {{"seed", seed}, {"cases", cases}};
}

// What a user pastes: numbers an entry field takes, and texts it refuses ("1,234" may mean a
// thousand, so a pasted comma is refused in every layout).
const char* const kRefusedPastes[] = {"0,5", "1,234", "abc", "1e5 ", " 1", "1.2.3", "--1"};

json Soak(unsigned seed, int count) {
    std::mt19937 rng(seed);
    ConverterModel model;
    json actions = json::array();
    auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    while (static_cast<int>(actions.size()) < count) {
        ConverterModel trial = model;
        const bool amplitude = pick(10) < 7;
        const std::string& shown = amplitude ? trial.AmplitudeText() : trial.FrequencyText();
        auto edit = [&](const std::string& text) {
            if (amplitude)
                trial.EditAmplitude(text);
            else
                trial.EditFrequency(text);
        };
        const char* at = amplitude ? kFieldNames[0] : kFieldNames[1];
        json first = json::array();  // what comes before the action, of the same draw
        json action;
        const int kind = pick(100);
        if (kind < 12) {
            const int mode = pick(3);
            trial.PressButton(mode);
            action = {{"do", "tap"}, {"at", kButtonNames[mode]}};
        } else if (kind < 70) {
            static const std::string kKeys = "0123456789012345678901234567890..,,e-+ x";
            const char key = kKeys[pick(static_cast<int>(kKeys.size()))];
            edit(shown + (key == ',' ? '.' : key));  // the phone layout's comma is the point
            action = {{"do", "type"}, {"at", at}, {"text", std::string(1, key)}};
        } else if (kind < 80) {
            if (shown.empty()) continue;  // Backspace in an empty field changes nothing
            edit(shown.substr(0, shown.size() - 1));
            action = {{"do", "erase"}, {"at", at}};
        } else if (kind < 97) {
            const std::string text = pick(4) == 0
                                         ? kRefusedPastes[pick(std::size(kRefusedPastes))]
                                         : RandomEntryCase(rng, false, &Accepted).amplitude;
            edit(text);
            action = {{"do", "paste"}, {"at", at}, {"text", text}};
        } else {
            // A frequency of 0 and its boxes, then a frequency again, as the user mends it
            // (a frequency left at 0 would raise boxes at every later key).
            trial.EditFrequency("0");
            json zero = {{"do", "paste"}, {"at", kFieldNames[1]}, {"text", "0"}};
            zero.update(Expectation(trial));
            first.push_back(std::move(zero));
            const std::string frequency = RandomEntryCase(rng, false, &Accepted).frequency;
            trial.EditFrequency(frequency);
            action = {{"do", "paste"}, {"at", kFieldNames[1]}, {"text", frequency}};
        }
        if (trial.OutOfRange()) continue;
        model = trial;
        action.update(Expectation(model));
        for (json& before : first) actions.push_back(std::move(before));
        actions.push_back(std::move(action));
    }
    return {{"seed", seed}, {"actions", actions}};
}

int Usage() {
    std::fprintf(stderr,
                 "usage: page_cases sessions | page_cases oracle SEED CASES"
                 " | page_cases soak SEED ACTIONS\n");
    return 2;
}

}  // namespace
}  // namespace vib::e2e

int main(int argc, char** argv) {
    using namespace vib::e2e;
    if (argc < 2) return Usage();
    const std::string_view mode = argv[1];
    if (mode == "sessions" && argc == 2) {
        std::cout << Sessions().dump(1) << '\n';
        return 0;
    }
    if (mode == "oracle" && argc == 4) {
        std::cout << Oracle(static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)),
                            std::atoi(argv[3]))
                         .dump()
                  << '\n';
        return 0;
    }
    if (mode == "soak" && argc == 4) {
        std::cout << Soak(static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)),
                          std::atoi(argv[3]))
                         .dump()
                  << '\n';
        return 0;
    }
    return Usage();
}
