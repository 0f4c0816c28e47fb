#include "tests/e2e/sessions.hpp"

#include <cstdlib>

namespace vib::e2e {
namespace {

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

const std::vector<Step> kSmoke = {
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

const FixedSession kSessions[] = {
    {"conversion walk", kConversionWalk},
    {"button before amplitude", kButtonBeforeAmplitude},
    {"zero frequency", kZeroFrequency},
    {"frequency erased", kFrequencyErased},
    {"refused and unfinished entries", kRefusedAndUnfinished},
    {"unfinished frequency", kUnfinishedFrequency},
    {"characters of other scripts", kOtherScripts},
};

// Label sizes follow their text, so only their place is checked.
const ExpectedControl kControls[] = {
    {"AmplitudeEdit", 30, 27, 185, 20, "Edit", true, ""},
    {"FrequencyEdit", 265, 27, 100, 20, "Edit", true, "1"},
    {"DisplacementEdit", 265, 82, 180, 20, "Edit", true, ""},
    {"VelocityEdit", 270, 142, 175, 20, "Edit", true, ""},
    {"AccelerationEdit", 270, 206, 175, 20, "Edit", true, ""},
    {"ModeEcho", 137, 260, 50, 20, "Edit", false, "Edit"},
    {"ModeEdit", 415, 260, 20, 20, "Edit", false, ""},
    {"DisplacementButton", 20, 70, 195, 45, "Button", true, "Задано виброперемещение, м"},
    {"VelocityButton", 20, 130, 195, 45, "Button", true, "Задана виброскорость, м/с"},
    {"AccelerationButton", 20, 194, 195, 45, "Button", true, "Задано виброускорение, м/с2"},
    {"AmplitudeLabel", 33, 10, -1, -1, "Static", true, "Задайте величину амплитуды"},
    {"FrequencyLabel", 270, 10, -1, -1, "Static", true, "Задайте, частоту, Гц"},
    {"DisplacementLamp", 485, 75, 25, 25, nullptr, true, nullptr},
    {"VelocityLamp", 485, 135, 25, 25, nullptr, true, nullptr},
    {"AccelerationLamp", 485, 205, 25, 25, nullptr, true, nullptr},
    {"LogoImage", 420, 235, 115, 125, nullptr, true, nullptr},
};

// Tab runs through the tab stops in creation order and wraps; the other keys move as far as
// the focused control gives them up (an edit field keeps Left and Right). Shift+Tab runs
// backwards.
const KeyMove kKeyboardWalk[] = {
    {Key::Tab, At::Frequency, "frequency field"},
    {Key::Tab, At::Displacement, "displacement result"},
    {Key::Tab, At::Velocity, "velocity result"},
    {Key::Tab, At::Acceleration, "acceleration result"},
    {Key::Tab, At::DisplacementKey, "displacement button"},
    {Key::Tab, At::VelocityKey, "velocity button"},
    {Key::Tab, At::AccelerationKey, "acceleration button"},
    {Key::Tab, At::Amplitude, "amplitude field (wrapped round)"},
    {Key::Up, At::AccelerationKey, "acceleration button (wrapped back)"},
    {Key::Left, At::VelocityKey, "velocity button"},
    {Key::Right, At::AccelerationKey, "acceleration button"},
    {Key::Down, At::Amplitude, "amplitude field"},
    {Key::Right, At::Amplitude, "amplitude field (kept for the caret)"},
    {Key::PageDown, At::Frequency, "frequency field"},
    {Key::PageUp, At::Amplitude, "amplitude field"},
    {Key::Up, At::AccelerationKey, "acceleration button"},
    {Key::ShiftTab, At::VelocityKey, "velocity button"},
    {Key::ShiftTab, At::DisplacementKey, "displacement button"},
    {Key::ShiftTab, At::Acceleration, "acceleration result"},
    {Key::Tab, At::DisplacementKey, "displacement button"},
    {Key::Tab, At::VelocityKey, "velocity button"},
    {Key::Tab, At::AccelerationKey, "acceleration button"},
};

const SwitchCase kSwitches[] = {
    {"/ih", true},  {"/ih extra words", true}, {"\"/ih\"", true},
    {"/IH", false}, {"/ihx", false},           {"x /ih", false},
};

const std::string kErrorHead = "Ошибка вычисления в элементе MathParser\r\nОбнаружена в позиции ";

}  // namespace

std::span<const FixedSession> FixedSessions() {
    return kSessions;
}

const std::vector<Step>& SmokeSteps() {
    return kSmoke;
}

std::span<const ExpectedControl> ExpectedControls() {
    return kControls;
}

std::span<const KeyMove> KeyboardWalk() {
    return kKeyboardWalk;
}

const char* KeyName(Key key) {
    switch (key) {
        case Key::Tab:
            return "Tab";
        case Key::ShiftTab:
            return "Shift+Tab";
        case Key::Up:
            return "Up";
        case Key::Down:
            return "Down";
        case Key::Left:
            return "Left";
        case Key::Right:
            return "Right";
        case Key::PageUp:
            return "Page Up";
        case Key::PageDown:
            return "Page Down";
    }
    return "?";
}

std::span<const SwitchCase> SwitchCases() {
    return kSwitches;
}

const std::string& MainCaption() {
    static const std::string caption = "Преобразование величин";
    return caption;
}

std::string CalculationErrorText(int position) {
    return kErrorHead + std::to_string(position);
}

int ErrorPosition(const std::string& box_text) {
    if (box_text.rfind(kErrorHead, 0) != 0) return -1;
    return std::atoi(box_text.c_str() + kErrorHead.size());
}

}  // namespace vib::e2e
