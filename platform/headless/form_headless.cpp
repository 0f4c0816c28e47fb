// Top-level forms in memory: closing, activation, icon, opacity and window state.
#include "platform/application.hpp"
#include "platform/constants.hpp"
#include "platform/headless/native.hpp"

namespace vib {

using namespace win;

std::intptr_t headless::FormBehaviour(FormWindow& form, const Message& m) {
    if (m.Id == WmClose) {
        form.SetVisible(false);
        if (form.IsMainForm()) Application::Instance().Terminate();
    } else if (m.Id == WmActivate) {
        Application::Instance().FormActivated(m.WParam != 0 ? &form : nullptr);
    }
    return 0;
}

void FormWindow::SetIcon(void* icon) {
    icon_ = icon;
}

void FormWindow::SetOpacity(std::uint8_t alpha) {
    opacity_ = alpha;
    if (alpha < 255) SetExStyle(ExStyle() | WsExLayered);
}

void FormWindow::SetWindowState(std::uint8_t state) {
    if (state == 2) {
        SetPosition(0, 0);
        SetSize(ScreenWidth(), ScreenHeight());
    }
}

}  // namespace vib
