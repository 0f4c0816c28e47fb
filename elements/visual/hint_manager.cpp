#include "elements/visual/hint_manager.hpp"

#include <algorithm>

#include "platform/control.hpp"

namespace vib {

HintManager::HintManager() : HintFont{"Tahoma", 8, 0, TooltipTextColor, 1} {}

HintManager::~HintManager() = default;

Tooltip* HintManager::MakeTooltip(Control& owner) {
    auto tooltip = std::make_unique<Tooltip>(owner, TooltipLook{
                                                        .Font = HintFont,
                                                        .Background = HintColor,
                                                        .InitialDelay = InitialDelay,
                                                        .DisplayTime = DisplayTime,
                                                        .Balloon = Balloon,
                                                        .Margin = Margin,
                                                    });
    if (!tooltip->Exists()) {
        return nullptr;
    }
    tooltips_.push_back(std::move(tooltip));
    return tooltips_.back().get();
}

void HintManager::RemoveTooltip(Tooltip* tooltip) {
    std::erase_if(tooltips_, [tooltip](const auto& owned) { return owned.get() == tooltip; });
}

void HintManager::SetText(Tooltip& tooltip, std::string_view text) {
    tooltip.SetText(text);
}

void HintManager::SetTitle(Tooltip& tooltip, std::string_view title) {
    tooltip.SetTitle(title);
}

void HintManager::Show(Tooltip& tooltip) {
    if (Tracking) {
        tooltip.TrackActivate(true);
    }
}

void HintManager::Hide(Tooltip& tooltip) {
    if (Tracking) {
        tooltip.TrackActivate(false);
    }
}

void HintManager::Move(Tooltip& tooltip, std::int32_t x, std::int32_t y) {
    if (Tracking) {
        tooltip.TrackPosition(x, y);
    }
}

namespace hints {

namespace {
std::unique_ptr<HintManager>& Instance() {
    static std::unique_ptr<HintManager> instance;
    return instance;
}
}  // namespace

HintManager& Create() {
    if (!Instance()) {
        Instance() = std::make_unique<HintManager>();
    }
    return *Instance();
}

HintManager* Global() {
    return Instance().get();
}

}  // namespace hints

}  // namespace vib
