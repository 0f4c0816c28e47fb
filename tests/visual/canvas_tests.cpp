#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/bitmap.hpp"
#include "platform/bmp_file.hpp"
#include "platform/canvas.hpp"
#include "tests/visual/drawing_fixture.hpp"

#ifdef _WIN32
#include <windows.h>
#endif

namespace vib {
namespace {

using namespace drawing;

TEST(ColorTest, SystemColoursAreLookedUpPlainOnesKeepTheirBits) {
#ifdef _WIN32
    EXPECT_EQ(ResolveColor(ButtonFaceColor), GetSysColor(COLOR_BTNFACE) & 0xFFFFFFu);
    EXPECT_EQ(ResolveColor(WindowBackgroundColor), GetSysColor(COLOR_WINDOW) & 0xFFFFFFu);
#else
    SetSystemColor(15, 0x123456);
    EXPECT_EQ(ResolveColor(ButtonFaceColor), 0x123456u);
    SetSystemColor(15, 0xF5F5F5);
#endif
    EXPECT_EQ(ResolveColor(0x00000080u), 0x80u);
    // The top byte of a plain colour would pick a palette entry: it never reaches the system.
    EXPECT_EQ(ResolveColor(0x01FFFFFFu), 0xFFFFFFu);
}

TEST(CanvasTest, EmptyOrInvertedRectanglesFillNothing) {
    std::vector<CanvasOp> log;
    MemoryCanvas canvas(20, 20, &log);
    canvas.FillRect({0, 0, 20, 5}, Red);
    canvas.FillRect({0, 5, 20, 5}, Red);    // empty
    canvas.FillRect({10, 5, 5, 15}, Red);   // inverted
    canvas.FillRect({0, -2, 20, -7}, Red);  // inverted
    EXPECT_EQ(log, (std::vector<CanvasOp>{FillRectOp({0, 0, 20, 5}, Red)}));
#ifdef _WIN32
    EXPECT_EQ(canvas.Pixel(7, 10), 0u);  // the inverted band stayed black
    EXPECT_EQ(canvas.Pixel(7, 2), Red);
#endif
}

TEST(CanvasTest, LinesAndArcsCarryTheSelectedPen) {
    std::vector<CanvasOp> log;
    MemoryCanvas canvas(20, 20, &log);
    const Pen thin(1, 0x808080);
    const Pen wide(2, ButtonFaceColor);
    canvas.SelectPen(thin);
    canvas.MoveTo({12, 15});
    canvas.LineTo({18, 15});
    canvas.LineTo({18, 19});
    canvas.SelectPen(wide);
    canvas.Arc({0, 0, 20, 20}, {20, 0}, {0, 20});
    EXPECT_EQ(log, (std::vector<CanvasOp>{LineOp({12, 15}, {18, 15}, Grey, 1),
                                          LineOp({18, 15}, {18, 19}, Grey, 1),
                                          ArcOp({0, 0, 20, 20}, {20, 0}, {0, 20}, Face(), 2)}));
#ifdef _WIN32
    EXPECT_EQ(canvas.Pixel(15, 15), Grey);
    EXPECT_EQ(canvas.Pixel(18, 17), Grey);
    EXPECT_EQ(canvas.Pixel(18, 19), 0u);     // the end point is not drawn
    EXPECT_EQ(canvas.Pixel(10, 0), Face());  // the arc's top
#endif
}

#ifdef _WIN32
TEST(CanvasTest, RegionsFillTheirShape) {
    MemoryCanvas canvas(20, 20);
    const Brush brush(Red);
    canvas.FillRegion(Region::Ellipse({0, 0, 20, 20}), brush);
    EXPECT_EQ(canvas.Pixel(10, 10), Red);
    EXPECT_EQ(canvas.Pixel(0, 0), 0u);
    canvas.FillRegion(Region::Rectangle({0, 0, 20, 20}), brush);
    EXPECT_EQ(canvas.Pixel(0, 0), Red);
    EXPECT_EQ(canvas.Pixel(19, 19), Red);
}

// Every drawing object lets go of its system object, also after being moved.
TEST(CanvasTest, DrawingObjectsReleaseTheirSystemObjects) {
    std::vector<HGDIOBJ> handles;
    {
        Pen pen(1, Red);
        Pen moved(std::move(pen));
        Brush brush(Red);
        Region region = Region::Ellipse({0, 0, 5, 5});
        const std::vector<std::uint32_t> pixels(4, Red);
        Bitmap bitmap = Bitmap::FromPixels(2, 2, pixels);
        Bitmap taken;
        taken = std::move(bitmap);
        handles = {moved.Handle(), brush.Handle(), region.Handle(), taken.Handle()};
        for (HGDIOBJ handle : handles) {
            EXPECT_NE(GetObjectType(handle), 0u);
        }
    }
    for (HGDIOBJ handle : handles) {
        EXPECT_EQ(GetObjectType(handle), 0u);
    }
}

// The canvas hands back what it borrowed: a pen selected through it does not stay in the DC.
TEST(CanvasTest, RestoresTheDeviceContextsPen) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ original = GetCurrentObject(dc, OBJ_PEN);
    {
        const Pen pen(2, Red);
        Canvas canvas(dc);
        canvas.SelectPen(pen);
        EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), pen.Handle());
    }
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), original);
    DeleteDC(dc);
}
#endif

// Bytes of a small .bmp file: width x height, 24 or 32 bits per pixel, rows as stored.
std::vector<std::uint8_t> BmpFile(int width, int height, int bits, bool topDown = false) {
    const int stride = (width * (bits / 8) + 3) & ~3;
    std::vector<std::uint8_t> b(54 + static_cast<std::size_t>(stride * height), 0);
    const auto put32 = [&](std::size_t at, std::uint32_t v) { std::memcpy(&b[at], &v, 4); };
    const auto put16 = [&](std::size_t at, std::uint16_t v) { std::memcpy(&b[at], &v, 2); };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, static_cast<std::uint32_t>(b.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(width));
    put32(22, static_cast<std::uint32_t>(topDown ? -height : height));
    put16(26, 1);
    put16(28, static_cast<std::uint16_t>(bits));
    // Pixel (x, y) of the picture holds blue x, green y, red 7.
    for (int y = 0; y < height; ++y) {
        const int row = topDown ? y : height - 1 - y;
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &b[54 + static_cast<std::size_t>(row * stride + x * (bits / 8))];
            p[0] = static_cast<std::uint8_t>(x);
            p[1] = static_cast<std::uint8_t>(y);
            p[2] = 7;
        }
    }
    return b;
}

struct BmpCase {
    std::string name;
    int bits;
    bool topDown;
};

class BmpDecodeTest : public ::testing::TestWithParam<BmpCase> {};

TEST_P(BmpDecodeTest, ReadsPixelsTopToBottom) {
    const auto file = BmpFile(5, 3, GetParam().bits, GetParam().topDown);
    const Bitmap bitmap = Bitmap::FromBmpFile(file);
    ASSERT_EQ(bitmap.Width(), 5);
    ASSERT_EQ(bitmap.Height(), 3);
    EXPECT_EQ(bitmap.Pixel(0, 0), Rgb(7, 0, 0));
    EXPECT_EQ(bitmap.Pixel(4, 2), Rgb(7, 2, 4));
    EXPECT_EQ(bitmap.Pixel(3, 1), Rgb(7, 1, 3));
}

INSTANTIATE_TEST_SUITE_P(Layouts, BmpDecodeTest,
                         ::testing::Values(BmpCase{"BottomUp24", 24, false},
                                           BmpCase{"BottomUp32", 32, false},
                                           BmpCase{"TopDown24", 24, true},
                                           BmpCase{"TopDown32", 32, true}),
                         [](const auto& info) { return info.param.name; });

struct DamageCase {
    std::string name;
    void (*damage)(std::vector<std::uint8_t>&);
};

class BmpRejectTest : public ::testing::TestWithParam<DamageCase> {};

// Files that are not what they claim give an empty bitmap rather than reads past the bytes.
TEST_P(BmpRejectTest, RejectsDamagedFiles) {
    auto file = BmpFile(5, 3, 24);
    GetParam().damage(file);
    EXPECT_FALSE(DecodeBmpFile(file).has_value());
    EXPECT_TRUE(Bitmap::FromBmpFile(file).IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Damage, BmpRejectTest,
    ::testing::Values(DamageCase{"NotBm", [](auto& b) { b[0] = 'X'; }},
                      DamageCase{"CutInTheHeader", [](auto& b) { b.resize(30); }},
                      DamageCase{"CutInThePixels", [](auto& b) { b.resize(b.size() - 1); }},
                      DamageCase{"EightBitsPerPixel", [](auto& b) { b[28] = 8; }},
                      DamageCase{"Compressed", [](auto& b) { b[30] = 1; }},
                      DamageCase{"PixelsBeyondTheEnd", [](auto& b) { b[10] = 0xF0; }},
                      DamageCase{"HugeWidth", [](auto& b) { b[21] = 0x40; }},
                      DamageCase{"ZeroHeight", [](auto& b) { b[22] = 0; }},
                      DamageCase{"HeaderSizeBeyondTheEnd", [](auto& b) { b[17] = 0x7F; }},
                      DamageCase{"Empty", [](auto& b) { b.clear(); }}),
    [](const auto& info) { return info.param.name; });

TEST(BitmapTest, PixelsMustMatchTheSize) {
    const std::vector<std::uint32_t> six(6, Red);
    EXPECT_FALSE(Bitmap::FromPixels(3, 2, six).IsEmpty());
    EXPECT_TRUE(Bitmap::FromPixels(4, 2, six).IsEmpty());
    EXPECT_TRUE(Bitmap::FromPixels(0, 0, {}).IsEmpty());
    EXPECT_TRUE(Bitmap::FromPixels(-3, -2, six).IsEmpty());
}

TEST(BitmapTest, DrawsUnscaledAtItsCorner) {
    std::vector<CanvasOp> log;
    MemoryCanvas canvas(10, 10, &log);
    const std::vector<std::uint32_t> pixels = {Red, White, Grey, DarkRed};
    const Bitmap bitmap = Bitmap::FromPixels(2, 2, pixels);
    canvas.DrawBitmap(bitmap, {-1, 3});
    canvas.DrawBitmap(Bitmap(), {0, 0});
    EXPECT_EQ(log, (std::vector<CanvasOp>{DrawBitmapOp({-1, 3, 1, 5})}));
#ifdef _WIN32
    EXPECT_EQ(canvas.Pixel(0, 3), White);
    EXPECT_EQ(canvas.Pixel(0, 4), DarkRed);
    EXPECT_EQ(canvas.Pixel(1, 3), 0u);
#endif
}

}  // namespace
}  // namespace vib
