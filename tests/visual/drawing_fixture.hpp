// What the drawing tests share: readable logged operations, the colours of the program's
// lamps, and a window to put painted controls in.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <vector>

#include "platform/canvas.hpp"
#include "platform/control.hpp"
#include "runtime/links.hpp"

namespace vib {

inline void PrintTo(const CanvasOp& op, std::ostream* os) {
    static constexpr const char* kinds[] = {"FillRect", "FillRegion", "Arc", "Line", "DrawBitmap"};
    *os << kinds[static_cast<int>(op.Kind)] << " box(" << op.Box.Left << "," << op.Box.Top << ","
        << op.Box.Right << "," << op.Box.Bottom << ") from(" << op.From.X << "," << op.From.Y
        << ") to(" << op.To.X << "," << op.To.Y << ") color 0x" << std::hex << op.Color << std::dec
        << " pen " << op.PenWidth
        << (op.Kind == CanvasOpKind::FillRegion
                ? (op.Shape == RegionShape::Ellipse ? " ellipse" : " rect")
                : "");
}

namespace drawing {

inline constexpr std::uint32_t Red = 0x0000FF;
inline constexpr std::uint32_t DarkRed = 0x000080;
inline constexpr std::uint32_t White = 0xFFFFFF;
inline constexpr std::uint32_t Grey = 0x808080;

inline std::uint32_t Face() {
    return ResolveColor(ButtonFaceColor);
}

// A shown top-level window for painted controls, with delivery live and the paint log of
// the window layer caught for the test.
class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        form = std::make_unique<FormWindow>("drawing");
        form->SetSize(300, 300);
        form->SetVisible(true);
        SetPaintLog(&painted);
        EnableDelivery();
    }
    void TearDown() override {
        DisableDelivery();
        SetPaintLog(nullptr);
    }

    std::vector<CanvasOp> painted;
    std::unique_ptr<FormWindow> form;
};

}  // namespace drawing
}  // namespace vib
