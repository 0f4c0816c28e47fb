#include <windows.h>

#include <utility>

#include "platform/bitmap.hpp"
#include "platform/canvas.hpp"

namespace vib {

namespace {

HDC Dc(void* dc) {
    return static_cast<HDC>(dc);
}

template <class T>
void DeleteGdi(void*& handle) {
    if (handle != nullptr) {
        DeleteObject(static_cast<T>(handle));
        handle = nullptr;
    }
}

}  // namespace

// ---- Pen ----

Pen::Pen(int width, ColorValue color)
    : width_(width), rgb_(ResolveColor(color)), handle_(CreatePen(PS_SOLID, width, rgb_)) {}

Pen::Pen(Pen&& other) noexcept
    : width_(other.width_), rgb_(other.rgb_), handle_(std::exchange(other.handle_, nullptr)) {}

Pen& Pen::operator=(Pen&& other) noexcept {
    if (this != &other) {
        DeleteGdi<HPEN>(handle_);
        width_ = other.width_;
        rgb_ = other.rgb_;
        handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
}

Pen::~Pen() {
    DeleteGdi<HPEN>(handle_);
}

// ---- Brush ----

Brush::Brush(ColorValue color) : rgb_(ResolveColor(color)), handle_(CreateSolidBrush(rgb_)) {}

Brush::Brush(Brush&& other) noexcept
    : rgb_(other.rgb_), handle_(std::exchange(other.handle_, nullptr)) {}

Brush& Brush::operator=(Brush&& other) noexcept {
    if (this != &other) {
        DeleteGdi<HBRUSH>(handle_);
        rgb_ = other.rgb_;
        handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
}

Brush::~Brush() {
    DeleteGdi<HBRUSH>(handle_);
}

// ---- Region ----

Region::Region(RegionShape shape, const Rect& bounds) : shape_(shape), bounds_(bounds) {
    handle_ = shape == RegionShape::Ellipse
                  ? CreateEllipticRgn(bounds.Left, bounds.Top, bounds.Right, bounds.Bottom)
                  : CreateRectRgn(bounds.Left, bounds.Top, bounds.Right, bounds.Bottom);
}

Region Region::Ellipse(const Rect& bounds) {
    return Region(RegionShape::Ellipse, bounds);
}
Region Region::Rectangle(const Rect& bounds) {
    return Region(RegionShape::Rectangle, bounds);
}

Region::Region(Region&& other) noexcept
    : shape_(other.shape_),
      bounds_(other.bounds_),
      handle_(std::exchange(other.handle_, nullptr)) {}

Region& Region::operator=(Region&& other) noexcept {
    if (this != &other) {
        DeleteGdi<HRGN>(handle_);
        shape_ = other.shape_;
        bounds_ = other.bounds_;
        handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
}

Region::~Region() {
    DeleteGdi<HRGN>(handle_);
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
    if (HBRUSH brush = CreateSolidBrush(rgb)) {
        const RECT r{rect.Left, rect.Top, rect.Right, rect.Bottom};
        ::FillRect(Dc(dc_), &r, brush);
        DeleteObject(brush);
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
    if (HDC source = CreateCompatibleDC(Dc(dc_))) {
        HGDIOBJ previous = SelectObject(source, static_cast<HGDIOBJ>(bitmap.Handle()));
        BitBlt(Dc(dc_), at.X, at.Y, bitmap.Width(), bitmap.Height(), source, 0, 0, SRCCOPY);
        SelectObject(source, previous);
        DeleteDC(source);
    }
    Log(DrawBitmapOp({at.X, at.Y, at.X + bitmap.Width(), at.Y + bitmap.Height()}));
}

// ---- MemoryCanvas ----

struct MemoryCanvas::Surface {
    Surface(int width, int height) : Dc(CreateCompatibleDC(nullptr)) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        Picture = CreateDIBSection(Dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (Dc != nullptr && Picture != nullptr) {
            Original = SelectObject(Dc, Picture);
        }
    }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    ~Surface() {
        if (Original != nullptr) {
            SelectObject(Dc, Original);
        }
        if (Picture != nullptr) {
            DeleteObject(Picture);
        }
        if (Dc != nullptr) {
            DeleteDC(Dc);
        }
    }

    HDC Dc = nullptr;
    HBITMAP Picture = nullptr;
    HGDIOBJ Original = nullptr;
};

MemoryCanvas::MemoryCanvas(int width, int height, std::vector<CanvasOp>* log)
    : MemoryCanvas(std::make_unique<Surface>(width, height), width, height, log) {}

MemoryCanvas::MemoryCanvas(std::unique_ptr<Surface> surface, int width, int height,
                           std::vector<CanvasOp>* log)
    : Canvas(surface->Dc, log), surface_(std::move(surface)), width_(width), height_(height) {}

MemoryCanvas::~MemoryCanvas() {
    Release();
}

std::uint32_t MemoryCanvas::Pixel(int x, int y) const {
    return static_cast<std::uint32_t>(GetPixel(surface_->Dc, x, y)) & 0x00FFFFFFu;
}

}  // namespace vib
