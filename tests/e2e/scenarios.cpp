// Fixed user sessions (tests/e2e/sessions.cpp), step by step in the real window.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/driver.hpp"
#include "tests/e2e/sessions.hpp"

namespace vib::e2e {
namespace {

struct Fields {
    std::string amplitude, frequency, displacement, velocity, acceleration;
};

Fields ReadFields(AppWindow& app) {
    return {TextOf(app.Amplitude()), TextOf(app.Frequency()), TextOf(app.Result(0)),
            TextOf(app.Result(1)), TextOf(app.Result(2))};
}

UINT VirtualKey(Key key) {
    switch (key) {
        case Key::Tab:
        case Key::ShiftTab:
            return VK_TAB;
        case Key::Up:
            return VK_UP;
        case Key::Down:
            return VK_DOWN;
        case Key::Left:
            return VK_LEFT;
        case Key::Right:
            return VK_RIGHT;
        case Key::PageUp:
            return VK_PRIOR;
        case Key::PageDown:
            return VK_NEXT;
    }
    return 0;
}

HWND Target(AppWindow& app, At at) {
    switch (at) {
        case At::Amplitude:
            return app.Amplitude();
        case At::Frequency:
            return app.Frequency();
        case At::Displacement:
            return app.Result(0);
        case At::Velocity:
            return app.Result(1);
        case At::Acceleration:
            return app.Result(2);
        case At::DisplacementKey:
            return app.Button(0);
        case At::VelocityKey:
            return app.Button(1);
        case At::AccelerationKey:
            return app.Button(2);
    }
    return nullptr;
}

std::string Positions(const std::vector<int>& positions) {
    std::string text = "[";
    for (std::size_t i = 0; i < positions.size(); ++i)
        text += (i ? ", " : "") + std::to_string(positions[i]);
    return text + "]";
}

std::string LampPattern(const std::array<LampPixels, 3>& lamps) {
    std::string pattern;
    for (const LampPixels& lamp : lamps)
        pattern += lamp.state == Lamp::On ? 'x' : lamp.state == Lamp::Off ? '-' : '?';
    return pattern;
}

std::string Hex(COLORREF colour) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%06lX", static_cast<unsigned long>(colour));
    return text;
}

void CheckLampLook(const LampPixels& lamp, bool on, const std::string& name, Checker& check) {
    check.Expect(lamp.centre == (on ? RGB(255, 0, 0) : RGB(128, 0, 0)), name + " body colour",
                 on ? "0x0000FF" : "0x000080", Hex(lamp.centre));
    check.Expect(lamp.corner == GetSysColor(COLOR_BTNFACE), name + " background",
                 Hex(GetSysColor(COLOR_BTNFACE)), Hex(lamp.corner));
    check.Expect(lamp.rim_grey && lamp.rim_white, name + " sunken rim",
                 "grey upper left, white lower right",
                 std::string(lamp.rim_grey ? "grey" : "no grey") + ", " +
                     (lamp.rim_white ? "white" : "no white"));
    if (on)
        check.Expect(lamp.glint_white, name + " glint", "white arcs at the upper left", "none");
    else
        check.Expect(lamp.glint_red && !lamp.glint_white, name + " glint", "a red arc only",
                     lamp.glint_white ? "white" : "no red");
}

void RunSteps(AppWindow& app, const char* scenario, const std::vector<Step>& steps,
              Checker& check) {
    Fields before = ReadFields(app);
    int number = 0;
    for (const Step& step : steps) {
        ++number;
        check.Context(std::string(scenario) + ", step " + std::to_string(number) + " (" +
                      step.what + ")");
        HWND target = Target(app, step.at);
        std::vector<Box> boxes;
        auto settle = [&] {
            for (Box& box : app.Settle()) boxes.push_back(std::move(box));
        };
        switch (step.action) {
            case Do::Look:
                settle();
                break;
            case Do::Replace:
                app.PostSelectAll(target);
                [[fallthrough]];
            case Do::Type:
                for (const char* c = step.text; *c; ++c) {
                    app.PostChar(target, *c);
                    settle();
                }
                break;
            case Do::TypeUnits:
                app.PostText(target, step.text);
                settle();
                break;
            case Do::Erase:
                for (int i = 0; i < step.count; ++i) {
                    app.PostBackspace(target);
                    settle();
                }
                break;
            case Do::ClickTwice:
                app.PostClick(target);
                settle();
                [[fallthrough]];
            case Do::Click:
                app.PostClick(target);
                settle();
                break;
        }
        std::vector<int> positions;
        for (const Box& box : boxes) {
            positions.push_back(ErrorPosition(box.text));
        }
        if (check.Expect(positions == step.boxes, "message boxes (error positions)",
                         Positions(step.boxes), Positions(positions))) {
            for (std::size_t i = 0; i < boxes.size(); ++i)
                CheckErrorBox(app, boxes[i], step.boxes[i], check);
        } else {
            for (const Box& box : boxes)
                std::printf("    box %s: %s\n", Quote(box.caption).c_str(),
                            Quote(box.text).c_str());
        }
        const Fields now = ReadFields(app);
        auto field = [&](const char* name, const std::optional<std::string>& want,
                         const std::string& old, const std::string& got) {
            if (!want) return;
            check.ExpectText(name, *want == kKeep ? old : *want, got);
        };
        field("amplitude field", step.amplitude, before.amplitude, now.amplitude);
        field("frequency field", step.frequency, before.frequency, now.frequency);
        field("displacement result", step.displacement, before.displacement, now.displacement);
        field("velocity result", step.velocity, before.velocity, now.velocity);
        field("acceleration result", step.acceleration, before.acceleration, now.acceleration);
        if (step.caret) {
            const auto [from, to] = app.Selection(target);
            check.Expect(from == *step.caret && to == *step.caret, "caret",
                         std::to_string(*step.caret),
                         std::to_string(from) + ".." + std::to_string(to));
        }
        if (step.lamps) {
            const auto lamps = app.WaitLamps(step.lamps, Scaled(3000));
            check.Expect(LampPattern(lamps) == step.lamps, "lamps", step.lamps, LampPattern(lamps));
        }
        before = now;
    }
}

// A fresh program for each session keeps the sessions independent of each other.
void Session(const std::string& exe, const char* name, const std::vector<Step>& steps,
             Checker& check, void (*extra)(AppWindow&, Checker&) = nullptr) {
    std::printf("session: %s\n", name);
    std::fflush(stdout);
    check.Context(std::string(name) + ", start-up");
    try {
        AppProcess process(exe, "");
        AppWindow app = AppWindow::Find(process, Scaled(20000));
        RunSteps(app, name, steps, check);
        if (extra) extra(app, check);
        check.Context(std::string(name) + ", closing");
        CheckClose(app, process, check);
    } catch (const TestFailure& failure) {
        check.Expect(false, "session aborted", "no failure", failure.what());
    }
}

void CheckKeyboard(AppWindow& app, Checker& check) {
    check.Context("keyboard navigation");
    const Fields before = ReadFields(app);
    app.PostMouseClick(app.Amplitude(), 3, 3);
    app.Settle();
    check.Expect(app.Focus() == app.Amplitude(), "focus after clicking the amplitude field",
                 "amplitude field", ClassOf(app.Focus()));
    for (const KeyMove& move : KeyboardWalk()) {
        if (move.key == Key::ShiftTab) {
            if (!app.PostShiftedKey(app.Focus(), VK_TAB)) {
                std::printf(
                    "note: cannot share the program's input state; the rest of the "
                    "keyboard walk not checked\n");
                break;
            }
        } else {
            app.PostKey(app.Focus(), VirtualKey(move.key));
        }
        app.Settle();
        HWND focus = app.Focus();
        if (!check.Expect(focus == Target(app, move.to),
                          std::string("focus after ") + KeyName(move.key), move.name,
                          focus ? ClassOf(focus) + " " + Quote(TextOf(focus)) : "none"))
            return;
    }

    const Fields after = ReadFields(app);
    check.ExpectText("amplitude after the keys", before.amplitude, after.amplitude);
    check.ExpectText("frequency after the keys", before.frequency, after.frequency);
    check.ExpectText("displacement after the keys", before.displacement, after.displacement);

    // The space bar presses the focused button like a click.
    app.PostKey(app.Focus(), VK_SPACE);
    const std::vector<Box> boxes = app.Settle();
    check.Expect(boxes.empty(), "boxes after the space bar", "none", std::to_string(boxes.size()));
    const auto lamps = app.WaitLamps("--x", Scaled(3000));
    check.Expect(LampPattern(lamps) == "--x",
                 "lamps after the space bar on the acceleration button", "--x", LampPattern(lamps));
    check.ExpectText("acceleration after the space bar",
                     after.amplitude.empty() ? "0" : after.amplitude, TextOf(app.Result(2)));

    // Enter is linked to nothing.
    const Fields entered = ReadFields(app);
    app.PostKey(app.Amplitude(), VK_RETURN);
    check.Expect(app.Settle().empty(), "boxes after Enter", "none", "some");
    const Fields later = ReadFields(app);
    check.ExpectText("amplitude after Enter", entered.amplitude, later.amplitude);
    check.ExpectText("displacement after Enter", entered.displacement, later.displacement);
}

void CheckLitLampLooks(AppWindow& app, Checker& check) {
    check.Context("lamp drawing");
    const auto lamps = app.WaitLamps("x--", Scaled(3000));
    CheckLampLook(lamps[0], true, "lit displacement lamp", check);
    CheckLampLook(lamps[1], false, "unlit velocity lamp", check);
}

}  // namespace

bool Checker::Expect(bool ok, const std::string& what, const std::string& expected,
                     const std::string& actual) {
    if (ok) return true;
    ++failures_;
    std::printf("FAIL %s: %s\n    expected: %s\n    actual:   %s\n", context_.c_str(), what.c_str(),
                expected.c_str(), actual.c_str());
    std::fflush(stdout);
    return false;
}

void CheckWindow(AppWindow& app, Checker& check) {
    check.Context("window");
    RECT rect{};
    GetWindowRect(app.Main(), &rect);
    const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    const int want_left = (sw - kWindowWidth) / 2, want_top = (sh - kWindowHeight) / 2;
    auto rect_text = [](const RECT& r) {
        return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ") " +
               std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top);
    };
    check.Expect(
        rect.left == want_left && rect.top == want_top && rect.right - rect.left == kWindowWidth &&
            rect.bottom - rect.top == kWindowHeight,
        "place and outer size, centred on the " + std::to_string(sw) + "x" + std::to_string(sh) +
            " screen",
        rect_text(RECT{want_left, want_top, want_left + kWindowWidth, want_top + kWindowHeight}),
        rect_text(rect));
    const auto style = static_cast<DWORD>(GetWindowLongA(app.Main(), GWL_STYLE));
    const auto ex_style = static_cast<DWORD>(GetWindowLongA(app.Main(), GWL_EXSTYLE));
    check.Expect((style & WS_CAPTION) == WS_CAPTION && (style & WS_SYSMENU),
                 "caption and close button", "WS_CAPTION | WS_SYSMENU", Hex(style));
    check.Expect(!(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)),
                 "fixed frame, no minimise/maximise",
                 "no WS_THICKFRAME, WS_MINIMIZEBOX, WS_MAXIMIZEBOX", Hex(style));
    check.Expect(!(ex_style & (WS_EX_TOOLWINDOW | WS_EX_LAYERED)), "ordinary opaque window",
                 "no WS_EX_TOOLWINDOW, WS_EX_LAYERED", Hex(ex_style));
    check.ExpectText("caption", MainCaption(), TextOf(app.Main()));

    for (const ExpectedControl& want : ExpectedControls()) {
        const std::string where =
            "control at (" + std::to_string(want.left) + ", " + std::to_string(want.top) + ")";
        const Control* found = nullptr;
        for (const Control& control : app.Controls())
            if (control.rect.left == want.left && control.rect.top == want.top) found = &control;
        if (!check.Expect(found != nullptr, where, "present", "missing")) continue;
        if (want.kind)
            check.Expect(_stricmp(found->class_name.c_str(), want.kind) == 0, where + " class",
                         want.kind, found->class_name);
        if (want.width >= 0) {
            const int w = found->rect.right - found->rect.left,
                      h = found->rect.bottom - found->rect.top;
            check.Expect(w == want.width && h == want.height, where + " size",
                         std::to_string(want.width) + "x" + std::to_string(want.height),
                         std::to_string(w) + "x" + std::to_string(h));
        }
        check.Expect(found->visible == want.visible, where + " visibility",
                     want.visible ? "visible" : "hidden", found->visible ? "visible" : "hidden");
        if (want.text) check.ExpectText(where + " text", want.text, TextOf(found->hwnd));
        if (want.left == 420)
            check.Expect(!IsWindowEnabled(found->hwnd), "logo", "disabled", "enabled");
    }
    const auto lamps = app.WaitLamps("---", Scaled(3000));
    static const char* kLampNames[] = {"displacement lamp", "velocity lamp", "acceleration lamp"};
    for (int i = 0; i < 3; ++i)
        CheckLampLook(lamps[i], false, std::string("unlit ") + kLampNames[i], check);
}

void CheckErrorBox(const AppWindow& app, const Box& box, int position, Checker& check) {
    check.ExpectText("box caption", kErrorCaption, box.caption);
    check.ExpectText("box text", CalculationErrorText(position), box.text);
    check.Expect(box.owner == app.Main(), "box owner", "the main window",
                 box.owner ? ClassOf(box.owner) + " " + Quote(TextOf(box.owner)) : "none");
    check.Expect(box.visible_buttons == 1 && box.ok_button, "box buttons", "OK only",
                 std::to_string(box.visible_buttons) + " button(s)" +
                     (box.ok_button ? " with OK" : " without OK"));
    check.Expect(!box.visible_icon, "box icon", "none", "an icon");
}

void CheckClose(AppWindow& app, AppProcess& process, Checker& check) {
    app.PostClose();
    const auto code = process.WaitExit(Scaled(10000));
    check.Expect(code.has_value(), "the program ends when its window is closed", "ended",
                 "still running");
    if (code) check.Expect(*code == 0, "exit code after closing", "0", std::to_string(*code));
}

void CheckInfoSwitch(const std::string& exe, const std::string& arguments, Checker& check) {
    check.Context("command line " + arguments);
    AppProcess process(exe, arguments);
    const Box box = WaitForBox(process.Pid(), Scaled(20000));
    check.ExpectText("info box caption", kInfoCaption, box.caption);
    check.ExpectText("info box text", kInfoText, box.text);
    check.Expect(box.owner == nullptr, "info box owner", "none", ClassOf(box.owner));
    check.Expect(box.visible_buttons == 1 && box.ok_button, "info box buttons", "OK only",
                 std::to_string(box.visible_buttons) + " button(s)");
    for (HWND hwnd : TopLevelWindows(process.Pid())) {
        if (hwnd == box.hwnd) continue;
        check.Expect(!IsWindowVisible(hwnd), "no other window beside the info box", "none visible",
                     ClassOf(hwnd) + " " + Quote(TextOf(hwnd)));
        check.Expect(TextOf(hwnd) != MainCaption(), "no main window is created", "none",
                     "a window with the caption");
    }
    PressOk(box);
    const auto code = process.WaitExit(Scaled(10000));
    check.Expect(code.has_value(), "the program ends after the info box", "ended", "still running");
    if (code) check.Expect(*code == 0, "exit code after the info box", "0", std::to_string(*code));
}

int RunScenarios(const std::string& exe) {
    Checker check;
    {
        std::printf("session: window\n");
        check.Context("window, start-up");
        try {
            AppProcess process(exe, "");
            AppWindow app = AppWindow::Find(process, Scaled(20000));
            CheckWindow(app, check);
            app.PostClick(app.Button(0));
            app.Settle();
            CheckLitLampLooks(app, check);
            CheckKeyboard(app, check);
            check.Context("window, closing");
            CheckClose(app, process, check);
        } catch (const TestFailure& failure) {
            check.Expect(false, "session aborted", "no failure", failure.what());
        }
    }
    for (const FixedSession& session : FixedSessions())
        Session(exe, session.name, session.steps, check);

    std::printf("session: command line\n");
    for (const SwitchCase& sw : SwitchCases()) {
        try {
            if (sw.info) {
                CheckInfoSwitch(exe, sw.arguments, check);
                continue;
            }
            check.Context(std::string("command line ") + sw.arguments);
            AppProcess process(exe, sw.arguments);
            AppWindow app = AppWindow::Find(process, Scaled(20000));
            check.Expect(DialogWindows(process.Pid()).empty(), "no info box", "none", "a box");
            CheckClose(app, process, check);
        } catch (const TestFailure& failure) {
            check.Expect(false, "session aborted", "no failure", failure.what());
        }
    }
    std::printf("%s: %d failed check(s)\n", check.Failures() ? "FAILED" : "PASSED",
                check.Failures());
    return check.Failures() ? 1 : 0;
}

int RunSmoke(const std::string& exe) {
    Checker check;
    // The window is started once: under emulation every start costs close to a minute.
    std::printf("smoke: window\n");
    std::fflush(stdout);
    try {
        check.Context("smoke, start-up");
        AppProcess process(exe, "");
        AppWindow app = AppWindow::Find(process, Scaled(30000));
        CheckWindow(app, check);
        RunSteps(app, "smoke", SmokeSteps(), check);
        check.Context("smoke, closing");
        CheckClose(app, process, check);
    } catch (const TestFailure& failure) {
        check.Expect(false, "smoke aborted", "no failure", failure.what());
    }
    std::printf("smoke: /ih\n");
    std::fflush(stdout);
    try {
        CheckInfoSwitch(exe, "/ih", check);
    } catch (const TestFailure& failure) {
        check.Expect(false, "/ih aborted", "no failure", failure.what());
    }
    std::printf("%s: %d failed check(s)\n", check.Failures() ? "FAILED" : "PASSED",
                check.Failures());
    return check.Failures() ? 1 : 0;
}

}  // namespace vib::e2e
