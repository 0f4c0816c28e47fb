// A tooltip window over one control: the control's window is its one tool, and the tooltip
// subclasses that window to see the mouse. Owns its window and its font.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/color.hpp"
#include "platform/font.hpp"
#include "platform/gdi_object.hpp"

namespace vib {

class Control;

struct TooltipLook {
    TFontRec Font;  // its Color is the text colour
    ColorValue Background = 0;
    std::int32_t InitialDelay = 0;  // milliseconds
    std::int32_t DisplayTime = 0;   // milliseconds
    bool Balloon = false;
    std::int32_t Margin = 0;  // pixels, all four sides
};

// Window styles of the tooltip: WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, plus TTS_BALLOON.
inline constexpr std::uint32_t TooltipStyle = 0x80000003u;
inline constexpr std::uint32_t TooltipBalloonStyle = 0x40u;
inline constexpr std::uint32_t TooltipExStyle = 0x8u;  // WS_EX_TOPMOST
// The tool is the owner's window (TTF_IDISHWND), subclassed (TTF_SUBCLASS), and lets the
// mouse through (TTF_TRANSPARENT).
inline constexpr std::uint32_t TooltipToolFlags = 0x111u;

class Tooltip {
  public:
    Tooltip(Control& owner, const TooltipLook& look);
    Tooltip(const Tooltip&) = delete;
    Tooltip& operator=(const Tooltip&) = delete;
    // Removes the tool, then destroys the window and the font.
    ~Tooltip();

    bool Exists() const { return window_ != nullptr; }
    Control& Owner() const { return owner_; }
    void* Handle() const { return window_; }

    void SetText(std::string_view text);
    const std::string& Text() const { return text_; }
    void SetTitle(std::string_view title);
    const std::string& Title() const { return title_; }

    // Tracking tips: shown, hidden and moved by the program instead of by the mouse.
    void TrackActivate(bool show);
    void TrackPosition(std::int32_t x, std::int32_t y);
    bool Tracking() const { return tracking_; }

    std::uint32_t Style() const { return style_; }
    const TooltipLook& Look() const { return look_; }

  private:
    Control& owner_;
    TooltipLook look_;
    std::uint32_t style_ = 0;
    void* window_ = nullptr;  // HWND; headless: a token
    GdiObject font_;          // HFONT
    std::string text_;
    std::string title_;
    bool tracking_ = false;
};

}  // namespace vib
