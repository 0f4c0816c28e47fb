// The one crossing of texts between the program and the system: the program's texts are
// Windows-1251 bytes, the system gets and gives UTF-16 through its wide functions. The
// conversion is our own table, never the system's code pages, so the window reads the same
// on every Windows whatever its language for non-Unicode programs.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "runtime/cp1251.hpp"

namespace vib::win32 {

inline std::wstring Wide(std::string_view cp1251) {
    return Cp1251ToUtf16<wchar_t>(cp1251);
}

inline std::string Narrow(std::wstring_view utf16) {
    return Utf16ToCp1251<wchar_t>(utf16);
}

// A typed character: WM_CHAR carries a UTF-16 unit on the system's side and a Windows-1251
// byte inside the program. A unit without a byte becomes "?", which no field takes.
inline WPARAM CharFromSystem(WPARAM unit) {
    return static_cast<unsigned char>(UnitToCp1251(static_cast<char16_t>(unit & 0xFFFF)));
}
inline WPARAM CharToSystem(WPARAM byte) {
    return Cp1251ToUnit(static_cast<char>(byte & 0xFF));
}

}  // namespace vib::win32
