#include <windows.h>

#include "platform/backend.hpp"

namespace vib {

std::uint32_t backend::SystemColorRgb(int index) {
    return static_cast<std::uint32_t>(GetSysColor(index)) & 0x00FFFFFFu;
}

}  // namespace vib
