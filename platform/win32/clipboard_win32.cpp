#include <windows.h>

#include <cstring>

#include "platform/application.hpp"

namespace vib {

void SetClipboardText(std::string_view text) {
    // Another process may hold the clipboard for a moment.
    for (int attempt = 0; !OpenClipboard(nullptr); ++attempt) {
        if (attempt == 50) return;
        Sleep(10);
    }
    EmptyClipboard();
    if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1)) {
        if (auto* bytes = static_cast<char*>(GlobalLock(memory))) {
            std::memcpy(bytes, text.data(), text.size());
            bytes[text.size()] = '\0';
            GlobalUnlock(memory);
        }
        // Once set, the clipboard owns the memory.
        if (SetClipboardData(CF_TEXT, memory) == nullptr) GlobalFree(memory);
    }
    CloseClipboard();
}

}  // namespace vib
