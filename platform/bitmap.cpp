// What every backend's bitmaps share; making and reading the native picture is the backend's.
#include "platform/bitmap.hpp"

#include <utility>

#include "platform/bmp_file.hpp"

namespace vib {

Bitmap::Bitmap(void* handle, int width, int height,
               std::shared_ptr<const std::vector<std::uint32_t>> pixels)
    : handle_(handle), width_(width), height_(height), pixels_(std::move(pixels)) {}

Bitmap::Bitmap(Bitmap&& other) noexcept
    : handle_(std::move(other.handle_)),
      width_(std::exchange(other.width_, 0)),
      height_(std::exchange(other.height_, 0)),
      pixels_(std::move(other.pixels_)) {}

Bitmap& Bitmap::operator=(Bitmap&& other) noexcept {
    if (this != &other) {
        handle_ = std::move(other.handle_);
        width_ = std::exchange(other.width_, 0);
        height_ = std::exchange(other.height_, 0);
        pixels_ = std::move(other.pixels_);
    }
    return *this;
}

bool Bitmap::FitsPixels(int width, int height, std::size_t count) {
    return width > 0 && height > 0 &&
           count == static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

Bitmap Bitmap::FromBmpFile(std::span<const std::uint8_t> bytes) {
    auto decoded = DecodeBmpFile(bytes);
    if (!decoded) return Bitmap();
    return FromPixels(decoded->Width, decoded->Height, decoded->Pixels);
}

}  // namespace vib
