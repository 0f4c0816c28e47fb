// The window layer kept in memory. It imitates what the elements rely on in the real
// controls: an edit control that reports every change of its text at once, caret and
// selection, buttons clicked by mouse or space bar, focus, styles and paint requests.
#include <algorithm>
#include <deque>
#include <unordered_map>

#include "platform/application.hpp"
#include "platform/backend.hpp"
#include "platform/canvas.hpp"
#include "platform/constants.hpp"
#include "platform/control.hpp"
#include "platform/control_kinds.hpp"

namespace vib {

using namespace win;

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

namespace {

std::unordered_map<void*, Control*>& Registry() {
    static std::unordered_map<void*, Control*> registry;
    return registry;
}

Control* focused = nullptr;
Control* captured = nullptr;
bool shiftDown = false;
std::int32_t screenWidth = 1024;
std::int32_t screenHeight = 768;
std::uint16_t nextId = 100;
std::string commandLine;
std::string clipboard;

struct Posted {
    void* Handle = nullptr;  // nullptr with WmQuit: the quit message
    Message Msg;
};
std::deque<Posted>& Queue() {
    static std::deque<Posted> queue;
    return queue;
}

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

}  // namespace

// Reaches the private parts of Control for the backend.
struct ControlAccessForBackend {
    static std::intptr_t Dispatch(Control& c, Message& m) { return c.Dispatch(m); }
    static Control::Native& N(const Control& c) { return *c.native_; }
    static void SetNative(Control& c, Control::Native* n) { c.native_.reset(n); }
    static void DestroyTree(Control& c) {
        if (!c.native_->Alive) return;
        Message destroy{WmDestroy, 0, 0};
        c.Dispatch(destroy);
        const std::vector<Control*> children = c.children_;
        for (Control* child : children) DestroyTree(*child);
        Message ncDestroy{WmNcDestroy, 0, 0};
        c.Dispatch(ncDestroy);
    }
    static void NotifyParent(Control& c, std::uint16_t code) {
        if (c.parent_ == nullptr || !c.parent_->Exists()) return;
        c.parent_->Send(WmCommand, (static_cast<std::uintptr_t>(code) << 16) | c.native_->Id,
                        reinterpret_cast<std::intptr_t>(c.Handle()));
    }
};
using Access = ControlAccessForBackend;

namespace backend {

void CreateNative(Control& control, const NativeRequest& request) {
    Control::Native* n = new Control::Native;
    Access::SetNative(control, n);
    n->Style = request.Style;
    n->ExStyle = FixExStyle(request.Style, request.ExStyle);
    n->Box = request.Initial;
    n->Text = std::string(request.Text);
    n->Id = nextId++;
    Registry()[control.Handle()] = &control;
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
    return shiftDown;
}
void SetShiftDown(bool down) {
    shiftDown = down;
}
void TrackMouseLeave(Control&) {}
void Forget(Control& control) {
    Access::N(control).Alive = false;
    Registry().erase(control.Handle());
    if (focused == &control) focused = nullptr;
    if (captured == &control) captured = nullptr;
}
void ClickButton(Control& button) {
    button.Send(WmLButtonDown, 0x1, 0);
    if (button.Exists()) button.Send(WmLButtonUp, 0, 0);
}
int SystemMessageBox(const MessageBoxRequest&) {
    return IdOk;
}
int QueryScreenPixelsPerInch() {
    return 96;
}

}  // namespace backend

void Control::NativeDeleter::operator()(Native* native) const {
    delete native;
}

Control::~Control() {
    if (Exists()) Destroy();
    for (Control* child : children_) child->parent_ = nullptr;
    if (parent_ != nullptr) {
        auto& list = parent_->children_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    Registry().erase(Handle());
    if (focused == this) focused = nullptr;
}

bool Control::Exists() const {
    return native_->Alive;
}
void Control::Destroy() {
    Access::DestroyTree(*this);
}
void* Control::Handle() const {
    return native_.get();
}
Control* Control::FromHandle(void* handle) {
    const auto it = Registry().find(handle);
    return it == Registry().end() ? nullptr : it->second;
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
    if (moves) Send(WmMove, 0, 0);
    if (sizes) {
        const TextSize client = ClientSize();
        Send(WmSize, 0,
             static_cast<std::intptr_t>((client.Height << 16) | (client.Width & 0xFFFF)));
    }
}

void Control::SetPosition(std::int32_t left, std::int32_t top) {
    const Bounds& box = native_->Box;
    SetBounds({left, top, box.Width, box.Height});
}

void Control::SetSize(std::int32_t width, std::int32_t height) {
    const Bounds& box = native_->Box;
    SetBounds({box.Left, box.Top, width, height});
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
    native_->Style = style;
}
void Control::SetExStyle(std::uint32_t exStyle) {
    native_->ExStyle = FixExStyle(native_->Style, exStyle);
}

std::string Control::Text() const {
    return native_->Text;
}

void Control::SetText(std::string_view text) {
    if (!Exists()) return;
    native_->Text = std::string(text);  // the typing limit does not apply to the program
    if (kind_ == Kind::Edit) {
        native_->Sel = {0, 0};
        Access::NotifyParent(*this, EnChange);
    }
}

TextSize Control::MeasureText(std::string_view text) const {
    std::int32_t height = native_->HasFont ? std::abs(native_->Font.Height) : 11;
    if (height == 0) height = 11;
    const std::int32_t charWidth = (height * 5 + 5) / 11;
    return {static_cast<std::int32_t>(text.size()) * charWidth, height + 2};
}

void Control::SetColor(ColorValue color) {
    color_ = color;
    Invalidate();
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
        if (kind_ == Kind::Form) {
            Application::Instance().FormActivated(static_cast<FormWindow*>(this));
            Send(WmActivate, 1, 0);
            if (focused == nullptr || focused->Form() != this) Send(WmSetFocus, 0, 0);
        }
    } else {
        native_->Style &= ~WsVisible;
    }
}

bool Control::Enabled() const {
    return (native_->Style & WsDisabled) == 0;
}

void Control::SetEnabled(bool enabled) {
    if (enabled) {
        native_->Style &= ~WsDisabled;
    } else {
        native_->Style |= WsDisabled;
    }
}

void Control::BringToTopHidden() {
    if (!Exists()) return;
    // The tab cycle keeps its own order: only the visibility changes here.
    native_->Style &= ~WsVisible;
}

void Control::SetCursorId(std::int32_t cursorId) {
    cursorId_ = cursorId;
}

void Control::Focus() {
    if (!Exists() || focused == this) return;
    Control* old = focused;
    focused = this;
    if (old != nullptr && old->Exists()) old->Send(WmKillFocus, 0, 0);
    if (focused == this) Send(WmSetFocus, 0, 0);
}

bool Control::Focused() const {
    return focused == this;
}
Control* Control::FocusedControl() {
    return focused;
}

void Control::Invalidate() {
    ++invalidations_;
}

void Control::Capture() {
    captured = this;
}
void Control::ReleaseCapture() {
    if (captured == this) captured = nullptr;
}

std::intptr_t Control::Send(std::uint32_t id, std::uintptr_t wParam, std::intptr_t lParam) {
    if (!Exists()) return 0;
    Message m{id, wParam, lParam};
    return Dispatch(m);
}

void Control::Post(std::uint32_t id, std::uintptr_t wParam, std::intptr_t lParam) {
    Queue().push_back({Handle(), Message{id, wParam, lParam}});
}

void Control::PaintNow() {
    if (Exists()) Send(WmPaint, 0, 0);
}

namespace {

void EditChanged(Control& edit) {
    Access::NotifyParent(edit, EnChange);
}

void ReplaceSelection(Control& edit, Control::Native& n, std::string_view with) {
    const auto lo = static_cast<std::size_t>(std::min(n.Sel.Start, n.Sel.End));
    const auto hi = static_cast<std::size_t>(std::max(n.Sel.Start, n.Sel.End));
    if (n.Limit > 0 &&
        n.Text.size() - (hi - lo) + with.size() > static_cast<std::size_t>(n.Limit)) {
        return;
    }
    n.Text.replace(lo, hi - lo, with);
    const auto caret = static_cast<std::int32_t>(lo + with.size());
    n.Sel = {caret, caret};
    EditChanged(edit);
}

std::intptr_t EditBehaviour(Control& edit, Control::Native& n, const Message& m) {
    const auto size = static_cast<std::int32_t>(n.Text.size());
    const bool readOnly = (n.Style & EsReadOnly) != 0;
    if (m.Id == WmChar) {
        const auto ch = static_cast<unsigned char>(m.WParam);
        if (readOnly) return 0;
        if (ch == '\b') {
            if (n.Sel.Start == n.Sel.End) {
                if (n.Sel.Start == 0) return 0;
                n.Sel.Start -= 1;
            }
            ReplaceSelection(edit, n, "");
        } else if (ch >= 0x20) {
            const char c = static_cast<char>(ch);
            ReplaceSelection(edit, n, std::string_view(&c, 1));
        }
        return 0;
    }
    if (m.Id == WmPaste) {
        // A single-line control takes the first line of the clipboard text.
        const std::string_view line = std::string_view(clipboard).substr(
            0, clipboard.find_first_of(std::string_view("\r\n\0", 3)));
        if (readOnly || (line.empty() && n.Sel.Start == n.Sel.End)) return 0;
        ReplaceSelection(edit, n, line);
        return 0;
    }
    if (m.Id == WmKeyDown) {
        const std::int32_t caret = std::max(n.Sel.Start, n.Sel.End);
        switch (m.WParam) {
            case VkLeft:
                n.Sel.Start = n.Sel.End = std::max(
                    0, std::min(n.Sel.Start, n.Sel.End) - (n.Sel.Start == n.Sel.End ? 1 : 0));
                break;
            case VkRight:
                n.Sel.Start = n.Sel.End =
                    std::min(size, caret + (n.Sel.Start == n.Sel.End ? 1 : 0));
                break;
            case VkHome:
                n.Sel = {0, 0};
                break;
            case VkEnd:
                n.Sel = {size, size};
                break;
            case VkDelete:
                if (readOnly) break;
                if (n.Sel.Start == n.Sel.End) {
                    if (n.Sel.End >= size) break;
                    n.Sel.End += 1;
                }
                ReplaceSelection(edit, n, "");
                break;
            default:
                break;
        }
    }
    return 0;
}

}  // namespace

std::intptr_t Control::NativeHandling(Message& m) {
    Native& n = *native_;
    if (m.Id == WmPaint) {
        if (OnPaint && (kind_ == Kind::Painted || kind_ == Kind::Form)) {
            Canvas canvas(PaintLog());
            OnPaint(canvas);
        }
        return 0;
    }
    switch (kind_) {
        case Kind::Edit:
            return EditBehaviour(*this, n, m);
        case Kind::Button:
            if (m.Id == WmLButtonDown || (m.Id == WmKeyDown && m.WParam == VkSpace)) {
                n.Pressed = true;
                Focus();
            } else if ((m.Id == WmLButtonUp || (m.Id == WmKeyUp && m.WParam == VkSpace)) &&
                       n.Pressed) {
                n.Pressed = false;
                Access::NotifyParent(*this, BnClicked);
            }
            return 0;
        case Kind::Static:
            if (m.Id == WmLButtonDown && (n.Style & SsNotify) != 0) {
                Access::NotifyParent(*this, StnClicked);
            }
            return 0;
        case Kind::Form:
            if (m.Id == WmClose) {
                SetVisible(false);
                if (static_cast<FormWindow*>(this)->IsMainForm())
                    Application::Instance().Terminate();
            } else if (m.Id == WmActivate) {
                Application::Instance().FormActivated(m.WParam != 0 ? static_cast<FormWindow*>(this)
                                                                    : nullptr);
            }
            return 0;
        case Kind::Painted:
            return 0;
    }
    return 0;
}

void FormWindow::SetIcon(void* icon) {
    icon_ = icon;
}

void FormWindow::SetOpacity(std::uint8_t alpha) {
    opacity_ = alpha;
    if (alpha < 255) SetExStyle(ExStyle() | WsExLayered);
}

void FormWindow::SetWindowState(std::uint8_t state) {
    if (state == 2) {
        SetPosition(0, 0);
        SetSize(screenWidth, screenHeight);
    }
}

Selection EditControl::GetSelection() const {
    const Native& n = Access::N(*this);
    return {std::min(n.Sel.Start, n.Sel.End), std::max(n.Sel.Start, n.Sel.End)};
}

void EditControl::SetSelection(std::int32_t start, std::int32_t end) {
    Native& n = Access::N(*this);
    const auto size = static_cast<std::int32_t>(n.Text.size());
    if (start < 0) start = size;
    if (end < 0) end = size;
    n.Sel = {std::min(start, size), std::min(end, size)};
}

void EditControl::LimitText(std::int32_t maxLength) {
    Access::N(*this).Limit = maxLength > 0 ? maxLength : 0x7FFFFFFE;
}
std::int32_t EditControl::TextLimit() const {
    return Access::N(*this).Limit;
}

void EditControl::SetReadOnly(bool readOnly) {
    Native& n = Access::N(*this);
    n.Style = readOnly ? (n.Style | EsReadOnly) : (n.Style & ~EsReadOnly);
}

void ButtonControl::SetDefault(bool isDefault) {
    FormWindow* form = Form();
    if (isDefault) {
        SetStyle(Style() | BsDefPushButton);
        if (form != nullptr) form->SetDefaultButton(this);
    } else {
        SetStyle(Style() & ~BsDefPushButton);
        if (form != nullptr && form->DefaultButton() == this) form->SetDefaultButton(nullptr);
    }
}

// --- application -------------------------------------------------------------------------

bool Application::ProcessMessages() {
    auto& queue = Queue();
    while (!queue.empty()) {
        const Posted posted = queue.front();
        queue.pop_front();
        if (posted.Handle == nullptr && posted.Msg.Id == WmQuit) {
            terminated_ = true;
            return false;
        }
        if (Control* target = Control::FromHandle(posted.Handle)) {
            Message m = posted.Msg;
            if (m.Id == WmKeyDown || m.Id == WmKeyUp || m.Id == WmChar) {
                if (m.Id == WmKeyDown) {
                    const char ch =
                        backend::TranslatedChar(static_cast<std::uint16_t>(m.WParam), shiftDown);
                    if (ch != 0)
                        queue.push_back(
                            {posted.Handle, Message{WmChar, static_cast<unsigned char>(ch), 1}});
                }
                target->Send(m.Id, m.WParam, m.LParam);
            } else {
                Access::Dispatch(*target, m);
            }
        }
    }
    return true;
}

void Application::Run() {
    running_ = true;
    while (!terminated_) {
        if (!ProcessMessages()) break;
        if (OnIdle) OnIdle();
        if (Queue().empty()) break;
    }
    running_ = false;
}

void Application::Terminate() {
    Queue().push_back({nullptr, Message{WmQuit, 0, 0}});
}

// --- process-wide services ---------------------------------------------------------------

std::string ProgramCommandLine() {
    return commandLine;
}
std::string ProgramArgument(int index) {
    return CommandLineArgument(commandLine, index);
}
void SetProgramCommandLine(std::string line) {
    commandLine = std::move(line);
}

std::int32_t ScreenWidth() {
    return screenWidth;
}
std::int32_t ScreenHeight() {
    return screenHeight;
}
void SetHeadlessScreenSize(std::int32_t width, std::int32_t height) {
    screenWidth = width;
    screenHeight = height;
}

void SetClipboardText(std::string_view text) {
    clipboard = std::string(text);
}

bool InitCommonControlsLibrary() {
    return true;
}

std::uint32_t RegisterMessageName(std::string_view name) {
    static std::unordered_map<std::string, std::uint32_t> names;
    const auto [it, added] =
        names.emplace(std::string(name), 0xC000u + static_cast<std::uint32_t>(names.size()));
    return it->second;
}

void* LoadProgramIcon(std::string_view) {
    return nullptr;
}

}  // namespace vib
