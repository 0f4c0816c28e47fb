#include <windows.h>

#include <cstring>

#include "platform/application.hpp"
#include "platform/win32/text.hpp"

namespace vib {

void SetClipboardText(std::string_view text) {
    // Another process may hold the clipboard for a moment.
    for (int attempt = 0; !OpenClipboard(nullptr); ++attempt) {
        if (attempt == 50) return;
        Sleep(10);
    }
    EmptyClipboard();
    // As UTF-16, so that a paste reads the same whatever the system's code page.
    const std::wstring wide = win32::Wide(text);
    const std::size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
    if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
        if (void* block = GlobalLock(memory)) {
            std::memcpy(block, wide.c_str(), bytes);
            GlobalUnlock(memory);
        }
        // Once set, the clipboard owns the memory.
        if (SetClipboardData(CF_UNICODETEXT, memory) == nullptr) GlobalFree(memory);
    }
    CloseClipboard();
}

}  // namespace vib
