// The control base over a native window: geometry, styles, text, font, visibility, focus,
// messages, and what the control's window does by itself.
#include <algorithm>
#include <iterator>

#include "platform/application.hpp"
#include "platform/backend.hpp"
#include "platform/canvas.hpp"
#include "platform/control_kinds.hpp"
#include "platform/win32/native.hpp"
#include "platform/win32/text.hpp"

namespace vib {

using win32::HwndOf;
using win32::Narrow;
using win32::Wide;

HBRUSH Control::Native::BrushFor(ColorValue color) {
    const COLORREF rgb = ResolveColor(color);
    if (Brush == nullptr || BrushColor != rgb) {
        Brush = gdi::SharedBrush(rgb);
        BrushColor = rgb;
    }
    return static_cast<HBRUSH>(Brush.get());
}

void Control::NativeDeleter::operator()(Native* native) const {
    delete native;
}

namespace {

// Child windows tell their parent which of them speaks by this number.
UINT_PTR nextId = 100;

void FrameChanged(HWND hwnd) {
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// Style bits that leave the frame and the client area as they are: the system needs no
// new frame for them. A control's own low word may change its look, so a shown one repaints.
constexpr DWORD kStyleOutsideFrame =
    WS_VISIBLE | WS_DISABLED | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | 0xFFFF;
constexpr DWORD kChildStyleOutsideFrame = kStyleOutsideFrame | WS_GROUP | WS_TABSTOP;
constexpr DWORD kExStyleOutsideFrame = WS_EX_NOPARENTNOTIFY | WS_EX_ACCEPTFILES |
                                       WS_EX_TRANSPARENT | WS_EX_CONTROLPARENT | WS_EX_LAYERED;

void StyleChanged(HWND hwnd, DWORD changed, DWORD outsideFrame) {
    if ((changed & ~outsideFrame) != 0) {
        FrameChanged(hwnd);
    } else if (IsWindowVisible(hwnd)) {
        InvalidateRect(hwnd, nullptr, TRUE);
    }
}

}  // namespace

namespace backend {

void CreateNative(Control& control, const NativeRequest& request) {
    auto* n = new Control::Native;
    Access::SetNative(control, n);
    n->OwnClass = request.OwnClass;
    if (request.OwnClass) win32::RegisterOwnClasses();
    Control* parent = control.Parent();
    HWND parentWindow = parent != nullptr ? HwndOf(*parent) : nullptr;
    HMENU id = parent != nullptr ? reinterpret_cast<HMENU>(nextId++) : nullptr;
    const Bounds& b = request.Initial;
    // Our own classes learn their control with WM_NCCREATE (see OwnClassProc).
    HWND hwnd =
        CreateWindowExW(request.ExStyle, Wide(request.ClassName).c_str(),
                        Wide(request.Text).c_str(), request.Style, b.Left, b.Top, b.Width, b.Height,
                        parentWindow, id, win32::Module(), request.OwnClass ? &control : nullptr);
    if (hwnd != nullptr && !request.OwnClass) {
        n->Hwnd = hwnd;
        win32::Attach(hwnd, control);
        n->Original = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
            hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&win32::SubclassProc)));
    }
}

bool ReadPositionChange(const Message& message, PositionChange& change) {
    const auto* pos = reinterpret_cast<const WINDOWPOS*>(message.LParam);
    if (pos == nullptr) return false;
    change.Proposed = {pos->x, pos->y, pos->cx, pos->cy};
    change.Moves = (pos->flags & SWP_NOMOVE) == 0;
    change.Sizes = (pos->flags & SWP_NOSIZE) == 0;
    return true;
}

void WritePositionChange(Message& message, const PositionChange& change) {
    auto* pos = reinterpret_cast<WINDOWPOS*>(message.LParam);
    if (pos == nullptr) return;
    pos->x = change.Proposed.Left;
    pos->y = change.Proposed.Top;
    pos->cx = change.Proposed.Width;
    pos->cy = change.Proposed.Height;
}

bool ShiftDown() {
    return GetKeyState(VK_SHIFT) < 0;
}

void SetShiftDown(bool down) {
    BYTE state[256];
    if (!GetKeyboardState(state)) return;
    state[VK_SHIFT] = down ? 0x80 : 0;
    state[VK_LSHIFT] = down ? 0x80 : 0;
    SetKeyboardState(state);
}

void TrackMouseLeave(Control& control) {
    TRACKMOUSEEVENT track{};
    track.cbSize = sizeof(track);
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = HwndOf(control);
    TrackMouseEvent(&track);
}

void Forget(Control& control) {
    Control::Native& n = Access::N(control);
    if (n.Hwnd != nullptr) win32::Detach(n.Hwnd);
    n.Hwnd = nullptr;
}

void ReleaseNative(Control& control) {
    // The window goes first: its font and brush (in the native part) must outlive it.
    HWND hwnd = HwndOf(control);
    if (hwnd != nullptr) DestroyWindow(hwnd);
    // Should the window outlive this (a failed destroy), nothing may find the control by it.
    hwnd = HwndOf(control);
    if (hwnd != nullptr) win32::Detach(hwnd);
}

void ClickButton(Control& button) {
    button.Send(BM_CLICK, 0, 0);
}

}  // namespace backend

bool Control::Exists() const {
    return native_->Hwnd != nullptr;
}
void Control::Destroy() {
    if (Exists()) DestroyWindow(native_->Hwnd);
}
void* Control::Handle() const {
    return native_->Hwnd;
}
Control* Control::FromHandle(void* handle) {
    return handle != nullptr ? win32::ControlOf(static_cast<HWND>(handle)) : nullptr;
}

Bounds Control::GetBounds() const {
    if (!Exists()) return {};
    RECT r{};
    GetWindowRect(native_->Hwnd, &r);
    if ((GetWindowLongW(native_->Hwnd, GWL_STYLE) & WS_CHILD) != 0) {
        MapWindowPoints(HWND_DESKTOP, GetParent(native_->Hwnd), reinterpret_cast<POINT*>(&r), 2);
    }
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

// A move or resize to where the control already is does nothing (the system would still
// go through the whole change), as in the headless backend.
void Control::SetBounds(const Bounds& bounds) {
    if (!Exists()) return;
    const Bounds now = GetBounds();
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    if (bounds.Left == now.Left && bounds.Top == now.Top) flags |= SWP_NOMOVE;
    if (bounds.Width == now.Width && bounds.Height == now.Height) flags |= SWP_NOSIZE;
    if ((flags & SWP_NOMOVE) != 0 && (flags & SWP_NOSIZE) != 0) return;
    SetWindowPos(native_->Hwnd, nullptr, bounds.Left, bounds.Top, bounds.Width, bounds.Height,
                 flags);
}

TextSize Control::ClientSize() const {
    RECT r{};
    if (Exists()) GetClientRect(native_->Hwnd, &r);
    return {r.right - r.left, r.bottom - r.top};
}

void Control::SetClientSize(std::int32_t width, std::int32_t height) {
    if (!Exists()) return;
    const Bounds outer = GetBounds();
    const TextSize inner = ClientSize();
    SetSize(width + outer.Width - inner.Width, height + outer.Height - inner.Height);
}

std::uint32_t Control::Style() const {
    return Exists() ? static_cast<std::uint32_t>(GetWindowLongW(native_->Hwnd, GWL_STYLE)) : 0;
}
std::uint32_t Control::ExStyle() const {
    return Exists() ? static_cast<std::uint32_t>(GetWindowLongW(native_->Hwnd, GWL_EXSTYLE)) : 0;
}

void Control::SetStyle(std::uint32_t style) {
    const std::uint32_t old = Style();
    if (!Exists() || style == old) return;
    SetWindowLongW(native_->Hwnd, GWL_STYLE, static_cast<LONG>(style));
    StyleChanged(native_->Hwnd, style ^ old,
                 (old & WS_CHILD) != 0 ? kChildStyleOutsideFrame : kStyleOutsideFrame);
}

void Control::SetExStyle(std::uint32_t exStyle) {
    const std::uint32_t old = ExStyle();
    if (!Exists() || exStyle == old) return;
    SetWindowLongW(native_->Hwnd, GWL_EXSTYLE, static_cast<LONG>(exStyle));
    StyleChanged(native_->Hwnd, exStyle ^ old, kExStyleOutsideFrame);
}

std::string Control::Text() const {
    if (!Exists()) return {};
    const int length = GetWindowTextLengthW(native_->Hwnd);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int got = GetWindowTextW(native_->Hwnd, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(std::max(got, 0)));
    return Narrow(text);
}

void Control::SetText(std::string_view text) {
    if (Exists()) SetWindowTextW(native_->Hwnd, Wide(text).c_str());
}

TextSize Control::MeasureText(std::string_view text) const {
    if (!Exists()) return {};
    auto font = static_cast<HFONT>(native_->Font.get());
    if (font == nullptr)
        font = reinterpret_cast<HFONT>(SendMessageW(native_->Hwnd, WM_GETFONT, 0, 0));
    const gdi::WindowDc dc(native_->Hwnd);
    const gdi::Selected selected(dc.Get(), font);
    const std::wstring wide = Wide(text);
    SIZE size{};
    GetTextExtentPoint32W(dc.Get(), wide.data(), static_cast<int>(wide.size()), &size);
    return {size.cx, size.cy};
}

void Control::SetFont(const TFontRec& font) {
    font_ = font;
    if (!Exists()) return;
    SharedGdiObject shared =
        gdi::SharedFont(gdi::LogFontOf(DescribeFont(font, ScreenPixelsPerInch())));
    if (shared == nullptr) return;
    // A window not on screen yet is painted whole when it shows.
    const BOOL redraw = IsWindowVisible(native_->Hwnd);
    SendMessageW(native_->Hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(shared.get()), redraw);
    native_->Font = std::move(shared);  // the one it replaces is no longer in use here
    Invalidate();
}

FontDesc Control::SystemFont() const {
    FontDesc desc;
    if (native_->Font == nullptr) return desc;
    LOGFONTW log{};
    if (GetObjectW(native_->Font.get(), sizeof(log), &log) == 0) return desc;
    desc.Height = log.lfHeight;
    desc.Weight = log.lfWeight;
    desc.Italic = log.lfItalic != 0;
    desc.Underline = log.lfUnderline != 0;
    desc.StrikeOut = log.lfStrikeOut != 0;
    desc.Charset = log.lfCharSet;
    desc.Face = Narrow(log.lfFaceName);
    return desc;
}

bool Control::Visible() const {
    return (Style() & WS_VISIBLE) != 0;
}

void Control::SetVisible(bool visible) {
    if (!Exists() || visible == Visible()) return;
    ShowWindow(native_->Hwnd, visible ? SW_SHOW : SW_HIDE);
}

bool Control::Enabled() const {
    return Exists() && IsWindowEnabled(native_->Hwnd) != 0;
}

void Control::SetEnabled(bool enabled) {
    // The system would go through the change even when the state stays.
    if (Exists() && Enabled() != enabled) EnableWindow(native_->Hwnd, enabled ? TRUE : FALSE);
}

void Control::BringToTopHidden() {
    if (Exists()) SetWindowPos(native_->Hwnd, HWND_TOP, 0, 0, 0, 0, 0x293);
}

void Control::Focus() {
    if (Exists()) SetFocus(native_->Hwnd);
}

bool Control::Focused() const {
    return Exists() && GetFocus() == native_->Hwnd;
}
Control* Control::FocusedControl() {
    return FromHandle(GetFocus());
}

void Control::Invalidate() {
    ++invalidations_;
    // A window not on screen has nothing to repaint; showing it paints it whole.
    if (Exists() && IsWindowVisible(native_->Hwnd)) InvalidateRect(native_->Hwnd, nullptr, TRUE);
}

void Control::Capture() {
    if (Exists()) SetCapture(native_->Hwnd);
}

void Control::ReleaseCapture() {
    if (Exists() && GetCapture() == native_->Hwnd) ::ReleaseCapture();
}

// Characters inside the program are Windows-1251 bytes: they cross here like any text.
std::intptr_t Control::Send(std::uint32_t id, std::uintptr_t wParam, std::intptr_t lParam) {
    if (!Exists()) return 0;
    return SendMessageW(native_->Hwnd, id, id == WM_CHAR ? win32::CharToSystem(wParam) : wParam,
                        lParam);
}

void Control::Post(std::uint32_t id, std::uintptr_t wParam, std::intptr_t lParam) {
    if (Exists())
        PostMessageW(native_->Hwnd, id, id == WM_CHAR ? win32::CharToSystem(wParam) : wParam,
                     lParam);
}

void Control::PaintNow() {
    if (Exists())
        RedrawWindow(native_->Hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

std::intptr_t Control::NativeHandling(Message& m) {
    Native& n = *native_;
    HWND hwnd = n.Hwnd;
    if (hwnd == nullptr) return 0;
    switch (m.Id) {
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN: {
            Control* child = FromHandle(reinterpret_cast<void*>(m.LParam));
            if (child != nullptr && child != this) {
                HDC dc = reinterpret_cast<HDC>(m.WParam);
                SetTextColor(dc, ResolveColor(Access::TextColor(*child)));
                SetBkColor(dc, ResolveColor(child->Color()));
                return reinterpret_cast<std::intptr_t>(Access::N(*child).BrushFor(child->Color()));
            }
            break;
        }
        case WM_ERASEBKGND:
            if (n.OwnClass) {
                RECT r{};
                GetClientRect(hwnd, &r);
                FillRect(reinterpret_cast<HDC>(m.WParam), &r, n.BrushFor(color_));
                return 1;
            }
            break;
        case WM_PAINT:
            if (n.OwnClass) {
                const gdi::PaintDc dc(hwnd);
                if (OnPaint) {
                    Canvas canvas(dc.Get(), PaintLog());
                    OnPaint(canvas);
                }
                return 0;
            }
            break;
        case WM_CLOSE:
            if (kind_ == Kind::Form) {
                ShowWindow(hwnd, SW_HIDE);
                if (static_cast<FormWindow*>(this)->IsMainForm())
                    Application::Instance().Terminate();
                return 0;
            }
            break;
        case WM_ACTIVATE:
            if (kind_ == Kind::Form) {
                Application::Instance().FormActivated(
                    LOWORD(m.WParam) != WA_INACTIVE ? static_cast<FormWindow*>(this) : nullptr);
            }
            break;
        case WM_SETCURSOR:
            if (cursorId_ != 0 && LOWORD(m.LParam) == HTCLIENT) {
                SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(cursorId_)));
                return TRUE;
            }
            break;
        default:
            break;
    }
    const WPARAM wp = m.Id == WM_CHAR ? win32::CharToSystem(m.WParam) : m.WParam;
    if (n.Original != nullptr) return CallWindowProcW(n.Original, hwnd, m.Id, wp, m.LParam);
    return DefWindowProcW(hwnd, m.Id, wp, m.LParam);
}

}  // namespace vib
