// Long randomized session: after every action the window must show exactly what the
// model predicts for the same keystrokes and clicks. Every tenth action repaints the whole
// window, and now and then the mouse rests on a control for longer than a tooltip waits.
//
// With a GDI trace (see census.hpp) the session also takes a census of the program's GUI
// objects at quiet points: after the first paint, after a fixed warm-up and after the last
// action. Live GDI objects by type must be the same after the session as after the warm-up
// (but for the system's cache of window DCs, see GdiLeak), and windows by class the same
// as at start-up. The warm-up shows message boxes under each mode, repaints and toggles the
// lamps once each, because the system keeps what the first ones need for the rest of the
// process (the boxes' icon, cached device contexts for their windows), and that is no leak.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "tests/e2e/census.hpp"
#include "tests/e2e/driver.hpp"
#include "tests/e2e/model.hpp"

namespace vib::e2e {
namespace {

enum class Kind { Button, Type, Backspace, Replace, Repaint, Hover };

constexpr int kRepaintEvery = 10;
constexpr int kHoverEvery = 400;
// Longer than the tooltips' initial delay (500 ms), which is when one would show.
constexpr DWORD kHoverMs = 700;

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
        case Kind::Repaint:
            return "repaint the window";
        case Kind::Hover:
            return "mouse rests on control " + std::to_string(action.target);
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
        case Kind::Repaint:
        case Kind::Hover:
            break;
    }
    return std::nullopt;
}

// Invalidates the whole window with every control; it paints when its queue is empty.
void Repaint(const AppWindow& app) {
    RedrawWindow(app.Main(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

// Visible tooltip windows of the process.
std::size_t ShownTooltips(DWORD pid) {
    std::size_t shown = 0;
    for (HWND hwnd : TopLevelWindows(pid))
        if (ClassOf(hwnd) == "tooltips_class32" && IsWindowVisible(hwnd)) ++shown;
    return shown;
}

// The pointer moves onto the control's centre and stays there; the control gets the move as
// from a real mouse, and once more posted, in case the pointer's move is not seen.
void Hover(const Control& control, HWND main) {
    POINT centre{(control.rect.left + control.rect.right) / 2,
                 (control.rect.top + control.rect.bottom) / 2};
    ClientToScreen(main, &centre);
    SetCursorPos(centre.x, centre.y);
    POINT local = centre;
    ScreenToClient(control.hwnd, &local);
    PostMessageW(control.hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(local.x, local.y));
    Sleep(kHoverMs);
}

// Every kind of action once, and message boxes under each mode with a value given: what
// the system makes for them the first time it keeps (see the top of this file).
std::vector<Action> WarmUp() {
    std::vector<Action> actions{{Kind::Replace, 0, '2'}};
    for (int mode = 0; mode < 3; ++mode) {
        actions.push_back({Kind::Button, mode, 0});
        actions.push_back({Kind::Replace, 1, '0'});
        actions.push_back({Kind::Replace, 1, '1'});
    }
    actions.push_back({Kind::Type, 0, '5'});
    actions.push_back({Kind::Backspace, 0, 0});
    actions.push_back({Kind::Repaint, 0, 0});
    actions.push_back({Kind::Hover, 0, 0});
    return actions;
}

// The GUI objects of the program at a quiet point.
struct Census {
    std::map<std::string, long> gdi;
    std::map<std::string, long> windows;
};

long Total(const std::map<std::string, long>& counts) {
    long total = 0;
    for (const auto& [name, count] : counts) total += count;
    return total;
}

}  // namespace

int RunSoak(const std::string& exe, const SoakOptions& options) {
    Checker check;
    std::mt19937 rng(options.seed);
    const DWORD start = GetTickCount();
    const DWORD limit = static_cast<DWORD>(options.minutes) * 60000u;
    const bool census = !options.gdi_trace.empty();
    std::printf("soak: seed %u, %d actions, at most %d minutes, GDI census %s\n", options.seed,
                options.actions, options.minutes,
                census ? options.gdi_trace.c_str() : "off (no --gdi-trace)");
    std::fflush(stdout);
    std::deque<std::string> recent;
    const bool trace = std::getenv("VIB_E2E_TRACE") != nullptr;
    int done = 0;
    std::size_t boxes_answered = 0;
    int repaints = 0;
    int hovers = 0;
    std::unique_ptr<GdiTraceFile> gdi_trace;
    try {
        check.Context("soak start-up");
        std::vector<std::string> environment;
        if (census) environment.push_back(kGdiTraceDebug);
        AppProcess process(exe, "", environment);
        AppWindow app = AppWindow::Find(process, Scaled(20000));
        if (census) gdi_trace = std::make_unique<GdiTraceFile>(options.gdi_trace, process.Pid());
        // The census is taken where the program is idle and has painted everything.
        auto take_census = [&] {
            app.SettlePainted();
            Census taken;
            if (gdi_trace) taken.gdi = gdi_trace->Update().LiveByType();
            taken.windows = WindowCensus(process.Pid());
            return taken;
        };
        const Census census_start = take_census();
        // Set at the end of the warm-up.
        Census census_ref;
        std::set<std::uint64_t> gdi_ref_handles;
        std::uint64_t region_fills_ref = 0;
        DWORD gdi_ref = 0, user_ref = 0, handles_ref = 0;
        std::vector<Control> hover_targets;
        for (const Control& control : app.Controls())
            if (control.visible) hover_targets.push_back(control);
        ConverterModel model;
        HWND fields[] = {app.Amplitude(), app.Frequency()};
        const std::vector<Action> warm_up = WarmUp();
        const int warm_ups = static_cast<int>(warm_up.size());
        const int total = warm_ups + options.actions;
        for (; done < total; ++done) {
            if (done == warm_ups) {
                check.Context("soak after the warm-up");
                census_ref = take_census();
                if (gdi_trace) {
                    for (const TracedObject& object : gdi_trace->Trace().LiveObjects())
                        gdi_ref_handles.insert(object.handle);
                    region_fills_ref = gdi_trace->Trace().Calls("FillRgn");
                }
                gdi_ref = GetGuiResources(process.Handle(), GR_GDIOBJECTS);
                user_ref = GetGuiResources(process.Handle(), GR_USEROBJECTS);
                GetProcessHandleCount(process.Handle(), &handles_ref);
                repaints = 0;
            }
            if (GetTickCount() - start > limit) {
                check.Expect(false, "time limit",
                             std::to_string(total) + " actions in " +
                                 std::to_string(options.minutes) + " minutes",
                             std::to_string(done) + " actions done");
                break;
            }
            Action action;
            std::optional<std::string> edited;
            std::pair<int, int> selection{0, 0};
            ConverterModel next = model;
            // What the action does to the fields and lamps, by the model.
            auto plan = [&] {
                next = model;
                edited.reset();
                if (action.kind == Kind::Button) {
                    next.PressButton(action.target);
                } else if (action.kind != Kind::Repaint && action.kind != Kind::Hover) {
                    selection = app.Selection(fields[action.target]);
                    const std::string& text =
                        action.target == 0 ? model.AmplitudeText() : model.FrequencyText();
                    edited = Edited(text, selection, action);
                    if (edited && edited->size() <= 16) {
                        if (action.target == 0)
                            next.EditAmplitude(*edited);
                        else
                            next.EditFrequency(*edited);
                    }
                }
            };
            const int step = done - warm_ups;
            if (step < 0) {
                action = warm_up[static_cast<std::size_t>(done)];
                if (action.kind == Kind::Hover && hover_targets.empty())
                    action.kind = Kind::Repaint;
                plan();
            } else if (step % kRepaintEvery == kRepaintEvery - 1) {
                action.kind = Kind::Repaint;
            } else if (step % kHoverEvery == kHoverEvery / 2 && !hover_targets.empty()) {
                action.kind = Kind::Hover;
                action.target = hovers % static_cast<int>(hover_targets.size());
            } else {
                // Keep to the range the program must handle: no overflowing values.
                for (int attempt = 0;; ++attempt) {
                    action = RandomAction(rng);
                    plan();
                    if (edited && edited->size() > 16) continue;
                    if (!next.OutOfRange() || attempt > 50) break;
                }
                if (next.OutOfRange()) {
                    // Nothing in range came up: shorten the amplitude instead.
                    action = Action{Kind::Replace, 0, '1'};
                    next = model;
                    edited = "1";
                    next.EditAmplitude("1");
                }
            }
            recent.push_back(std::to_string(done) + ": " + Describe(action) +
                             (edited ? " -> " + Quote(*edited) : std::string(" (no change)")));
            if (recent.size() > 12) recent.pop_front();
            check.Context("soak action " + std::to_string(done) + " (" + Describe(action) + ")");

            const DWORD posted = GetTickCount();
            std::vector<Box> boxes;
            switch (action.kind) {
                case Kind::Button:
                    app.PostClick(app.Button(action.target));
                    break;
                case Kind::Type:
                    app.PostChar(fields[action.target], action.c);
                    break;
                case Kind::Backspace:
                    app.PostBackspace(fields[action.target]);
                    break;
                case Kind::Replace:
                    app.PostSelectAll(fields[action.target]);
                    app.PostChar(fields[action.target], action.c);
                    break;
                case Kind::Repaint:
                    Repaint(app);
                    boxes = app.SettlePainted();
                    ++repaints;
                    break;
                case Kind::Hover: {
                    const Control& control = hover_targets[static_cast<std::size_t>(action.target)];
                    Hover(control, app.Main());
                    check.Expect(ShownTooltips(process.Pid()) == 0,
                                 "tooltips while the mouse rests on " + control.class_name, "none",
                                 std::to_string(ShownTooltips(process.Pid())));
                    // Out of the way of the next control the mouse rests on.
                    SetCursorPos(0, 0);
                    ++hovers;
                    break;
                }
            }
            for (Box& box : app.Settle()) boxes.push_back(std::move(box));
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
                     check.ExpectText("box caption", kErrorCaption, boxes[i].caption);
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
            if (ok &&
                (action.kind == Kind::Button || action.kind == Kind::Repaint || done % 50 == 0)) {
                std::string pattern;
                for (int lamp = 0; lamp < 3; ++lamp) pattern += model.LampOn(lamp) ? 'x' : '-';
                std::string seen;
                for (const LampPixels& lamp : app.WaitLamps(pattern, Scaled(3000)))
                    seen += lamp.state == Lamp::On ? 'x' : lamp.state == Lamp::Off ? '-' : '?';
                ok = check.Expect(seen == pattern, "lamps", pattern, seen);
            }
            if (!ok) {
                std::printf("  seed %u; the last actions:\n", options.seed);
                for (const std::string& line : recent) std::printf("    %s\n", line.c_str());
                break;
            }
            if ((done + 1) % 1000 == 0) {
                std::string objects;
                if (gdi_trace) {
                    // Reading as it goes keeps the last read short; the count shows a leak's
                    // pace.
                    app.SettlePainted();
                    objects = ", " + std::to_string(gdi_trace->Update().Live()) + " GDI objects";
                }
                std::printf("  %d actions, %.1f s%s\n", done + 1, (GetTickCount() - start) / 1000.0,
                            objects.c_str());
                std::fflush(stdout);
            }
        }
        check.Context("soak end");
        const bool warmed = done > warm_ups;
        const Census census_end = take_census();
        std::printf(
            "  %d actions after a warm-up of %d: %d full repaints, %d rests of the mouse "
            "on a control; %zu message boxes in all\n",
            std::max(done - warm_ups, 0), warm_ups, repaints, hovers, boxes_answered);
        const DWORD gdi_end = GetGuiResources(process.Handle(), GR_GDIOBJECTS);
        const DWORD user_end = GetGuiResources(process.Handle(), GR_USEROBJECTS);
        std::printf("  GetGuiResources: GDI objects %lu -> %lu, USER objects %lu -> %lu%s\n",
                    gdi_ref, gdi_end, user_ref, user_end,
                    gdi_ref == 0 && user_ref == 0 ? " (not counted by this system)" : "");
        check.Expect(gdi_end == gdi_ref, "GDI objects after the session", std::to_string(gdi_ref),
                     std::to_string(gdi_end));
        check.Expect(user_end == user_ref, "USER objects after the session",
                     std::to_string(user_ref), std::to_string(user_end));
        // No window may be left over from boxes, not even from the warm-up's.
        std::printf("  windows by class, start-up -> end: %s\n",
                    CompareCensus(census_start.windows, census_end.windows).c_str());
        check.Expect(
            census_end.windows == census_start.windows, "windows of the program after the session",
            std::to_string(Total(census_start.windows)), std::to_string(Total(census_end.windows)));
        DWORD handles_end = 0;
        GetProcessHandleCount(process.Handle(), &handles_end);
        std::printf("  kernel handles %lu -> %lu%s\n", handles_ref, handles_end,
                    handles_ref == 0 ? " (not counted by this system)" : "");
        check.Expect(handles_end <= handles_ref + 16, "kernel handles after the session",
                     "at most " + std::to_string(handles_ref + 16), std::to_string(handles_end));
        if (census) check.Expect(warmed, "actions after the warm-up", "some", "none");
        if (census && warmed) {
            check.Context("GDI census");
            const GdiTrace& gdi = gdi_trace->Trace();
            const long before = Total(census_ref.gdi), after = Total(census_end.gdi);
            std::printf("  GDI objects by type, start-up -> warm-up -> end:\n");
            std::set<std::string> types;
            for (const Census* taken :
                 std::initializer_list<const Census*>{&census_start, &census_ref, &census_end})
                for (const auto& [type, count] : taken->gdi) types.insert(type);
            const auto count = [](const std::map<std::string, long>& taken,
                                  const std::string& type) {
                const auto at = taken.find(type);
                return at == taken.end() ? 0L : at->second;
            };
            for (const std::string& type : types)
                std::printf("    %-20s %5ld %5ld %5ld\n", type.c_str(),
                            count(census_start.gdi, type), count(census_ref.gdi, type),
                            count(census_end.gdi, type));
            std::printf("    %-20s %5ld %5ld %5ld\n", "in all", Total(census_start.gdi), before,
                        after);
            std::printf("  trace: %llu lines of the program, %.1f MB\n",
                        static_cast<unsigned long long>(gdi.Lines()),
                        static_cast<double>(gdi_trace->Bytes()) / 1e6);
            const bool read = check.Expect(gdi.Lines() > 0, "lines of the program in the trace",
                                           "some (is the driver's standard error the trace "
                                           "file? tools/wine-run: VIBCONV_WINE_LOG)",
                                           "none");
            check.Expect(gdi.ProblemCount() == 0, "trace consistent with wine's live counts",
                         "no disagreement",
                         std::to_string(gdi.ProblemCount()) + " disagreement(s)");
            for (const std::string& problem : gdi.Problems())
                std::printf("    %s\n", problem.c_str());
            // Every full repaint fills the bodies of the three lamps; only they fill regions.
            const std::uint64_t fills = gdi.Calls("FillRgn") - region_fills_ref;
            check.Expect(fills >= 3u * static_cast<unsigned>(repaints),
                         "lamp bodies filled during the session",
                         "at least " + std::to_string(3 * repaints), std::to_string(fills));
            check.Expect(boxes_answered > 0, "message boxes in the session", "some", "none");
            const std::string leak = GdiLeak(census_ref.gdi, census_end.gdi);
            if (!leak.empty()) {
                std::printf("  GDI census: %s\n", leak.c_str());
                // What the session left that the warm-up did not have, and where it was made.
                int shown = 0;
                for (const TracedObject& object : gdi.LiveObjects()) {
                    if (gdi_ref_handles.contains(object.handle)) continue;
                    if (++shown > 12) {
                        std::printf("    ...\n");
                        break;
                    }
                    std::printf("    new since the warm-up: %s 0x%llx, line %llu of the trace\n",
                                object.type.c_str(), static_cast<unsigned long long>(object.handle),
                                static_cast<unsigned long long>(object.line));
                }
            }
            if (options.expect_leak) {
                check.Expect(read && !leak.empty(), "a leak found in the leaky build",
                             "more GDI objects after the session",
                             std::to_string(before) + " -> " + std::to_string(after));
            } else {
                check.Expect(leak.empty(), "GDI objects by type after the session",
                             "as after the warm-up, but for a few cached DCs", leak);
            }
        }
        check.Context("soak end");
        CheckClose(app, process, check);
    } catch (const TestFailure& failure) {
        check.Expect(false, "soak aborted", "no failure", failure.what());
        for (const std::string& line : recent) std::printf("    %s\n", line.c_str());
    }
    if (gdi_trace && check.Failures() == 0) {
        gdi_trace->Remove();
    } else if (census) {
        std::printf("  the GDI trace is kept: %s\n", options.gdi_trace.c_str());
    }
    std::printf("%s: %d actions, %.1f s, %d failed check(s)\n",
                check.Failures() ? "FAILED" : "PASSED", done, (GetTickCount() - start) / 1000.0,
                check.Failures());
    return check.Failures() ? 1 : 0;
}

}  // namespace vib::e2e
