// Common base of the windowed elements: settings, their application to the control, and
// the chaining of the control's messages.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/color.hpp"
#include "platform/control.hpp"
#include "platform/font.hpp"
#include "runtime/links.hpp"

namespace vib {

class HintManager;
class Tooltip;

// The font every element of the program uses.
TFontRec StandardFont();

class VisualElement : public Element {
  public:
    // parentControl is the control of the parent element; nullptr for a main window.
    explicit VisualElement(Control* parentControl);
    ~VisualElement() override;

    // Settings, in the order they are stored.
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Width = 0;   // 0 or less keeps the created size
    std::int32_t Height = 0;  // 0 or less keeps the created size
    std::uint8_t Align = 0;
    std::int32_t TabOrder = 0;
    ColorValue Color = 0;   // default: the parent control's colour
    std::uint8_t Edge = 2;  // 0 sunken, 1 flat, 2 as created
    std::string Hint;
    TFontRec Font;
    bool ParentFont = false;
    bool Transparent = false;
    bool Visible = true;
    bool Enabled = true;
    std::int32_t Cursor = 0;
    bool CaptureMouse = false;
    std::uint8_t EdgeStyle = 0;

    // Events and data links of the base; the program links none of them.
    EventLink KeyDownEvent;
    EventLink KeyUpEvent;
    EventLink KeyCharEvent;
    EventLink MouseDownEvent;
    EventLink MouseMoveEvent;
    EventLink MouseEnterEvent;
    EventLink MouseLeaveEvent;
    EventLink MouseUpEvent;
    EventLink MouseWheelEvent;
    EventLink DoubleClicked;
    EventLink FocusGained;
    EventLink FocusLost;
    EventLink Moved;
    EventLink ResizedEvent;
    EventLink ShownEvent;
    EventLink HiddenEvent;
    EventLink WidthOverride;   // data link: asked for the change of width during a resize
    EventLink HeightOverride;  // data link: asked for the change of height during a resize

    // The sixteen operations.
    virtual bool KeyDown(std::uint16_t key);  // true consumes the key
    virtual void KeyUp(std::uint16_t key);
    virtual void KeyChar(char ch);
    virtual void MouseDown(MouseButton button, std::int32_t x, std::int32_t y);
    virtual void MouseMove(MouseButton held, std::int32_t x, std::int32_t y);
    virtual void MouseEnter();
    virtual void MouseLeave();
    virtual void MouseUp(MouseButton button, std::int32_t x, std::int32_t y);
    virtual void MouseWheel(std::int32_t delta);
    virtual std::intptr_t HandleMessage(Message& message);
    virtual void ControlDestroyed();
    virtual void Resized();
    virtual void Shown();
    virtual void Hidden();
    virtual void Init();
    virtual Control* ControlAccess() { return reachable_ ? control_.get() : nullptr; }

    // Called once after all links are made; hintManager may be nullptr.
    void AttachHint(HintManager* hintManager);
    // The program has no layout managers: this only records that there is none.
    void AttachLayoutManager(void* manager) { layoutManager_ = manager; }

    Control* ParentControl() const { return parentControl_; }
    bool ControlGone() const { return controlGone_; }

  protected:
    // Kinds hand over their control before running the base Init.
    void AdoptControl(std::unique_ptr<Control> control) { control_ = std::move(control); }
    // Where Init puts the control (a size of 0 or less: the kind's own). A control made
    // there at the start of Init needs no move of its own (a system round trip each).
    Bounds Placement() const { return {Left, Top, Width, Height}; }
    Control* OwnControl() const { return control_.get(); }
    void InstallKeyHandlers();

    // The last mouse message seen (MouseDown, MouseMove).
    Message LastMouseMessage;

  private:
    void InstallHandlers();
    // A resize asks the height and then the width override links for the size to end with.
    void PositionChanging(PositionChange& change);
    void ApplyAlign();

    Control* parentControl_ = nullptr;
    std::unique_ptr<Control> control_;
    MessageProc previous_;
    Tooltip* tooltip_ = nullptr;
    HintManager* hintManager_ = nullptr;
    void* layoutManager_ = nullptr;
    bool reachable_ = false;
    bool controlGone_ = false;
};

}  // namespace vib
