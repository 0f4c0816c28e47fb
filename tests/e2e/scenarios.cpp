// Fixed user sessions, written as tables of steps with what the window must show after each.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/driver.hpp"

namespace vib::e2e {
namespace {

enum class Do { Look, Type, TypeUnits, Erase, Replace, Click, ClickTwice };
enum class At {
    Amplitude,
    Frequency,
    Displacement,
    Velocity,
    Acceleration,
    DisplacementKey,
    VelocityKey,
    AccelerationKey
};

// An expected field text that must equal the text shown before the step.
const std::string kKeep = "<unchanged>";

struct Step {
    const char* what;
    Do action = Do::Look;
    At at = At::Amplitude;
    // Type: one keystroke per character; TypeUnits: one WM_CHAR per UTF-16 unit of the UTF-8
    // text; Replace: select all, then type; Erase: Backspaces.
    const char* text = "";
    int count = 0;
    std::optional<std::string> amplitude = std::nullopt, frequency = std::nullopt,
                               displacement = std::nullopt, velocity = std::nullopt,
                               acceleration = std::nullopt;
    std::vector<int> boxes = {};
    const char* lamps = nullptr;  // "x" on, "-" off, per lamp
    std::optional<int> caret = std::nullopt;
};

struct Fields {
    std::string amplitude, frequency, displacement, velocity, acceleration;
};

Fields ReadFields(AppWindow& app) {
    return {TextOf(app.Amplitude()), TextOf(app.Frequency()), TextOf(app.Result(0)),
            TextOf(app.Result(1)), TextOf(app.Result(2))};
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

const std::vector<Step> kConversionWalk = {
    {.what = "start state",
     .amplitude = "",
     .frequency = "1",
     .displacement = "",
     .velocity = "",
     .acceleration = "",
     .lamps = "---"},
    {.what = "amplitude 2 before any button",
     .action = Do::Type,
     .at = At::Amplitude,
     .text = "2",
     .displacement = "0",
     .velocity = "0",
     .acceleration = "0",
     .lamps = "---"},
    {.what = "displacement given, f = 1",
     .action = Do::Click,
     .at = At::DisplacementKey,
     .displacement = "2",
     .velocity = "12.566370616",
     .acceleration = "78.9568352293341",
     .lamps = "x--"},
    {.what = "velocity given",
     .action = Do::Click,
     .at = At::VelocityKey,
     .displacement = "0.318309886142228",
     .velocity = "2",
     .acceleration = "12.566370616",
     .lamps = "-x-"},
    {.what = "velocity button again",
     .action = Do::Click,
     .at = At::VelocityKey,
     .displacement = kKeep,
     .velocity = kKeep,
     .acceleration = kKeep,
     .lamps = "-x-"},
    {.what = "frequency 50 replacing the 1",
     .action = Do::Replace,
     .at = At::Frequency,
     .text = "50",
     .frequency = "50",
     .displacement = "0.00636619772284456",
     .velocity = "2",
     .acceleration = "628.3185308",
     .lamps = "-x-"},
    {.what = "back to displacement given",
     .action = Do::Click,
     .at = At::DisplacementKey,
     .displacement = "2",
     .velocity = "628.3185308",
     .acceleration = "197392.088073335",
     .lamps = "x--"},
};

const std::vector<Step> kButtonBeforeAmplitude = {
    {.what = "displacement button with the amplitude empty",
     .action = Do::Click,
     .at = At::DisplacementKey,
     .amplitude = "0",
     .displacement = "0",
     .velocity = "0",
     .acceleration = "0",
     .lamps = "x--"},
    {.what = "acceleration button",
     .action = Do::Click,
     .at = At::AccelerationKey,
     .amplitude = "0",
     .displacement = "0",
     .velocity = "0",
     .acceleration = "0",
     .lamps = "--x"},
};

const std::vector<Step> kZeroFrequency = {
    {.what = "amplitude 2", .action = Do::Type, .at = At::Amplitude, .text = "2"},
    {.what = "acceleration given, f = 1",
     .action = Do::Click,
     .at = At::AccelerationKey,
     .displacement = "0.0506605918079391",
     .velocity = "0.318309886142228",
     .acceleration = "2",
     .lamps = "--x"},
    {.what = "frequency 50",
     .action = Do::Replace,
     .at = At::Frequency,
     .text = "50",
     .displacement = "0.0000202642367231756",
     .velocity = "0.00636619772284456",
     .acceleration = "2"},
    {.what = "frequency replaced by 0 in one keystroke",
     .action = Do::Replace,
     .at = At::Frequency,
     .text = "0",
     .frequency = "0",
     .displacement = kKeep,
     .velocity = kKeep,
     .acceleration = "2",
     .boxes = {10, 11, 12},
     .lamps = "--x"},
    {.what = "new amplitude while f = 0",
     .action = Do::Replace,
     .at = At::Amplitude,
     .text = "3",
     .amplitude = "3",
     .displacement = "0",
     .velocity = "0",
     .acceleration = "3",
     .boxes = {10, 11, 12}},
    {.what = "to displacement given while f = 0: only the old group may fail",
     .action = Do::Click,
     .at = At::DisplacementKey,
     .displacement = "3",
     .velocity = "0",
     .acceleration = "0",
     .boxes = {11, 12},
     .lamps = "x--"},
};

const std::vector<Step> kFrequencyErased = {
    {.what = "amplitude 2", .action = Do::Type, .at = At::Amplitude, .text = "2"},
    {.what = "acceleration given", .action = Do::Click, .at = At::AccelerationKey, .lamps = "--x"},
    {.what = "frequency 50",
     .action = Do::Replace,
     .at = At::Frequency,
     .text = "50",
     .frequency = "50",
     .displacement = "0.0000202642367231756",
     .velocity = "0.00636619772284456",
     .acceleration = "2"},
    {.what = "Backspace: frequency 5",
     .action = Do::Erase,
     .at = At::Frequency,
     .count = 1,
     .frequency = "5",
     .displacement = "0.00202642367231756",
     .velocity = "0.0636619772284456",
     .acceleration = "2"},
    {.what = "Backspace: frequency cleared",
     .action = Do::Erase,
     .at = At::Frequency,
     .count = 1,
     .frequency = "0",
     .displacement = kKeep,
     .velocity = kKeep,
     .acceleration = kKeep,
     .boxes = {}},
    {.what = "Backspace on the 0 at the start of the field",
     .action = Do::Erase,
     .at = At::Frequency,
     .count = 1,
     .frequency = "0",
     .displacement = kKeep,
     .velocity = kKeep,
     .acceleration = kKeep,
     .boxes = {}},
};

// Typing into a result field marks it: a recomputation would overwrite the mark.
const std::vector<Step> kRefusedAndUnfinished = {
    {.what = "displacement given", .action = Do::Click, .at = At::DisplacementKey, .lamps = "x--"},
    {.what = "amplitude 1",
     .action = Do::Replace,
     .at = At::Amplitude,
     .text = "1",
     .amplitude = "1",
     .displacement = "1",
     .velocity = "6.283185308",
     .acceleration = "39.4784176146671"},
    {.what = "mark the displacement result",
     .action = Do::Replace,
     .at = At::Displacement,
     .text = "9",
     .displacement = "9",
     .velocity = kKeep,
     .acceleration = kKeep},
    {.what = "comma after the 1 is refused",
     .action = Do::Type,
     .at = At::Amplitude,
     .text = ",",
     .amplitude = "1",
     .displacement = "9",
     .caret = 1},
    {.what = "a letter is refused",
     .action = Do::Type,
     .at = At::Amplitude,
     .text = "a",
     .amplitude = "1",
     .displacement = "9",
     .caret = 1},
    {.what = "digit after the refusal",
     .action = Do::Type,
     .at = At::Amplitude,
     .text = "5",
     .amplitude = "15",
     .displacement = "15",
     .velocity = "94.24777962",
     .acceleration = "592.176264220006"},
    {.what = "mark again",
     .action = Do::Replace,
     .at = At::Displacement,
     .text = "9",
     .displacement = "9"},
    {.what = "unfinished exponent stays",
     .action = Do::Type,
     .at = At::Amplitude,
     .text = "E",
     .amplitude = "15E",
     .displacement = "9"},
    {.what = "exponent completed",
     .action = Do::Type,
     .at = At::Amplitude,
     .text = "2",
     .amplitude = "15E2",
     .displacement = "1500"},
    {.what = "blank then exponent letter",
     .action = Do::Replace,
     .at = At::Amplitude,
     .text = "7 e 5",
     .amplitude = "7 e 5",
     .displacement = "7"},
    {.what = "amplitude cleared shows 0 without recomputing",
     .action = Do::Erase,
     .at = At::Amplitude,
     .count = 5,
     .amplitude = "0",
     .displacement = "7"},
    {.what = "lone minus stays",
     .action = Do::Replace,
     .at = At::Amplitude,
     .text = "-",
     .amplitude = "-",
     .displacement = "7"},
    {.what = "negative amplitude",
     .action = Do::Type,
     .at = At::Amplitude,
     .text = ".5",
     .amplitude = "-.5",
     .displacement = "-0.5",
     .velocity = "-3.141592654"},
};

// Keyboards of other languages type characters the program's code page may lack: each one
// is refused like a letter, whatever the system's code page, and none passes for a digit,
// a sign or the exponent letter. A marked result field shows that nothing was recomputed.
const std::vector<Step> kOtherScripts = {
    {.what = "displacement given", .action = Do::Click, .at = At::DisplacementKey, .lamps = "x--"},
    {.what = "amplitude 1",
     .action = Do::Replace,
     .at = At::Amplitude,
     .text = "1",
     .amplitude = "1",
     .displacement = "1"},
    {.what = "mark the displacement result",
     .action = Do::Replace,
     .at = At::Displacement,
     .text = "9",
     .displacement = "9"},
    {.what = "Cyrillic letter",
     .action = Do::TypeUnits,
     .text = "ж",
     .amplitude = "1",
     .displacement = "9",
     .caret = 1},
    {.what = "Cyrillic e, the look-alike of the exponent letter",
     .action = Do::TypeUnits,
     .text = "е",
     .amplitude = "1",
     .displacement = "9",
     .caret = 1},
    {.what = "accented Latin letter",
     .action = Do::TypeUnits,
     .text = "é",
     .amplitude = "1",
     .displacement = "9",
     .caret = 1},
    {.what = "fullwidth digit",
     .action = Do::TypeUnits,
     .text = "５",
     .amplitude = "1",
     .displacement = "9",
     .caret = 1},
    {.what = "minus sign",
     .action = Do::TypeUnits,
     .text = "−",
     .amplitude = "1",
     .displacement = "9",
     .caret = 1},
    {.what = "CJK character",
     .action = Do::TypeUnits,
     .text = "日",
     .amplitude = "1",
     .displacement = "9",
     .caret = 1},
    {.what = "character beyond the BMP, two units",
     .action = Do::TypeUnits,
     .text = "😀",
     .amplitude = "1",
     .displacement = "9",
     .caret = 1},
    {.what = "digit after the refusals",
     .action = Do::TypeUnits,
     .text = "5",
     .amplitude = "15",
     .displacement = "15",
     .velocity = "94.24777962"},
};

const std::vector<Step> kUnfinishedFrequency = {
    {.what = "amplitude 2", .action = Do::Type, .at = At::Amplitude, .text = "2"},
    {.what = "displacement given", .action = Do::Click, .at = At::DisplacementKey, .lamps = "x--"},
    {.what = "frequency replaced by a lone minus",
     .action = Do::Replace,
     .at = At::Frequency,
     .text = "-",
     .frequency = "-",
     .displacement = "2",
     .velocity = "12.566370616",
     .acceleration = "78.9568352293341"},
    // The failing formula leaves the displacement at its value from the last entry change (f = 1).
    {.what = "velocity given: the unfinished frequency counts as 0",
     .action = Do::Click,
     .at = At::VelocityKey,
     .displacement = "0.318309886142228",
     .velocity = "2",
     .acceleration = "0",
     .boxes = {10},
     .lamps = "-x-"},
    {.what = "frequency completed to -4",
     .action = Do::Type,
     .at = At::Frequency,
     .text = "4",
     .frequency = "-4",
     .displacement = "-0.079577471535557",
     .velocity = "2",
     .acceleration = "-50.265482464"},
    {.what = "clicking twice changes nothing",
     .action = Do::ClickTwice,
     .at = At::VelocityKey,
     .displacement = kKeep,
     .velocity = kKeep,
     .acceleration = kKeep,
     .lamps = "-x-"},
};

void CheckKeyboard(AppWindow& app, Checker& check) {
    check.Context("keyboard navigation");
    const Fields before = ReadFields(app);
    app.PostMouseClick(app.Amplitude(), 3, 3);
    app.Settle();
    check.Expect(app.Focus() == app.Amplitude(), "focus after clicking the amplitude field",
                 "amplitude field", ClassOf(app.Focus()));
    struct Move {
        UINT key;
        const char* key_name;
        HWND to;
        const char* name;
    };
    // Tab runs through the tab stops in creation order and wraps; the other keys move as
    // far as the focused control gives them up (an edit field keeps Left and Right).
    const std::vector<Move> moves = {
        {VK_TAB, "Tab", app.Frequency(), "frequency field"},
        {VK_TAB, "Tab", app.Result(0), "displacement result"},
        {VK_TAB, "Tab", app.Result(1), "velocity result"},
        {VK_TAB, "Tab", app.Result(2), "acceleration result"},
        {VK_TAB, "Tab", app.Button(0), "displacement button"},
        {VK_TAB, "Tab", app.Button(1), "velocity button"},
        {VK_TAB, "Tab", app.Button(2), "acceleration button"},
        {VK_TAB, "Tab", app.Amplitude(), "amplitude field (wrapped round)"},
        {VK_UP, "Up", app.Button(2), "acceleration button (wrapped back)"},
        {VK_LEFT, "Left", app.Button(1), "velocity button"},
        {VK_RIGHT, "Right", app.Button(2), "acceleration button"},
        {VK_DOWN, "Down", app.Amplitude(), "amplitude field"},
        {VK_RIGHT, "Right", app.Amplitude(), "amplitude field (kept for the caret)"},
        {VK_NEXT, "Page Down", app.Frequency(), "frequency field"},
        {VK_PRIOR, "Page Up", app.Amplitude(), "amplitude field"},
        {VK_UP, "Up", app.Button(2), "acceleration button"},
    };
    for (const Move& move : moves) {
        app.PostKey(app.Focus(), move.key);
        app.Settle();
        HWND focus = app.Focus();
        if (!check.Expect(focus == move.to, std::string("focus after ") + move.key_name, move.name,
                          focus ? ClassOf(focus) + " " + Quote(TextOf(focus)) : "none"))
            return;
    }
    // Shift+Tab runs backwards: acceleration button, then back round to the amplitude field.
    const std::vector<std::pair<HWND, const char*>> back = {
        {app.Button(1), "velocity button"},
        {app.Button(0), "displacement button"},
        {app.Result(2), "acceleration result"},
    };
    for (const auto& [to, name] : back) {
        if (!app.PostShiftedKey(app.Focus(), VK_TAB)) {
            std::printf("note: cannot share the program's input state; Shift+Tab not checked\n");
            break;
        }
        app.Settle();
        HWND focus = app.Focus();
        if (!check.Expect(focus == to, "focus after Shift+Tab", name,
                          focus ? ClassOf(focus) + " " + Quote(TextOf(focus)) : "none"))
            return;
    }
    for (int i = 0; i < 3; ++i) {
        app.PostKey(app.Focus(), VK_TAB);
        app.Settle();
    }
    check.Expect(app.Focus() == app.Button(2), "focus after three Tabs", "acceleration button",
                 ClassOf(app.Focus()));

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
    const int want_left = (sw - 561) / 2, want_top = (sh - 400) / 2;
    auto rect_text = [](const RECT& r) {
        return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ") " +
               std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top);
    };
    check.Expect(rect.left == want_left && rect.top == want_top && rect.right - rect.left == 561 &&
                     rect.bottom - rect.top == 400,
                 "place and outer size, centred on the " + std::to_string(sw) + "x" +
                     std::to_string(sh) + " screen",
                 rect_text(RECT{want_left, want_top, want_left + 561, want_top + 400}),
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

    struct Expected {
        int left, top, width, height;
        const char* kind;
        bool visible;
        const char* text;  // UTF-8, nullptr = not checked
    };
    // Label sizes follow their text, so only their place is checked.
    static const Expected kControls[] = {
        {30, 27, 185, 20, "Edit", true, ""},
        {265, 27, 100, 20, "Edit", true, "1"},
        {265, 82, 180, 20, "Edit", true, ""},
        {270, 142, 175, 20, "Edit", true, ""},
        {270, 206, 175, 20, "Edit", true, ""},
        {137, 260, 50, 20, "Edit", false, "Edit"},
        {415, 260, 20, 20, "Edit", false, ""},
        {20, 70, 195, 45, "Button", true, "Задано виброперемещение, м"},
        {20, 130, 195, 45, "Button", true, "Задана виброскорость, м/с"},
        {20, 194, 195, 45, "Button", true, "Задано виброускорение, м/с2"},
        {33, 10, -1, -1, "Static", true, "Задайте величину амплитуды"},
        {270, 10, -1, -1, "Static", true, "Задайте, частоту, Гц"},
        {485, 75, 25, 25, nullptr, true, nullptr},
        {485, 135, 25, 25, nullptr, true, nullptr},
        {485, 205, 25, 25, nullptr, true, nullptr},
        {420, 235, 115, 125, nullptr, true, nullptr},
    };
    for (const Expected& want : kControls) {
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
    check.ExpectText("box caption", "String-Debug", box.caption);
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
    check.ExpectText("info box caption", "Ornix Info", box.caption);
    check.ExpectText("info box text", "Сделано в Ornix.", box.text);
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
    Session(exe, "conversion walk", kConversionWalk, check);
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
    Session(exe, "button before amplitude", kButtonBeforeAmplitude, check);
    Session(exe, "zero frequency", kZeroFrequency, check);
    Session(exe, "frequency erased", kFrequencyErased, check);
    Session(exe, "refused and unfinished entries", kRefusedAndUnfinished, check);
    Session(exe, "unfinished frequency", kUnfinishedFrequency, check);
    Session(exe, "characters of other scripts", kOtherScripts, check);

    std::printf("session: command line\n");
    struct SwitchCase {
        const char* arguments;
        bool info;
    };
    static const SwitchCase kSwitches[] = {
        {"/ih", true},  {"/ih extra words", true}, {"\"/ih\"", true},
        {"/IH", false}, {"/ihx", false},           {"x /ih", false},
    };
    for (const SwitchCase& sw : kSwitches) {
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
    static const std::vector<Step> kSmoke = {
        {.what = "start state",
         .amplitude = "",
         .frequency = "1",
         .displacement = "",
         .velocity = "",
         .acceleration = "",
         .lamps = "---"},
        {.what = "amplitude 2",
         .action = Do::Type,
         .at = At::Amplitude,
         .text = "2",
         .displacement = "0",
         .velocity = "0",
         .acceleration = "0"},
        {.what = "displacement given",
         .action = Do::Click,
         .at = At::DisplacementKey,
         .displacement = "2",
         .velocity = "12.566370616",
         .acceleration = "78.9568352293341",
         .lamps = "x--"},
        {.what = "frequency 50",
         .action = Do::Replace,
         .at = At::Frequency,
         .text = "50",
         .displacement = "2",
         .velocity = "628.3185308",
         .acceleration = "197392.088073335"},
        {.what = "frequency replaced by a lone minus",
         .action = Do::Replace,
         .at = At::Frequency,
         .text = "-",
         .frequency = "-",
         .displacement = kKeep,
         .velocity = kKeep,
         .acceleration = kKeep},
        {.what = "velocity given: one box",
         .action = Do::Click,
         .at = At::VelocityKey,
         .displacement = "0.00636619772284456",
         .velocity = "2",
         .acceleration = "0",
         .boxes = {10},
         .lamps = "-x-"},
    };
    std::printf("smoke: window\n");
    std::fflush(stdout);
    try {
        check.Context("smoke, start-up");
        AppProcess process(exe, "");
        AppWindow app = AppWindow::Find(process, Scaled(30000));
        CheckWindow(app, check);
        RunSteps(app, "smoke", kSmoke, check);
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
