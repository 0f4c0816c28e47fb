#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "elements/visual/image.hpp"
#include "tests/visual/drawing_fixture.hpp"

#ifdef _WIN32
#include <windows.h>
#endif

namespace vib {
namespace {

using namespace drawing;

// A picture whose pixel (x, y) tells where it came from.
Bitmap Picture(int width, int height) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) *
                                      static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            pixels[static_cast<std::size_t>(y * width + x)] =
                Rgb(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 0x40);
        }
    }
    return Bitmap::FromPixels(width, height, pixels);
}

struct Logo {
    explicit Logo(Control& parent, Bitmap picture, bool enabled = false) : image(&parent) {
        image.Left = 20;
        image.Top = 20;
        image.Width = 115;
        image.Height = 125;
        image.Color = ButtonFaceColor;
        image.Edge = 1;
        image.Enabled = enabled;
        image.SetPicture(std::move(picture));
        image.Init();
    }
    Control& control() { return *image.ControlAccess(); }
    Image image;
};

constexpr std::uint32_t FaceMark = 0xFF00000Fu;

struct CentredCase {
    std::string name;
    int pictureWidth;  // 0: no picture
    int pictureHeight;
    std::vector<CanvasOp> expected;
};

std::ostream& operator<<(std::ostream& os, const CentredCase& c) {
    return os << c.name;
}

const std::vector<CentredCase> centredCases = {
    // (115 - 120) div 2 = -2: cropped 2 left and top, 3 right and bottom; no band.
    {"ProgramLogoIsCropped", 120, 130, {DrawBitmapOp({-2, -2, 118, 128})}},
    {"SmallerPictureGetsBands",
     100,
     100,
     {DrawBitmapOp({7, 12, 107, 112}), FillRectOp({0, 0, 115, 12}, FaceMark),
      FillRectOp({0, 112, 115, 125}, FaceMark), FillRectOp({0, 12, 7, 112}, FaceMark),
      FillRectOp({107, 12, 115, 112}, FaceMark)}},
    // Wider but lower: only the bands above and below.
    {"WidePictureBandsAboveAndBelow",
     131,
     100,
     {DrawBitmapOp({-8, 12, 123, 112}), FillRectOp({0, 0, 115, 12}, FaceMark),
      FillRectOp({0, 112, 115, 125}, FaceMark)}},
    {"SameSizeNoBands", 115, 125, {DrawBitmapOp({0, 0, 115, 125})}},
    {"NoPictureFillsAll", 0, 0, {FillRectOp({0, 0, 115, 125}, FaceMark)}},
};

class ImageDrawTest : public WindowTest, public ::testing::WithParamInterface<CentredCase> {};

TEST_P(ImageDrawTest, DrawsCentredUnscaled) {
    const CentredCase& c = GetParam();
    Logo logo(*form, c.pictureWidth > 0 ? Picture(c.pictureWidth, c.pictureHeight) : Bitmap());
    painted.clear();
    logo.control().PaintNow();
    std::vector<CanvasOp> expected = c.expected;
    for (auto& op : expected) {
        if (op.Color == FaceMark) op.Color = Face();
    }
    EXPECT_EQ(painted, expected);
}

INSTANTIATE_TEST_SUITE_P(Pictures, ImageDrawTest, ::testing::ValuesIn(centredCases),
                         [](const auto& info) { return info.param.name; });

using ImageTest = WindowTest;

TEST_F(ImageTest, ProgramLogoResourceHasItsSize) {
    const Bitmap logo = Bitmap::FromResource("BITMAP0");
    ASSERT_FALSE(logo.IsEmpty());
    EXPECT_EQ(logo.Width(), 120);
    EXPECT_EQ(logo.Height(), 130);
    EXPECT_TRUE(Bitmap::FromResource("NO_SUCH_BITMAP").IsEmpty());
}

TEST_F(ImageTest, EmptyPictureKeepsTheOneItHas) {
    Image image(form.get());
    image.SetPicture(Picture(10, 20));
    image.SetPicture(Bitmap());
    EXPECT_EQ(image.Picture().Width(), 10);
    EXPECT_EQ(image.Picture().Height(), 20);
}

TEST_F(ImageTest, AutoSizeTakesThePictureSize) {
    Image image(form.get());
    image.Width = 115;
    image.Height = 125;
    image.AutoSize = true;
    image.SetPicture(Picture(60, 40));
    image.Init();
    EXPECT_EQ(image.ControlAccess()->GetBounds().Width, 60);
    EXPECT_EQ(image.ControlAccess()->GetBounds().Height, 40);
}

struct ClickProbe : Element {
    int clicks = 0;
    void Input(TData&, std::uint16_t) { ++clicks; }
};

class ImageClickTest : public WindowTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ImageClickTest, ClicksReachOnlyAnEnabledPicture) {
    const bool enabled = GetParam();
    Logo logo(*form, Picture(120, 130), enabled);
    ClickProbe probe;
    logo.image.Clicked = MakeLink<&ClickProbe::Input>(probe, 0);
    logo.control().Click();
    EXPECT_EQ(probe.clicks, enabled ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Enabled, ImageClickTest, ::testing::Bool());

#ifdef _WIN32
// The module's own resources: Russian, the logo uncompressed at 32 bits per pixel.
TEST(ResourceTest, LogoAndIconAreInTheModuleInRussian) {
    HMODULE module = GetModuleHandleA(nullptr);
    const WORD russian = MAKELANGID(LANG_RUSSIAN, SUBLANG_DEFAULT);
    HRSRC logo = FindResourceExA(module, MAKEINTRESOURCEA(2), "BITMAP0", russian);  // RT_BITMAP
    ASSERT_NE(logo, nullptr);
    const auto* header =
        static_cast<const BITMAPINFOHEADER*>(LockResource(LoadResource(module, logo)));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->biWidth, 120);
    EXPECT_EQ(header->biHeight, 130);
    EXPECT_EQ(header->biBitCount, 32);
    EXPECT_EQ(header->biCompression, static_cast<DWORD>(BI_RGB));
    EXPECT_NE(FindResourceExA(module, MAKEINTRESOURCEA(14), "ICON0", russian),
              nullptr);  // RT_GROUP_ICON
    HICON icon = static_cast<HICON>(LoadImageA(module, "ICON0", IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
    EXPECT_NE(icon, nullptr);
    if (icon != nullptr) DestroyIcon(icon);
}

// Real pixels: the picture's pixel (x + 2, y + 2) lands on the control's (x, y).
TEST_F(ImageTest, CropsTheLogoByTwoPixelsLeftAndTop) {
    Logo logo(*form, Picture(120, 130));
    MemoryCanvas canvas(115, 125);
    logo.image.Paint(canvas, 115, 125);
    for (const auto& [x, y] :
         std::vector<std::pair<int, int>>{{0, 0}, {114, 0}, {0, 124}, {114, 124}, {57, 60}}) {
        EXPECT_EQ(canvas.Pixel(x, y),
                  Rgb(static_cast<std::uint8_t>(x + 2), static_cast<std::uint8_t>(y + 2), 0x40))
            << "at (" << x << ", " << y << ")";
    }
}

TEST_F(ImageTest, FillsTheBandsAroundASmallPicture) {
    Logo logo(*form, Picture(100, 100));
    MemoryCanvas canvas(115, 125);
    logo.image.Paint(canvas, 115, 125);
    EXPECT_EQ(canvas.Pixel(7, 12), Rgb(0, 0, 0x40));
    EXPECT_EQ(canvas.Pixel(106, 111), Rgb(99, 99, 0x40));
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{
             {6, 12}, {7, 11}, {107, 111}, {106, 112}, {0, 0}, {114, 124}}) {
        EXPECT_EQ(canvas.Pixel(x, y), Face()) << "at (" << x << ", " << y << ")";
    }
}
#endif

}  // namespace
}  // namespace vib
