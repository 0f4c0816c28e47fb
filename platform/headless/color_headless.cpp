#include <array>

#include "platform/backend.hpp"
#include "platform/color.hpp"

namespace vib {

namespace {

// The light scheme of a fresh Windows-compatible desktop, indexes 0 to 30.
std::array<std::uint32_t, 31> systemColors = {
    0xFFFFFF, 0x956F25, 0xFA9632, 0x808080, 0xFFFFFF, 0xFFFFFF, 0x9E9E9E, 0x000000,
    0x000000, 0x000000, 0xFFFFFF, 0xFFFFFF, 0x808080, 0xFA9630, 0xFFFFFF, 0xF5F5F5,
    0xA6A6A6, 0xA6A6A6, 0x000000, 0xC8C8C8, 0xFFFFFF, 0x6A6A6A, 0xE3E3E3, 0x000000,
    0xFFFFFF, 0xFFFFFF, 0xE0E0E0, 0xFA9632, 0x808080, 0xFA9630, 0xFFFFFF,
};

}  // namespace

std::uint32_t backend::SystemColorRgb(int index) {
    return index >= 0 && static_cast<std::size_t>(index) < systemColors.size()
               ? systemColors[static_cast<std::size_t>(index)]
               : 0;
}

void SetSystemColor(int index, std::uint32_t rgb) {
    if (index >= 0 && static_cast<std::size_t>(index) < systemColors.size()) {
        systemColors[static_cast<std::size_t>(index)] = rgb & 0x00FFFFFFu;
    }
}

}  // namespace vib
