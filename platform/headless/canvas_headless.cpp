#include <utility>

#include "platform/bitmap.hpp"
#include "platform/canvas.hpp"

namespace vib {

// Headless drawing objects carry their colour and shape only; nothing can fail, and there
// is never a system object to delete.

void GdiDeleter::operator()(void*) const {}
void SharedGdiRelease::operator()(void*) const {}

Pen::Pen(int width, ColorValue color) : width_(width), rgb_(ResolveColor(color)) {}

Brush::Brush(ColorValue color) : rgb_(ResolveColor(color)) {}

Region::Region(RegionShape shape, const Rect& bounds) : shape_(shape), bounds_(bounds) {}
Region Region::Ellipse(const Rect& bounds) {
    return Region(RegionShape::Ellipse, bounds);
}
Region Region::Rectangle(const Rect& bounds) {
    return Region(RegionShape::Rectangle, bounds);
}
bool Region::IsValid() const {
    return true;
}

Canvas::Canvas(std::vector<CanvasOp>* log) : log_(log) {}

Canvas::~Canvas() {
    Release();
}

void Canvas::Release() {
    pen_ = nullptr;
}

void Canvas::Log(const CanvasOp& op) {
    if (log_ != nullptr) {
        log_->push_back(op);
    }
}

void Canvas::FillRect(const Rect& rect, ColorValue color) {
    if (!rect.IsEmpty()) {
        Log(FillRectOp(rect, ResolveColor(color)));
    }
}

void Canvas::FillRegion(const Region& region, const Brush& brush) {
    if (region.IsValid()) {
        Log(FillRegionOp(region.Shape(), region.Bounds(), brush.Color()));
    }
}

void Canvas::SelectPen(const Pen& pen) {
    pen_ = &pen;
}

void Canvas::Arc(const Rect& box, Point start, Point end) {
    Log(ArcOp(box, start, end, PenColor(), PenWidth()));
}

void Canvas::MoveTo(Point at) {
    position_ = at;
}

void Canvas::LineTo(Point to) {
    Log(LineOp(position_, to, PenColor(), PenWidth()));
    position_ = to;
}

void Canvas::DrawBitmap(const Bitmap& bitmap, Point at) {
    if (!bitmap.IsEmpty()) {
        Log(DrawBitmapOp({at.X, at.Y, at.X + bitmap.Width(), at.Y + bitmap.Height()}));
    }
}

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
