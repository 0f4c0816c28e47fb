// The assembled converter on the headless window backend, driven the way a user drives it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/main_form.hpp"
#include "platform/control.hpp"

namespace vib::testing {

struct ShownBox {
    std::string text;
    std::string caption;
    std::uint32_t flags = 0;
    Control* owner = nullptr;
};

// Answers every message box with OK and keeps what it showed.
class BoxRecorder {
  public:
    BoxRecorder();
    ~BoxRecorder();
    BoxRecorder(const BoxRecorder&) = delete;
    BoxRecorder& operator=(const BoxRecorder&) = delete;

    std::vector<ShownBox> boxes;
};

// The error text an evaluator shows for a calculation error found after `position` characters.
std::string CalculationErrorText(int position);

class ConverterWindow {
  public:
    // Assembles the form silently, then starts delivery and shows the window.
    ConverterWindow();
    // Closes as the program does: delivery off first, then the elements go.
    ~ConverterWindow();

    ClassMainForm& Form() { return *form_; }
    BoxRecorder& Boxes() { return recorder_; }
    const BoxRecorder& Boxes() const { return recorder_; }

    EditControl& Field(Id id) const;
    std::string Text(Id id) const;
    bool Lamp(Id id) const;
    // 0, 1, 2 or -1 by which lamp is on; -2 when more than one is.
    int LitLamp() const;

    void Click(Id button);
    // Selects the whole text and types `text` over it, one keystroke per character.
    void ReplaceAll(Id field, std::string_view text);
    // Puts the caret at the end and types.
    void Append(Id field, std::string_view text);
    // Puts the caret at the end and presses Backspace.
    void Backspace(Id field);
    // Replaces the whole text in one change, as a paste over a selection does.
    void Paste(Id field, std::string_view text);

    // The keyboard and the mouse as they reach the window: a click into a field selecting
    // from `from` to `to` (the caret when equal), and characters, keys and pastes that go
    // to whichever control has the focus.
    void ClickField(Id field, std::int32_t from, std::int32_t to);
    void TypeChar(char ch);
    void PressKey(std::uint16_t key, bool shift = false);
    void PasteText(std::string_view clipboard);
    // The element whose control has the focus, if one of the window's tab stops has it.
    std::optional<Id> FocusedStop() const;

  private:
    BoxRecorder recorder_;
    std::unique_ptr<ClassMainForm> form_;
};

}  // namespace vib::testing
