// The control base kept in memory: geometry, styles, text, font, visibility, focus,
// messages, and what buttons and statics do by themselves.
#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/application.hpp"
#include "platform/canvas.hpp"
#include "platform/constants.hpp"
#include "platform/control_kinds.hpp"
#include "platform/headless/native.hpp"

namespace vib {

using namespace win;

namespace headless {

Model& TheModel() {
    static Model model;
    return model;
}

ModelObserver* SetModelObserver(ModelObserver* observer) {
    return std::exchange(TheModel().Observer, observer);
}

void NotifyParent(Control& control, std::uint16_t code) {
    Control* parent = control.Parent();
    if (parent == nullptr || !parent->Exists()) return;
    parent->Send(WmCommand, (static_cast<std::uintptr_t>(code) << 16) | Access::N(control).Id,
                 reinterpret_cast<std::intptr_t>(control.Handle()));
}

}  // namespace headless

using headless::Notify;
using headless::TheModel;

namespace {

std::uint16_t nextId = 100;

// Frame thickness the headless windows pretend to have.
struct Frame {
    std::int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
};
Frame FrameOf(std::uint32_t style, std::uint32_t exStyle) {
    std::int32_t side = 0;
    if ((style & WsThickFrame) != 0) side += 4;
    if ((style & WsDlgFrame) != 0 || (exStyle & WsExDlgModalFrame) != 0) {
        side += 3;
    } else if ((style & WsBorder) != 0) {
        side += 1;
    }
    if ((exStyle & WsExClientEdge) != 0) side += 2;
    if ((exStyle & WsExStaticEdge) != 0) side += 1;
    const std::int32_t caption = (style & WsCaption) == WsCaption ? 19 : 0;
    return {side, side + caption, side, side};
}

// The system keeps the raised outer edge in step with the frame it goes with.
std::uint32_t FixExStyle(std::uint32_t style, std::uint32_t exStyle) {
    const bool edge =
        (exStyle & WsExDlgModalFrame) != 0 ||
        ((exStyle & WsExStaticEdge) == 0 && (style & (WsDlgFrame | WsThickFrame)) != 0);
    return edge ? (exStyle | WsExWindowEdge) : (exStyle & ~WsExWindowEdge);
}

// Destroys the control's window and its children's, each told as the system tells it.
void DestroyTree(Control& c) {
    if (!c.Exists()) return;
    Message destroy{WmDestroy, 0, 0};
    Access::Dispatch(c, destroy);
    const std::vector<Control*> children = c.Children();
    for (Control* child : children) DestroyTree(*child);
    Message ncDestroy{WmNcDestroy, 0, 0};
    Access::Dispatch(c, ncDestroy);
}

}  // namespace

namespace backend {

void CreateNative(Control& control, const NativeRequest& request) {
    Control::Native* n = new Control::Native;
    Access::SetNative(control, n);
    n->Style = request.Style;
    n->ExStyle = FixExStyle(request.Style, request.ExStyle);
    n->Box = request.Initial;
    n->Text = std::string(request.Text);
    n->Id = nextId++;
    TheModel().Registry[control.Handle()] = &control;
    Notify(control, headless::ControlChange::Created);
}

void ReleaseNative(Control& control) {
    if (control.Exists()) control.Destroy();
    headless::Model& model = TheModel();
    model.Registry.erase(control.Handle());
    if (model.Focused == &control) model.Focused = nullptr;
}

// Headless windows hand the change itself along.
bool ReadPositionChange(const Message& message, PositionChange& change) {
    if (message.LParam == 0) return false;
    change = *reinterpret_cast<const PositionChange*>(message.LParam);
    return true;
}
void WritePositionChange(Message& message, const PositionChange& change) {
    if (message.LParam != 0) *reinterpret_cast<PositionChange*>(message.LParam) = change;
}

bool ShiftDown() {
    return TheModel().ShiftDown;
}
void SetShiftDown(bool down) {
    TheModel().ShiftDown = down;
}
void TrackMouseLeave(Control&) {}
void Forget(Control& control) {
    Access::N(control).Alive = false;
    headless::Model& model = TheModel();
    model.Registry.erase(control.Handle());
    if (model.Focused == &control) model.Focused = nullptr;
    if (model.Captured == &control) model.Captured = nullptr;
    Notify(control, headless::ControlChange::Destroyed);
}
void ClickButton(Control& button) {
    button.Send(WmLButtonDown, 0x1, 0);
    if (button.Exists()) button.Send(WmLButtonUp, 0, 0);
}
void SetButtonStyle(Control& button, std::uint32_t style) {
    button.SetStyle(style);
}

}  // namespace backend

void Control::NativeDeleter::operator()(Native* native) const {
    delete native;
}

bool Control::Exists() const {
    return native_->Alive;
}
void Control::Destroy() {
    DestroyTree(*this);
}
void* Control::Handle() const {
    return native_.get();
}
Control* Control::FromHandle(void* handle) {
    const auto& registry = TheModel().Registry;
    const auto it = registry.find(handle);
    return it == registry.end() ? nullptr : it->second;
}

Bounds Control::GetBounds() const {
    return native_->Box;
}

void Control::SetBounds(const Bounds& bounds) {
    if (!Exists()) return;
    Bounds& box = native_->Box;
    const std::int32_t width = std::max(bounds.Width, 0);
    const std::int32_t height = std::max(bounds.Height, 0);
    const bool moves = box.Left != bounds.Left || box.Top != bounds.Top;
    const bool sizes = box.Width != width || box.Height != height;
    if (!moves && !sizes) return;
    PositionChange change{{moves ? bounds.Left : box.Left, moves ? bounds.Top : box.Top,
                           sizes ? width : box.Width, sizes ? height : box.Height},
                          moves,
                          sizes};
    Send(WmWindowPosChanging, 0, reinterpret_cast<std::intptr_t>(&change));
    if (!Exists()) return;
    if (moves) {
        box.Left = change.Proposed.Left;
        box.Top = change.Proposed.Top;
    }
    if (sizes) {
        box.Width = std::max(change.Proposed.Width, 0);
        box.Height = std::max(change.Proposed.Height, 0);
    }
    Notify(*this, headless::ControlChange::Bounds);
    if (moves) Send(WmMove, 0, 0);
    if (sizes) {
        const TextSize client = ClientSize();
        Send(WmSize, 0,
             static_cast<std::intptr_t>((client.Height << 16) | (client.Width & 0xFFFF)));
    }
}

TextSize Control::ClientSize() const {
    const Frame f = FrameOf(native_->Style, native_->ExStyle);
    return {std::max(0, native_->Box.Width - f.Left - f.Right),
            std::max(0, native_->Box.Height - f.Top - f.Bottom)};
}

void Control::SetClientSize(std::int32_t width, std::int32_t height) {
    const Frame f = FrameOf(native_->Style, native_->ExStyle);
    SetSize(width + f.Left + f.Right, height + f.Top + f.Bottom);
}

std::uint32_t Control::Style() const {
    return native_->Style;
}
std::uint32_t Control::ExStyle() const {
    return native_->ExStyle;
}
void Control::SetStyle(std::uint32_t style) {
    if (native_->Style == style) return;
    native_->Style = style;
    Notify(*this, headless::ControlChange::Style);
}
void Control::SetExStyle(std::uint32_t exStyle) {
    const std::uint32_t fixed = FixExStyle(native_->Style, exStyle);
    if (native_->ExStyle == fixed) return;
    native_->ExStyle = fixed;
    Notify(*this, headless::ControlChange::Style);
}

std::string Control::Text() const {
    return native_->Text;
}

void Control::SetText(std::string_view text) {
    if (!Exists()) return;
    native_->Text = std::string(text);  // the typing limit does not apply to the program
    if (kind_ == Kind::Edit) native_->Sel = {0, 0};
    Notify(*this, headless::ControlChange::Text);
    if (kind_ == Kind::Edit) headless::NotifyParent(*this, EnChange);
}

TextSize Control::MeasureText(std::string_view text) const {
    std::int32_t height = native_->HasFont ? std::abs(native_->Font.Height) : 11;
    if (height == 0) height = 11;
    const std::int32_t charWidth = (height * 5 + 5) / 11;
    return {static_cast<std::int32_t>(text.size()) * charWidth, height + 2};
}

void Control::SetFont(const TFontRec& font) {
    font_ = font;
    native_->Font = DescribeFont(font, ScreenPixelsPerInch());
    native_->HasFont = true;
    Invalidate();
}

FontDesc Control::SystemFont() const {
    return native_->HasFont ? native_->Font : FontDesc{};
}

bool Control::Visible() const {
    return (native_->Style & WsVisible) != 0;
}

void Control::SetVisible(bool visible) {
    if (!Exists() || visible == Visible()) return;
    Send(WmShowWindow, visible ? 1 : 0, 0);
    if (visible) {
        native_->Style |= WsVisible;
        Notify(*this, headless::ControlChange::Visible);
        if (kind_ == Kind::Form) {
            Application::Instance().FormActivated(static_cast<FormWindow*>(this));
            Send(WmActivate, 1, 0);
            Control* focused = TheModel().Focused;
            if (focused == nullptr || focused->Form() != this) Send(WmSetFocus, 0, 0);
        }
    } else {
        native_->Style &= ~WsVisible;
        Notify(*this, headless::ControlChange::Visible);
    }
}

bool Control::Enabled() const {
    return (native_->Style & WsDisabled) == 0;
}

void Control::SetEnabled(bool enabled) {
    if (enabled == Enabled()) return;
    if (enabled) {
        native_->Style &= ~WsDisabled;
    } else {
        native_->Style |= WsDisabled;
    }
    Notify(*this, headless::ControlChange::Enabled);
}

void Control::BringToTopHidden() {
    if (!Exists() || !Visible()) return;
    // The tab cycle keeps its own order: only the visibility changes here.
    native_->Style &= ~WsVisible;
    Notify(*this, headless::ControlChange::Visible);
}

void Control::Focus() {
    headless::Model& model = TheModel();
    if (!Exists() || model.Focused == this) return;
    Control* old = model.Focused;
    model.Focused = this;
    if (old != nullptr) Notify(*old, headless::ControlChange::Focus);
    Notify(*this, headless::ControlChange::Focus);
    if (old != nullptr && old->Exists()) old->Send(WmKillFocus, 0, 0);
    if (model.Focused == this) Send(WmSetFocus, 0, 0);
}

bool Control::Focused() const {
    return TheModel().Focused == this;
}
Control* Control::FocusedControl() {
    return TheModel().Focused;
}

void Control::Invalidate() {
    ++invalidations_;
    Notify(*this, headless::ControlChange::Look);
}

void Control::Capture() {
    TheModel().Captured = this;
}
void Control::ReleaseCapture() {
    headless::Model& model = TheModel();
    if (model.Captured == this) model.Captured = nullptr;
}

std::intptr_t Control::Send(std::uint32_t id, std::uintptr_t wParam, std::intptr_t lParam) {
    if (!Exists()) return 0;
    Message m{id, wParam, lParam};
    return Dispatch(m);
}

void Control::PaintNow() {
    if (Exists()) Send(WmPaint, 0, 0);
}

std::intptr_t Control::NativeHandling(Message& m) {
    Native& n = *native_;
    if (m.Id == WmPaint) {
        if (OnPaint && (kind_ == Kind::Painted || kind_ == Kind::Form)) {
            headless::ModelObserver* observer = TheModel().Observer;
            if (observer == nullptr) {
                Canvas canvas(PaintLog());
                OnPaint(canvas);
            } else {
                std::vector<CanvasOp> ops;
                {
                    Canvas canvas(&ops);
                    OnPaint(canvas);
                }
                if (std::vector<CanvasOp>* log = PaintLog())
                    log->insert(log->end(), ops.begin(), ops.end());
                observer->ControlPainted(*this, ops);
            }
        }
        return 0;
    }
    switch (kind_) {
        case Kind::Edit:
            return headless::EditBehaviour(*this, m);
        case Kind::Button:
            if (m.Id == WmLButtonDown || (m.Id == WmKeyDown && m.WParam == VkSpace)) {
                n.Pressed = true;
                Focus();
            } else if ((m.Id == WmLButtonUp || (m.Id == WmKeyUp && m.WParam == VkSpace)) &&
                       n.Pressed) {
                n.Pressed = false;
                headless::NotifyParent(*this, BnClicked);
            }
            return 0;
        case Kind::Static:
            if (m.Id == WmLButtonDown && (n.Style & SsNotify) != 0) {
                headless::NotifyParent(*this, StnClicked);
            }
            return 0;
        case Kind::Form:
            return headless::FormBehaviour(*static_cast<FormWindow*>(this), m);
        case Kind::Painted:
            return 0;
    }
    return 0;
}

}  // namespace vib
