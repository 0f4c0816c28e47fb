#include "platform/bmp_file.hpp"

#include <cstddef>

namespace vib {

namespace {

std::uint32_t Read32(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
           (static_cast<std::uint32_t>(b[at + 2]) << 16) |
           (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

std::uint16_t Read16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

constexpr std::size_t FileHeaderSize = 14;
constexpr std::size_t InfoHeaderSize = 40;
constexpr std::uint32_t Uncompressed = 0;
constexpr std::uint32_t BitFields = 3;
// Far beyond any picture this program shows, small enough that sizes cannot overflow.
constexpr std::int64_t MaxSide = 16384;

}  // namespace

std::optional<DecodedBmp> DecodeBmpFile(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < FileHeaderSize + InfoHeaderSize || bytes[0] != 'B' || bytes[1] != 'M') {
        return std::nullopt;
    }
    const std::uint32_t dataOffset = Read32(bytes, 10);
    const std::uint32_t headerSize = Read32(bytes, 14);
    if (headerSize < InfoHeaderSize || headerSize > bytes.size() - FileHeaderSize) {
        return std::nullopt;
    }
    const auto width = static_cast<std::int32_t>(Read32(bytes, 18));
    const auto rawHeight = static_cast<std::int32_t>(Read32(bytes, 22));
    const std::uint16_t planes = Read16(bytes, 26);
    const std::uint16_t bits = Read16(bytes, 28);
    const std::uint32_t compression = Read32(bytes, 30);
    const bool topDown = rawHeight < 0;
    const std::int64_t height = topDown ? -static_cast<std::int64_t>(rawHeight) : rawHeight;
    if (planes != 1 || (bits != 24 && bits != 32) || width <= 0 || height <= 0 || width > MaxSide ||
        height > MaxSide) {
        return std::nullopt;
    }
    // 32-bit files written with bit fields still hold plain BGRX here.
    if (compression != Uncompressed && !(compression == BitFields && bits == 32)) {
        return std::nullopt;
    }
    const std::size_t bytesPerPixel = bits / 8u;
    const std::size_t stride =
        (static_cast<std::size_t>(width) * bytesPerPixel + 3u) & ~std::size_t{3};
    const std::size_t need = stride * static_cast<std::size_t>(height);
    if (dataOffset > bytes.size() || bytes.size() - dataOffset < need) {
        return std::nullopt;
    }
    DecodedBmp out;
    out.Width = width;
    out.Height = static_cast<int>(height);
    out.Pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (std::int64_t row = 0; row < height; ++row) {
        const std::int64_t fileRow = topDown ? row : height - 1 - row;
        const std::size_t base = dataOffset + static_cast<std::size_t>(fileRow) * stride;
        for (std::int32_t x = 0; x < width; ++x) {
            const std::size_t at = base + static_cast<std::size_t>(x) * bytesPerPixel;
            const std::uint8_t blue = bytes[at];
            const std::uint8_t green = bytes[at + 1];
            const std::uint8_t red = bytes[at + 2];
            out.Pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
                       static_cast<std::size_t>(x)] = static_cast<std::uint32_t>(red) |
                                                      (static_cast<std::uint32_t>(green) << 8) |
                                                      (static_cast<std::uint32_t>(blue) << 16);
        }
    }
    return out;
}

}  // namespace vib
