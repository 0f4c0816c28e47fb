// Random user sessions on the headless window, each step checked against the model of the
// flow: every field's text, the chosen mode, the lit lamp and every message box. Seeded and
// reproducible:
//   app_soak --actions=N --seed=S [--seconds=T]
// stops after N actions or T seconds, whichever comes first, and exits non-zero on the first
// difference, printing the seed, the step and the last actions.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <random>
#include <string>
#include <string_view>

#include "platform/constants.hpp"
#include "tests/app/converter_window.hpp"
#include "tests/app/flow_model.hpp"

namespace vib::testing {

using namespace vib::win;
namespace {

constexpr Id Buttons[] = {Id::DisplacementButton, Id::VelocityButton, Id::AccelerationButton};
constexpr Id ResultFields[] = {Id::DisplacementEdit, Id::VelocityEdit, Id::AccelerationEdit};
// What a user may type: digits dominate, then the characters of signs, points and exponents,
// and some that every field refuses.
constexpr std::string_view Keys = "0123456789012345678900.-+eE ,ax";
constexpr std::size_t LongestText = 24;

class Soak {
  public:
    explicit Soak(std::uint64_t seed) : random_(seed) {}

    bool Step(long step) {
        const unsigned pick = Uniform(100);
        if (pick < 12) {
            const int mode = static_cast<int>(Uniform(3));
            Note("button " + std::to_string(mode));
            window_.Click(Buttons[mode]);
            model_.PressButton(mode);
        } else if (pick < 16) {
            Note("frequency 0 over all");
            TypeOver(Id::FrequencyEdit, model_.frequency, 0, -1, '0', true);
        } else if (pick < 20) {
            const int column = static_cast<int>(Uniform(3));
            const char key = Key();
            Note(std::string("result field ") + std::to_string(column) + " gets " + key);
            model::EntryField& field = model_.results[static_cast<std::size_t>(column)];
            TypeOver(ResultFields[column], field, static_cast<std::int32_t>(field.text.size()), -1,
                     key, false);
        } else {
            const bool amplitude = Uniform(2) == 0;
            const Id id = amplitude ? Id::AmplitudeEdit : Id::FrequencyEdit;
            model::EntryField& field = amplitude ? model_.amplitude : model_.frequency;
            const std::string name = amplitude ? "amplitude" : "frequency";
            const unsigned what = Uniform(10);
            if (what < 2 || field.text.size() >= LongestText) {
                Note(name + " backspace");
                Backspace(id, field);
            } else if (what < 4) {
                const char key = Key();
                Note(name + " all replaced by " + key);
                TypeOver(id, field, 0, -1, key, true);
            } else {
                const char key = Key();
                Note(name + " types " + key);
                TypeOver(id, field, static_cast<std::int32_t>(field.text.size()), -1, key, true);
            }
        }
        return Check(step);
    }

    std::size_t Boxes() const { return window_.Boxes().boxes.size(); }

  private:
    unsigned Uniform(unsigned n) {
        return std::uniform_int_distribution<unsigned>(0, n - 1)(random_);
    }
    char Key() { return Keys[Uniform(static_cast<unsigned>(Keys.size()))]; }

    void Note(std::string action) {
        recent_.push_back(std::move(action));
        if (recent_.size() > 12) recent_.pop_front();
    }

    // The caret (or the selection from `start` to the end when `end` is -1) gets one key.
    void TypeOver(Id id, model::EntryField& field, std::int32_t start, std::int32_t end, char key,
                  bool reported) {
        const auto length = static_cast<std::int32_t>(field.text.size());
        if (end < 0) end = length;
        EditControl& edit = window_.Field(id);
        edit.Focus();
        edit.SetSelection(start, end);
        edit.TypeText(std::string_view(&key, 1));
        if (field.Type(start, end, key) && reported) model_.EntryChanged();
    }

    void Backspace(Id id, model::EntryField& field) {
        window_.Backspace(id);
        if (field.text.empty()) return;  // nothing to delete: no change at all
        const std::string shorter = field.text.substr(0, field.text.size() - 1);
        if (field.Set(shorter, static_cast<std::int32_t>(shorter.size()))) model_.EntryChanged();
    }

    bool Differs(long step, const char* what, const std::string& shown,
                 const std::string& expected) {
        if (shown == expected) return false;
        std::fprintf(stderr, "step %ld: %s shows \"%s\", expected \"%s\"\n", step, what,
                     shown.substr(0, 80).c_str(), expected.substr(0, 80).c_str());
        return true;
    }

    bool Check(long step) {
        bool bad = false;
        bad |= Differs(step, "amplitude", window_.Text(Id::AmplitudeEdit), model_.amplitude.text);
        bad |= Differs(step, "frequency", window_.Text(Id::FrequencyEdit), model_.frequency.text);
        for (int c = 0; c < 3; ++c) {
            bad |= Differs(step, "result field", window_.Text(ResultFields[c]),
                           model_.results[static_cast<std::size_t>(c)].text);
        }
        bad |= Differs(step, "mode field", window_.Text(Id::ModeEdit),
                       model_.mode < 0 ? std::string() : std::to_string(model_.mode));
        if (window_.LitLamp() != model_.mode) {
            std::fprintf(stderr, "step %ld: lamp %d lit, expected %d\n", step, window_.LitLamp(),
                         model_.mode);
            bad = true;
        }
        const auto& boxes = window_.Boxes().boxes;
        if (boxes.size() != model_.failures.size()) {
            std::fprintf(stderr, "step %ld: %zu boxes shown, expected %zu\n", step, boxes.size(),
                         model_.failures.size());
            bad = true;
        } else {
            for (std::size_t k = checkedBoxes_; k < boxes.size(); ++k) {
                const int position = model_.failures[k].position;
                const std::string expected = CalculationErrorText(position < 0 ? 0 : position);
                const std::string& text = boxes[k].text;
                const bool same = position < 0 ? text.compare(0, expected.size() - 1, expected, 0,
                                                              expected.size() - 1) == 0
                                               : text == expected;
                if (!same) bad |= Differs(step, "message box", text, expected);
            }
            checkedBoxes_ = boxes.size();
        }
        if (bad) {
            std::fprintf(stderr, "last actions:\n");
            for (const std::string& action : recent_)
                std::fprintf(stderr, "  %s\n", action.c_str());
        }
        // Keep the record short; the model's list is cleared alongside.
        if (!bad && boxes.size() > 64) {
            window_.Boxes().boxes.clear();
            model_.failures.clear();
            checkedBoxes_ = 0;
        }
        return !bad;
    }

    std::mt19937_64 random_;
    ConverterWindow window_;
    model::Converter model_;
    std::deque<std::string> recent_;
    std::size_t checkedBoxes_ = 0;
};

long Option(int argc, char** argv, std::string_view name, long fallback) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.starts_with(name) && arg.size() > name.size() && arg[name.size()] == '=') {
            return std::strtol(argv[i] + name.size() + 1, nullptr, 10);
        }
    }
    return fallback;
}

}  // namespace
}  // namespace vib::testing

int main(int argc, char** argv) {
    using namespace vib::testing;
    const long actions = Option(argc, argv, "--actions", 20000);
    const long seed = Option(argc, argv, "--seed", 1);
    const long seconds = Option(argc, argv, "--seconds", 3000);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);

    Soak soak(static_cast<std::uint64_t>(seed));
    long done = 0;
    for (; done < actions; ++done) {
        if (!soak.Step(done)) {
            std::fprintf(stderr, "app_soak: difference at step %ld with --seed=%ld\n", done, seed);
            std::printf("0 passed, 1 failed\n");
            return 1;
        }
        if ((done & 1023) == 0 && std::chrono::steady_clock::now() > deadline) break;
    }
    std::printf("app_soak: %ld actions, seed %ld, all fields, lamps and boxes as expected\n", done,
                seed);
    return 0;
}
