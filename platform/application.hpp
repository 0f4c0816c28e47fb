// The application object, its message loop, and the process-wide services of the window
// layer: command line, screen, message boxes, common controls, registered messages.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace vib {

class Control;
class FormWindow;

class Application {
  public:
    static Application& Instance();

    // Waits for messages (WaitMessage), drains the queue with translation and dispatch,
    // calls OnIdle, and repeats until the quit message is retrieved. The headless backend has
    // nothing to wait for: it returns once its queue is empty even without a quit message.
    void Run();
    // Drains what is queued now; false once the quit message has been retrieved.
    bool ProcessMessages();
    void Terminate();  // posts the quit message
    bool Terminated() const { return terminated_; }
    bool Running() const { return running_; }
    std::function<void()> OnIdle;

    // The first form made is the main form: it shows the program in the taskbar and closing
    // it ends the loop.
    FormWindow* MainForm() const { return mainForm_; }
    // The owner of message boxes: the active form of the program, else the main form.
    Control* BoxOwner() const;

    // Kept by the forms themselves.
    void FormCreated(FormWindow& form);
    void FormDestroyed(FormWindow& form);
    void FormActivated(FormWindow* form) { activeForm_ = form; }

    // Lets a new run start after a quit (tests).
    void ResetTerminated() { terminated_ = false; }

  private:
    Application() = default;
    bool terminated_ = false;
    bool running_ = false;
    FormWindow* mainForm_ = nullptr;
    FormWindow* activeForm_ = nullptr;
};

// Command line: arguments are separated by blanks; a double quote starts or ends a quoted
// stretch in which blanks belong to the argument, and the quotes themselves are dropped.
// Index 0 is the program itself.
std::string CommandLineArgument(std::string_view commandLine, int index);
std::string ProgramCommandLine();        // this process's, in Windows-1251
std::string ProgramArgument(int index);  // of this process's command line
// Headless builds have no system command line: main hands over its own.
void SetProgramCommandLine(std::string commandLine);

// Screen of the primary monitor in pixels (the whole screen, not the work area).
std::int32_t ScreenWidth();
std::int32_t ScreenHeight();
void SetHeadlessScreenSize(std::int32_t width, std::int32_t height);  // headless only

// Puts a text on the clipboard, where a paste (WM_PASTE) into an edit control takes it from.
// The program itself never does; tests do, to paste as a user would.
void SetClipboardText(std::string_view text);

// InitCommonControls, then InitCommonControlsEx (size 8, classes 0xFF) when the library
// exports it. Returns whether the extended form was found.
bool InitCommonControlsLibrary();

std::uint32_t RegisterMessageName(std::string_view name);

// Icon resource of the program's own module; nullptr when absent (test programs).
void* LoadProgramIcon(std::string_view name);

// Message boxes. An installed answerer replaces the system box on both backends (tests,
// headless runs); without one the win32 backend shows MessageBoxW (the texts turned from
// Windows-1251 to UTF-16) and the headless one answers OK at once, unless its model observer
// shows the box (platform/headless/model.hpp).
struct MessageBoxRequest {
    Control* Owner = nullptr;
    std::string Text;     // Windows-1251
    std::string Caption;  // Windows-1251
    std::uint32_t Flags = 0;
};
using MessageBoxAnswerer = std::function<int(const MessageBoxRequest&)>;
MessageBoxAnswerer SetMessageBoxAnswerer(MessageBoxAnswerer answerer);  // returns the previous one
int ShowMessageBox(Control* owner, std::string_view text, std::string_view caption,
                   std::uint32_t flags);
// The debug-text box: caption "String-Debug", OK only, owned by Application::BoxOwner().
// Installed by the program with SetDebugTextShower.
void ShowDebugTextBox(std::string_view text);

}  // namespace vib
