// Long randomized session: after every action the window must show exactly what the
// model predicts for the same keystrokes and clicks.
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "tests/e2e/driver.hpp"
#include "tests/e2e/model.hpp"

namespace vib::e2e {
namespace {

enum class Kind { Button, Type, Backspace, Replace };

struct Action {
    Kind kind = Kind::Button;
    int target = 0;  // mode for a button; 0 amplitude, 1 frequency otherwise
    char c = 0;
};

std::string Describe(const Action& action) {
    static const char* kFields[] = {"amplitude", "frequency"};
    switch (action.kind) {
        case Kind::Button:
            return "button " + std::to_string(action.target);
        case Kind::Type:
            return std::string("type ") + Quote(std::string(1, action.c)) + " in " +
                   kFields[action.target];
        case Kind::Backspace:
            return std::string("Backspace in ") + kFields[action.target];
        case Kind::Replace:
            return std::string("select all + ") + Quote(std::string(1, action.c)) + " in " +
                   kFields[action.target];
    }
    return {};
}

char RandomChar(std::mt19937& rng) {
    // A single-line edit control does not take a typed TAB, so blanks are spaces here.
    static const char kOthers[] = ".-+eE, ax";
    std::uniform_int_distribution<int> pick(0, 99);
    const int roll = pick(rng);
    if (roll < 62) return static_cast<char>('0' + roll % 10);
    return kOthers[roll % (sizeof kOthers - 1)];
}

Action RandomAction(std::mt19937& rng) {
    std::uniform_int_distribution<int> pick(0, 99);
    const int roll = pick(rng);
    Action action;
    action.target = pick(rng) % 2;
    if (roll < 10) {
        action.kind = Kind::Button;
        action.target = pick(rng) % 3;
    } else if (roll < 62) {
        action.kind = Kind::Type;
        action.c = RandomChar(rng);
    } else if (roll < 80) {
        action.kind = Kind::Backspace;
    } else {
        action.kind = Kind::Replace;
        // A zero frequency in one keystroke is the case that brings up boxes.
        action.c = roll < 86 ? '0' : RandomChar(rng);
        if (roll < 86) action.target = 1;
    }
    return action;
}

// The edited text, or nothing when the keystroke leaves the control's text alone.
std::optional<std::string> Edited(const std::string& text, std::pair<int, int> selection,
                                  const Action& action) {
    const auto from = static_cast<std::size_t>(std::min(selection.first, selection.second));
    const auto to = static_cast<std::size_t>(std::max(selection.first, selection.second));
    if (to > text.size()) return std::nullopt;
    switch (action.kind) {
        case Kind::Type:
            return text.substr(0, from) + action.c + text.substr(to);
        case Kind::Replace:
            return std::string(1, action.c);
        case Kind::Backspace:
            if (from != to) return text.substr(0, from) + text.substr(to);
            if (from == 0) return std::nullopt;
            return text.substr(0, from - 1) + text.substr(from);
        case Kind::Button:
            break;
    }
    return std::nullopt;
}

}  // namespace

int RunSoak(const std::string& exe, unsigned seed, int actions, int minutes) {
    Checker check;
    std::mt19937 rng(seed);
    const DWORD start = GetTickCount();
    const DWORD limit = static_cast<DWORD>(minutes) * 60000u;
    std::printf("soak: seed %u, %d actions, at most %d minutes\n", seed, actions, minutes);
    std::fflush(stdout);
    std::deque<std::string> recent;
    const bool trace = std::getenv("VIB_E2E_TRACE") != nullptr;
    int done = 0;
    std::size_t boxes_answered = 0;
    try {
        check.Context("soak start-up");
        AppProcess process(exe, "");
        AppWindow app = AppWindow::Find(process, Scaled(20000));
        app.Settle();
        const DWORD gdi_start = GetGuiResources(process.Handle(), GR_GDIOBJECTS);
        const DWORD user_start = GetGuiResources(process.Handle(), GR_USEROBJECTS);
        // Where the system does not count GUI objects, windows and kernel handles still show leaks.
        auto window_count = [&] {
            return TopLevelWindows(process.Pid()).size() + ChildWindows(app.Main()).size();
        };
        const std::size_t windows_start = window_count();
        DWORD handles_start = 0;
        GetProcessHandleCount(process.Handle(), &handles_start);
        ConverterModel model;
        HWND fields[] = {app.Amplitude(), app.Frequency()};
        for (; done < actions; ++done) {
            if (GetTickCount() - start > limit) {
                check.Expect(
                    false, "time limit",
                    std::to_string(actions) + " actions in " + std::to_string(minutes) + " minutes",
                    std::to_string(done) + " actions done");
                break;
            }
            Action action;
            std::optional<std::string> edited;
            std::pair<int, int> selection{0, 0};
            ConverterModel next = model;
            // Keep to the range the program must handle: no overflowing values.
            for (int attempt = 0;; ++attempt) {
                action = RandomAction(rng);
                next = model;
                edited.reset();
                if (action.kind == Kind::Button) {
                    next.PressButton(action.target);
                } else {
                    selection = app.Selection(fields[action.target]);
                    const std::string& text =
                        action.target == 0 ? model.AmplitudeText() : model.FrequencyText();
                    edited = Edited(text, selection, action);
                    if (edited && edited->size() > 16) continue;
                    if (edited) {
                        if (action.target == 0)
                            next.EditAmplitude(*edited);
                        else
                            next.EditFrequency(*edited);
                    }
                }
                if (!next.OutOfRange() || attempt > 50) break;
            }
            if (next.OutOfRange()) {
                // Nothing in range came up: shorten the amplitude instead.
                action = Action{Kind::Replace, 0, '1'};
                next = model;
                edited = "1";
                next.EditAmplitude("1");
            }
            recent.push_back(std::to_string(done) + ": " + Describe(action) +
                             (edited ? " -> " + Quote(*edited) : std::string(" (no change)")));
            if (recent.size() > 12) recent.pop_front();
            check.Context("soak action " + std::to_string(done) + " (" + Describe(action) + ")");

            HWND target =
                action.kind == Kind::Button ? app.Button(action.target) : fields[action.target];
            switch (action.kind) {
                case Kind::Button:
                    app.PostClick(target);
                    break;
                case Kind::Type:
                    app.PostChar(target, action.c);
                    break;
                case Kind::Backspace:
                    app.PostBackspace(target);
                    break;
                case Kind::Replace:
                    app.PostSelectAll(target);
                    app.PostChar(target, action.c);
                    break;
            }
            const DWORD posted = GetTickCount();
            const std::vector<Box> boxes = app.Settle();
            if (trace)
                std::printf("  %s: settled in %lu ms\n", recent.back().c_str(),
                            GetTickCount() - posted);
            model = next;
            const std::vector<int> want_boxes = model.TakeBoxes();
            boxes_answered += boxes.size();
            bool ok = check.Expect(boxes.size() == want_boxes.size(), "number of boxes",
                                   std::to_string(want_boxes.size()), std::to_string(boxes.size()));
            for (std::size_t i = 0; ok && i < boxes.size(); ++i) {
                ok = check.ExpectText("box text", CalculationErrorText(want_boxes[i]),
                                      boxes[i].text) &&
                     check.ExpectText("box caption", "String-Debug", boxes[i].caption);
            }
            ok = check.ExpectText("amplitude field", model.AmplitudeText(),
                                  TextOf(app.Amplitude())) &&
                 ok;
            ok = check.ExpectText("frequency field", model.FrequencyText(),
                                  TextOf(app.Frequency())) &&
                 ok;
            static const char* kResults[] = {"displacement result", "velocity result",
                                             "acceleration result"};
            for (int column = 0; column < 3; ++column)
                ok = check.ExpectText(kResults[column], model.ResultText(column),
                                      TextOf(app.Result(column))) &&
                     ok;
            if (ok && (action.kind == Kind::Button || done % 50 == 0)) {
                std::string pattern;
                for (int lamp = 0; lamp < 3; ++lamp) pattern += model.LampOn(lamp) ? 'x' : '-';
                std::string seen;
                for (const LampPixels& lamp : app.WaitLamps(pattern, Scaled(3000)))
                    seen += lamp.state == Lamp::On ? 'x' : lamp.state == Lamp::Off ? '-' : '?';
                ok = check.Expect(seen == pattern, "lamps", pattern, seen);
            }
            if (!ok) {
                std::printf("  seed %u; the last actions:\n", seed);
                for (const std::string& line : recent) std::printf("    %s\n", line.c_str());
                break;
            }
            if ((done + 1) % 1000 == 0) {
                std::printf("  %d actions, %.1f s\n", done + 1, (GetTickCount() - start) / 1000.0);
                std::fflush(stdout);
            }
        }
        check.Context("soak end");
        app.Settle();
        const DWORD gdi_end = GetGuiResources(process.Handle(), GR_GDIOBJECTS);
        const DWORD user_end = GetGuiResources(process.Handle(), GR_USEROBJECTS);
        std::printf("  GDI objects %lu -> %lu, USER objects %lu -> %lu%s\n", gdi_start, gdi_end,
                    user_start, user_end,
                    gdi_start == 0 && user_start == 0 ? " (not counted by this system)" : "");
        check.Expect(gdi_end == gdi_start, "GDI objects after the session",
                     std::to_string(gdi_start), std::to_string(gdi_end));
        check.Expect(user_end == user_start, "USER objects after the session",
                     std::to_string(user_start), std::to_string(user_end));
        const std::size_t windows_end = window_count();
        DWORD handles_end = 0;
        GetProcessHandleCount(process.Handle(), &handles_end);
        std::printf("  windows %zu -> %zu, kernel handles %lu -> %lu%s\n", windows_start,
                    windows_end, handles_start, handles_end,
                    handles_start == 0 ? " (not counted by this system)" : "");
        check.Expect(windows_end == windows_start, "windows of the program after the session",
                     std::to_string(windows_start), std::to_string(windows_end));
        check.Expect(handles_end <= handles_start + 16, "kernel handles after the session",
                     "at most " + std::to_string(handles_start + 16), std::to_string(handles_end));
        CheckClose(app, process, check);
    } catch (const TestFailure& failure) {
        check.Expect(false, "soak aborted", "no failure", failure.what());
        for (const std::string& line : recent) std::printf("    %s\n", line.c_str());
    }
    std::printf("  %zu message boxes answered\n", boxes_answered);
    std::printf("%s: %d actions, %.1f s, %d failed check(s)\n",
                check.Failures() ? "FAILED" : "PASSED", done, (GetTickCount() - start) / 1000.0,
                check.Failures());
    return check.Failures() ? 1 : 0;
}

}  // namespace vib::e2e
