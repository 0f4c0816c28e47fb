// The converter as a browser page: the same start-up as the Windows program, then the window
// stays for as long as the page is open and every user input arrives from the page.
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/main_form.hpp"
#include "app/startup.hpp"
#include "elements/visual/edit.hpp"
#include "elements/visual/image.hpp"
#include "elements/visual/led.hpp"
#include "elements/visual/visual_element.hpp"
#include "platform/application.hpp"
#include "platform/control.hpp"
#include "platform/web/page.hpp"

namespace {

using vib::Id;

// The controls the page shows, by their element's name, parents first and then in the order a
// reader takes them: each entry under its label, each mode button with its lamp and then the
// field of its quantity. A field is named by its label, a result field by its mode button;
// a mode button is pressed while its lamp is on, and the lamps and the logo are for the eye.
struct ShownControl {
    Id id;
    const char* name;
    const char* labelledBy = "";
    std::optional<Id> pressedWhileLit;  // the lamp of a mode button
    bool decorative = false;
};

constexpr ShownControl kShown[] = {
    {.id = Id::MainWindow, .name = "MainWindow"},
    {.id = Id::AmplitudeLabel, .name = "AmplitudeLabel"},
    {.id = Id::AmplitudeEdit, .name = "AmplitudeEdit", .labelledBy = "AmplitudeLabel"},
    {.id = Id::FrequencyLabel, .name = "FrequencyLabel"},
    {.id = Id::FrequencyEdit, .name = "FrequencyEdit", .labelledBy = "FrequencyLabel"},
    {.id = Id::DisplacementButton,
     .name = "DisplacementButton",
     .pressedWhileLit = Id::DisplacementLamp},
    {.id = Id::DisplacementLamp, .name = "DisplacementLamp", .decorative = true},
    {.id = Id::DisplacementEdit, .name = "DisplacementEdit", .labelledBy = "DisplacementButton"},
    {.id = Id::VelocityButton, .name = "VelocityButton", .pressedWhileLit = Id::VelocityLamp},
    {.id = Id::VelocityLamp, .name = "VelocityLamp", .decorative = true},
    {.id = Id::VelocityEdit, .name = "VelocityEdit", .labelledBy = "VelocityButton"},
    {.id = Id::AccelerationButton,
     .name = "AccelerationButton",
     .pressedWhileLit = Id::AccelerationLamp},
    {.id = Id::AccelerationLamp, .name = "AccelerationLamp", .decorative = true},
    {.id = Id::AccelerationEdit, .name = "AccelerationEdit", .labelledBy = "AccelerationButton"},
    {.id = Id::ModeEcho, .name = "ModeEcho"},
    {.id = Id::ModeEdit, .name = "ModeEdit"},
    {.id = Id::LogoImage, .name = "LogoImage", .decorative = true},
};

// The form on the page, before any event can run.
void ShowOnPage(vib::ClassMainForm& form) {
    for (const ShownControl& shown : kShown) {
        vib::Control* control = form.As<vib::VisualElement>(shown.id).ControlAccess();
        if (control == nullptr) continue;
        vib::page::Presentation presentation;
        presentation.labelledBy = shown.labelledBy;
        presentation.decorative = shown.decorative;
        // A field that reads numbers asks for the decimal keypad.
        presentation.number =
            form.HasKind(shown.id, vib::Kind::Edit) &&
            form.As<vib::Edit>(shown.id).ValueKind == vib::EditValueKind::RealEntry;
        if (shown.pressedWhileLit) {
            const vib::LED& lamp = form.As<vib::LED>(*shown.pressedWhileLit);
            presentation.pressed = [&lamp] { return lamp.State; };
        }
        vib::page::Attach(*control, shown.name, std::move(presentation));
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
