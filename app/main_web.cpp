// The converter as a browser page: the same start-up as the Windows program, then the window
// stays for as long as the page is open and every user input arrives from the page.
#include <memory>
#include <string>
#include <utility>

#include "app/main_form.hpp"
#include "app/startup.hpp"
#include "elements/visual/image.hpp"
#include "elements/visual/main_form.hpp"
#include "elements/visual/visual_element.hpp"
#include "platform/application.hpp"
#include "platform/control.hpp"
#include "platform/web/page.hpp"
#include "runtime/links.hpp"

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

// Lives as long as the page: closing the page ends the program without a teardown.
struct Program {
    vib::Preparation preparation;
    std::unique_ptr<vib::ClassMainForm> form;
};

}  // namespace

int main() {
    vib::page::FollowModel();
    const std::string line = vib::page::CommandLineFromAddress("vibconv.exe");
    vib::SetProgramCommandLine(line);
    static Program program;
    if (vib::IsInfoSwitch(vib::CommandLineArgument(line, 1))) {
        vib::page::MarkReady();
        vib::ShowInfoBox();
        return 0;
    }
    vib::InstallDebugTextBox();
    // Built while delivery is silent, as in the Windows program.
    program.form = std::make_unique<vib::ClassMainForm>();
    vib::ClassMainForm& form = *program.form;
    form.As<vib::MainForm>(Id::MainWindow).ShowApplicationWindow();
    for (const auto& [id, name] : kShown) {
        if (vib::Control* control = form.As<vib::VisualElement>(id).ControlAccess())
            vib::page::Attach(*control, name);
    }
    if (vib::Control* logo = form.As<vib::VisualElement>(Id::LogoImage).ControlAccess())
        vib::page::SetPicture(*logo, form.As<vib::Image>(Id::LogoImage).Picture());
    vib::EnableDelivery();
    vib::RunInitProcs();  // shows the main window
    vib::Application::Instance().Run();
    vib::page::MarkReady();
    return 0;
}
