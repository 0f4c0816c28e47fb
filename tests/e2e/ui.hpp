// Working another process's window the way a user does: posted clicks and keys, polled
// state. Nothing here sends a message that could open a modal box in the program, so
// the driver can never be blocked by one.
//
// Texts are read and typed through the wide (UTF-16) functions only, so what the driver
// sees is what a user sees under any ANSI code page; in the driver they are UTF-8.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e/sessions.hpp"

namespace vib::e2e {

struct TestFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Timeouts grow on the 32-bit build, whose wine runs under emulation.
int SlowFactor();
DWORD Scaled(DWORD milliseconds);

// The screen's pixels per inch in the session (the driver asks to see the true value), and
// a length laid out for 96 taken to it as the program does.
int SessionPixelsPerInch();
int AtSessionScale(int pixels);

// A text for diagnostics: control characters escaped, in « ».
std::string Quote(std::string_view utf8);
// "/tmp/x/vibconv.exe" -> "Z:\tmp\x\vibconv.exe"; Windows paths pass unchanged.
std::string ToWindowsPath(std::string path);

class AppProcess {
  public:
    // environment: "NAME=value" entries that the program gets instead of the driver's own
    // values of those names (e.g. a WINEDEBUG for it alone).
    AppProcess(const std::string& exe, const std::string& arguments,
               const std::vector<std::string>& environment = {});
    ~AppProcess();
    AppProcess(const AppProcess&) = delete;
    AppProcess& operator=(const AppProcess&) = delete;

    DWORD Pid() const { return info_.dwProcessId; }
    HANDLE Handle() const { return info_.hProcess; }
    // Exit code once the process has ended within the time, else empty.
    std::optional<DWORD> WaitExit(DWORD milliseconds);
    bool Running();

  private:
    PROCESS_INFORMATION info_{};
};

struct Box {
    HWND hwnd = nullptr;
    std::string caption;
    std::string text;
    HWND owner = nullptr;
    int visible_buttons = 0;
    bool ok_button = false;
    bool visible_icon = false;
};

std::vector<HWND> TopLevelWindows(DWORD pid);
std::vector<HWND> ChildWindows(HWND parent);
// Every window of the process, shown or hidden: top-level and message-only windows and all
// their descendants, counted by class.
std::map<std::string, long> WindowCensus(DWORD pid);
std::string ClassOf(HWND hwnd);
// WM_GETTEXT through SendMessageTimeoutW, in UTF-8; the window answers even inside a modal
// loop.
std::string TextOf(HWND hwnd);
// Visible dialog windows of the process (message boxes are of class "#32770").
std::vector<HWND> DialogWindows(DWORD pid);
Box ReadBox(HWND box);
void PressOk(const Box& box);
// Waits for the first visible box of the process and returns it.
Box WaitForBox(DWORD pid, DWORD milliseconds);

enum class Lamp { Off, On, Unknown };

struct LampPixels {
    Lamp state = Lamp::Unknown;
    COLORREF centre = 0;
    COLORREF corner = 0;
    bool rim_grey = false;     // upper-left half of the rim
    bool rim_white = false;    // lower-right half of the rim
    bool glint_white = false;  // the glint arcs at the upper left
    bool glint_red = false;
};

struct Control {
    HWND hwnd = nullptr;
    std::string class_name;
    RECT rect{};  // in the main window's client coordinates
    bool visible = false;
};

class AppWindow {
  public:
    // Waits until the process shows its main window with its controls.
    static AppWindow Find(AppProcess& process, DWORD milliseconds);

    HWND Main() const { return main_; }
    HWND Amplitude() const { return amplitude_; }
    HWND Frequency() const { return frequency_; }
    HWND Result(int column) const { return results_[column]; }
    HWND Button(int mode) const { return buttons_[mode]; }
    HWND LampWindow(int lamp) const { return lamps_[lamp]; }
    const std::vector<Control>& Controls() const { return controls_; }
    DWORD Pid() const { return pid_; }
    DWORD Thread() const { return thread_; }

    void PostChar(HWND edit, char c);  // an ASCII character
    // Each UTF-16 unit of the text as WM_CHAR, as a keyboard of any language types it.
    void PostText(HWND edit, std::string_view utf8);
    void PostBackspace(HWND edit);
    void PostSelectAll(HWND edit);
    void PostClick(HWND button);
    void PostKey(HWND target, UINT vk);
    // Posts a key while Shift reads as held down in the program's thread.
    bool PostShiftedKey(HWND target, UINT vk);
    void PostMouseClick(HWND target, int x, int y);
    void PostClose();

    // Waits until the program has handled everything posted so far; each message box that
    // comes up on the way is read, answered with OK and returned in order.
    std::vector<Box> Settle();
    // Settles, waits until every window of the program has painted what was invalidated and
    // settles again: the program is idle, with no painting half done.
    std::vector<Box> SettlePainted();
    std::pair<int, int> Selection(HWND edit);
    HWND Focus();
    LampPixels ReadLamp(int lamp);
    // Polls until the lamps show the pattern ("x" on, "-" off), else returns the last reading.
    std::array<LampPixels, 3> WaitLamps(std::string_view pattern, DWORD milliseconds);

  private:
    void Identify();
    bool MarkerSeen(std::uint32_t marker);

    DWORD pid_ = 0;
    DWORD thread_ = 0;
    HWND main_ = nullptr;
    HWND amplitude_ = nullptr;
    HWND frequency_ = nullptr;
    std::array<HWND, 3> results_{};
    std::array<HWND, 3> buttons_{};
    std::array<HWND, 3> lamps_{};
    HWND marker_window_ = nullptr;
    std::uint32_t marker_ = 4000;
    bool translated_pending_ = false;
    std::vector<Control> controls_;
};

}  // namespace vib::e2e
