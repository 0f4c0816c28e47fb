// One line of static text; with AutoSize on it is exactly as large as its text.
#pragma once

#include <cstdint>
#include <string>

#include "elements/visual/visual_element.hpp"

namespace vib {

class Label : public VisualElement {
  public:
    explicit Label(Control* parentControl);

    std::string Caption;
    bool AutoSize = false;
    std::uint8_t TextAlign = 0;  // 0 left, 1 right, 2 centre
    ColorValue HoverColor = 0;   // font colour under the mouse; 0 = unchanged
    bool HoverUnderline = false;

    // Settings that act at once.
    void SetAutoSize(bool autoSize);
    void SetTextAlign(std::uint8_t align);
    void SetText(std::string_view text);  // the caption shown; the label fits itself to it

    EventLink Clicked;

    void Init() override;
    void MouseEnter() override;
    void MouseLeave() override;
    StaticControl* Native() const { return static_; }

  private:
    void Fit();

    StaticControl* static_ = nullptr;
};

}  // namespace vib
