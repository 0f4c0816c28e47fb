#include "elements/visual/visual_element.hpp"

#include "elements/visual/hint_manager.hpp"
#include "platform/constants.hpp"

namespace vib {

using namespace win;

TFontRec StandardFont() {
    return TFontRec{"MS Sans Serif", 8, 0, 0, 1};
}

namespace {

void FireInteger(const EventLink& link, std::int32_t value) {
    TData data = IntegerData(value);
    FireEvent(link, data);
}

// The size a resize may end with, as the override link answers for the proposed change.
std::int32_t AskOverride(const EventLink& link, std::int32_t current, std::int32_t proposed) {
    if (!link.Connected()) return proposed;
    TData record = IntegerData(proposed - current);
    QueryLink(record, link);
    if (KindOf(record) == DataKind::Integer) return current + record.IntValue;
    return proposed;
}

}  // namespace

VisualElement::VisualElement(Control* parentControl) : parentControl_(parentControl) {
    Color = parentControl != nullptr ? parentControl->Color() : ButtonFaceColor;
}

VisualElement::~VisualElement() {
    if (control_ != nullptr) {
        if (!controlGone_ && control_->Exists()) {
            // The element is going away: its handlers must not run while the window dies.
            if (previous_) control_->Subclass(std::move(previous_));
            control_->OnDestroyed = nullptr;
            control_->OnShow = nullptr;
            control_->OnHide = nullptr;
            control_->OnResize = nullptr;
            control_->OnPositionChanging = nullptr;
            control_->SetVisible(false);
            control_->Destroy();
        }
    }
    if (tooltip_ != nullptr && hintManager_ != nullptr) hintManager_->RemoveTooltip(tooltip_);
    control_.reset();
}

void VisualElement::Init() {
    Control& c = *control_;
    reachable_ = true;  // 1
    c.SetColor(Color);  // 2
    // 3, 4: move, then the width and the height that are given, in one step: the element's
    // handlers (12) are not on yet, so nothing could tell the steps apart.
    const Bounds created = c.GetBounds();
    c.SetBounds(
        {Left, Top, Width > 0 ? Width : created.Width, Height > 0 ? Height : created.Height});
    if (Edge == 0 || Edge == 1) c.SetWantedLook(Edge == 0);  // 5
    if (Transparent) c.ChangeExStyle(0, WsExTransparent);    // 6
    c.ChangeStyle(WsDisabled, Enabled ? 0 : WsDisabled);     // 7
    c.SetEnabled(Enabled);
    c.SetCursorId(Cursor);  // 8
    // 9: the system font gets the first 31 characters of the name (DescribeFont).
    c.SetFont(ParentFont && parentControl_ != nullptr ? parentControl_->Font() : Font);
    // 10: the window layer offers key messages to the parent before OnKeyDown/OnKeyUp/OnChar.
    if (TabOrder > 0) {  // 11
        c.ChangeStyle(0, WsTabStop);
        c.SetInTabCycle(true);
        c.MoveToTabPlace(TabOrder);
    } else {
        c.SetInTabCycle(TabOrder == 0);
    }
    InstallHandlers();     // 12
    ApplyAlign();          // 13
    c.BringToTopHidden();  // 14
    c.SetVisible(Visible);
    if (Edge == 0) {  // 15
        switch (EdgeStyle) {
            case 1:
                c.SetExStyle(0);
                break;
            case 2:
                c.SetExStyle(WsExStaticEdge);
                break;
            case 3:
                c.SetExStyle(WsExDlgModalFrame);
                break;
            case 4:
                c.SetExStyle(WsExDlgModalFrame | WsExClientEdge);
                break;
            default:
                break;
        }
    }
}

void VisualElement::ApplyAlign() {
    if (Align == 0 || parentControl_ == nullptr) return;
    Control& c = *control_;
    const TextSize room = parentControl_->ClientSize();
    const Bounds now = c.GetBounds();
    switch (Align) {
        case 1:
            c.SetPosition(0, 0), c.SetSize(room.Width, now.Height);
            break;  // top
        case 2:
            c.SetPosition(0, room.Height - now.Height), c.SetSize(room.Width, now.Height);
            break;
        case 3:
            c.SetPosition(0, 0), c.SetSize(now.Width, room.Height);
            break;  // left
        case 4:
            c.SetPosition(room.Width - now.Width, 0), c.SetSize(now.Width, room.Height);
            break;
        case 5:
            c.SetPosition(0, 0), c.SetSize(room.Width, room.Height);
            break;  // client
        default:
            break;
    }
}

void VisualElement::InstallHandlers() {
    Control& c = *control_;
    c.OnMouseDown = [this](MouseButton b, std::int32_t x, std::int32_t y) { MouseDown(b, x, y); };
    c.OnMouseMove = [this](MouseButton b, std::int32_t x, std::int32_t y) { MouseMove(b, x, y); };
    c.OnMouseUp = [this](MouseButton b, std::int32_t x, std::int32_t y) { MouseUp(b, x, y); };
    c.OnMouseWheel = [this](std::int32_t delta) { MouseWheel(delta); };
    c.OnDoubleClick = [this] { FireEmptyEvent(DoubleClicked); };
    c.OnKeyDown = [this](std::uint16_t key) { return KeyDown(key); };
    c.OnKeyUp = [this](std::uint16_t key) {
        KeyUp(key);
        return false;
    };
    c.OnChar = [this](char ch) {
        KeyChar(ch);
        return false;
    };
    previous_ = c.Subclass([this](Message& m) { return HandleMessage(m); });
    c.OnDestroyed = [this] { ControlDestroyed(); };
    c.OnResize = [this] { Resized(); };
    c.OnPositionChanging = [this](PositionChange& change) { PositionChanging(change); };
    c.OnShow = [this] { Shown(); };
    c.OnHide = [this] { Hidden(); };
}

void VisualElement::AttachHint(HintManager* hintManager) {
    if (Hint.empty() || control_ == nullptr || tooltip_ != nullptr) return;
    HintManager* manager = hintManager != nullptr ? hintManager : hints::Global();
    if (manager == nullptr) return;
    tooltip_ = manager->MakeTooltip(*control_);
    if (tooltip_ == nullptr) return;
    hintManager_ = manager;
    manager->SetText(*tooltip_, Hint);
}

bool VisualElement::KeyDown(std::uint16_t key) {
    FireInteger(KeyDownEvent, key);
    return false;
}

void VisualElement::KeyUp(std::uint16_t key) {
    FireInteger(KeyUpEvent, key);
}

void VisualElement::KeyChar(char ch) {
    TData data = TextData(std::string(1, ch));
    FireEvent(KeyCharEvent, data);
}

void VisualElement::MouseDown(MouseButton button, std::int32_t x, std::int32_t y) {
    const std::uint32_t id = button == MouseButton::Right    ? WmRButtonDown
                             : button == MouseButton::Middle ? WmMButtonDown
                                                             : WmLButtonDown;
    LastMouseMessage = Message{id, 0, static_cast<std::intptr_t>((y << 16) | (x & 0xFFFF))};
    FireInteger(MouseDownEvent, static_cast<std::int32_t>(button));
    if (CaptureMouse && control_ != nullptr) control_->Capture();
}

void VisualElement::MouseMove(MouseButton held, std::int32_t x, std::int32_t y) {
    LastMouseMessage =
        Message{WmMouseMove, 0, static_cast<std::intptr_t>((y << 16) | (x & 0xFFFF))};
    FireInteger(MouseMoveEvent, static_cast<std::int32_t>(held));
}

void VisualElement::MouseEnter() {
    FireEmptyEvent(MouseEnterEvent);
}
void VisualElement::MouseLeave() {
    FireEmptyEvent(MouseLeaveEvent);
}

void VisualElement::MouseUp(MouseButton button, std::int32_t, std::int32_t) {
    FireInteger(MouseUpEvent, static_cast<std::int32_t>(button));
    if (CaptureMouse && control_ != nullptr) control_->ReleaseCapture();
}

void VisualElement::MouseWheel(std::int32_t delta) {
    FireInteger(MouseWheelEvent, delta);
}

std::intptr_t VisualElement::HandleMessage(Message& message) {
    switch (message.Id) {
        case WmMove:
            FireEmptyEvent(Moved);
            break;
        case WmSetFocus:
            FireEmptyEvent(FocusGained);
            break;
        case WmKillFocus:
            FireEmptyEvent(FocusLost);
            break;
        default:
            break;
    }
    return previous_ ? previous_(message) : 0;
}

// Part of the message hook: the window layer hands the proposal over once the hook has
// passed the message on, before the control acts on it.
void VisualElement::PositionChanging(PositionChange& change) {
    if (!change.Sizes || control_ == nullptr) return;
    if (!HeightOverride.Connected() && !WidthOverride.Connected()) return;
    const Bounds now = control_->GetBounds();
    change.Proposed.Height = AskOverride(HeightOverride, now.Height, change.Proposed.Height);
    change.Proposed.Width = AskOverride(WidthOverride, now.Width, change.Proposed.Width);
}

void VisualElement::ControlDestroyed() {
    controlGone_ = true;
}
void VisualElement::Resized() {
    FireEmptyEvent(ResizedEvent);
}
void VisualElement::Shown() {
    FireEmptyEvent(ShownEvent);
}
void VisualElement::Hidden() {
    FireEmptyEvent(HiddenEvent);
}

}  // namespace vib
