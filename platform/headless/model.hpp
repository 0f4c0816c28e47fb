// A watcher of the headless window model. A backend that shows the model somewhere else (a
// page, a recorder) installs one to learn what changed, what was painted, and to answer the
// message boxes itself. Without one, or with one that leaves the box alone, the model behaves
// exactly as it does in the tests: boxes are answered OK at once.
//
// Notices come after the change is made, so the observer reads the state it is told about
// from the control itself (Text(), GetBounds(), Visible(), ...). They come from inside the
// model's own handling: an observer only records or mirrors, it does not change the model
// from a notice (post a message or wait for the loop for that).
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "platform/application.hpp"
#include "platform/canvas.hpp"
#include "platform/control.hpp"

namespace vib::headless {

enum class ControlChange : std::uint8_t {
    Created,    // the native side exists, with its text, bounds and styles
    Destroyed,  // the native side is gone; the object itself may live on
    Text,
    Selection,  // an edit control's selection or caret
    Visible,
    Enabled,
    Focus,   // the control got or lost the focus: Focused() says which
    Bounds,  // moved or resized
    Style,   // style or extended style bits (read-only, default button, frame)
    Look,    // asked to be repainted: colour, font or contents changed
};

class ModelObserver {
  public:
    virtual ~ModelObserver() = default;
    virtual void ControlChanged(Control& control, ControlChange change) = 0;
    // A paint of a painted control or form ran; ops are what it drew, in order.
    virtual void ControlPainted(Control& control, std::span<const CanvasOp> ops) = 0;
    // A message box with no answerer installed: the result (IdOk, ...) once the user closed
    // it, or nothing to let the model answer OK as it would alone.
    virtual std::optional<int> ShowMessageBox(const MessageBoxRequest& request) = 0;
};

// One observer at a time; nullptr removes it. Returns the previous one.
ModelObserver* SetModelObserver(ModelObserver* observer);

}  // namespace vib::headless
