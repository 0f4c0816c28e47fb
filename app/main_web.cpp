// The converter as a browser page: the same start-up as the Windows program, then the window
// stays for as long as the page is open and every user input arrives from the page.
#include <memory>
#include <string>
#include <utility>

#include "app/main_form.hpp"
#include "app/startup.hpp"
#include "elements/visual/image.hpp"
#include "elements/visual/visual_element.hpp"
#include "platform/application.hpp"
#include "platform/control.hpp"
#include "platform/web/page.hpp"

namespace {

using vib::Id;

// The controls the page shows, by their element's name; parents before their children.
constexpr std::pair<Id, const char*> kShown[] = {
    {Id::MainWindow, "MainWindow"},
    {Id::AmplitudeLabel, "AmplitudeLabel"},
    {Id::FrequencyLabel, "FrequencyLabel"},
    {Id::AmplitudeEdit, "AmplitudeEdit"},
    {Id::FrequencyEdit, "FrequencyEdit"},
    {Id::DisplacementEdit, "DisplacementEdit"},
    {Id::VelocityEdit, "VelocityEdit"},
    {Id::AccelerationEdit, "AccelerationEdit"},
    {Id::ModeEcho, "ModeEcho"},
    {Id::ModeEdit, "ModeEdit"},
    {Id::DisplacementButton, "DisplacementButton"},
    {Id::VelocityButton, "VelocityButton"},
    {Id::AccelerationButton, "AccelerationButton"},
    {Id::DisplacementLamp, "DisplacementLamp"},
    {Id::VelocityLamp, "VelocityLamp"},
    {Id::AccelerationLamp, "AccelerationLamp"},
    {Id::LogoImage, "LogoImage"},
};

// The form on the page, before any event can run.
void ShowOnPage(vib::ClassMainForm& form) {
    for (const auto& [id, name] : kShown) {
        if (vib::Control* control = form.As<vib::VisualElement>(id).ControlAccess())
            vib::page::Attach(*control, name);
    }
    if (vib::Control* logo = form.As<vib::VisualElement>(Id::LogoImage).ControlAccess())
        vib::page::SetPicture(*logo, form.As<vib::Image>(Id::LogoImage).Picture());
}

}  // namespace

int main() {
    vib::page::FollowModel();
    const std::string line = vib::page::CommandLineFromAddress("vibconv.exe");
    vib::SetProgramCommandLine(line);
    // Both live as long as the page: closing the page ends the program without a teardown.
    static const vib::Preparation preparation;
    static const std::unique_ptr<vib::ClassMainForm> form = vib::StartProgram(line, &ShowOnPage);
    if (form != nullptr) vib::Application::Instance().Run();
    vib::page::MarkReady();
    return 0;
}
