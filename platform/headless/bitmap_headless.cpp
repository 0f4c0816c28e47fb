#include <memory>
#include <string>
#include <vector>

#include "platform/bitmap.hpp"
#include "platform/bmp_file.hpp"

namespace vib {

namespace {

struct NamedResource {
    std::string Name;
    std::span<const std::uint8_t> Bytes;
    // Decoded on first use: every window built in a test process shows the same logo.
    std::shared_ptr<const DecodedBmp> Decoded;
};

std::vector<NamedResource>& Resources() {
    static std::vector<NamedResource> resources;
    return resources;
}

}  // namespace

void RegisterBitmapResource(const char* name, std::span<const std::uint8_t> bmpFile) {
    for (auto& resource : Resources()) {
        if (resource.Name == name) {
            resource.Bytes = bmpFile;
            resource.Decoded.reset();
            return;
        }
    }
    Resources().push_back({name, bmpFile, nullptr});
}

Bitmap Bitmap::FromResource(const char* name) {
    if (name == nullptr) {
        return Bitmap();
    }
    for (auto& resource : Resources()) {
        if (resource.Name != name) continue;
        if (!resource.Decoded) {
            auto decoded = DecodeBmpFile(resource.Bytes);
            if (!decoded) return Bitmap();
            resource.Decoded = std::make_shared<const DecodedBmp>(std::move(*decoded));
        }
        const DecodedBmp& picture = *resource.Decoded;
        // The pixels live as long as the decoded picture does.
        return Bitmap(
            nullptr, picture.Width, picture.Height,
            std::shared_ptr<const std::vector<std::uint32_t>>(resource.Decoded, &picture.Pixels));
    }
    return Bitmap();
}

Bitmap Bitmap::FromPixels(int width, int height, std::span<const std::uint32_t> pixels) {
    if (!FitsPixels(width, height, pixels.size())) return Bitmap();
    std::vector<std::uint32_t> copy(pixels.begin(), pixels.end());
    for (auto& p : copy) {
        p &= 0x00FFFFFFu;
    }
    return Bitmap(nullptr, width, height,
                  std::make_shared<const std::vector<std::uint32_t>>(std::move(copy)));
}

std::uint32_t Bitmap::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return 0;
    }
    return (*pixels_)[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                      static_cast<std::size_t>(x)];
}

Bitmap Bitmap::Zoomed(int factor) const {
    if (IsEmpty() || factor < 1) return Bitmap();
    const int w = width_ * factor;
    const int h = height_ * factor;
    std::vector<std::uint32_t> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                static_cast<std::size_t>(x)] = Pixel(x / factor, y / factor);
    return FromPixels(w, h, out);
}

}  // namespace vib
