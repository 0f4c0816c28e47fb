// The program's life: preparation in a fixed order, the information switch, the main form,
// the message loop, and the teardown in reverse order.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace vib {

class ClassMainForm;

inline constexpr std::string_view InfoSwitch = "/ih";
inline constexpr std::string_view InnerMessageName = "inner message";

// Byte for byte and case-sensitive: "/IH" or "/ih " do not count.
bool IsInfoSwitch(std::string_view argument);

// What the preparation steps leave for the main window's module. The program has one window
// that neither announces its moves nor follows another, so the message is never sent and
// the list stays empty; both exist for the window kind's sake.
struct WindowModuleState {
    std::uint32_t innerMessage = 0;
    std::vector<void*> handleList;
};
const WindowModuleState& WindowModule();

// The preparation steps, in order, and their release in reverse order. Tests and the program
// share them; the object is the scope of the prepared state.
class Preparation {
  public:
    Preparation();
    ~Preparation();
    Preparation(const Preparation&) = delete;
    Preparation& operator=(const Preparation&) = delete;
};

// Shows the information box: no owner, OK only.
void ShowInfoBox();

// Routes the evaluators' error texts to the system message box owned by the main window.
void InstallDebugTextBox();

// Milestones of the start-up, named by string literals. The program installs no marker, so
// each mark is one test of a pointer; a timing build installs one to see where start-up goes.
using StartupMarker = void (*)(const char* milestone);
void SetStartupMarker(StartupMarker marker);
void StartupMark(const char* milestone);

// The start-up up to the message loop, for every entry of the program, within a Preparation:
// with the information switch, the information box and no form; otherwise the main form,
// built while delivery is silent, shown, and delivery on. `beforeDelivery` (may be null) sees
// the shown form before any event can run.
using FormHook = void (*)(ClassMainForm& form);
std::unique_ptr<ClassMainForm> StartProgram(std::string_view commandLine,
                                            FormHook beforeDelivery = nullptr);

// The whole program body after the process has started; returns the exit code (always 0).
// The command line is the process's own (argument 0 is the program).
int RunProgram(std::string_view commandLine);

}  // namespace vib
