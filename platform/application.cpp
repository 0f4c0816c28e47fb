#include "platform/application.hpp"

#include "platform/control.hpp"

namespace vib {

Application& Application::Instance() {
    static Application application;
    return application;
}

Control* Application::BoxOwner() const {
    if (activeForm_ != nullptr && activeForm_->Exists()) return activeForm_;
    if (mainForm_ != nullptr && mainForm_->Exists()) return mainForm_;
    return nullptr;
}

void Application::FormCreated(FormWindow& form) {
    if (mainForm_ == nullptr) mainForm_ = &form;
}

void Application::FormDestroyed(FormWindow& form) {
    if (mainForm_ == &form) mainForm_ = nullptr;
    if (activeForm_ == &form) activeForm_ = nullptr;
}

}  // namespace vib
