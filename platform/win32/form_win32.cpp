// Top-level forms: icon, opacity and window state.
#include "platform/win32/native.hpp"

namespace vib {

void FormWindow::SetIcon(void* icon) {
    icon_ = icon;
    if (!Exists()) return;
    HWND hwnd = win32::HwndOf(*this);
    SendMessageW(hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    SendMessageW(hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
}

void FormWindow::SetOpacity(std::uint8_t alpha) {
    opacity_ = alpha;
    if (alpha == 255 || !Exists()) return;
    // Looked up when needed: older systems have no layered windows.
    using SetLayered = BOOL(WINAPI*)(HWND, COLORREF, BYTE, DWORD);
    HMODULE user = GetModuleHandleW(L"User32");
    const auto setLayered = user == nullptr
                                ? nullptr
                                : reinterpret_cast<SetLayered>(reinterpret_cast<void*>(
                                      GetProcAddress(user, "SetLayeredWindowAttributes")));
    if (setLayered == nullptr) return;
    SetExStyle(ExStyle() | WS_EX_LAYERED);
    setLayered(win32::HwndOf(*this), 0, alpha, LWA_ALPHA);
}

void FormWindow::SetWindowState(std::uint8_t state) {
    if (!Exists()) return;
    if (state == 1) ShowWindow(win32::HwndOf(*this), SW_MINIMIZE);
    if (state == 2) ShowWindow(win32::HwndOf(*this), SW_MAXIMIZE);
}

}  // namespace vib
