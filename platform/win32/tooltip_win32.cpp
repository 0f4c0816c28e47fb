#include <windows.h>
// After windows.h:
#include <commctrl.h>

#include <algorithm>
#include <cstring>

#include "platform/control.hpp"
#include "platform/tooltip.hpp"

namespace vib {

namespace {

HWND Window(void* handle) {
    return static_cast<HWND>(handle);
}

TOOLINFOA ToolOf(HWND owner) {
    TOOLINFOA tool{};
    tool.cbSize = sizeof(tool);
    tool.uFlags = TooltipToolFlags;
    tool.hwnd = owner;
    tool.uId = reinterpret_cast<UINT_PTR>(owner);
    return tool;
}

HFONT MakeFont(const TFontRec& font) {
    const FontDesc desc = DescribeFont(font, ScreenPixelsPerInch());
    LOGFONTA logFont{};
    logFont.lfHeight = desc.Height;
    logFont.lfWeight = desc.Weight;
    logFont.lfItalic = desc.Italic ? 1 : 0;
    logFont.lfUnderline = desc.Underline ? 1 : 0;
    logFont.lfStrikeOut = desc.StrikeOut ? 1 : 0;
    logFont.lfCharSet = desc.Charset;
    std::memcpy(logFont.lfFaceName, desc.Face.data(),
                std::min(desc.Face.size(), sizeof(logFont.lfFaceName) - 1));
    return CreateFontIndirectA(&logFont);
}

}  // namespace

Tooltip::Tooltip(Control& owner, const TooltipLook& look)
    : owner_(owner), look_(look), style_(TooltipStyle | (look.Balloon ? TooltipBalloonStyle : 0u)) {
    HWND ownerWindow = static_cast<HWND>(owner.Handle());
    if (ownerWindow == nullptr) {
        return;
    }
    window_ = CreateWindowExA(TooltipExStyle, TOOLTIPS_CLASSA, nullptr, style_, CW_USEDEFAULT,
                              CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, ownerWindow, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
    if (window_ == nullptr) {
        return;
    }
    font_ = MakeFont(look.Font);
    if (font_ != nullptr) {
        SendMessageA(Window(window_), WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    }
    SetWindowPos(Window(window_), HWND_TOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    TOOLINFOA tool = ToolOf(ownerWindow);
    char noText[] = "";
    tool.lpszText = noText;
    SendMessageA(Window(window_), TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
    SendMessageA(Window(window_), TTM_SETTIPTEXTCOLOR, ResolveColor(look.Font.Color), 0);
    SendMessageA(Window(window_), TTM_SETTIPBKCOLOR, ResolveColor(look.Background), 0);
    SendMessageA(Window(window_), TTM_SETDELAYTIME, TTDT_INITIAL, MAKELPARAM(look.InitialDelay, 0));
    SendMessageA(Window(window_), TTM_SETDELAYTIME, TTDT_AUTOPOP, MAKELPARAM(look.DisplayTime, 0));
    RECT margins{look.Margin, look.Margin, look.Margin, look.Margin};
    SendMessageA(Window(window_), TTM_SETMARGIN, 0, reinterpret_cast<LPARAM>(&margins));
}

Tooltip::~Tooltip() {
    if (window_ != nullptr) {
        if (HWND ownerWindow = static_cast<HWND>(owner_.Handle());
            ownerWindow != nullptr && IsWindow(ownerWindow)) {
            TOOLINFOA tool = ToolOf(ownerWindow);
            SendMessageA(Window(window_), TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
        }
        DestroyWindow(Window(window_));
    }
    if (font_ != nullptr) {
        DeleteObject(static_cast<HFONT>(font_));
    }
}

void Tooltip::SetText(std::string_view text) {
    text_ = text;
    if (window_ == nullptr) {
        return;
    }
    TOOLINFOA tool = ToolOf(static_cast<HWND>(owner_.Handle()));
    tool.lpszText = text_.data();
    SendMessageA(Window(window_), TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&tool));
}

void Tooltip::SetTitle(std::string_view title) {
    title_ = title;
    if (window_ != nullptr) {
        SendMessageA(Window(window_), TTM_SETTITLEA, TTI_NONE,
                     reinterpret_cast<LPARAM>(title_.c_str()));
    }
}

void Tooltip::TrackActivate(bool show) {
    tracking_ = show;
    if (window_ != nullptr) {
        TOOLINFOA tool = ToolOf(static_cast<HWND>(owner_.Handle()));
        SendMessageA(Window(window_), TTM_TRACKACTIVATE, show ? TRUE : FALSE,
                     reinterpret_cast<LPARAM>(&tool));
    }
}

void Tooltip::TrackPosition(std::int32_t x, std::int32_t y) {
    if (window_ != nullptr) {
        SendMessageA(Window(window_), TTM_TRACKPOSITION, 0, MAKELPARAM(x, y));
    }
}

}  // namespace vib
