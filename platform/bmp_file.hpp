// Reading the pixels out of the bytes of a .bmp file.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace vib {

struct DecodedBmp {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint32_t> Pixels;  // rows top to bottom, 0x00BBGGRR
};

// Uncompressed 24 or 32 bits per pixel only; nothing for anything else or for bytes that
// end early or claim sizes beyond them.
std::optional<DecodedBmp> DecodeBmpFile(std::span<const std::uint8_t> bytes);

}  // namespace vib
