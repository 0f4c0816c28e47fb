// The parts of the window layer that both backends share: making a control of a kind, the
// handler chain, the library's own message handling, looks, the tab cycle and keyboard
// navigation.
#include "platform/control.hpp"

#include <algorithm>

#include "platform/application.hpp"
#include "platform/backend.hpp"
#include "platform/constants.hpp"
#include "platform/control_kinds.hpp"

namespace vib {

using namespace win;

namespace {

std::uint16_t HighWord(std::uintptr_t value) {
    return static_cast<std::uint16_t>((value >> 16) & 0xFFFF);
}
std::int32_t SignedLow(std::intptr_t value) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(value & 0xFFFF));
}
std::int32_t SignedHigh(std::intptr_t value) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>((value >> 16) & 0xFFFF));
}

MouseButton HeldButton(std::uintptr_t keys) {
    constexpr std::uintptr_t left = 0x1, right = 0x2, middle = 0x10;
    const std::uintptr_t held = keys & (left | right | middle);
    if (held == left) return MouseButton::Left;
    if (held == right) return MouseButton::Right;
    if (held == middle) return MouseButton::Middle;
    return MouseButton::None;
}

}  // namespace

namespace backend {

char TranslatedChar(std::uint16_t key, bool shift) {
    if (key >= 'A' && key <= 'Z') return static_cast<char>(shift ? key : key - 'A' + 'a');
    if (key >= '0' && key <= '9' && !shift) return static_cast<char>(key);
    switch (key) {
        case VkBack:
            return '\b';
        case VkTab:
            return '\t';
        case VkReturn:
            return '\r';
        case VkEscape:
            return '\x1b';
        case VkSpace:
            return ' ';
        default:
            return 0;
    }
}

}  // namespace backend

Control::Control(Control* parent, const CreateParams& params)
    : kind_(params.ControlKind), parent_(parent) {
    const ControlKindTraits& traits = TraitsOf(kind_);
    givesUpKeys_ = traits.GivesUpKeys;
    color_ = traits.ParentColor && parent != nullptr ? parent->color_ : traits.Color;
    if (parent != nullptr) {
        font_ = parent->font_;
        parent->children_.push_back(this);
    }
    std::uint32_t style = traits.Style | params.Style;
    std::uint32_t exStyle = traits.ExStyle;
    if (traits.AlwaysSunken) {
        sunken_ = true;
    } else if (traits.AsksSunken && (parent == nullptr || parent->wantSunken_)) {
        // Made with the sunken look's styles (as ApplyLook sets them), not restyled after.
        sunken_ = true;
        exStyle |= WsExClientEdge;
        style &= ~WsBorder;
    }
    Bounds initial = params.Initial.value_or(traits.Initial);
    if (initial.Width <= 0) initial.Width = traits.Initial.Width;
    if (initial.Height <= 0) initial.Height = traits.Initial.Height;
    backend::CreateNative(*this, backend::NativeRequest{traits.ClassName, traits.OwnClass, style,
                                                        exStyle, params.Text, initial});
}

Control::~Control() {
    backend::ReleaseNative(*this);
    for (Control* child : children_) child->parent_ = nullptr;
    if (parent_ != nullptr) {
        auto& list = parent_->children_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
}

FormWindow* Control::Form() {
    Control* c = this;
    while (c != nullptr && c->kind_ != Kind::Form) c = c->parent_;
    return static_cast<FormWindow*>(c);
}

MessageProc Control::Subclass(MessageProc proc) {
    MessageProc previous = std::move(handler_);
    if (!previous) previous = [this](Message& m) { return LibraryHandling(m); };
    handler_ = std::move(proc);
    return previous;
}

std::intptr_t Control::Dispatch(Message& message) {
    if (handler_) return handler_(message);
    return LibraryHandling(message);
}

void Control::SetPosition(std::int32_t left, std::int32_t top) {
    const Bounds now = GetBounds();
    SetBounds({left, top, now.Width, now.Height});
}

void Control::SetSize(std::int32_t width, std::int32_t height) {
    const Bounds now = GetBounds();
    SetBounds({now.Left, now.Top, width, height});
}

void Control::SetColor(ColorValue color) {
    color_ = color;
    Invalidate();
}

void Control::SetCursorId(std::int32_t cursorId) {
    cursorId_ = cursorId;
}

void Control::SetWantedLook(bool sunken) {
    wantSunken_ = sunken;
    if (sunken != sunken_) ApplyLook(sunken);
}

void Control::ApplyLook(bool sunken) {
    sunken_ = sunken;
    if (sunken) {
        SetExStyle(ExStyle() | WsExClientEdge);
        SetStyle(Style() & ~WsBorder);
    } else {
        SetExStyle(ExStyle() & ~WsExClientEdge);
        SetStyle(Style() | WsBorder);
    }
}

std::int32_t Control::TabPlace() const {
    if (parent_ == nullptr) return 0;
    const auto& list = parent_->children_;
    return static_cast<std::int32_t>(std::find(list.begin(), list.end(), this) - list.begin());
}

void Control::MoveToTabPlace(std::int32_t place) {
    if (parent_ == nullptr) return;
    auto& list = parent_->children_;
    list.erase(std::find(list.begin(), list.end(), this));
    const auto at = std::clamp<std::int32_t>(place, 0, static_cast<std::int32_t>(list.size()));
    list.insert(list.begin() + at, this);
}

bool Control::IsTabStop() const {
    return Exists() && inTabCycle_ && kind_ != Kind::Form && (Style() & WsTabStop) != 0 &&
           Visible() && Enabled();
}

bool Control::PreviewChildKey(Control& /*child*/, std::uint16_t /*key*/, bool /*shift*/) {
    return false;
}

void Control::NotifyFromParent(std::uint16_t code) {
    switch (kind_) {
        case Kind::Edit:
            if (code == EnChange && OnChange) OnChange();
            break;
        case Kind::Button:
        case Kind::Static:
            if (code == BnClicked && OnClick) OnClick();
            break;
        default:
            break;
    }
}

std::intptr_t Control::LibraryHandling(Message& m) {
    switch (m.Id) {
        case WmKeyDown: {
            const auto key = static_cast<std::uint16_t>(m.WParam);
            const bool shift = backend::ShiftDown();
            swallowChar_ = false;
            for (Control* p = parent_; p != nullptr; p = p->parent_) {
                if (p->PreviewChildKey(*this, key, shift)) {
                    swallowChar_ = true;
                    return 0;
                }
            }
            if (OnKeyDown && OnKeyDown(key)) {
                swallowChar_ = true;
                return 0;
            }
            if (key == VkReturn && kind_ != Kind::Button) {
                FormWindow* form = Form();
                Control* button = form != nullptr ? form->DefaultButton() : nullptr;
                if (button != nullptr && button->Exists() && button->Visible() &&
                    button->Enabled()) {
                    swallowChar_ = true;
                    button->Click();
                    return 0;
                }
            }
            return NativeHandling(m);
        }
        case WmKeyUp: {
            swallowChar_ = false;
            if (OnKeyUp && OnKeyUp(static_cast<std::uint16_t>(m.WParam))) return 0;
            return NativeHandling(m);
        }
        case WmChar: {
            if (swallowChar_) {  // the character of a consumed key
                swallowChar_ = false;
                return 0;
            }
            if (OnChar && OnChar(static_cast<char>(m.WParam))) return 0;
            return NativeHandling(m);
        }
        case WmCommand: {
            Control* child = FromHandle(reinterpret_cast<void*>(m.LParam));
            if (child != nullptr && child->parent_ == this)
                child->NotifyFromParent(HighWord(m.WParam));
            return NativeHandling(m);
        }
        case WmLButtonDown:
        case WmRButtonDown:
        case WmMButtonDown: {
            const MouseButton button = m.Id == WmLButtonDown   ? MouseButton::Left
                                       : m.Id == WmRButtonDown ? MouseButton::Right
                                                               : MouseButton::Middle;
            if (OnMouseDown) OnMouseDown(button, SignedLow(m.LParam), SignedHigh(m.LParam));
            return NativeHandling(m);
        }
        case WmLButtonUp:
        case WmRButtonUp:
        case WmMButtonUp: {
            const MouseButton button = m.Id == WmLButtonUp   ? MouseButton::Left
                                       : m.Id == WmRButtonUp ? MouseButton::Right
                                                             : MouseButton::Middle;
            if (OnMouseUp) OnMouseUp(button, SignedLow(m.LParam), SignedHigh(m.LParam));
            const std::intptr_t result = NativeHandling(m);
            if (kind_ == Kind::Painted && button == MouseButton::Left && OnClick) OnClick();
            return result;
        }
        case WmLButtonDblClk:
        case WmRButtonDblClk:
        case WmMButtonDblClk:
            if (OnDoubleClick) OnDoubleClick();
            return NativeHandling(m);
        case WmMouseMove:
            if (!mouseInside_) {
                mouseInside_ = true;
                backend::TrackMouseLeave(*this);
                if (OnMouseEnter) OnMouseEnter();
            }
            if (OnMouseMove)
                OnMouseMove(HeldButton(m.WParam), SignedLow(m.LParam), SignedHigh(m.LParam));
            return NativeHandling(m);
        case WmMouseLeave:
            mouseInside_ = false;
            if (OnMouseLeave) OnMouseLeave();
            return NativeHandling(m);
        case WmMouseWheel:
            if (OnMouseWheel) OnMouseWheel(static_cast<std::int16_t>(HighWord(m.WParam)));
            return NativeHandling(m);
        case WmSize: {
            const std::intptr_t result = NativeHandling(m);
            if (OnResize) OnResize();
            return result;
        }
        case WmWindowPosChanging: {
            PositionChange change;
            if (OnPositionChanging && backend::ReadPositionChange(m, change)) {
                OnPositionChanging(change);
                backend::WritePositionChange(m, change);
            }
            return NativeHandling(m);
        }
        case WmShowWindow: {
            if (m.LParam == 0) {
                if (m.WParam != 0 && OnShow) OnShow();
                if (m.WParam == 0 && OnHide) OnHide();
            }
            return NativeHandling(m);
        }
        case WmSetFocus: {
            if (kind_ == Kind::Form) {
                auto* form = static_cast<FormWindow*>(this);
                Control* target = form->lastFocused_;
                if (target == nullptr || !target->IsTabStop()) {
                    const auto stops = form->TabStops();
                    target = stops.empty() ? nullptr : stops.front();
                }
                if (target != nullptr) {
                    target->Focus();
                    return 0;
                }
            } else if (FormWindow* form = Form()) {
                form->lastFocused_ = this;
            }
            // A key that moved the focus away and typed no character left the flag set; the
            // next character here may come without a key-down (an input method's), and is
            // the user's.
            swallowChar_ = false;
            return NativeHandling(m);
        }
        case WmNcDestroy: {
            const std::intptr_t result = NativeHandling(m);
            Detach();
            if (OnDestroyed) OnDestroyed();
            return result;
        }
        default:
            return NativeHandling(m);
    }
}

void Control::Detach() {
    if (FormWindow* form = Form(); form != nullptr && form->lastFocused_ == this) {
        form->lastFocused_ = nullptr;
    }
    backend::Forget(*this);
}

void Control::Click() {
    if (!Exists() || !Enabled()) return;
    if (kind_ == Kind::Button) {
        backend::ClickButton(*this);
        return;
    }
    Send(WmLButtonDown, 0x1, 0);
    Send(WmLButtonUp, 0, 0);
}

void Control::PressKey(std::uint16_t key, bool shift) {
    if (!Exists()) return;
    backend::SetShiftDown(shift);
    Send(WmKeyDown, key, 1);
    if (const char ch = backend::TranslatedChar(key, shift); ch != 0 && Exists())
        Send(WmChar, static_cast<unsigned char>(ch), 1);
    // The key comes up wherever the focus is by then.
    Control* up = FocusedControl() != nullptr ? FocusedControl() : this;
    if (up->Exists()) up->Send(WmKeyUp, key, static_cast<std::intptr_t>(0xC0000001u));
    backend::SetShiftDown(false);
}

void Control::TypeText(std::string_view text) {
    for (const char ch : text) {
        if (!Exists()) return;
        Send(WmChar, static_cast<unsigned char>(ch), 1);
    }
}

// --- kinds -------------------------------------------------------------------------------

FormWindow::FormWindow(std::string_view title) : Control(nullptr, {Kind::Form, 0, title, {}}) {
    Application::Instance().FormCreated(*this);
}

FormWindow::~FormWindow() {
    if (Exists()) Destroy();
    Application::Instance().FormDestroyed(*this);
}

EditControl::EditControl(Control& parent, std::uint32_t style)
    : Control(&parent, {Kind::Edit, style, {}, {}}) {}
EditControl::EditControl(Control& parent, std::uint32_t style, Bounds initial)
    : Control(&parent, {Kind::Edit, style, {}, initial}) {}

ButtonControl::ButtonControl(Control& parent, std::string_view caption, std::uint32_t style)
    : Control(&parent, {Kind::Button, style, caption, {}}) {}
ButtonControl::ButtonControl(Control& parent, std::string_view caption, std::uint32_t style,
                             Bounds initial)
    : Control(&parent, {Kind::Button, style, caption, initial}) {}

StaticControl::StaticControl(Control& parent, std::string_view text, std::uint32_t style)
    : Control(&parent, {Kind::Static, style, text, {}}) {}
StaticControl::StaticControl(Control& parent, std::string_view text, std::uint32_t style,
                             Bounds initial)
    : Control(&parent, {Kind::Static, style, text, initial}) {}

PaintedControl::PaintedControl(Control& parent) : Control(&parent, {Kind::Painted, 0, {}, {}}) {}
PaintedControl::PaintedControl(Control& parent, Bounds initial)
    : Control(&parent, {Kind::Painted, 0, {}, initial}) {}

void ButtonControl::SetDefault(bool isDefault) {
    const std::uint32_t style =
        isDefault ? (Style() | BsDefPushButton) : (Style() & ~BsDefPushButton);
    backend::SetButtonStyle(*this, style);
    FormWindow* form = Form();
    if (form == nullptr) return;
    if (isDefault) {
        form->SetDefaultButton(this);
    } else if (form->DefaultButton() == this) {
        form->SetDefaultButton(nullptr);
    }
}

// --- forms -------------------------------------------------------------------------------

namespace {
void CollectTabStops(Control& parent, std::vector<Control*>& out) {
    for (Control* child : parent.Children()) {
        if (child->IsTabStop()) out.push_back(child);
        if (child->Exists() && child->Visible() && child->Enabled()) CollectTabStops(*child, out);
    }
}
}  // namespace

std::vector<Control*> FormWindow::TabStops() {
    std::vector<Control*> stops;
    CollectTabStops(*this, stops);
    return stops;
}

bool FormWindow::PreviewChildKey(Control& child, std::uint16_t key, bool shift) {
    if (!navigation_) return false;
    int step = 0;
    std::uint8_t needs = 0;
    switch (key) {
        case VkTab:
            step = shift ? -1 : 1, needs = NavTab;
            break;
        case VkNext:
            step = 1, needs = NavPages;
            break;
        case VkPrior:
            step = -1, needs = NavPages;
            break;
        case VkDown:
            step = 1, needs = NavUpDown;
            break;
        case VkUp:
            step = -1, needs = NavUpDown;
            break;
        case VkRight:
            step = 1, needs = NavLeftRight;
            break;
        case VkLeft:
            step = -1, needs = NavLeftRight;
            break;
        default:
            return false;
    }
    if ((child.GivesUpKeys() & needs) == 0) return false;
    const auto stops = TabStops();
    if (stops.empty()) return false;
    const auto at = std::find(stops.begin(), stops.end(), &child);
    const auto count = static_cast<std::ptrdiff_t>(stops.size());
    std::ptrdiff_t next = 0;
    if (at == stops.end()) {
        next = step > 0 ? 0 : count - 1;
    } else {
        next = ((at - stops.begin()) + step + count) % count;
    }
    stops[static_cast<std::size_t>(next)]->Focus();
    return true;
}

void FormWindow::Close() {
    Send(WmClose, 0, 0);
}

bool FormWindow::IsMainForm() const {
    return Application::Instance().MainForm() == this;
}

}  // namespace vib
