#include <windows.h>

#include <optional>
#include <utility>

#include "platform/bitmap.hpp"
#include "platform/canvas.hpp"
#include "platform/win32/gdi.hpp"

namespace vib {

namespace {

HDC Dc(void* dc) {
    return static_cast<HDC>(dc);
}

}  // namespace

// ---- drawing objects ----

Pen::Pen(int width, ColorValue color)
    : width_(width), rgb_(ResolveColor(color)), handle_(gdi::SharedPen(width, rgb_)) {}

Brush::Brush(ColorValue color) : rgb_(ResolveColor(color)), handle_(gdi::SharedBrush(rgb_)) {}

Region::Region(RegionShape shape, const Rect& bounds)
    : shape_(shape),
      bounds_(bounds),
      handle_(shape == RegionShape::Ellipse
                  ? CreateEllipticRgn(bounds.Left, bounds.Top, bounds.Right, bounds.Bottom)
                  : CreateRectRgn(bounds.Left, bounds.Top, bounds.Right, bounds.Bottom)) {}

bool Region::IsValid() const {
    return handle_ != nullptr;
}

// ---- Canvas ----

Canvas::Canvas(void* dc, std::vector<CanvasOp>* log) : dc_(dc), log_(log) {
    if (dc_ != nullptr) {
        // The arc geometry of the painted controls assumes counter-clockwise arcs.
        originalArcDirection_ = SetArcDirection(Dc(dc_), AD_COUNTERCLOCKWISE);
    }
}

// The canvas is the scope of its pen selections: the device context's own pen goes back.
void Canvas::Release() {
    if (dc_ == nullptr) {
        return;
    }
    if (originalPen_ != nullptr) {
        SelectObject(Dc(dc_), static_cast<HGDIOBJ>(originalPen_));
        originalPen_ = nullptr;
    }
    if (originalArcDirection_ != 0) {
        SetArcDirection(Dc(dc_), originalArcDirection_);
    }
    pen_ = nullptr;
    dc_ = nullptr;
}

void Canvas::NativeFillRect(const Rect& rect, std::uint32_t rgb) {
    if (const SharedGdiObject brush = gdi::SharedBrush(rgb); brush != nullptr) {
        const RECT r{rect.Left, rect.Top, rect.Right, rect.Bottom};
        ::FillRect(Dc(dc_), &r, static_cast<HBRUSH>(brush.get()));
    }
}

void Canvas::NativeFillRegion(const Region& region, const Brush& brush) {
    FillRgn(Dc(dc_), static_cast<HRGN>(region.Handle()), static_cast<HBRUSH>(brush.Handle()));
}

void Canvas::NativeSelectPen(const Pen& pen) {
    HGDIOBJ previous = SelectObject(Dc(dc_), static_cast<HGDIOBJ>(pen.Handle()));
    if (originalPen_ == nullptr) {
        originalPen_ = previous;
    }
}

void Canvas::NativeArc(const Rect& box, Point start, Point end) {
    ::Arc(Dc(dc_), box.Left, box.Top, box.Right, box.Bottom, start.X, start.Y, end.X, end.Y);
}

void Canvas::NativeMoveTo(Point at) {
    MoveToEx(Dc(dc_), at.X, at.Y, nullptr);
}

void Canvas::NativeLineTo(Point to) {
    ::LineTo(Dc(dc_), to.X, to.Y);
}

void Canvas::NativeDrawBitmap(const Bitmap& bitmap, Point at) {
    if (const gdi::MemoryDc source = gdi::MakeMemoryDc(Dc(dc_)); source != nullptr) {
        const gdi::Selected picture(source.get(), static_cast<HGDIOBJ>(bitmap.Handle()));
        BitBlt(Dc(dc_), at.X, at.Y, bitmap.Width(), bitmap.Height(), source.get(), 0, 0, SRCCOPY);
    }
}

// ---- MemoryCanvas ----

struct MemoryCanvas::Surface {
    Surface(int width, int height) : Dc(gdi::MakeMemoryDc(nullptr)) {
        void* bits = nullptr;
        Picture = gdi::MakePixelBitmap(Dc.get(), width, height, &bits);
        if (Dc != nullptr && Picture != nullptr) Selection.emplace(Dc.get(), Picture.get());
    }

    // Torn down in reverse: the picture leaves the device context before either is deleted.
    gdi::MemoryDc Dc;
    gdi::Owned<HBITMAP> Picture;
    std::optional<gdi::Selected> Selection;
};

MemoryCanvas::MemoryCanvas(int width, int height, std::vector<CanvasOp>* log)
    : MemoryCanvas(std::make_unique<Surface>(width, height), width, height, log) {}

MemoryCanvas::MemoryCanvas(std::unique_ptr<Surface> surface, int width, int height,
                           std::vector<CanvasOp>* log)
    : Canvas(surface->Dc.get(), log),
      surface_(std::move(surface)),
      width_(width),
      height_(height) {}

MemoryCanvas::~MemoryCanvas() {
    Release();
}

std::uint32_t MemoryCanvas::Pixel(int x, int y) const {
    return static_cast<std::uint32_t>(GetPixel(surface_->Dc.get(), x, y)) & 0x00FFFFFFu;
}

}  // namespace vib
