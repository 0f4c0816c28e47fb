// The message loop.
#include <windows.h>

#include "platform/application.hpp"

namespace vib {

bool Application::ProcessMessages() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            terminated_ = true;
            return false;
        }
        TranslateMessage(&msg);  // typed characters arrive as UTF-16 units
        DispatchMessageW(&msg);
    }
    return true;
}

void Application::Run() {
    running_ = true;
    while (!terminated_) {
        WaitMessage();
        if (!ProcessMessages()) break;
        if (OnIdle) OnIdle();
    }
    running_ = false;
}

void Application::Terminate() {
    PostQuitMessage(0);
}

}  // namespace vib
