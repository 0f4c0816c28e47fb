#include "app/startup.hpp"

#include <memory>
#include <string>

#include "app/main_form.hpp"
#include "elements/visual/hint_manager.hpp"
#include "elements/visual/main_form.hpp"
#include "platform/application.hpp"
#include "platform/constants.hpp"
#include "runtime/cp1251.hpp"
#include "runtime/extended.hpp"
#include "runtime/links.hpp"

namespace vib {

using namespace vib::literals;

namespace {

WindowModuleState windowModule;
StartupMarker startupMarker = nullptr;

}  // namespace

bool IsInfoSwitch(std::string_view argument) {
    return argument == InfoSwitch;
}

const WindowModuleState& WindowModule() {
    return windowModule;
}

void SetStartupMarker(StartupMarker marker) {
    startupMarker = marker;
}

void StartupMark(const char* milestone) {
    if (startupMarker != nullptr) startupMarker(milestone);
}

Preparation::Preparation() {
    // Every extended step of the number texts and the evaluators relies on the 64-bit
    // significand; Windows starts the thread with 53 bits.
    EnsureExtendedPrecision();
    InitCommonControlsLibrary();
    StartupMark("common controls");
    hints::Create();
    windowModule.innerMessage = RegisterMessageName(InnerMessageName);
    windowModule.handleList.clear();
    StartupMark("hint manager, inner message");
}

Preparation::~Preparation() {
    windowModule.handleList.clear();
    windowModule.handleList.shrink_to_fit();
}

void ShowInfoBox() {
    ShowMessageBox(nullptr, "Сделано в Ornix."_cp1251, "Ornix Info", win::MbOk);
}

void InstallDebugTextBox() {
    SetDebugTextShower(&ShowDebugTextBox);
}

std::unique_ptr<ClassMainForm> StartProgram(std::string_view commandLine, FormHook beforeDelivery) {
    if (IsInfoSwitch(CommandLineArgument(commandLine, 1))) {
        ShowInfoBox();
        return nullptr;
    }
    InstallDebugTextBox();
    // Built while delivery is silent: setting the fields' first texts reaches nobody.
    auto form = std::make_unique<ClassMainForm>();
    form->As<MainForm>(Id::MainWindow).ShowApplicationWindow();
    if (beforeDelivery != nullptr) beforeDelivery(*form);
    EnableDelivery();
    RunInitProcs();  // shows the main window
    StartupMark("show");
    return form;
}

int RunProgram(std::string_view commandLine) {
    const Preparation preparation;
    if (const auto form = StartProgram(commandLine)) {
        Application::Instance().Run();
        // Closing the window has switched delivery off; make sure of it however the loop
        // ended, so that nothing torn down below reaches another element.
        DisableDelivery();
    }
    return 0;
}

}  // namespace vib
