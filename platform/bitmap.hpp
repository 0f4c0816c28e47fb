// A picture held in memory: loaded from the program's resources, read from the bytes of a
// .bmp file or made from pixels. Owns its native bitmap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/gdi_object.hpp"

namespace vib {

class Bitmap {
  public:
    Bitmap() = default;  // empty
    Bitmap(Bitmap&& other) noexcept;
    Bitmap& operator=(Bitmap&& other) noexcept;

    // The bitmap resource of that name in the program's own module; empty when missing.
    static Bitmap FromResource(const char* name);
    // The contents of a .bmp file: uncompressed, 24 or 32 bits per pixel, bottom-up or
    // top-down; empty when the bytes are not such a file.
    static Bitmap FromBmpFile(std::span<const std::uint8_t> bytes);
    // Rows top to bottom, each pixel 0x00BBGGRR; empty when the sizes do not match.
    static Bitmap FromPixels(int width, int height, std::span<const std::uint32_t> pixels);
#ifdef _WIN32
    // Takes ownership of an HBITMAP; null gives an empty bitmap.
    static Bitmap Adopt(void* handle);
#endif

    bool IsEmpty() const {
        return width_ <= 0 || height_ <= 0;
    }
    int Width() const {
        return width_;
    }
    int Height() const {
        return height_;
    }
    // The picture enlarged by a whole factor, each pixel a factor x factor square (no
    // smoothing, so edges stay sharp); empty when this one is or the factor is below 1.
    Bitmap Zoomed(int factor) const;
    // 0x00BBGGRR of the pixel at (x, y), (x, y) inside the bitmap.
    std::uint32_t Pixel(int x, int y) const;
    void* Handle() const {
        return handle_.get();
    }

  private:
    Bitmap(void* handle, int width, int height,
           std::shared_ptr<const std::vector<std::uint32_t>> pixels);
    // Whether count pixels make a picture of that (positive) size.
    static bool FitsPixels(int width, int height, std::size_t count);

    GdiObject handle_;  // HBITMAP on Windows; none headless
    int width_ = 0;
    int height_ = 0;
    // Headless only; never written once made, so copies of a resource share them.
    std::shared_ptr<const std::vector<std::uint32_t>> pixels_;
};

#ifndef _WIN32
// Headless stand-in for the module's resources: what FromResource finds by name.
void RegisterBitmapResource(const char* name, std::span<const std::uint8_t> bmpFile);
#endif

}  // namespace vib
