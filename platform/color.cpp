#include "platform/color.hpp"

#include "platform/backend.hpp"

namespace vib {

std::uint32_t ResolveColor(ColorValue color) {
    if (IsSystemColor(color)) return backend::SystemColorRgb(SystemColorIndex(color));
    return color & 0x00FFFFFFu;
}

}  // namespace vib
