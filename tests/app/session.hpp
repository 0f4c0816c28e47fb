// A user session on the headless window with the model of the flow beside it: every action
// goes to both, and Differences() compares all that the user can see. The soak feeds it random
// actions, the fuzzer actions decoded from its input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "tests/app/converter_window.hpp"
#include "tests/app/flow_model.hpp"

namespace vib::testing {

struct Action {
    enum class Kind : std::uint8_t {
        Button,  // a mouse click on the button of mode `target`
        Field,   // a mouse click into field `target`, selecting from `from` to `to`
        Char,    // `ch` typed into the focused control
        Key,     // `key` pressed (with Shift when `shift`) on the focused control
        Paste,   // `text` pasted into the focused control
    };
    Kind kind = Kind::Char;
    int target = 0;
    std::int32_t from = 0;
    std::int32_t to = 0;
    char ch = 0;
    model::Key key = model::Key::Tab;
    bool shift = false;
    std::string text;

    static Action Button(int mode) {
        Action a;
        a.kind = Kind::Button;
        a.target = mode;
        return a;
    }
    static Action Field(int stop, std::int32_t from, std::int32_t to) {
        Action a;
        a.kind = Kind::Field;
        a.target = stop;
        a.from = from;
        a.to = to;
        return a;
    }
    static Action Char(char ch) {
        Action a;
        a.ch = ch;
        return a;
    }
    static Action Key(model::Key key, bool shift = false) {
        Action a;
        a.kind = Kind::Key;
        a.key = key;
        a.shift = shift;
        return a;
    }
    static Action Paste(std::string text) {
        Action a;
        a.kind = Kind::Paste;
        a.text = std::move(text);
        return a;
    }
};

// One line for the action log.
std::string Describe(const Action& action);

class Session {
  public:
    Session() = default;
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    void Apply(const Action& action);
    // Empty when the window shows what the model expects; else one line per difference:
    // the text and selection of every field, the hidden mode fields, the lamps, the focus
    // and every message box shown since the last call.
    std::string Differences();
    // Lets go of the boxes compared so far, so that a long session keeps a short record.
    void ForgetBoxes();

    const model::Converter& Model() const { return model_; }
    ConverterWindow& Window() { return window_; }

  private:
    ConverterWindow window_;
    model::Converter model_;
    std::size_t checkedBoxes_ = 0;
};

}  // namespace vib::testing
