/*
 * Sends every message box to a replaceable answerer held in a function-local static, and to the
 * backend's system box while none is set. SetMessageBoxAnswerer installs a new answerer and
 * returns the previous one, so a caller can put it back.
 */
#include <utility>

#include "platform/application.hpp"
#include "platform/backend.hpp"
#include "platform/constants.hpp"

namespace vib {

namespace {
MessageBoxAnswerer& Answerer() {
    static MessageBoxAnswerer answerer;
    return answerer;
}
}  // namespace

MessageBoxAnswerer SetMessageBoxAnswerer(MessageBoxAnswerer answerer) {
    return std::exchange(Answerer(), std::move(answerer));
}

int ShowMessageBox(Control* owner, std::string_view text, std::string_view caption,
                   std::uint32_t flags) {
    MessageBoxRequest request{owner, std::string(text), std::string(caption), flags};
    if (Answerer()) {
        // A copy: the answerer may replace itself while it runs.
        const MessageBoxAnswerer answerer = Answerer();
        return answerer(request);
    }
    return backend::SystemMessageBox(request);
}

void ShowDebugTextBox(std::string_view text) {
    // This goes through ShowMessageBox, so an installed answerer receives debug boxes too; the
    // answer is dropped.
    ShowMessageBox(Application::Instance().BoxOwner(), text, "String-Debug", win::MbOk);
}

}  // namespace vib
