// The one tooltip manager of the program: the look of every tip and the operations through
// which a windowed element gets, changes and loses its tip.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/color.hpp"
#include "platform/font.hpp"
#include "platform/tooltip.hpp"

namespace vib {

class Control;

class HintManager {
  public:
    HintManager();
    HintManager(const HintManager&) = delete;
    HintManager& operator=(const HintManager&) = delete;
    ~HintManager();

    TFontRec HintFont;
    ColorValue HintColor = TooltipBackgroundColor;
    std::int32_t InitialDelay = 500;  // milliseconds
    std::int32_t DisplayTime = 5000;  // milliseconds
    bool Balloon = false;
    std::int32_t Margin = 0;
    bool Tracking = false;  // tips follow the program's Show, Hide and Move instead of the mouse

    // A tip for the control's window, in the current look; owned by the manager until
    // RemoveTooltip. Null when the control has no window.
    Tooltip* MakeTooltip(Control& owner);
    // Destroys the tip's font and window and removes its tool; null does nothing.
    void RemoveTooltip(Tooltip* tooltip);
    void SetText(Tooltip& tooltip, std::string_view text);
    void SetTitle(Tooltip& tooltip, std::string_view title);
    // These three act only when Tracking is on.
    void Show(Tooltip& tooltip);
    void Hide(Tooltip& tooltip);
    void Move(Tooltip& tooltip, std::int32_t x, std::int32_t y);

    std::size_t TooltipCount() const { return tooltips_.size(); }

  private:
    std::vector<std::unique_ptr<Tooltip>> tooltips_;
};

// The program's manager, made at start-up right after the common controls; it lives until
// the process ends. Global() is null before Create().
namespace hints {
HintManager& Create();
HintManager* Global();
}  // namespace hints

}  // namespace vib
