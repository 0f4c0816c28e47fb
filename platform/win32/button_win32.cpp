// Push buttons: the style word goes through the button itself, which redraws its frame.
#include "platform/win32/native.hpp"

namespace vib::backend {

void SetButtonStyle(Control& button, std::uint32_t style) {
    if (button.Exists()) SendMessageW(win32::HwndOf(button), BM_SETSTYLE, style & 0xFFFF, TRUE);
}

}  // namespace vib::backend
