// The window layer over the system's own windows and controls (byte-string functions
// throughout: texts are Windows-1251).
#include <windows.h>
// After windows.h:
#include <commctrl.h>

#include <algorithm>

#include "platform/application.hpp"
#include "platform/backend.hpp"
#include "platform/canvas.hpp"
#include "platform/constants.hpp"
#include "platform/control.hpp"

namespace vib {

struct Control::Native {
    HWND Hwnd = nullptr;
    WNDPROC Original = nullptr;  // the standard control's own procedure
    bool OwnClass = false;
    HFONT Font = nullptr;
    HBRUSH Brush = nullptr;
    COLORREF BrushColor = 0;

    HBRUSH BrushFor(ColorValue color) {
        const COLORREF rgb = ResolveColor(color);
        if (Brush == nullptr || BrushColor != rgb) {
            if (Brush != nullptr) DeleteObject(Brush);
            Brush = CreateSolidBrush(rgb);
            BrushColor = rgb;
        }
        return Brush;
    }
    void ReleaseGdi() {
        if (Brush != nullptr) DeleteObject(Brush);
        if (Font != nullptr) DeleteObject(Font);
        Brush = nullptr;
        Font = nullptr;
    }
};

namespace {

constexpr const char* kProp = "vibconv.control";
constexpr const char* kFormClass = "vibconvForm";
constexpr const char* kPaintedClass = "vibconvPainted";
UINT_PTR nextId = 100;
std::string commandLineOverride;
bool hasCommandLineOverride = false;

HINSTANCE Module() {
    return GetModuleHandleA(nullptr);
}

Control* ControlOf(HWND hwnd) {
    return static_cast<Control*>(GetPropA(hwnd, kProp));
}

}  // namespace

struct ControlAccessForBackend {
    static std::intptr_t Dispatch(Control& c, Message& m) { return c.Dispatch(m); }
    static Control::Native& N(const Control& c) { return *c.native_; }
    static ColorValue TextColor(const Control& c) { return c.font_.Color; }

    static LRESULT CALLBACK OwnProc(HWND hwnd, UINT id, WPARAM wp, LPARAM lp) {
        Control* c = ControlOf(hwnd);
        if (c == nullptr && id == WM_NCCREATE) {
            const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lp);
            c = static_cast<Control*>(create->lpCreateParams);
            if (c != nullptr) {
                SetPropA(hwnd, kProp, c);
                c->native_->Hwnd = hwnd;
            }
        }
        if (c == nullptr) return DefWindowProcA(hwnd, id, wp, lp);
        Message m{id, wp, lp};
        return c->Dispatch(m);
    }

    static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT id, WPARAM wp, LPARAM lp) {
        Control* c = ControlOf(hwnd);
        if (c == nullptr) return DefWindowProcA(hwnd, id, wp, lp);
        Message m{id, wp, lp};
        return c->Dispatch(m);
    }
};
using Access = ControlAccessForBackend;

namespace {

void RegisterClassesOnce() {
    static const bool done = [] {
        WNDCLASSA form{};
        form.style = CS_DBLCLKS;
        form.lpfnWndProc = &Access::OwnProc;
        form.hInstance = Module();
        form.hIcon = LoadIconA(Module(), "ICON0");  // absent in test programs: no icon
        form.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        form.lpszClassName = kFormClass;
        RegisterClassA(&form);
        WNDCLASSA painted{};
        painted.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
        painted.lpfnWndProc = &Access::OwnProc;
        painted.hInstance = Module();
        painted.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        painted.lpszClassName = kPaintedClass;
        RegisterClassA(&painted);
        return true;
    }();
    (void)done;
}

}  // namespace

namespace backend {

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
    track.hwndTrack = static_cast<HWND>(control.Handle());
    TrackMouseEvent(&track);
}

void Forget(Control& control) {
    Control::Native& n = Access::N(control);
    if (n.Hwnd != nullptr) RemovePropA(n.Hwnd, kProp);
    n.Hwnd = nullptr;
}

void ClickButton(Control& button) {
    button.Send(BM_CLICK, 0, 0);
}

int SystemMessageBox(const MessageBoxRequest& request) {
    HWND owner = request.Owner != nullptr ? static_cast<HWND>(request.Owner->Handle()) : nullptr;
    return MessageBoxA(owner, request.Text.c_str(), request.Caption.c_str(), request.Flags);
}

int QueryScreenPixelsPerInch() {
    HDC screen = GetDC(nullptr);
    const int pixels = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return pixels;
}

}  // namespace backend

Control::Control(Control* parent, const CreateParams& params)
    : kind_(params.ControlKind), parent_(parent), givesUpKeys_(params.GivesUpKeys) {
    native_ = std::make_unique<Native>();
    color_ = kind_ == Kind::Edit ? WindowBackgroundColor
             : parent != nullptr ? parent->color_
                                 : ButtonFaceColor;
    if (parent != nullptr) {
        font_ = parent->font_;
        parent->children_.push_back(this);
    }
    RegisterClassesOnce();
    const char* className = nullptr;
    switch (kind_) {
        case Kind::Form:
            className = kFormClass;
            break;
        case Kind::Painted:
            className = kPaintedClass;
            break;
        case Kind::Edit:
            className = "EDIT";
            break;
        case Kind::Button:
            className = "BUTTON";
            break;
        case Kind::Static:
            className = "STATIC";
            break;
    }
    native_->OwnClass = kind_ == Kind::Form || kind_ == Kind::Painted;
    HWND parentWindow = parent != nullptr ? parent->native_->Hwnd : nullptr;
    HMENU id = parent != nullptr ? reinterpret_cast<HMENU>(nextId++) : nullptr;
    const Bounds& b = params.Initial;
    HWND hwnd = CreateWindowExA(params.ExStyle, className, params.Text.c_str(), params.Style,
                                b.Left, b.Top, b.Width, b.Height, parentWindow, id, Module(),
                                native_->OwnClass ? this : nullptr);
    if (hwnd != nullptr && !native_->OwnClass) {
        native_->Hwnd = hwnd;
        SetPropA(hwnd, kProp, this);
        native_->Original = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(
            hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Access::SubclassProc)));
    }
    if (params.AlwaysSunken) {
        sunken_ = true;
    } else if (params.AsksSunken && (parent == nullptr || parent->wantSunken_)) {
        ApplyLook(true);
    }
}

Control::~Control() {
    if (Exists()) DestroyWindow(native_->Hwnd);
    native_->ReleaseGdi();
    for (Control* child : children_) child->parent_ = nullptr;
    if (parent_ != nullptr) {
        auto& list = parent_->children_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
}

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
    return handle != nullptr ? ControlOf(static_cast<HWND>(handle)) : nullptr;
}

Bounds Control::GetBounds() const {
    if (!Exists()) return {};
    RECT r{};
    GetWindowRect(native_->Hwnd, &r);
    if ((GetWindowLongA(native_->Hwnd, GWL_STYLE) & WS_CHILD) != 0) {
        MapWindowPoints(HWND_DESKTOP, GetParent(native_->Hwnd), reinterpret_cast<POINT*>(&r), 2);
    }
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

void Control::SetPosition(std::int32_t left, std::int32_t top) {
    if (Exists()) {
        SetWindowPos(native_->Hwnd, nullptr, left, top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void Control::SetSize(std::int32_t width, std::int32_t height) {
    if (Exists()) {
        SetWindowPos(native_->Hwnd, nullptr, 0, 0, width, height,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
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
    return Exists() ? static_cast<std::uint32_t>(GetWindowLongA(native_->Hwnd, GWL_STYLE)) : 0;
}
std::uint32_t Control::ExStyle() const {
    return Exists() ? static_cast<std::uint32_t>(GetWindowLongA(native_->Hwnd, GWL_EXSTYLE)) : 0;
}

void Control::SetStyle(std::uint32_t style) {
    if (!Exists() || style == Style()) return;
    SetWindowLongA(native_->Hwnd, GWL_STYLE, static_cast<LONG>(style));
    SetWindowPos(native_->Hwnd, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void Control::SetExStyle(std::uint32_t exStyle) {
    if (!Exists() || exStyle == ExStyle()) return;
    SetWindowLongA(native_->Hwnd, GWL_EXSTYLE, static_cast<LONG>(exStyle));
    SetWindowPos(native_->Hwnd, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

std::string Control::Text() const {
    if (!Exists()) return {};
    const int length = GetWindowTextLengthA(native_->Hwnd);
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    const int got = GetWindowTextA(native_->Hwnd, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(std::max(got, 0)));
    return text;
}

void Control::SetText(std::string_view text) {
    if (Exists()) SetWindowTextA(native_->Hwnd, std::string(text).c_str());
}

TextSize Control::MeasureText(std::string_view text) const {
    if (!Exists()) return {};
    HDC dc = GetDC(native_->Hwnd);
    HFONT font = native_->Font;
    if (font == nullptr)
        font = reinterpret_cast<HFONT>(SendMessageA(native_->Hwnd, WM_GETFONT, 0, 0));
    HGDIOBJ old = font != nullptr ? SelectObject(dc, font) : nullptr;
    SIZE size{};
    GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &size);
    if (old != nullptr) SelectObject(dc, old);
    ReleaseDC(native_->Hwnd, dc);
    return {size.cx, size.cy};
}

void Control::SetColor(ColorValue color) {
    color_ = color;
    Invalidate();
}

void Control::SetFont(const TFontRec& font) {
    font_ = font;
    if (!Exists()) return;
    const FontDesc desc = DescribeFont(font, ScreenPixelsPerInch());
    LOGFONTA log{};
    log.lfHeight = desc.Height;
    log.lfWeight = desc.Weight;
    log.lfItalic = desc.Italic ? 1 : 0;
    log.lfUnderline = desc.Underline ? 1 : 0;
    log.lfStrikeOut = desc.StrikeOut ? 1 : 0;
    log.lfCharSet = desc.Charset;
    desc.Face.copy(log.lfFaceName, sizeof(log.lfFaceName) - 1);
    HFONT created = CreateFontIndirectA(&log);
    if (created == nullptr) return;
    SendMessageA(native_->Hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(created), TRUE);
    if (native_->Font != nullptr) DeleteObject(native_->Font);
    native_->Font = created;
    Invalidate();
}

FontDesc Control::SystemFont() const {
    FontDesc desc;
    if (native_->Font == nullptr) return desc;
    LOGFONTA log{};
    if (GetObjectA(native_->Font, sizeof(log), &log) == 0) return desc;
    desc.Height = log.lfHeight;
    desc.Weight = log.lfWeight;
    desc.Italic = log.lfItalic != 0;
    desc.Underline = log.lfUnderline != 0;
    desc.StrikeOut = log.lfStrikeOut != 0;
    desc.Charset = log.lfCharSet;
    desc.Face = log.lfFaceName;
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
    if (Exists()) EnableWindow(native_->Hwnd, enabled ? TRUE : FALSE);
}

void Control::BringToTopHidden() {
    if (Exists()) SetWindowPos(native_->Hwnd, HWND_TOP, 0, 0, 0, 0, 0x293);
}

void Control::SetCursorId(std::int32_t cursorId) {
    cursorId_ = cursorId;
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
    if (Exists()) InvalidateRect(native_->Hwnd, nullptr, TRUE);
}

void Control::Capture() {
    if (Exists()) SetCapture(native_->Hwnd);
}

void Control::ReleaseCapture() {
    if (Exists() && GetCapture() == native_->Hwnd) ::ReleaseCapture();
}

std::intptr_t Control::Send(std::uint32_t id, std::uintptr_t wParam, std::intptr_t lParam) {
    if (!Exists()) return 0;
    return SendMessageA(native_->Hwnd, id, wParam, lParam);
}

void Control::Post(std::uint32_t id, std::uintptr_t wParam, std::intptr_t lParam) {
    if (Exists()) PostMessageA(native_->Hwnd, id, wParam, lParam);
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
                PAINTSTRUCT ps{};
                HDC dc = BeginPaint(hwnd, &ps);
                if (OnPaint) {
                    Canvas canvas(dc, PaintLog());
                    OnPaint(canvas);
                }
                EndPaint(hwnd, &ps);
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
                SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(cursorId_)));
                return TRUE;
            }
            break;
        default:
            break;
    }
    if (n.Original != nullptr) return CallWindowProcA(n.Original, hwnd, m.Id, m.WParam, m.LParam);
    return DefWindowProcA(hwnd, m.Id, m.WParam, m.LParam);
}

FormWindow::FormWindow(std::string_view title)
    : Control(nullptr,
              CreateParams{Kind::Form, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                           WS_EX_CONTROLPARENT, std::string(title), Bounds{0, 0, 320, 240}, false,
                           false, 0}) {
    MarkSunken(true);
    Application::Instance().FormCreated(*this);
}

FormWindow::~FormWindow() {
    if (Exists()) Destroy();
    Application::Instance().FormDestroyed(*this);
}

void FormWindow::SetIcon(void* icon) {
    icon_ = icon;
    if (!Exists()) return;
    HWND hwnd = static_cast<HWND>(Handle());
    SendMessageA(hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    SendMessageA(hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
}

void FormWindow::SetOpacity(std::uint8_t alpha) {
    opacity_ = alpha;
    if (alpha == 255 || !Exists()) return;
    using SetLayered = BOOL(WINAPI*)(HWND, COLORREF, BYTE, DWORD);
    HMODULE user = GetModuleHandleA("User32");
    const auto setLayered = user == nullptr
                                ? nullptr
                                : reinterpret_cast<SetLayered>(reinterpret_cast<void*>(
                                      GetProcAddress(user, "SetLayeredWindowAttributes")));
    if (setLayered == nullptr) return;
    SetExStyle(ExStyle() | WS_EX_LAYERED);
    setLayered(static_cast<HWND>(Handle()), 0, alpha, LWA_ALPHA);
}

void FormWindow::SetWindowState(std::uint8_t state) {
    if (!Exists()) return;
    if (state == 1) ShowWindow(static_cast<HWND>(Handle()), SW_MINIMIZE);
    if (state == 2) ShowWindow(static_cast<HWND>(Handle()), SW_MAXIMIZE);
}

EditControl::EditControl(Control& parent, std::uint32_t style, Bounds initial)
    : Control(&parent, CreateParams{Kind::Edit,
                                    style,
                                    0,
                                    {},
                                    initial,
                                    true,
                                    false,
                                    static_cast<std::uint8_t>(NavTab | NavUpDown | NavPages)}) {}

Selection EditControl::GetSelection() const {
    DWORD start = 0, end = 0;
    if (Exists()) {
        SendMessageA(static_cast<HWND>(Handle()), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                     reinterpret_cast<LPARAM>(&end));
    }
    return {static_cast<std::int32_t>(start), static_cast<std::int32_t>(end)};
}

void EditControl::SetSelection(std::int32_t start, std::int32_t end) {
    if (Exists())
        SendMessageA(static_cast<HWND>(Handle()), EM_SETSEL, static_cast<WPARAM>(start), end);
}

void EditControl::LimitText(std::int32_t maxLength) {
    if (Exists())
        SendMessageA(static_cast<HWND>(Handle()), EM_LIMITTEXT, static_cast<WPARAM>(maxLength), 0);
}

std::int32_t EditControl::TextLimit() const {
    if (!Exists()) return 0;
    return static_cast<std::int32_t>(
        SendMessageA(static_cast<HWND>(Handle()), EM_GETLIMITTEXT, 0, 0));
}

void EditControl::SetReadOnly(bool readOnly) {
    if (Exists())
        SendMessageA(static_cast<HWND>(Handle()), EM_SETREADONLY, readOnly ? TRUE : FALSE, 0);
}

ButtonControl::ButtonControl(Control& parent, std::string_view caption, std::uint32_t style,
                             Bounds initial)
    : Control(&parent, CreateParams{Kind::Button, style, 0, std::string(caption), initial, false,
                                    true, NavAll}) {}

void ButtonControl::SetDefault(bool isDefault) {
    FormWindow* form = Form();
    const std::uint32_t style = isDefault
                                    ? (Style() | BS_DEFPUSHBUTTON)
                                    : (Style() & ~static_cast<std::uint32_t>(BS_DEFPUSHBUTTON));
    if (Exists()) SendMessageA(static_cast<HWND>(Handle()), BM_SETSTYLE, style & 0xFFFF, TRUE);
    if (form == nullptr) return;
    if (isDefault) {
        form->SetDefaultButton(this);
    } else if (form->DefaultButton() == this) {
        form->SetDefaultButton(nullptr);
    }
}

StaticControl::StaticControl(Control& parent, std::string_view text, std::uint32_t style,
                             Bounds initial)
    : Control(&parent,
              CreateParams{Kind::Static, style, 0, std::string(text), initial, false, false, 0}) {}

PaintedControl::PaintedControl(Control& parent, Bounds initial)
    : Control(&parent,
              CreateParams{Kind::Painted, WS_CHILD | WS_VISIBLE, 0, {}, initial, false, false, 0}) {
}

// --- application -------------------------------------------------------------------------

bool Application::ProcessMessages() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            terminated_ = true;
            return false;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return true;
}

void Application::Run() {
    running_ = true;
    while (!terminated_) {
        WaitMessage();
        if (!ProcessMessages()) break;
        if (OnIdle) OnIdle();
    }
    running_ = false;
}

void Application::Terminate() {
    PostQuitMessage(0);
}

// --- process-wide services ---------------------------------------------------------------

std::string ProgramArgument(int index) {
    return CommandLineArgument(hasCommandLineOverride ? commandLineOverride : GetCommandLineA(),
                               index);
}

void SetProgramCommandLine(std::string commandLine) {
    commandLineOverride = std::move(commandLine);
    hasCommandLineOverride = true;
}

std::int32_t ScreenWidth() {
    return GetSystemMetrics(SM_CXSCREEN);
}
std::int32_t ScreenHeight() {
    return GetSystemMetrics(SM_CYSCREEN);
}
void SetHeadlessScreenSize(std::int32_t, std::int32_t) {}

bool InitCommonControlsLibrary() {
    InitCommonControls();
    static HMODULE library = LoadLibraryA("comctl32.dll");
    if (library == nullptr) return false;
    using InitEx = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
    const auto initEx = reinterpret_cast<InitEx>(
        reinterpret_cast<void*>(GetProcAddress(library, "InitCommonControlsEx")));
    if (initEx == nullptr) return false;
    INITCOMMONCONTROLSEX classes{};
    classes.dwSize = 8;
    classes.dwICC = 0xFF;
    initEx(&classes);
    return true;
}

std::uint32_t RegisterMessageName(std::string_view name) {
    return RegisterWindowMessageA(std::string(name).c_str());
}

void* LoadProgramIcon(std::string_view name) {
    return LoadIconA(Module(), std::string(name).c_str());
}

}  // namespace vib
