// Push buttons: the default button of a form.
#include "platform/win32/native.hpp"

namespace vib {

void ButtonControl::SetDefault(bool isDefault) {
    FormWindow* form = Form();
    const std::uint32_t style = isDefault
                                    ? (Style() | BS_DEFPUSHBUTTON)
                                    : (Style() & ~static_cast<std::uint32_t>(BS_DEFPUSHBUTTON));
    if (Exists()) SendMessageW(win32::HwndOf(*this), BM_SETSTYLE, style & 0xFFFF, TRUE);
    if (form == nullptr) return;
    if (isDefault) {
        form->SetDefaultButton(this);
    } else if (form->DefaultButton() == this) {
        form->SetDefaultButton(nullptr);
    }
}

}  // namespace vib
