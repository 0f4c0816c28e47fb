// A push button that sends a fixed value when clicked.
#pragma once

#include <string>

#include "elements/visual/visual_element.hpp"

namespace vib {

class Button : public VisualElement {
  public:
    explicit Button(Control* parentControl);

    TData Data;  // sent as a copy: clicking never changes it
    std::string Caption;
    bool Default = false;  // pressed by Enter anywhere in the window

    EventLink Clicked;

    void Init() override;
    ButtonControl* Native() const { return button_; }

  private:
    ButtonControl* button_ = nullptr;
};

}  // namespace vib
