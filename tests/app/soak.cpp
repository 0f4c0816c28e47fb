// Random user sessions on the headless window, each step checked against the model of the
// flow: every field's text and selection, the chosen mode, the lit lamp, the focus and every
// message box. Seeded and reproducible:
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

#include "tests/app/session.hpp"

namespace vib::testing {
namespace {

using Key = model::Key;

// What a user may type: digits dominate, then the characters of signs, points and exponents,
// and some that every field refuses.
constexpr std::string_view Keys = "0123456789012345678900.-+eE ,ax";
constexpr std::size_t LongestText = 24;

class Soak {
  public:
    explicit Soak(std::uint64_t seed) : random_(seed) {}

    bool Step(long step) {
        const model::Converter& m = session_.Model();
        const unsigned pick = Uniform(100);
        if (pick < 12) {
            Do(Action::Button(static_cast<int>(Uniform(3))));
        } else if (pick < 16) {
            // Frequency 0 over all of it: the dividing formulas fail.
            Do(Action::Field(model::FrequencyStop, 0, m.frequency.Size()));
            Do(Action::Char('0'));
        } else if (pick < 20) {
            const int stop = model::DisplacementStop + static_cast<int>(Uniform(3));
            const std::int32_t end = m.results[static_cast<std::size_t>(stop - 2)].Size();
            Do(Action::Field(stop, end, end));
            Do(Action::Char(Typed()));
        } else if (pick < 24) {
            Do(Action::Key(Navigation(), Uniform(2) == 0));
        } else {
            const int stop = Uniform(2) == 0 ? model::AmplitudeStop : model::FrequencyStop;
            const model::EntryField& field = stop == 0 ? m.amplitude : m.frequency;
            const unsigned what = Uniform(10);
            if (what < 2 || field.text.size() >= LongestText) {
                Do(Action::Field(stop, field.Size(), field.Size()));
                Do(Action::Key(Key::Backspace));
            } else if (what < 4) {
                Do(Action::Field(stop, 0, field.Size()));
                Do(Action::Char(Typed()));
            } else {
                Do(Action::Field(stop, field.Size(), field.Size()));
                Do(Action::Char(Typed()));
            }
        }
        return Check(step);
    }

  private:
    unsigned Uniform(unsigned n) {
        return std::uniform_int_distribution<unsigned>(0, n - 1)(random_);
    }
    char Typed() { return Keys[Uniform(static_cast<unsigned>(Keys.size()))]; }
    model::Key Navigation() {
        constexpr model::Key keys[] = {Key::Tab,   Key::Up,   Key::Down, Key::PageUp, Key::Left,
                                       Key::Right, Key::Home, Key::End,  Key::Delete, Key::Space};
        return keys[Uniform(std::size(keys))];
    }

    void Do(const Action& action) {
        session_.Apply(action);
        recent_.push_back(Describe(action));
        if (recent_.size() > 12) recent_.pop_front();
    }

    bool Check(long step) {
        const std::string differences = session_.Differences();
        if (!differences.empty()) {
            std::fprintf(stderr, "step %ld:\n%slast actions:\n", step, differences.c_str());
            for (const std::string& action : recent_)
                std::fprintf(stderr, "  %s\n", action.c_str());
            return false;
        }
        // Keep the record short.
        if (session_.Model().failures.size() > 64) session_.ForgetBoxes();
        return true;
    }

    std::mt19937_64 random_;
    Session session_;
    std::deque<std::string> recent_;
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
