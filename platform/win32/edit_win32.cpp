// Single-line edit controls: selection, text limit, read-only.
#include "platform/win32/native.hpp"

namespace vib {

Selection EditControl::GetSelection() const {
    DWORD start = 0, end = 0;
    if (Exists()) {
        SendMessageW(win32::HwndOf(*this), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                     reinterpret_cast<LPARAM>(&end));
    }
    return {static_cast<std::int32_t>(start), static_cast<std::int32_t>(end)};
}

void EditControl::SetSelection(std::int32_t start, std::int32_t end) {
    if (Exists()) SendMessageW(win32::HwndOf(*this), EM_SETSEL, static_cast<WPARAM>(start), end);
}

void EditControl::LimitText(std::int32_t maxLength) {
    if (Exists())
        SendMessageW(win32::HwndOf(*this), EM_LIMITTEXT, static_cast<WPARAM>(maxLength), 0);
}

std::int32_t EditControl::TextLimit() const {
    if (!Exists()) return 0;
    return static_cast<std::int32_t>(SendMessageW(win32::HwndOf(*this), EM_GETLIMITTEXT, 0, 0));
}

void EditControl::SetReadOnly(bool readOnly) {
    if (Exists()) SendMessageW(win32::HwndOf(*this), EM_SETREADONLY, readOnly ? TRUE : FALSE, 0);
}

}  // namespace vib
