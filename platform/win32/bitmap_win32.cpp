#include <windows.h>

#include <vector>

#include "platform/bitmap.hpp"
#include "platform/win32/gdi.hpp"
#include "platform/win32/text.hpp"

namespace vib {

Bitmap Bitmap::Adopt(void* handle) {
    gdi::Owned<HBITMAP> owned(static_cast<HBITMAP>(handle));
    BITMAP info{};
    if (owned == nullptr || GetObjectW(owned.get(), sizeof(info), &info) == 0) return Bitmap();
    return Bitmap(owned.release(), info.bmWidth, info.bmHeight, {});
}

Bitmap Bitmap::FromResource(const char* name) {
    if (name == nullptr) return Bitmap();
    return Adopt(LoadBitmapW(GetModuleHandleW(nullptr), win32::Wide(name).c_str()));
}

Bitmap Bitmap::FromPixels(int width, int height, std::span<const std::uint32_t> pixels) {
    if (!FitsPixels(width, height, pixels.size())) return Bitmap();
    void* bits = nullptr;
    gdi::Owned<HBITMAP> handle = gdi::MakePixelBitmap(nullptr, width, height, &bits);
    if (handle == nullptr || bits == nullptr) {
        return Bitmap();
    }
    // A DIB pixel is 0x00RRGGBB in memory order B, G, R: swap red and blue.
    auto* out = static_cast<std::uint32_t*>(bits);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const std::uint32_t p = pixels[i];
        out[i] = ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
    }
    GdiFlush();
    return Bitmap(handle.release(), width, height, {});
}

std::uint32_t Bitmap::Pixel(int x, int y) const {
    if (handle_ == nullptr || x < 0 || y < 0 || x >= width_ || y >= height_) {
        return 0;
    }
    const gdi::MemoryDc dc = gdi::MakeMemoryDc(nullptr);
    if (dc == nullptr) return 0;
    const gdi::Selected selected(dc.get(), handle_.get());
    return static_cast<std::uint32_t>(GetPixel(dc.get(), x, y)) & 0x00FFFFFFu;
}

// The bitmap may be a device bitmap, whose pixels only a copy into a section of known layout
// shows.
Bitmap Bitmap::Zoomed(int factor) const {
    if (IsEmpty() || factor < 1) return Bitmap();
    void* bits = nullptr;
    const gdi::Owned<HBITMAP> section = gdi::MakePixelBitmap(nullptr, width_, height_, &bits);
    const gdi::MemoryDc from = gdi::MakeMemoryDc(nullptr);
    const gdi::MemoryDc to = gdi::MakeMemoryDc(nullptr);
    if (section == nullptr || bits == nullptr || from == nullptr || to == nullptr) return Bitmap();
    {
        const gdi::Selected source(from.get(), handle_.get());
        const gdi::Selected target(to.get(), section.get());
        BitBlt(to.get(), 0, 0, width_, height_, from.get(), 0, 0, SRCCOPY);
        GdiFlush();
    }
    const auto* in = static_cast<const std::uint32_t*>(bits);
    const int w = width_ * factor;
    const int h = height_ * factor;
    std::vector<std::uint32_t> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Memory order B, G, R: back to 0x00BBGGRR.
            const std::uint32_t p =
                in[static_cast<std::size_t>(y / factor) * static_cast<std::size_t>(width_) +
                   static_cast<std::size_t>(x / factor)];
            out[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                static_cast<std::size_t>(x)] =
                ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
        }
    }
    return FromPixels(w, h, out);
}

}  // namespace vib
