// Where the system's messages enter the window layer, and the window classes of our own.
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/control_kinds.hpp"
#include "platform/win32/native.hpp"
#include "platform/win32/text.hpp"

namespace vib::win32 {

namespace {

// Our windows and their controls, sorted by window. Every message looks its control up here:
// a window property would cost a trip to the system (a server round trip under wine) each time.
using Entry = std::pair<HWND, Control*>;
std::vector<Entry> attached;

auto Find(HWND hwnd) {
    return std::lower_bound(attached.begin(), attached.end(), hwnd,
                            [](const Entry& e, HWND h) { return e.first < h; });
}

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
    const auto at = Find(hwnd);
    return at != attached.end() && at->first == hwnd ? at->second : nullptr;
}

void Attach(HWND hwnd, Control& control) {
    const auto at = Find(hwnd);
    if (at != attached.end() && at->first == hwnd) {
        at->second = &control;
    } else {
        attached.insert(at, {hwnd, &control});
    }
}

void Detach(HWND hwnd) {
    const auto at = Find(hwnd);
    if (at != attached.end() && at->first == hwnd) attached.erase(at);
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
