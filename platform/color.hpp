// Colour values as the elements hold them, and their resolution to plain RGB.
#pragma once

#include <cstdint>

namespace vib {

// 0x00BBGGRR, or with the top bit set a system colour whose index is the low byte,
// looked up at the moment the colour is used.
using ColorValue = std::uint32_t;

inline constexpr ColorValue SystemColorFlag = 0x80000000u;
inline constexpr ColorValue ButtonFaceColor = 0xFF00000Fu;
inline constexpr ColorValue WindowBackgroundColor = 0xFF000005u;
inline constexpr ColorValue TooltipTextColor = 0xFF000017u;
inline constexpr ColorValue TooltipBackgroundColor = 0xFF000018u;

constexpr bool IsSystemColor(ColorValue color) {
    return (color & SystemColorFlag) != 0;
}
constexpr int SystemColorIndex(ColorValue color) {
    return static_cast<int>(color & 0xFFu);
}

constexpr std::uint32_t Rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return static_cast<std::uint32_t>(red) | (static_cast<std::uint32_t>(green) << 8) |
           (static_cast<std::uint32_t>(blue) << 16);
}

// Plain 0x00BBGGRR for any colour value; a system colour takes its current value.
std::uint32_t ResolveColor(ColorValue color);

#ifndef _WIN32
// Headless stand-in for the user changing the colour scheme.
void SetSystemColor(int index, std::uint32_t rgb);
#endif

}  // namespace vib
