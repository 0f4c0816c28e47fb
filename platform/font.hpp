// Font descriptions of the elements and the system font they turn into.
#pragma once

#include <cstdint>
#include <string>

#include "platform/color.hpp"

namespace vib {

inline constexpr std::uint8_t FontBold = 1;
inline constexpr std::uint8_t FontItalic = 2;
inline constexpr std::uint8_t FontUnderline = 4;
inline constexpr std::uint8_t FontStrikeOut = 8;

struct TFontRec {
    std::string Name;
    std::uint8_t Size = 0;   // points
    std::uint8_t Style = 0;  // FontBold | FontItalic | FontUnderline | FontStrikeOut
    ColorValue Color = 0;
    std::uint8_t Charset = 0;

    friend bool operator==(const TFontRec&, const TFontRec&) = default;
};

// The logical font handed to the system (the fields it reads back from a font object).
struct FontDesc {
    std::int32_t Height = 0;  // negative: character height in pixels
    std::int32_t Weight = 400;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    std::uint8_t Charset = 0;
    std::string Face;  // at most 31 bytes: the system's face-name field holds 32 with its end mark

    friend bool operator==(const FontDesc&, const FontDesc&) = default;
};

inline constexpr std::size_t MaxFaceNameLength = 31;

// (size * pixelsPerInch + 36) / -72, truncated toward zero as integer division does.
constexpr std::int32_t FontHeightFor(std::uint8_t size, int pixelsPerInch) {
    return (static_cast<std::int32_t>(size) * pixelsPerInch + 36) / -72;
}

FontDesc DescribeFont(const TFontRec& font, int pixelsPerInch);

// Vertical pixels per inch of the screen, read once and kept. Tests may set another value
// (0 goes back to the screen's own).
int ScreenPixelsPerInch();
void OverrideScreenPixelsPerInch(int pixelsPerInch);

}  // namespace vib
