#include "elements/visual/button.hpp"

#include "platform/constants.hpp"

namespace vib {

using namespace win;

Button::Button(Control* parentControl) : VisualElement(parentControl) {}

void Button::Init() {
    auto button = std::make_unique<ButtonControl>(
        *ParentControl(), Caption, WsChild | WsVisible | WsTabStop | BsPushLike, Placement());
    button_ = button.get();
    AdoptControl(std::move(button));
    button_->OnClick = [this] { FireEventWithCopy(Clicked, Data); };
    button_->SetDefault(Default);
    button_->ChangeStyle(0, BsMultiLine);
    VisualElement::Init();
}

}  // namespace vib
