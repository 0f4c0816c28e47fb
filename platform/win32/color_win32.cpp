#include <windows.h>

#include "platform/color.hpp"

namespace vib {

std::uint32_t ResolveColor(ColorValue color) {
    if (IsSystemColor(color)) {
        return static_cast<std::uint32_t>(GetSysColor(SystemColorIndex(color))) & 0x00FFFFFFu;
    }
    return color & 0x00FFFFFFu;
}

}  // namespace vib
