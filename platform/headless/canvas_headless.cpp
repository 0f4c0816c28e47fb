#include <utility>

#include "platform/canvas.hpp"

namespace vib {

// Headless drawing objects carry their colour and shape only; nothing can fail, and there
// is never a system object to delete. Canvases only log what would have been drawn.

void GdiDeleter::operator()(void*) const {}
void SharedGdiRelease::operator()(void*) const {}

Pen::Pen(int width, ColorValue color) : width_(width), rgb_(ResolveColor(color)) {}

Brush::Brush(ColorValue color) : rgb_(ResolveColor(color)) {}

Region::Region(RegionShape shape, const Rect& bounds) : shape_(shape), bounds_(bounds) {}
bool Region::IsValid() const {
    return true;
}

Canvas::Canvas(std::vector<CanvasOp>* log) : log_(log) {}

void Canvas::Release() {
    pen_ = nullptr;
}

void Canvas::NativeFillRect(const Rect&, std::uint32_t) {}
void Canvas::NativeFillRegion(const Region&, const Brush&) {}
void Canvas::NativeSelectPen(const Pen&) {}
void Canvas::NativeArc(const Rect&, Point, Point) {}
void Canvas::NativeMoveTo(Point) {}
void Canvas::NativeLineTo(Point) {}
void Canvas::NativeDrawBitmap(const Bitmap&, Point) {}

struct MemoryCanvas::Surface {};

MemoryCanvas::MemoryCanvas(int width, int height, std::vector<CanvasOp>* log)
    : MemoryCanvas(std::make_unique<Surface>(), width, height, log) {}

MemoryCanvas::MemoryCanvas(std::unique_ptr<Surface> surface, int width, int height,
                           std::vector<CanvasOp>* log)
    : Canvas(log), surface_(std::move(surface)), width_(width), height_(height) {}

MemoryCanvas::~MemoryCanvas() {
    Release();
}

}  // namespace vib
