// The window laid out for screens of more pixels per inch: every place and size grows with
// the fonts, nothing overlaps, every text keeps its room, and 96 stays as the tables say.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/form_tables.hpp"
#include "app/main_form.hpp"
#include "elements/visual/image.hpp"
#include "elements/visual/led.hpp"
#include "elements/visual/visual_element.hpp"
#include "platform/application.hpp"
#include "platform/canvas.hpp"
#include "platform/dpi_scale.hpp"
#include "platform/font.hpp"
#include "tests/app/converter_window.hpp"

namespace vib::testing {
namespace {

using namespace vib::form;

// Worked out by hand: halves round away from zero, and a box keeps its right and bottom
// edges where the scaled edges fall, so its size may differ from the scaled size by one.
struct BoxCase {
    Placement at;
    int pixelsPerInch;
    ScaledBox expected;
};

TEST(ScaleBox, ScalesEdgesAndRoundsHalvesOutward) {
    const BoxCase cases[] = {
        {{30, 27, 185, 20}, 96, {30, 27, 185, 20}},
        {{30, 27, 185, 20}, 144, {45, 41, 278, 30}},  // 40.5 -> 41, 322.5 - 45, 70.5 - 41
        {{20, 70, 195, 45}, 120, {25, 88, 244, 56}},  // 87.5 -> 88, 268.75 - 25, 143.75 - 88
        {{485, 75, 25, 25}, 192, {970, 150, 50, 50}},
        {{33, 10, 149, 17}, 120, {41, 13, 187, 21}},  // 41.25, 12.5 -> 13, 227.5 -> 228
        {{-3, -1, 0, -5}, 144, {-5, -2, 0, -5}},      // sizes of 0 or less are kept
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.at.left) + "," + std::to_string(c.at.top) + " at " +
                     std::to_string(c.pixelsPerInch));
        const ScaledBox got =
            ScaleBox(c.at.left, c.at.top, c.at.width, c.at.height, c.pixelsPerInch);
        EXPECT_EQ(got.Left, c.expected.Left);
        EXPECT_EQ(got.Top, c.expected.Top);
        EXPECT_EQ(got.Width, c.expected.Width);
        EXPECT_EQ(got.Height, c.expected.Height);
    }
}

TEST(ScaleBox, NeighboursThatTouchStillTouchAtEveryScale) {
    // Two boxes side by side and one under the other, at every pixels-per-inch value a
    // screen may have: no gap opens and no overlap appears between them.
    for (int ppi = 72; ppi <= 480; ++ppi) {
        for (int edge = 0; edge < 200; edge += 7) {
            const ScaledBox a = ScaleBox(edge - 13, 5, 13, 9, ppi);
            const ScaledBox b = ScaleBox(edge, 5, 11, 9, ppi);
            ASSERT_EQ(a.Left + a.Width, b.Left) << ppi << " " << edge;
        }
    }
    EXPECT_EQ(ScaleStroke(1, 96), 1);
    EXPECT_EQ(ScaleStroke(1, 72), 1);  // never thinner than a pixel
    EXPECT_EQ(ScaleStroke(2, 144), 3);
    EXPECT_EQ(WholeZoomFor(144), 1);
    EXPECT_EQ(WholeZoomFor(192), 2);
}

struct Screen {
    int pixelsPerInch;
    int width;  // the smallest screen the window must fit at this scale
    int height;
};

void PrintTo(const Screen& s, std::ostream* os) {
    *os << s.pixelsPerInch << " ppi on " << s.width << "x" << s.height;
}

// Screens and their scales as laptops and desktops ship them.
const Screen Screens[] = {
    {96, 800, 600},
    {120, 1024, 768},
    {144, 1366, 768},
    {192, 1920, 1080},
};

// Builds the window for a screen; the pixels per inch and the screen size go back after.
class ScaledWindow {
  public:
    explicit ScaledWindow(const Screen& screen) {
        OverrideScreenPixelsPerInch(screen.pixelsPerInch);
        SetHeadlessScreenSize(screen.width, screen.height);
    }
    ~ScaledWindow() {
        OverrideScreenPixelsPerInch(0);
        SetHeadlessScreenSize(1024, 768);
    }
};

class Layout : public ::testing::TestWithParam<Screen> {
  protected:
    const int ppi = GetParam().pixelsPerInch;
    ScaledWindow screen{GetParam()};
    ConverterWindow window;
    ClassMainForm& form = window.Form();

    Control& ControlOf(Id id) const { return *form.As<VisualElement>(id).ControlAccess(); }
    Bounds Scaled(const Placement& p) const {
        const ScaledBox b = ScaleBox(p.left, p.top, p.width, p.height, ppi);
        return {b.Left, b.Top, b.Width, b.Height};
    }
    // The visible controls with the element each belongs to.
    std::vector<std::pair<Id, Bounds>> Visible() const {
        std::vector<std::pair<Id, Bounds>> out;
        for (const InventoryRow& row : Inventory) {
            if (row.id == Id::MainWindow) continue;
            auto* element = dynamic_cast<VisualElement*>(&form.At(row.id));
            if (element == nullptr || !element->ControlAccess()->Visible()) continue;
            out.emplace_back(row.id, element->ControlAccess()->GetBounds());
        }
        return out;
    }
};

TEST_P(Layout, EveryControlSitsAtItsTablePlaceScaled) {
    for (const EditRow& row : Edits)
        EXPECT_EQ(ControlOf(row.id).GetBounds(), Scaled(row.placement));
    for (const ButtonRow& row : Buttons)
        EXPECT_EQ(ControlOf(row.id).GetBounds(), Scaled(row.placement));
    for (const LampRow& row : Lamps)
        EXPECT_EQ(ControlOf(row.id).GetBounds(), Scaled(row.placement));
    EXPECT_EQ(ControlOf(Id::LogoImage).GetBounds(), Scaled(LogoImageRow.placement));
    // Labels keep their scaled corner and take the size of their text in the grown font.
    for (const LabelRow& row : Labels) {
        const Control& label = ControlOf(row.id);
        const Bounds want = Scaled(row.placement);
        EXPECT_EQ(label.GetBounds().Left, want.Left);
        EXPECT_EQ(label.GetBounds().Top, want.Top);
        EXPECT_EQ(label.GetBounds().Width, label.MeasureText(label.Text()).Width);
    }
    // The font rule is untouched: 8 points, the height from the pixels per inch.
    EXPECT_EQ(ControlOf(Id::AmplitudeEdit).Font().Size, 8);
    EXPECT_EQ(ControlOf(Id::AmplitudeEdit).SystemFont().Height, FontHeightFor(8, ppi));
}

TEST_P(Layout, NoTwoVisibleControlsOverlap) {
    const auto controls = Visible();
    ASSERT_EQ(controls.size(), 14u);  // 5 fields, 3 buttons, 2 labels, 3 lamps, the logo
    for (std::size_t i = 0; i < controls.size(); ++i) {
        for (std::size_t k = i + 1; k < controls.size(); ++k) {
            const Bounds& a = controls[i].second;
            const Bounds& b = controls[k].second;
            const bool apart = a.Left + a.Width <= b.Left || b.Left + b.Width <= a.Left ||
                               a.Top + a.Height <= b.Top || b.Top + b.Height <= a.Top;
            EXPECT_TRUE(apart) << "elements " << Number(controls[i].first) << " and "
                               << Number(controls[k].first);
        }
    }
}

#ifndef _WIN32
// Headless only: there the screen is whatever the test says. On Windows the real screen and
// the system's own clamping decide, which the wine runs at each scale check on screens of
// the sizes above (e2e_layout_*).
TEST_P(Layout, WindowFitsItsScreenAndHoldsEveryControl) {
    const Control& main = ControlOf(Id::MainWindow);
    const Bounds outer = main.GetBounds();
    EXPECT_EQ(outer.Width, ScalePixels(561, ppi));
    EXPECT_EQ(outer.Height, ScalePixels(400, ppi));
    EXPECT_LE(outer.Width, GetParam().width);
    EXPECT_LE(outer.Height, GetParam().height);
    EXPECT_EQ(outer.Left, (GetParam().width - outer.Width) / 2);
    EXPECT_EQ(outer.Top, (GetParam().height - outer.Height) / 2);
    const TextSize client = main.ClientSize();
    for (const auto& [id, b] : Visible()) {
        EXPECT_LE(b.Left + b.Width, client.Width) << "element " << Number(id);
        EXPECT_LE(b.Top + b.Height, client.Height) << "element " << Number(id);
    }
}
#endif

TEST_P(Layout, TextsKeepTheirRoomAsTheFontGrows) {
    for (const ButtonRow& row : Buttons) {
        const Control& button = ControlOf(row.id);
        const TextSize text = button.MeasureText(button.Text());
        // The button's own border and bevel take up to 4 pixels a side at 96, scaled.
        const int edge = ScalePixels(4, ppi);
        EXPECT_LE(text.Width, button.GetBounds().Width - 2 * edge) << Number(row.id);
        EXPECT_LE(text.Height, button.GetBounds().Height - 2 * edge) << Number(row.id);
    }
    for (const EditRow& row : Edits) {
        const Control& field = ControlOf(row.id);
        EXPECT_LE(field.MeasureText("0.0123456789e-5").Height, field.ClientSize().Height)
            << Number(row.id);
    }
    // Each label ends above the field it names.
    EXPECT_LE(ControlOf(Id::AmplitudeLabel).GetBounds().Top +
                  ControlOf(Id::AmplitudeLabel).GetBounds().Height,
              ControlOf(Id::AmplitudeEdit).GetBounds().Top);
    EXPECT_LE(ControlOf(Id::FrequencyLabel).GetBounds().Top +
                  ControlOf(Id::FrequencyLabel).GetBounds().Height,
              ControlOf(Id::FrequencyEdit).GetBounds().Top);
}

TEST_P(Layout, LampPensGrowWithTheLamp) {
    std::vector<CanvasOp> painted;
    SetPaintLog(&painted);
    window.Click(Id::VelocityButton);
    ControlOf(Id::VelocityLamp).PaintNow();
    SetPaintLog(nullptr);
    std::vector<int> widths;
    const int side = ControlOf(Id::VelocityLamp).GetBounds().Width;
    for (const CanvasOp& op : painted) {
        if (op.Kind != CanvasOpKind::Arc) continue;
        widths.push_back(op.PenWidth);
        // The rim and every arc stay inside the lamp.
        EXPECT_GE(op.Box.Left, 0);
        EXPECT_LE(op.Box.Right, side);
    }
    const int thin = ScaleStroke(1, ppi);
    const int wide = ScaleStroke(2, ppi);
    // Shadow, light, inner shadow, glint A (thin when lit), glint B (wide).
    EXPECT_EQ(widths, (std::vector<int>{thin, thin, thin, thin, wide}));
}

TEST_P(Layout, LogoStaysSharpAndCentred) {
    const Image& logo = form.As<Image>(Id::LogoImage);
    const int zoom = ppi >= 192 ? 2 : 1;
    EXPECT_EQ(logo.Picture().Width(), 120 * zoom);
    EXPECT_EQ(logo.Picture().Height(), 130 * zoom);
    // Whole-factor zoom: each pixel of the picture became a zoom x zoom square.
    const Bitmap original = Bitmap::FromResource(LogoImageRow.picture);
    for (const auto& [x, y] : {std::pair{0, 0}, {60, 65}, {119, 129}, {37, 101}})
        for (int dy = 0; dy < zoom; ++dy)
            for (int dx = 0; dx < zoom; ++dx)
                EXPECT_EQ(logo.Picture().Pixel(x * zoom + dx, y * zoom + dy), original.Pixel(x, y));
    std::vector<CanvasOp> painted;
    SetPaintLog(&painted);
    ControlOf(Id::LogoImage).PaintNow();
    SetPaintLog(nullptr);
    const Bounds place = ControlOf(Id::LogoImage).GetBounds();
    const int x = (place.Width - logo.Picture().Width()) / 2;
    const int y = (place.Height - logo.Picture().Height()) / 2;
    ASSERT_FALSE(painted.empty());
    EXPECT_EQ(painted.front().Kind, CanvasOpKind::DrawBitmap);
    EXPECT_EQ(painted.front().Box.Left, x);
    EXPECT_EQ(painted.front().Box.Top, y);
}

INSTANTIATE_TEST_SUITE_P(Screens, Layout, ::testing::ValuesIn(Screens), [](const auto& info) {
    return "At" + std::to_string(info.param.pixelsPerInch);
});

}  // namespace
}  // namespace vib::testing
