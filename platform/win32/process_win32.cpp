// What the window layer offers the process as a whole: command line, screen, common
// controls, registered messages, the program's icon, message boxes.
#include <windows.h>
// After windows.h:
#include <commctrl.h>

#include "platform/application.hpp"
#include "platform/backend.hpp"
#include "platform/win32/gdi.hpp"
#include "platform/win32/native.hpp"
#include "platform/win32/text.hpp"

namespace vib {

using win32::Narrow;
using win32::Wide;

namespace {
std::string commandLineOverride;
bool hasCommandLineOverride = false;
}  // namespace

std::string ProgramCommandLine() {
    return hasCommandLineOverride ? commandLineOverride : Narrow(GetCommandLineW());
}

std::string ProgramArgument(int index) {
    return CommandLineArgument(ProgramCommandLine(), index);
}

void SetProgramCommandLine(std::string commandLine) {
    commandLineOverride = std::move(commandLine);
    hasCommandLineOverride = true;
}

std::int32_t ScreenWidth() {
    return GetSystemMetrics(SM_CXSCREEN);
}
std::int32_t ScreenHeight() {
    return GetSystemMetrics(SM_CYSCREEN);
}
void SetHeadlessScreenSize(std::int32_t, std::int32_t) {}

bool InitCommonControlsLibrary() {
    InitCommonControls();
    static HMODULE library = LoadLibraryW(L"comctl32.dll");
    if (library == nullptr) return false;
    using InitEx = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
    const auto initEx = reinterpret_cast<InitEx>(
        reinterpret_cast<void*>(GetProcAddress(library, "InitCommonControlsEx")));
    if (initEx == nullptr) return false;
    INITCOMMONCONTROLSEX classes{};
    classes.dwSize = 8;
    classes.dwICC = 0xFF;
    initEx(&classes);
    return true;
}

std::uint32_t RegisterMessageName(std::string_view name) {
    return RegisterWindowMessageW(Wide(name).c_str());
}

void* LoadProgramIcon(std::string_view name) {
    return LoadIconW(win32::Module(), Wide(name).c_str());
}

namespace backend {

int SystemMessageBox(const MessageBoxRequest& request) {
    HWND owner = request.Owner != nullptr ? win32::HwndOf(*request.Owner) : nullptr;
    return MessageBoxW(owner, Wide(request.Text).c_str(), Wide(request.Caption).c_str(),
                       request.Flags);
}

int QueryScreenPixelsPerInch() {
    const gdi::WindowDc screen(nullptr);
    return GetDeviceCaps(screen.Get(), LOGPIXELSY);
}

}  // namespace backend

}  // namespace vib
