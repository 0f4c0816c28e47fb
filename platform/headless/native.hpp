// The headless side of a control and what the files of this backend share: the model's
// state in memory, and its notices to an observer (platform/headless/model.hpp).
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>

#include "platform/backend.hpp"
#include "platform/control.hpp"
#include "platform/headless/model.hpp"

namespace vib {

struct Control::Native {
    std::uint32_t Style = 0;
    std::uint32_t ExStyle = 0;
    Bounds Box;
    std::string Text;
    Selection Sel;
    std::int32_t Limit = 30000;  // what a new edit control of the system allows
    std::uint16_t Id = 0;
    bool Alive = true;
    bool Pressed = false;
    bool HasFont = false;
    FontDesc Font;
};

namespace headless {

struct Posted {
    void* Handle = nullptr;  // nullptr with WmQuit: the quit message
    Message Msg;
};

// Everything the model holds beside the controls themselves.
struct Model {
    std::unordered_map<void*, Control*> Registry;  // by Handle()
    std::deque<Posted> Queue;
    Control* Focused = nullptr;
    Control* Captured = nullptr;
    bool ShiftDown = false;
    std::string Clipboard;
    ModelObserver* Observer = nullptr;
};
Model& TheModel();

inline void Notify(Control& control, ControlChange change) {
    if (ModelObserver* observer = TheModel().Observer) observer->ControlChanged(control, change);
}

// Tells the parent (WM_COMMAND) what a child control did.
void NotifyParent(Control& control, std::uint16_t code);

// What the kinds do by themselves with a message that reached them.
std::intptr_t EditBehaviour(Control& edit, const Message& message);
std::intptr_t FormBehaviour(FormWindow& form, const Message& message);

}  // namespace headless
}  // namespace vib
