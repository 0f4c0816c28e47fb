// The message queue in memory: posted messages, the translation of keys into characters,
// and a loop that ends once nothing is left to do.
#include "platform/application.hpp"
#include "platform/constants.hpp"
#include "platform/headless/native.hpp"

namespace vib {

using namespace win;

void Control::Post(std::uint32_t id, std::uintptr_t wParam, std::intptr_t lParam) {
    headless::TheModel().Queue.push_back({Handle(), Message{id, wParam, lParam}});
}

bool Application::ProcessMessages() {
    auto& queue = headless::TheModel().Queue;
    while (!queue.empty()) {
        const headless::Posted posted = queue.front();
        queue.pop_front();
        if (posted.Handle == nullptr && posted.Msg.Id == WmQuit) {
            terminated_ = true;
            return false;
        }
        if (Control* target = Control::FromHandle(posted.Handle)) {
            Message m = posted.Msg;
            if (m.Id == WmKeyDown || m.Id == WmKeyUp || m.Id == WmChar) {
                if (m.Id == WmKeyDown) {
                    const char ch = backend::TranslatedChar(static_cast<std::uint16_t>(m.WParam),
                                                            backend::ShiftDown());
                    if (ch != 0)
                        queue.push_back(
                            {posted.Handle, Message{WmChar, static_cast<unsigned char>(ch), 1}});
                }
                target->Send(m.Id, m.WParam, m.LParam);
            } else {
                Access::Dispatch(*target, m);
            }
        }
    }
    return true;
}

void Application::Run() {
    running_ = true;
    while (!terminated_) {
        if (!ProcessMessages()) break;
        if (OnIdle) OnIdle();
        if (headless::TheModel().Queue.empty()) break;
    }
    running_ = false;
}

void Application::Terminate() {
    headless::TheModel().Queue.push_back({nullptr, Message{WmQuit, 0, 0}});
}

}  // namespace vib
