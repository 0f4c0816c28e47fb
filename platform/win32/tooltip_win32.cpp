#include <windows.h>
// After windows.h:
#include <commctrl.h>

#include <iterator>
#include <string>

#include "platform/control.hpp"
#include "platform/tooltip.hpp"
#include "platform/win32/gdi.hpp"
#include "platform/win32/text.hpp"

namespace vib {

namespace {

HWND Window(void* handle) {
    return static_cast<HWND>(handle);
}

TOOLINFOW ToolOf(HWND owner) {
    TOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.uFlags = TooltipToolFlags;
    tool.hwnd = owner;
    tool.uId = reinterpret_cast<UINT_PTR>(owner);
    return tool;
}

HFONT MakeFont(const TFontRec& font) {
    const LOGFONTW logFont = gdi::LogFontOf(DescribeFont(font, ScreenPixelsPerInch()));
    return CreateFontIndirectW(&logFont);
}

}  // namespace

Tooltip::Tooltip(Control& owner, const TooltipLook& look)
    : owner_(owner), look_(look), style_(TooltipStyle | (look.Balloon ? TooltipBalloonStyle : 0u)) {
    HWND ownerWindow = static_cast<HWND>(owner.Handle());
    if (ownerWindow == nullptr) {
        return;
    }
    window_ = CreateWindowExW(TooltipExStyle, TOOLTIPS_CLASSW, nullptr, style_, CW_USEDEFAULT,
                              CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, ownerWindow, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    if (window_ == nullptr) {
        return;
    }
    font_.reset(MakeFont(look.Font));
    if (font_ != nullptr) {
        SendMessageW(Window(window_), WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    }
    SetWindowPos(Window(window_), HWND_TOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    TOOLINFOW tool = ToolOf(ownerWindow);
    wchar_t noText[] = L"";
    tool.lpszText = noText;
    SendMessageW(Window(window_), TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    SendMessageW(Window(window_), TTM_SETTIPTEXTCOLOR, ResolveColor(look.Font.Color), 0);
    SendMessageW(Window(window_), TTM_SETTIPBKCOLOR, ResolveColor(look.Background), 0);
    SendMessageW(Window(window_), TTM_SETDELAYTIME, TTDT_INITIAL, MAKELPARAM(look.InitialDelay, 0));
    SendMessageW(Window(window_), TTM_SETDELAYTIME, TTDT_AUTOPOP, MAKELPARAM(look.DisplayTime, 0));
    RECT margins{look.Margin, look.Margin, look.Margin, look.Margin};
    SendMessageW(Window(window_), TTM_SETMARGIN, 0, reinterpret_cast<LPARAM>(&margins));
}

// The window goes before its font (font_ is released after this body).
Tooltip::~Tooltip() {
    if (window_ != nullptr) {
        if (HWND ownerWindow = static_cast<HWND>(owner_.Handle());
            ownerWindow != nullptr && IsWindow(ownerWindow)) {
            TOOLINFOW tool = ToolOf(ownerWindow);
            SendMessageW(Window(window_), TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
        }
        DestroyWindow(Window(window_));
    }
}

void Tooltip::SetText(std::string_view text) {
    text_ = text;
    if (window_ == nullptr) {
        return;
    }
    std::wstring wide = win32::Wide(text_);
    TOOLINFOW tool = ToolOf(static_cast<HWND>(owner_.Handle()));
    tool.lpszText = wide.data();
    SendMessageW(Window(window_), TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

void Tooltip::SetTitle(std::string_view title) {
    title_ = title;
    if (window_ != nullptr) {
        const std::wstring wide = win32::Wide(title_);
        SendMessageW(Window(window_), TTM_SETTITLEW, TTI_NONE,
                     reinterpret_cast<LPARAM>(wide.c_str()));
    }
}

void Tooltip::TrackActivate(bool show) {
    tracking_ = show;
    if (window_ != nullptr) {
        TOOLINFOW tool = ToolOf(static_cast<HWND>(owner_.Handle()));
        SendMessageW(Window(window_), TTM_TRACKACTIVATE, show ? TRUE : FALSE,
                     reinterpret_cast<LPARAM>(&tool));
    }
}

void Tooltip::TrackPosition(std::int32_t x, std::int32_t y) {
    if (window_ != nullptr) {
        SendMessageW(Window(window_), TTM_TRACKPOSITION, 0, MAKELPARAM(x, y));
    }
}

}  // namespace vib
