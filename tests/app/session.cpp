#include "tests/app/session.hpp"

#include <cstdio>

#include "elements/visual/visual_element.hpp"
#include "platform/constants.hpp"

namespace vib::testing {

using namespace vib::win;
using model::Key;

namespace {

constexpr Id Stops[] = {Id::AmplitudeEdit,  Id::FrequencyEdit,     Id::DisplacementEdit,
                        Id::VelocityEdit,   Id::AccelerationEdit,  Id::DisplacementButton,
                        Id::VelocityButton, Id::AccelerationButton};
constexpr const char* StopNames[] = {"amplitude",       "frequency",          "displacement",
                                     "velocity",        "acceleration",       "displacement button",
                                     "velocity button", "acceleration button"};
constexpr Id Buttons[] = {Id::DisplacementButton, Id::VelocityButton, Id::AccelerationButton};

struct KeyName {
    Key key;
    std::uint16_t code;
    const char* name;
};
constexpr KeyName Keys[] = {
    {Key::Backspace, VkBack, "Backspace"},
    {Key::Delete, VkDelete, "Delete"},
    {Key::Tab, VkTab, "Tab"},
    {Key::Left, VkLeft, "Left"},
    {Key::Right, VkRight, "Right"},
    {Key::Up, VkUp, "Up"},
    {Key::Down, VkDown, "Down"},
    {Key::PageUp, VkPrior, "Page Up"},
    {Key::PageDown, VkNext, "Page Down"},
    {Key::Home, VkHome, "Home"},
    {Key::End, VkEnd, "End"},
    {Key::Return, VkReturn, "Enter"},
    {Key::Escape, VkEscape, "Escape"},
    {Key::Space, VkSpace, "Space"},
};
const KeyName& Find(Key key) {
    for (const KeyName& k : Keys) {
        if (k.key == key) return k;
    }
    return Keys[0];
}

// Texts in the log stay short and printable.
std::string Shown(const std::string& text) {
    std::string out;
    for (const char ch : text.substr(0, 60)) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte >= 0x20 && byte < 0x7F && ch != '\\' && ch != '"') {
            out += ch;
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            out += escaped;
        }
    }
    if (text.size() > 60) out += "... (" + std::to_string(text.size()) + " bytes)";
    return "\"" + out + "\"";
}

}  // namespace

std::string Describe(const Action& a) {
    switch (a.kind) {
        case Action::Kind::Button:
            return std::string("click ") + StopNames[model::DisplacementButtonStop + a.target];
        case Action::Kind::Field:
            return std::string("click into ") + StopNames[a.target] + ", select " +
                   std::to_string(a.from) + ".." + std::to_string(a.to);
        case Action::Kind::Char:
            return "type " + Shown(std::string(1, a.ch));
        case Action::Kind::Key:
            return std::string("press ") + (a.shift ? "Shift+" : "") + Find(a.key).name;
        case Action::Kind::Paste:
            return "paste " + Shown(a.text);
    }
    return {};
}

void Session::Apply(const Action& a) {
    switch (a.kind) {
        case Action::Kind::Button:
            window_.Click(Buttons[a.target]);
            model_.ClickButton(a.target);
            break;
        case Action::Kind::Field:
            window_.ClickField(Stops[a.target], a.from, a.to);
            model_.ClickField(a.target, a.from, a.to);
            break;
        case Action::Kind::Char:
            window_.TypeChar(a.ch);
            model_.Type(a.ch);
            break;
        case Action::Kind::Key:
            window_.PressKey(Find(a.key).code, a.shift);
            model_.Press(a.key, a.shift);
            break;
        case Action::Kind::Paste:
            window_.PasteText(a.text);
            model_.Paste(a.text);
            break;
    }
}

std::string Session::Differences() {
    std::string report;
    const auto differ = [&](const std::string& what, const std::string& shown,
                            const std::string& expected) {
        if (shown != expected)
            report += what + " shows " + Shown(shown) + ", expected " + Shown(expected) + "\n";
    };
    for (int stop = 0; stop < model::FieldCount; ++stop) {
        const model::EntryField& field = model_.Field(stop);
        differ(StopNames[stop], window_.Text(Stops[stop]), field.text);
        const Selection selection = window_.Field(Stops[stop]).GetSelection();
        if (selection != Selection{field.caret, field.selectionEnd}) {
            report += std::string(StopNames[stop]) + " selects " + std::to_string(selection.Start) +
                      ".." + std::to_string(selection.End) + ", expected " +
                      std::to_string(field.caret) + ".." + std::to_string(field.selectionEnd) +
                      "\n";
        }
    }
    differ("mode field", window_.Text(Id::ModeEdit),
           model_.mode < 0 ? std::string() : std::to_string(model_.mode));
    differ("mode echo", window_.Text(Id::ModeEcho), model_.modeEcho);
    if (window_.LitLamp() != model_.mode) {
        report += "lamp " + std::to_string(window_.LitLamp()) + " lit, expected " +
                  std::to_string(model_.mode) + "\n";
    }
    const std::optional<Id> focused = window_.FocusedStop();
    if (focused != Stops[model_.focus]) {
        std::string name = "no tab stop";
        for (int stop = 0; stop < model::StopCount; ++stop) {
            if (focused == Stops[stop]) name = StopNames[stop];
        }
        report += "focus on " + name + ", expected " + StopNames[model_.focus] + "\n";
    }
    const auto& boxes = window_.Boxes().boxes;
    if (boxes.size() != model_.failures.size()) {
        report += std::to_string(boxes.size()) + " message boxes shown, expected " +
                  std::to_string(model_.failures.size()) + "\n";
    } else {
        const Control* owner = window_.Form().As<VisualElement>(Id::MainWindow).ControlAccess();
        for (std::size_t k = checkedBoxes_; k < boxes.size(); ++k) {
            const int position = model_.failures[k].position;
            const std::string expected = CalculationErrorText(position < 0 ? 0 : position);
            const std::string& text = boxes[k].text;
            // Where an overflow is found is not worked out: the last digit is left open.
            const bool same = position < 0 ? text.compare(0, expected.size() - 1, expected, 0,
                                                          expected.size() - 1) == 0
                                           : text == expected;
            if (!same) differ("message box", text, expected);
            differ("message box caption", boxes[k].caption, "String-Debug");
            if (boxes[k].owner != owner || boxes[k].flags != MbOk)
                report += "message box not modal to the window with OK alone\n";
        }
        checkedBoxes_ = boxes.size();
    }
    return report;
}

void Session::ForgetBoxes() {
    window_.Boxes().boxes.clear();
    model_.failures.clear();
    checkedBoxes_ = 0;
}

}  // namespace vib::testing
