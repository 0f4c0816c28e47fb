// What every backend's canvases share: the checks of each drawing and its log. The drawing
// on a device context is the backend's (the Native* members; headless has none to draw on).
#include "platform/canvas.hpp"

#include "platform/bitmap.hpp"

namespace vib {

namespace {
std::vector<CanvasOp>* paintLog = nullptr;
}

void SetPaintLog(std::vector<CanvasOp>* log) {
    paintLog = log;
}
std::vector<CanvasOp>* PaintLog() {
    return paintLog;
}

Region Region::Ellipse(const Rect& bounds) {
    return Region(RegionShape::Ellipse, bounds);
}
Region Region::Rectangle(const Rect& bounds) {
    return Region(RegionShape::Rectangle, bounds);
}

Canvas::~Canvas() {
    Release();
}

void Canvas::Log(const CanvasOp& op) {
    if (log_ != nullptr) log_->push_back(op);
}

void Canvas::FillRect(const Rect& rect, ColorValue color) {
    if (rect.IsEmpty()) return;
    const std::uint32_t rgb = ResolveColor(color);
    NativeFillRect(rect, rgb);
    Log(FillRectOp(rect, rgb));
}

void Canvas::FillRegion(const Region& region, const Brush& brush) {
    if (!region.IsValid()) return;
    NativeFillRegion(region, brush);
    Log(FillRegionOp(region.Shape(), region.Bounds(), brush.Color()));
}

void Canvas::SelectPen(const Pen& pen) {
    NativeSelectPen(pen);
    pen_ = &pen;
}

void Canvas::Arc(const Rect& box, Point start, Point end) {
    NativeArc(box, start, end);
    Log(ArcOp(box, start, end, PenColor(), PenWidth()));
}

void Canvas::MoveTo(Point at) {
    NativeMoveTo(at);
    position_ = at;
}

void Canvas::LineTo(Point to) {
    NativeLineTo(to);
    Log(LineOp(position_, to, PenColor(), PenWidth()));
    position_ = to;
}

void Canvas::DrawBitmap(const Bitmap& bitmap, Point at) {
    if (bitmap.IsEmpty()) return;
    NativeDrawBitmap(bitmap, at);
    Log(DrawBitmapOp({at.X, at.Y, at.X + bitmap.Width(), at.Y + bitmap.Height()}));
}

}  // namespace vib
