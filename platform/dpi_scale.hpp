// Lengths laid out for a 96 pixels-per-inch screen, taken to the screen's own pixels per
// inch. Pure functions of the value and the pixels per inch, so that every place that lays
// out the window (the controls, the lamps' drawing, a page) rounds them alike.
#pragma once

#include <cstdint>

namespace vib {

inline constexpr int DesignPixelsPerInch = 96;

// value * pixelsPerInch / 96, rounded to the nearest pixel, halves away from zero. The
// function never decreases as value grows, so edges keep their order; 96 gives value itself.
constexpr std::int32_t ScalePixels(std::int32_t value, int pixelsPerInch) {
    const std::int64_t product = static_cast<std::int64_t>(value) * pixelsPerInch;
    const std::int64_t half = DesignPixelsPerInch / 2;
    return static_cast<std::int32_t>(product >= 0 ? (product + half) / DesignPixelsPerInch
                                                  : -((-product + half) / DesignPixelsPerInch));
}

// A line or pen width: scaled, but never thinner than one pixel.
constexpr std::int32_t ScaleStroke(std::int32_t width, int pixelsPerInch) {
    const std::int32_t scaled = ScalePixels(width, pixelsPerInch);
    return scaled < 1 ? 1 : scaled;
}

// The whole factor a picture drawn pixel for pixel may be enlarged by and stay sharp: 2 from
// 192 pixels per inch on, 3 from 288, and so on; 1 below 192.
constexpr int WholeZoomFor(int pixelsPerInch) {
    const int factor = pixelsPerInch / DesignPixelsPerInch;
    return factor < 1 ? 1 : factor;
}

struct ScaledBox {
    std::int32_t Left;
    std::int32_t Top;
    std::int32_t Width;
    std::int32_t Height;

    friend constexpr bool operator==(const ScaledBox&, const ScaledBox&) = default;
};

// A box scaled by its edges, not by its size: the right edge is the scaled left + width, so
// boxes that touch still touch and boxes apart never overlap after rounding. A size of 0 or
// less means "the control's own size" and stays as it is.
constexpr ScaledBox ScaleBox(std::int32_t left, std::int32_t top, std::int32_t width,
                             std::int32_t height, int pixelsPerInch) {
    const std::int32_t l = ScalePixels(left, pixelsPerInch);
    const std::int32_t t = ScalePixels(top, pixelsPerInch);
    return {l, t, width > 0 ? ScalePixels(left + width, pixelsPerInch) - l : width,
            height > 0 ? ScalePixels(top + height, pixelsPerInch) - t : height};
}

}  // namespace vib
