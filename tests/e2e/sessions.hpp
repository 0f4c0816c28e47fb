// The fixed user sessions of the end-to-end runs as data, with what the window must show after
// each step, and the other expectations of a fresh window: its controls, its keyboard
// navigation and its command line. Free of any window system, so that every driver (the
// Windows one, and the page's in a browser) runs the same tables.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vib::e2e {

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
inline const std::string kKeep = "<unchanged>";

struct Step {
    const char* what;
    Do action = Do::Look;
    At at = At::Amplitude;
    // Type: one keystroke per character; TypeUnits: one typed character per UTF-16 unit of the
    // UTF-8 text; Replace: select all, then type; Erase: Backspaces.
    const char* text = "";
    int count = 0;
    std::optional<std::string> amplitude = std::nullopt, frequency = std::nullopt,
                               displacement = std::nullopt, velocity = std::nullopt,
                               acceleration = std::nullopt;
    std::vector<int> boxes = {};
    const char* lamps = nullptr;  // "x" on, "-" off, per lamp
    std::optional<int> caret = std::nullopt;
};

struct FixedSession {
    const char* name;
    const std::vector<Step>& steps;
};

// Each runs in a fresh program, in this order.
std::span<const FixedSession> FixedSessions();
// Started once: the window and its first state, then three texts and a box.
const std::vector<Step>& SmokeSteps();

// A control of a freshly shown window, by its place in the main window's client area.
struct ExpectedControl {
    const char* name;              // of its element
    int left, top, width, height;  // width -1: sized by its text, not checked
    const char* kind;              // "Edit", "Button", "Static"; nullptr for painted ones
    bool visible;
    const char* text;  // UTF-8; nullptr = not checked
};
std::span<const ExpectedControl> ExpectedControls();
// The outer size of the main window.
inline constexpr int kWindowWidth = 561;
inline constexpr int kWindowHeight = 400;

// Keyboard navigation from the amplitude field, one key at a time: where the focus goes.
enum class Key { Tab, ShiftTab, Up, Down, Left, Right, PageUp, PageDown };
struct KeyMove {
    Key key;
    At to;
    const char* name;
};
std::span<const KeyMove> KeyboardWalk();
const char* KeyName(Key key);

// Command lines: the first argument "/ih" alone shows the information box.
struct SwitchCase {
    const char* arguments;
    bool info;
};
std::span<const SwitchCase> SwitchCases();

// The main window's caption.
const std::string& MainCaption();
inline constexpr const char* kInfoCaption = "Ornix Info";
inline constexpr const char* kInfoText = "Сделано в Ornix.";
inline constexpr const char* kErrorCaption = "String-Debug";
// The text of the calculation error box for an error position.
std::string CalculationErrorText(int position);
// The position in a calculation error box's text, -1 for any other text.
int ErrorPosition(const std::string& box_text);

}  // namespace vib::e2e
