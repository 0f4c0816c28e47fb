// Drawing surface of a painted control: solid pens and brushes, regions, arcs, lines,
// rectangle fills and bitmaps. Every drawing object releases its native handle itself.
//
// Each operation can be logged as a CanvasOp; the headless backend has no pixels and
// only logs, the Windows backend draws and logs when a log is attached.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/color.hpp"
#include "platform/gdi_object.hpp"

namespace vib {

class Bitmap;

struct Point {
    int X = 0;
    int Y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Rect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    // Empty or inverted.
    bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// A solid pen; its colour is resolved when it is made. Movable, not copyable.
class Pen {
  public:
    Pen(int width, ColorValue color);

    int Width() const { return width_; }
    std::uint32_t Color() const { return rgb_; }
    void* Handle() const { return handle_.get(); }

  private:
    int width_ = 0;
    std::uint32_t rgb_ = 0;
    SharedGdiObject handle_;  // one object for all pens of this width and colour
};

// A solid brush; its colour is resolved when it is made. Movable, not copyable.
class Brush {
  public:
    explicit Brush(ColorValue color);

    std::uint32_t Color() const { return rgb_; }
    void* Handle() const { return handle_.get(); }

  private:
    std::uint32_t rgb_ = 0;
    SharedGdiObject handle_;  // one object for all brushes of this colour
};

enum class RegionShape : std::uint8_t { Ellipse, Rectangle };

// A region to fill; may fail to be made, then IsValid() is false and filling it does nothing.
// Movable, not copyable.
class Region {
  public:
    static Region Ellipse(const Rect& bounds);
    static Region Rectangle(const Rect& bounds);

    bool IsValid() const;
    RegionShape Shape() const { return shape_; }
    const Rect& Bounds() const { return bounds_; }
    void* Handle() const { return handle_.get(); }

  private:
    Region(RegionShape shape, const Rect& bounds);

    RegionShape shape_;
    Rect bounds_;
    GdiObject handle_;
};

enum class CanvasOpKind : std::uint8_t { FillRect, FillRegion, Arc, Line, DrawBitmap };

// One logged drawing operation. Colours are the resolved RGB that was drawn.
struct CanvasOp {
    CanvasOpKind Kind = CanvasOpKind::FillRect;
    // FillRect: the rectangle; FillRegion: the region's bounds; Arc: the ellipse's bounding
    // box; DrawBitmap: where the bitmap landed (unscaled); Line: unused.
    Rect Box;
    // Arc: points on the start and end rays; Line: from and to (the end point not drawn).
    Point From;
    Point To;
    std::uint32_t Color = 0;                     // fill, brush or pen colour; 0 for DrawBitmap
    int PenWidth = 0;                            // Arc and Line
    RegionShape Shape = RegionShape::Rectangle;  // FillRegion

    friend bool operator==(const CanvasOp&, const CanvasOp&) = default;
};

constexpr CanvasOp FillRectOp(const Rect& rect, std::uint32_t color) {
    CanvasOp op;
    op.Kind = CanvasOpKind::FillRect;
    op.Box = rect;
    op.Color = color;
    return op;
}

constexpr CanvasOp FillRegionOp(RegionShape shape, const Rect& bounds, std::uint32_t color) {
    CanvasOp op;
    op.Kind = CanvasOpKind::FillRegion;
    op.Box = bounds;
    op.Color = color;
    op.Shape = shape;
    return op;
}

constexpr CanvasOp ArcOp(const Rect& box, Point from, Point to, std::uint32_t color, int penWidth) {
    CanvasOp op;
    op.Kind = CanvasOpKind::Arc;
    op.Box = box;
    op.From = from;
    op.To = to;
    op.Color = color;
    op.PenWidth = penWidth;
    return op;
}

constexpr CanvasOp LineOp(Point from, Point to, std::uint32_t color, int penWidth) {
    CanvasOp op;
    op.Kind = CanvasOpKind::Line;
    op.From = from;
    op.To = to;
    op.Color = color;
    op.PenWidth = penWidth;
    return op;
}

constexpr CanvasOp DrawBitmapOp(const Rect& box) {
    CanvasOp op;
    op.Kind = CanvasOpKind::DrawBitmap;
    op.Box = box;
    return op;
}

// Borrows a device context for the time of one painting (Windows), or logs only (headless).
// Selections made through it are undone when it goes away.
class Canvas {
  public:
#ifdef _WIN32
    // dc: an HDC, typically from BeginPaint; log may be null.
    explicit Canvas(void* dc, std::vector<CanvasOp>* log = nullptr);
#else
    explicit Canvas(std::vector<CanvasOp>* log);
#endif
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    virtual ~Canvas();

    // An empty or inverted rectangle fills nothing.
    void FillRect(const Rect& rect, ColorValue color);
    // An invalid region fills nothing.
    void FillRegion(const Region& region, const Brush& brush);

    // The pen must outlive its use by this canvas.
    void SelectPen(const Pen& pen);
    // Counter-clockwise arc on the ellipse inscribed in box, from the ray through start to the
    // ray through end, drawn with the selected pen.
    void Arc(const Rect& box, Point start, Point end);
    void MoveTo(Point at);
    // From the current position to `to` (excluded), with the selected pen; `to` becomes current.
    void LineTo(Point to);

    // Unscaled, top left corner at `at`; an empty bitmap draws nothing.
    void DrawBitmap(const Bitmap& bitmap, Point at);

  protected:
    // Undoes this canvas's selections and lets go of the device context.
    void Release();

  private:
    void Log(const CanvasOp& op);
    // The backend's drawing of each operation, once the shared checks have passed.
    void NativeFillRect(const Rect& rect, std::uint32_t rgb);
    void NativeFillRegion(const Region& region, const Brush& brush);
    void NativeSelectPen(const Pen& pen);
    void NativeArc(const Rect& box, Point start, Point end);
    void NativeMoveTo(Point at);
    void NativeLineTo(Point to);
    void NativeDrawBitmap(const Bitmap& bitmap, Point at);
    // What the selected pen draws with; the device context's default pen is black, 1 wide.
    std::uint32_t PenColor() const {
        return pen_ != nullptr ? pen_->Color() : 0;
    }
    int PenWidth() const {
        return pen_ != nullptr ? pen_->Width() : 1;
    }

    // The device context and what was selected into it: the headless backend has none.
    [[maybe_unused]] void* dc_ = nullptr;
    [[maybe_unused]] void* originalPen_ = nullptr;
    [[maybe_unused]] int originalArcDirection_ = 0;
    std::vector<CanvasOp>* log_ = nullptr;
    const Pen* pen_ = nullptr;
    Point position_;
};

// Where the canvases of control paints log their operations: the paint handling of the
// window layer makes its Canvas with PaintLog(). None by default; tests install one.
void SetPaintLog(std::vector<CanvasOp>* log);
std::vector<CanvasOp>* PaintLog();

// An off-screen canvas of its own size, for drawing into memory; on Windows its pixels can
// be read back.
class MemoryCanvas : public Canvas {
  public:
    MemoryCanvas(int width, int height, std::vector<CanvasOp>* log = nullptr);
    ~MemoryCanvas() override;

    int Width() const { return width_; }
    int Height() const { return height_; }
#ifdef _WIN32
    // 0x00BBGGRR of the pixel at (x, y).
    std::uint32_t Pixel(int x, int y) const;
#endif

  private:
    struct Surface;
    MemoryCanvas(std::unique_ptr<Surface> surface, int width, int height,
                 std::vector<CanvasOp>* log);

    std::unique_ptr<Surface> surface_;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace vib
