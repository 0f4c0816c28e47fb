// Window and control objects over native windows.
//
// One header set, two backends: `win32` drives real windows of the system ("EDIT",
// "BUTTON", "STATIC" and two classes of our own), `headless` keeps the same state in memory
// and imitates what the real controls report, so the elements run unchanged in native tests.
//
// Every message of a control passes first through its handler chain (Subclass), whose
// innermost link is the library's own handling: it turns messages into the notifications
// below and lets the native control do its part.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/color.hpp"
#include "platform/font.hpp"

namespace vib {

class Canvas;

struct Message {
    std::uint32_t Id = 0;
    std::uintptr_t WParam = 0;
    std::intptr_t LParam = 0;
};

using MessageProc = std::function<std::intptr_t(Message&)>;

struct Bounds {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    friend bool operator==(const Bounds&, const Bounds&) = default;
};

struct TextSize {
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    friend bool operator==(const TextSize&, const TextSize&) = default;
};

struct Selection {
    std::int32_t Start = 0;
    std::int32_t End = 0;
    friend bool operator==(const Selection&, const Selection&) = default;
};

// Keys a control leaves to its window's keyboard navigation.
enum NavigationKey : std::uint8_t {
    NavTab = 1,
    NavUpDown = 2,
    NavLeftRight = 4,
    NavPages = 8,
    NavAll = NavTab | NavUpDown | NavLeftRight | NavPages,
};

enum class MouseButton : std::int8_t { None = -1, Left = 0, Right = 1, Middle = 2 };

// A move or resize about to happen: the proposed outer bounds, which a handler may change.
struct PositionChange {
    Bounds Proposed;
    bool Moves = false;
    bool Sizes = false;
};

class FormWindow;
enum class ControlKind : std::uint8_t;  // platform/control_kinds.hpp

class Control {
  public:
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    // Hides and destroys the native window unless it is already gone.
    virtual ~Control();

    ControlKind GetKind() const { return kind_; }
    Control* Parent() const { return parent_; }
    FormWindow* Form();  // the top-level form this control lives in
    const std::vector<Control*>& Children() const { return children_; }
    bool Exists() const;   // false once the native window is destroyed
    void Destroy();        // destroys the native window now (and its children's)
    void* Handle() const;  // the native window (win32: HWND)
    static Control* FromHandle(void* handle);

    // Geometry: child controls in the parent's client area, forms on the screen.
    Bounds GetBounds() const;
    void SetPosition(std::int32_t left, std::int32_t top);
    void SetSize(std::int32_t width, std::int32_t height);
    void SetBounds(const Bounds& bounds);  // one move and resize; nothing when nothing changes
    TextSize ClientSize() const;
    void SetClientSize(std::int32_t width, std::int32_t height);

    std::uint32_t Style() const;
    std::uint32_t ExStyle() const;
    void SetStyle(std::uint32_t style);  // the frame is redrawn when frame bits change
    void SetExStyle(std::uint32_t exStyle);
    void ChangeStyle(std::uint32_t remove, std::uint32_t add) {
        SetStyle((Style() & ~remove) | add);
    }
    void ChangeExStyle(std::uint32_t remove, std::uint32_t add) {
        SetExStyle((ExStyle() & ~remove) | add);
    }

    std::string Text() const;
    void SetText(std::string_view text);
    // Size of a one-line text in the control's font.
    TextSize MeasureText(std::string_view text) const;

    // Colours stay colour values; system colours are looked up each time the control is drawn.
    ColorValue Color() const { return color_; }
    void SetColor(ColorValue color);
    const TFontRec& Font() const { return font_; }
    void SetFont(const TFontRec& font);
    FontDesc SystemFont() const;  // what the font object given to the native control holds

    bool Visible() const;
    void SetVisible(bool visible);
    bool Enabled() const;
    void SetEnabled(bool enabled);
    // Top of the siblings, hidden, not activated (SetWindowPos HWND_TOP with 0x293).
    void BringToTopHidden();
    void SetCursorId(std::int32_t cursorId);  // a system cursor; 0 = the class cursor
    std::int32_t CursorId() const { return cursorId_; }

    void Focus();
    bool Focused() const;
    static Control* FocusedControl();
    void Invalidate();  // repaint all, background erased
    std::uint32_t Invalidations() const { return invalidations_; }  // requests so far
    void Capture();
    void ReleaseCapture();

    // Look: sunken (client edge) or flat (thin border). Controls made later inside this one
    // start with this control's wanted look when their kind asks for a sunken look.
    bool Sunken() const { return sunken_; }
    void SetWantedLook(bool sunken);
    bool WantsSunkenChildren() const { return wantSunken_; }

    // Tab cycle: the order of the parent's Children() list.
    std::int32_t TabPlace() const;
    void MoveToTabPlace(std::int32_t place);
    bool InTabCycle() const { return inTabCycle_; }
    void SetInTabCycle(bool in) { inTabCycle_ = in; }
    bool IsTabStop() const;  // visible, enabled, WS_TABSTOP and in the cycle
    std::uint8_t GivesUpKeys() const { return givesUpKeys_; }

    // Installs proc in front of the handler chain; proc calls the returned one to go on.
    MessageProc Subclass(MessageProc proc);
    std::intptr_t Send(std::uint32_t id, std::uintptr_t wParam = 0, std::intptr_t lParam = 0);
    void Post(std::uint32_t id, std::uintptr_t wParam = 0, std::intptr_t lParam = 0);

    // Notifications raised by the library's own handling.
    std::function<void()> OnClick;
    std::function<void()> OnDoubleClick;
    std::function<void()> OnChange;
    std::function<bool(std::uint16_t key)> OnKeyDown;  // true: consumed, the control never sees it
    std::function<bool(std::uint16_t key)> OnKeyUp;
    std::function<bool(char ch)> OnChar;
    std::function<void(MouseButton button, std::int32_t x, std::int32_t y)> OnMouseDown;
    std::function<void(MouseButton held, std::int32_t x, std::int32_t y)> OnMouseMove;
    std::function<void(MouseButton button, std::int32_t x, std::int32_t y)> OnMouseUp;
    std::function<void(std::int32_t delta)> OnMouseWheel;
    std::function<void()> OnMouseEnter;
    std::function<void()> OnMouseLeave;
    std::function<void()> OnResize;
    std::function<void(PositionChange& change)> OnPositionChanging;
    std::function<void()> OnShow;
    std::function<void()> OnHide;
    std::function<void()> OnDestroyed;
    std::function<void(Canvas& canvas)> OnPaint;  // painted controls and forms

    // A child's key offered to this control first (keyboard navigation); true consumes it.
    virtual bool PreviewChildKey(Control& child, std::uint16_t key, bool shift);

    // Input as the user would give it, for tests and the end-to-end driver. Keys go to this
    // control as down, character (when the key types one) and up.
    void Click();
    void PressKey(std::uint16_t key, bool shift = false);
    void TypeText(std::string_view text);
    void PaintNow();  // runs a paint of the whole control at once

    struct Native;  // backend state
    struct NativeDeleter {
        void operator()(Native* native) const;
    };

  protected:
    using Kind = vib::ControlKind;

    // What the kind's traits (platform/control_kinds.hpp) leave to the maker.
    struct CreateParams {
        Kind ControlKind;
        std::uint32_t Style = 0;
        std::string_view Text;
        std::optional<Bounds> Initial;  // none, or a width or height of 0 or less: the kind's own
    };
    Control(Control* parent, const CreateParams& params);

  private:
    friend struct ControlAccessForBackend;

    std::intptr_t Dispatch(Message& message);         // through the handler chain
    std::intptr_t LibraryHandling(Message& message);  // innermost link
    std::intptr_t NativeHandling(Message& message);   // backend: the control's own behaviour
    void ApplyLook(bool sunken);
    void NotifyFromParent(std::uint16_t code);
    void Detach();  // the native window went away

    Kind kind_;
    Control* parent_ = nullptr;
    std::vector<Control*> children_;
    MessageProc handler_;
    ColorValue color_ = 0;
    TFontRec font_;
    std::int32_t cursorId_ = 0;
    bool sunken_ = false;
    bool wantSunken_ = true;
    bool inTabCycle_ = true;
    bool swallowChar_ = false;
    bool mouseInside_ = false;
    std::uint8_t givesUpKeys_ = 0;
    std::uint32_t invalidations_ = 0;
    std::unique_ptr<Native, NativeDeleter> native_;
};

// A top-level window of the program (our own class, icon "ICON0" of the module).
class FormWindow : public Control {
  public:
    explicit FormWindow(std::string_view title);
    ~FormWindow() override;

    void SetIcon(void* icon);  // a shared icon handle (LoadProgramIcon); nullptr = none
    void* Icon() const { return icon_; }
    bool IsMainForm() const;
    // Below 255 the window becomes layered with that alpha (where the system offers it).
    void SetOpacity(std::uint8_t alpha);
    std::uint8_t Opacity() const { return opacity_; }
    // 0 normal, 1 minimised, 2 maximised.
    void SetWindowState(std::uint8_t state);

    // Tab, Shift+Tab, arrows and page keys move the focus among the tab stops.
    void EnableKeyboardNavigation(bool on) { navigation_ = on; }
    bool KeyboardNavigation() const { return navigation_; }
    bool PreviewChildKey(Control& child, std::uint16_t key, bool shift) override;
    // The tab stops of this form in cycle order (depth first through child controls).
    std::vector<Control*> TabStops();
    void SetDefaultButton(Control* button) { defaultButton_ = button; }
    Control* DefaultButton() const { return defaultButton_; }
    // Closing: without a handler the library hides the form and, for the main form, ends
    // the message loop (PostQuitMessage).
    void Close();  // sends WM_CLOSE

  private:
    friend class Control;
    void* icon_ = nullptr;
    Control* lastFocused_ = nullptr;  // given the focus back when the form gets it
    bool navigation_ = false;
    Control* defaultButton_ = nullptr;
    std::uint8_t opacity_ = 255;
};

// Single-line edit control ("EDIT"); reports every change of its text at once, including
// one made by SetText with the same text.
class EditControl : public Control {
  public:
    // Without bounds a control gets its kind's own (platform/control_kinds.hpp).
    EditControl(Control& parent, std::uint32_t style);
    EditControl(Control& parent, std::uint32_t style, Bounds initial);
    Selection GetSelection() const;
    void SetSelection(std::int32_t start, std::int32_t end);
    std::int32_t Caret() const { return GetSelection().Start; }
    void SetCaret(std::int32_t position) { SetSelection(position, position); }
    void LimitText(std::int32_t maxLength);  // 0 = no limit
    std::int32_t TextLimit() const;
    void SetReadOnly(bool readOnly);
};

// Push button ("BUTTON").
class ButtonControl : public Control {
  public:
    ButtonControl(Control& parent, std::string_view caption, std::uint32_t style);
    ButtonControl(Control& parent, std::string_view caption, std::uint32_t style, Bounds initial);
    void SetDefault(bool isDefault);
};

// Static text ("STATIC").
class StaticControl : public Control {
  public:
    StaticControl(Control& parent, std::string_view text, std::uint32_t style);
    StaticControl(Control& parent, std::string_view text, std::uint32_t style, Bounds initial);
};

// A child window painted entirely through OnPaint (lamps, pictures).
class PaintedControl : public Control {
  public:
    explicit PaintedControl(Control& parent);
    PaintedControl(Control& parent, Bounds initial);
};

}  // namespace vib
