// Owners for what drawing borrows or makes on win32: drawing objects, device contexts and
// the objects selected into them, each handed back exactly once.
#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>

#include "platform/font.hpp"
#include "platform/gdi_object.hpp"

namespace vib::gdi {

// A drawing object of a known type: Owned<HBRUSH>, Owned<HFONT>, ...
template <class Handle>
using Owned = std::unique_ptr<std::remove_pointer_t<Handle>, GdiDeleter>;

// Shared drawing objects (SharedGdiObject): one object per description while in use, so
// that controls and lamps of one look hold one font, brush or pen between them.
SharedGdiObject SharedPen(int width, COLORREF rgb);
SharedGdiObject SharedBrush(COLORREF rgb);
SharedGdiObject SharedFont(const LOGFONTW& log);  // compared whole: start the record zeroed

// The system's record of a font as described, zeroed where the description says nothing.
LOGFONTW LogFontOf(const FontDesc& desc);

// A device context of our own (CreateCompatibleDC), deleted with DeleteDC.
struct DcDeleter {
    void operator()(HDC dc) const { DeleteDC(dc); }
};
using MemoryDc = std::unique_ptr<std::remove_pointer_t<HDC>, DcDeleter>;

inline MemoryDc MakeMemoryDc(HDC compatibleWith) {
    return MemoryDc(CreateCompatibleDC(compatibleWith));
}

// A 32-bit top-down bitmap whose pixels the program writes or reads at *bits; null on failure.
inline Owned<HBITMAP> MakePixelBitmap(HDC dc, int width, int height, void** bits) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return Owned<HBITMAP>(CreateDIBSection(dc, &info, DIB_RGB_COLORS, bits, nullptr, 0));
}

// The device context of a window (GetDC; nullptr: the screen), given back with ReleaseDC.
class WindowDc {
  public:
    explicit WindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    ~WindowDc() {
        if (dc_ != nullptr) ReleaseDC(window_, dc_);
    }
    HDC Get() const { return dc_; }

  private:
    HWND window_;
    HDC dc_;
};

// One WM_PAINT: BeginPaint now, EndPaint at the end of the scope.
class PaintDc {
  public:
    explicit PaintDc(HWND window) : window_(window), dc_(BeginPaint(window, &paint_)) {}
    PaintDc(const PaintDc&) = delete;
    PaintDc& operator=(const PaintDc&) = delete;
    ~PaintDc() { EndPaint(window_, &paint_); }
    HDC Get() const { return dc_; }

  private:
    HWND window_;
    PAINTSTRUCT paint_{};
    HDC dc_;
};

// An object selected into a device context for the scope; the one it replaced goes back.
class Selected {
  public:
    Selected(HDC dc, HGDIOBJ object)
        : dc_(dc),
          previous_(dc != nullptr && object != nullptr ? SelectObject(dc, object) : nullptr) {}
    Selected(const Selected&) = delete;
    Selected& operator=(const Selected&) = delete;
    ~Selected() {
        if (previous_ != nullptr) SelectObject(dc_, previous_);
    }

  private:
    HDC dc_;
    HGDIOBJ previous_;
};

}  // namespace vib::gdi
