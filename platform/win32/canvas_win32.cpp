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

Region Region::Ellipse(const Rect& bounds) {
    return Region(RegionShape::Ellipse, bounds);
}
Region Region::Rectangle(const Rect& bounds) {
    return Region(RegionShape::Rectangle, bounds);
}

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

Canvas::~Canvas() {
    Release();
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

void Canvas::Log(const CanvasOp& op) {
    if (log_ != nullptr) {
        log_->push_back(op);
    }
}

void Canvas::FillRect(const Rect& rect, ColorValue color) {
    if (rect.IsEmpty()) {
        return;
    }
    const std::uint32_t rgb = ResolveColor(color);
    if (const SharedGdiObject brush = gdi::SharedBrush(rgb); brush != nullptr) {
        const RECT r{rect.Left, rect.Top, rect.Right, rect.Bottom};
        ::FillRect(Dc(dc_), &r, static_cast<HBRUSH>(brush.get()));
    }
    Log(FillRectOp(rect, rgb));
}

void Canvas::FillRegion(const Region& region, const Brush& brush) {
    if (!region.IsValid()) {
        return;
    }
    FillRgn(Dc(dc_), static_cast<HRGN>(region.Handle()), static_cast<HBRUSH>(brush.Handle()));
    Log(FillRegionOp(region.Shape(), region.Bounds(), brush.Color()));
}

void Canvas::SelectPen(const Pen& pen) {
    HGDIOBJ previous = SelectObject(Dc(dc_), static_cast<HGDIOBJ>(pen.Handle()));
    if (originalPen_ == nullptr) {
        originalPen_ = previous;
    }
    pen_ = &pen;
}

void Canvas::Arc(const Rect& box, Point start, Point end) {
    ::Arc(Dc(dc_), box.Left, box.Top, box.Right, box.Bottom, start.X, start.Y, end.X, end.Y);
    Log(ArcOp(box, start, end, PenColor(), PenWidth()));
}

void Canvas::MoveTo(Point at) {
    MoveToEx(Dc(dc_), at.X, at.Y, nullptr);
    position_ = at;
}

void Canvas::LineTo(Point to) {
    ::LineTo(Dc(dc_), to.X, to.Y);
    Log(LineOp(position_, to, PenColor(), PenWidth()));
    position_ = to;
}

void Canvas::DrawBitmap(const Bitmap& bitmap, Point at) {
    if (bitmap.IsEmpty()) {
        return;
    }
    if (const gdi::MemoryDc source = gdi::MakeMemoryDc(Dc(dc_)); source != nullptr) {
        const gdi::Selected picture(source.get(), static_cast<HGDIOBJ>(bitmap.Handle()));
        BitBlt(Dc(dc_), at.X, at.Y, bitmap.Width(), bitmap.Height(), source.get(), 0, 0, SRCCOPY);
    }
    Log(DrawBitmapOp({at.X, at.Y, at.X + bitmap.Width(), at.Y + bitmap.Height()}));
}

// ---- MemoryCanvas ----

struct MemoryCanvas::Surface {
    Surface(int width, int height) : Dc(gdi::MakeMemoryDc(nullptr)) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        Picture.reset(CreateDIBSection(Dc.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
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
