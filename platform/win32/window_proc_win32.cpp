// Where the system's messages enter the window layer, and the window classes of our own.
#include "platform/control_kinds.hpp"
#include "platform/win32/native.hpp"
#include "platform/win32/text.hpp"

namespace vib::win32 {

namespace {

constexpr const wchar_t* kControlProperty = L"vibconv.control";

LRESULT Enter(Control& control, UINT id, WPARAM wp, LPARAM lp) {
    Message m{id, id == WM_CHAR ? CharFromSystem(wp) : wp, lp};
    return Access::Dispatch(control, m);
}

void RegisterOwnClass(ControlKind kind, UINT style, HICON icon) {
    const std::wstring name = Wide(TraitsOf(kind).ClassName);
    WNDCLASSW cls{};
    cls.style = style;
    cls.lpfnWndProc = &OwnClassProc;
    cls.hInstance = Module();
    cls.hIcon = icon;
    cls.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    cls.lpszClassName = name.c_str();
    RegisterClassW(&cls);
}

}  // namespace

HINSTANCE Module() {
    return GetModuleHandleW(nullptr);
}

Control* ControlOf(HWND hwnd) {
    return static_cast<Control*>(GetPropW(hwnd, kControlProperty));
}

void Attach(HWND hwnd, Control& control) {
    SetPropW(hwnd, kControlProperty, &control);
}

void Detach(HWND hwnd) {
    RemovePropW(hwnd, kControlProperty);
}

LRESULT CALLBACK OwnClassProc(HWND hwnd, UINT id, WPARAM wp, LPARAM lp) {
    Control* c = ControlOf(hwnd);
    if (c == nullptr && id == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lp);
        c = static_cast<Control*>(create->lpCreateParams);
        if (c != nullptr) {
            Attach(hwnd, *c);
            Access::N(*c).Hwnd = hwnd;
        }
    }
    if (c == nullptr) return DefWindowProcW(hwnd, id, wp, lp);
    return Enter(*c, id, wp, lp);
}

LRESULT CALLBACK SubclassProc(HWND hwnd, UINT id, WPARAM wp, LPARAM lp) {
    Control* c = ControlOf(hwnd);
    if (c == nullptr) return DefWindowProcW(hwnd, id, wp, lp);
    return Enter(*c, id, wp, lp);
}

void RegisterOwnClasses() {
    static const bool done = [] {
        // The icon is absent in test programs: their forms have none.
        RegisterOwnClass(ControlKind::Form, CS_DBLCLKS, LoadIconW(Module(), L"ICON0"));
        RegisterOwnClass(ControlKind::Painted, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, nullptr);
        return true;
    }();
    (void)done;
}

}  // namespace vib::win32
