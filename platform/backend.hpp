// What the shared window code asks of the backend in use (not part of the public layer).
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/control.hpp"

namespace vib {

struct MessageBoxRequest;

// Reaches the private parts of Control for the backend.
struct ControlAccessForBackend {
    static std::intptr_t Dispatch(Control& c, Message& m) { return c.Dispatch(m); }
    static Control::Native& N(const Control& c) { return *c.native_; }
    static void SetNative(Control& c, Control::Native* n) { c.native_.reset(n); }
    static ColorValue TextColor(const Control& c) { return c.font_.Color; }
};
using Access = ControlAccessForBackend;

}  // namespace vib

namespace vib::backend {

// The native side of a new control, made once the shared parts are set up.
struct NativeRequest {
    const char* ClassName;
    bool OwnClass;
    std::uint32_t Style;
    std::uint32_t ExStyle;
    std::string_view Text;  // Windows-1251
    Bounds Initial;
};
void CreateNative(Control& control, const NativeRequest& request);
// A control object is going away: its native window goes first, and nothing may find the
// control by it afterwards.
void ReleaseNative(Control& control);

// The proposed bounds of a WM_WINDOWPOSCHANGING, read from and written back to the
// message in the backend's own layout; false when the message carries none.
bool ReadPositionChange(const Message& message, PositionChange& change);
void WritePositionChange(Message& message, const PositionChange& change);

bool ShiftDown();
// The character a key types, as the system's translation of key messages gives it; 0 for none.
char TranslatedChar(std::uint16_t key, bool shift);
void SetShiftDown(bool down);  // for simulated keys
void TrackMouseLeave(Control& control);
void Forget(Control& control);  // the native window is gone
void ClickButton(Control& button);
// Sets a push button's style word (the default-button bit) and redraws it.
void SetButtonStyle(Control& button, std::uint32_t style);
// The current RGB of a system colour (index 0 to 30); 0 for an unknown one.
std::uint32_t SystemColorRgb(int index);
int SystemMessageBox(const MessageBoxRequest& request);  // used when no answerer is installed
int QueryScreenPixelsPerInch();

}  // namespace vib::backend
