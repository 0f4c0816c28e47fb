// The win32 side of a control and what the files of this backend share about it.
#pragma once

#include <windows.h>

#include <cstdint>

#include "platform/backend.hpp"
#include "platform/control.hpp"
#include "platform/win32/gdi.hpp"

namespace vib {

struct Control::Native {
    HWND Hwnd = nullptr;
    WNDPROC Original = nullptr;  // the standard control's own procedure
    bool OwnClass = false;
    SharedGdiObject Font;   // given to the control with WM_SETFONT
    SharedGdiObject Brush;  // its background, kept while the colour stays
    COLORREF BrushColor = 0;

    HBRUSH BrushFor(ColorValue color);
};

namespace win32 {

HINSTANCE Module();

inline HWND HwndOf(const Control& control) {
    return static_cast<HWND>(control.Handle());
}

// The control a window of ours belongs to (a table of the window layer, not a property).
Control* ControlOf(HWND hwnd);
void Attach(HWND hwnd, Control& control);
void Detach(HWND hwnd);

// Window procedures: of our own classes, and put in front of a standard control's own.
LRESULT CALLBACK OwnClassProc(HWND hwnd, UINT id, WPARAM wp, LPARAM lp);
LRESULT CALLBACK SubclassProc(HWND hwnd, UINT id, WPARAM wp, LPARAM lp);
void RegisterOwnClasses();  // once per process

}  // namespace win32
}  // namespace vib
