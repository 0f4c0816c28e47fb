// What the shared window code asks of the backend in use (not part of the public layer).
#pragma once

#include <cstdint>
#include <string_view>

namespace vib {
class Control;
struct MessageBoxRequest;
}  // namespace vib

namespace vib::backend {

bool ShiftDown();
// The character a key types, as the system's translation of key messages gives it; 0 for none.
char TranslatedChar(std::uint16_t key, bool shift);
void SetShiftDown(bool down);  // for simulated keys
void TrackMouseLeave(Control& control);
void Forget(Control& control);  // the native window is gone
void ClickButton(Control& button);
int SystemMessageBox(const MessageBoxRequest& request);  // used when no answerer is installed
int QueryScreenPixelsPerInch();

}  // namespace vib::backend
