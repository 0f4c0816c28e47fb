#include "platform/control.hpp"
#include "platform/tooltip.hpp"

namespace vib {

// Headless tips keep what they were given; there is no window to show.

Tooltip::Tooltip(Control& owner, const TooltipLook& look)
    : owner_(owner), look_(look), style_(TooltipStyle | (look.Balloon ? TooltipBalloonStyle : 0u)) {
    if (owner.Exists()) {
        window_ = this;
    }
}

Tooltip::~Tooltip() {
    window_ = nullptr;
}

void Tooltip::SetText(std::string_view text) {
    text_ = text;
}
void Tooltip::SetTitle(std::string_view title) {
    title_ = title;
}
void Tooltip::TrackActivate(bool show) {
    tracking_ = show;
}
void Tooltip::TrackPosition(std::int32_t, std::int32_t) {}

}  // namespace vib
