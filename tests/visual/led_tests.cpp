/*
 * Checks the LED lamp control: what it paints, how it switches and reports state changes, and how
 * it reacts to clicks, resizes and system colour changes. Each test builds a lamp with fixed
 * settings inside the fixture's window. Paint tests clear the fixture's recorded canvas ops, paint
 * once, and compare the ops with hand-made tables. Expected background fills carry a placeholder
 * colour that is swapped for the live face colour just before comparing. On Windows, extra tests
 * read real pixels from a memory canvas and from the lamp's own window.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "elements/visual/led.hpp"
#include "tests/visual/drawing_fixture.hpp"

#ifdef _WIN32
#include <windows.h>
#endif

namespace vib {
namespace {

using namespace drawing;

// Face() depends on the backend's system colours, so the expected tables are built at run time.
constexpr std::uint32_t FaceMark = 0xFF00000Fu;

// Builds the background fill with the placeholder colour, because the real face colour is only
// known at run time; Resolved later swaps it for Face().
CanvasOp Fill(Rect r) {
    return FillRectOp(r, FaceMark);
}

// One paint scenario: the lamp's size, shape (0 draws ellipses and arcs, 1 draws rectangles and
// lines), state and bezel flag, and the exact ops it must record.
struct LampCase {
    std::string name;
    int width;
    int height;
    std::uint8_t shape;
    bool on;
    bool bezel;
    std::vector<CanvasOp> expected;  // worked out by hand from the lamp's geometry
};

// Lets gtest print a case by its name when an assertion fails.
std::ostream& operator<<(std::ostream& os, const LampCase& c) {
    return os << c.name;
}

// Full-size rectangles of the three square sizes; ops are in the control's own coordinates, so
// they start at (0, 0) although the lamp sits at (10, 10).
const Rect r25{0, 0, 25, 25};
const Rect r50{0, 0, 50, 50};
const Rect r24{0, 0, 24, 24};

const std::vector<LampCase> lampCases = {
    {"Round25On",
     25,
     25,
     0,
     true,
     true,
     {Fill(r25), FillRegionOp(RegionShape::Ellipse, r25, Red),
      ArcOp(r25, {25, 0}, {0, 25}, Grey, 1), ArcOp(r25, {0, 25}, {25, 0}, White, 1),
      ArcOp({1, 1, 24, 24}, {2, 24}, {24, 2}, DarkRed, 1),
      ArcOp({5, 5, 20, 20}, {13, 5}, {5, 13}, White, 1),  // 15 * 0.52 = 7.8 -> 8
      ArcOp({5, 5, 20, 20}, {9, 5}, {5, 9}, White, 2)}},  // 15 * 0.24 = 3.6 -> 4
    {"Round25Off",
     25,
     25,
     0,
     false,
     true,
     {Fill(r25), FillRegionOp(RegionShape::Ellipse, r25, DarkRed),
      ArcOp(r25, {25, 0}, {0, 25}, Grey, 1), ArcOp(r25, {0, 25}, {25, 0}, White, 1),
      ArcOp({5, 5, 20, 20}, {13, 5}, {5, 13}, DarkRed, 1),
      ArcOp({5, 5, 20, 20}, {9, 5}, {5, 9}, Red, 2)}},
    {"Round50On",
     50,
     50,
     0,
     true,
     true,
     {Fill(r50), FillRegionOp(RegionShape::Ellipse, r50, Red),
      ArcOp(r50, {50, 0}, {0, 50}, Grey, 1), ArcOp(r50, {0, 50}, {50, 0}, White, 1),
      ArcOp({1, 1, 49, 49}, {5, 49}, {49, 5}, DarkRed, 1),
      ArcOp({10, 10, 40, 40}, {26, 10}, {10, 26}, White, 1),    // 30 * 0.52 = 15.6 -> 16
      ArcOp({10, 10, 40, 40}, {17, 10}, {10, 17}, White, 2)}},  // 30 * 0.24 = 7.2 -> 7
    {"Round50Off",
     50,
     50,
     0,
     false,
     true,
     {Fill(r50), FillRegionOp(RegionShape::Ellipse, r50, DarkRed),
      ArcOp(r50, {50, 0}, {0, 50}, Grey, 1), ArcOp(r50, {0, 50}, {50, 0}, White, 1),
      ArcOp({10, 10, 40, 40}, {26, 10}, {10, 26}, DarkRed, 1),
      ArcOp({10, 10, 40, 40}, {17, 10}, {10, 17}, Red, 2)}},
    // Width and height apart: dx 5, dy 3; inner (8, 6, 32, 24), 24 and 18 wide.
    {"Round40x30On",
     40,
     30,
     0,
     true,
     true,
     {Fill({0, 0, 40, 30}), FillRegionOp(RegionShape::Ellipse, {0, 0, 40, 30}, Red),
      ArcOp({0, 0, 40, 30}, {40, 0}, {0, 30}, Grey, 1),
      ArcOp({0, 0, 40, 30}, {0, 30}, {40, 0}, White, 1),
      ArcOp({1, 1, 39, 29}, {4, 29}, {39, 2}, DarkRed, 1),
      ArcOp({8, 6, 32, 24}, {20, 6}, {8, 15}, White, 1),    // 12.48 -> 12, 9.36 -> 9
      ArcOp({8, 6, 32, 24}, {14, 6}, {8, 10}, White, 2)}},  // 5.76 -> 6, 4.32 -> 4
    {"Round25NoBezel",
     25,
     25,
     0,
     true,
     false,
     {Fill(r25), FillRegionOp(RegionShape::Ellipse, r25, Red)}},
    // Square: inner (2, 3, 22, 21).
    {"Square24On",
     24,
     24,
     1,
     true,
     true,
     {Fill(r24), FillRegionOp(RegionShape::Rectangle, r24, Red), LineOp({0, 24}, {0, 0}, Grey, 1),
      LineOp({0, 0}, {24, 0}, Grey, 1), LineOp({23, 0}, {23, 23}, White, 1),
      LineOp({23, 23}, {0, 23}, White, 1), LineOp({22, 1}, {22, 22}, DarkRed, 1),
      LineOp({22, 22}, {0, 22}, DarkRed, 1), LineOp({3, 19}, {3, 4}, White, 1),
      LineOp({3, 4}, {8, 4}, White, 1), LineOp({3, 5}, {3, 4}, White, 2),
      LineOp({3, 4}, {4, 4}, White, 2)}},
    {"Square24Off",
     24,
     24,
     1,
     false,
     true,
     {Fill(r24), FillRegionOp(RegionShape::Rectangle, r24, DarkRed),
      LineOp({0, 24}, {0, 0}, Grey, 1), LineOp({0, 0}, {24, 0}, Grey, 1),
      LineOp({23, 0}, {23, 23}, White, 1), LineOp({23, 23}, {0, 23}, White, 1),
      LineOp({3, 19}, {3, 4}, DarkRed, 1), LineOp({3, 4}, {8, 4}, DarkRed, 1),
      LineOp({3, 5}, {3, 4}, Red, 2), LineOp({3, 4}, {4, 4}, Red, 2)}},
};

// A lamp with the program's colours inside the test window.
struct Lamp {
    // Sets every property before calling Init. The scheme test below shows the lamp colours are
    // fixed at Init, so changing them afterwards would not show in these tests.
    Lamp(Control& parent, int width, int height, std::uint8_t shape, bool on, bool bezel)
        : led(&parent) {
        led.Left = 10;
        led.Top = 10;
        led.Width = width;
        led.Height = height;
        led.Color = ButtonFaceColor;
        led.Edge = 1;
        led.OnColor = 255;
        led.OffColor = 128;
        led.GlintColor = 0xFFFFFF;
        led.State = on;
        led.Shape = shape;
        led.Bezel = bezel;
        led.Init();
    }
    // Gives access to the control behind the LED; the pointer from ControlAccess is dereferenced
    // without a check.
    Control& control() { return *led.ControlAccess(); }
    LED led;
};

// Takes the table by value and returns the copy with each placeholder colour replaced by the
// current face colour; all other ops are left as they are.
std::vector<CanvasOp> Resolved(std::vector<CanvasOp> ops) {
    for (auto& op : ops) {
        if (op.Color == FaceMark) op.Color = Face();
    }
    return ops;
}

class LampPaintTest : public WindowTest, public ::testing::WithParamInterface<LampCase> {};

// The painted log is cleared after construction, so ops from creating the window are not compared;
// only the ops from PaintNow are checked.
TEST_P(LampPaintTest, PaintsTheLampGeometryAndColours) {
    const LampCase& c = GetParam();
    Lamp lamp(*form, c.width, c.height, c.shape, c.on, c.bezel);
    painted.clear();
    lamp.control().PaintNow();
    EXPECT_EQ(painted, Resolved(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Lamps, LampPaintTest, ::testing::ValuesIn(lampCases),
                         [](const auto& info) { return info.param.name; });

enum class Input { On, Off };

// changes says whether the input flips the lamp; value is the integer the StateChanged event must
// carry, and it is ignored when nothing changes.
struct SwitchCase {
    std::string name;
    bool initial;
    Input input;
    bool changes;
    std::int32_t value;  // what StateChanged carries when it fires
};

std::ostream& operator<<(std::ostream& os, const SwitchCase& c) {
    return os << c.name;
}

class LampSwitchTest : public WindowTest, public ::testing::WithParamInterface<SwitchCase> {};

// Records each event's data and the lamp's State at the moment it fires, to prove State is already
// updated before StateChanged reaches listeners.
struct StateProbe : Element {
    std::vector<TData> seen;
    bool lampStateWhenSeen = false;
    const LED* lamp = nullptr;
    void Input(TData& data, std::uint16_t) {
        seen.push_back(data);
        lampStateWhenSeen = lamp->State;
    }
};

// The link is fired with a text record. The lamp must either replace it with an integer event or
// leave it untouched.
TEST_P(LampSwitchTest, ReportsOnlyRealChanges) {
    const SwitchCase& c = GetParam();
    Lamp lamp(*form, 25, 25, 0, c.initial, true);
    StateProbe probe;
    probe.lamp = &lamp.led;
    lamp.led.StateChanged = MakeLink<&StateProbe::Input>(probe, 0);
    // Taken before switching, so the check below counts only the repaint the switch itself causes:
    // one when the state changes, none when it repeats.
    const std::uint32_t repaintsBefore = lamp.control().Invalidations();

    // Through a link with the program's indexes, as the lamp hubs switch it.
    const EventLink link = c.input == Input::On ? MakeLink<&LED::TurnOn>(lamp.led, 2)
                                                : MakeLink<&LED::TurnOff>(lamp.led, 1);
    // The text lets the no-change branch prove the record was not rewritten.
    TData record = TextData("hub value");
    FireEvent(link, record);

    EXPECT_EQ(lamp.led.State, c.input == Input::On);
    EXPECT_EQ(lamp.control().Invalidations() - repaintsBefore, c.changes ? 1u : 0u);
    if (c.changes) {
        ASSERT_EQ(probe.seen.size(), 1u);
        EXPECT_EQ(KindOf(probe.seen[0]), DataKind::Integer);
        EXPECT_EQ(probe.seen[0].IntValue, c.value);
        EXPECT_EQ(probe.lampStateWhenSeen, c.input == Input::On);
    } else {
        EXPECT_TRUE(probe.seen.empty());
        EXPECT_EQ(AsText(record), "hub value");
    }
}

// Two real changes, carrying 1 for on and 0 for off, and two repeats that must stay silent.
INSTANTIATE_TEST_SUITE_P(Switching, LampSwitchTest,
                         ::testing::Values(SwitchCase{"OffTurnedOn", false, Input::On, true, 1},
                                           SwitchCase{"OnTurnedOff", true, Input::Off, true, 0},
                                           SwitchCase{"OnTurnedOnAgain", true, Input::On, false, 0},
                                           SwitchCase{"OffTurnedOffAgain", false, Input::Off, false,
                                                      0}),
                         [](const auto& info) { return info.param.name; });

using LampTest = WindowTest;

// StateChanged is scheduled into the caller's record, to be fired once the input returns.
TEST_F(LampTest, SchedulesStateChangedIntoTheRecordItWasGiven) {
    Lamp lamp(*form, 25, 25, 0, false, true);
    StateProbe probe;
    lamp.led.StateChanged = MakeLink<&StateProbe::Input>(probe, 0);
    TData record = TextData("hub value");
    // Called directly instead of through FireEvent, so nothing delivers the scheduled record. The
    // probe stays empty, while the record already holds the StateChanged link and the integer 1.
    lamp.led.TurnOn(record, 2);
    EXPECT_TRUE(probe.seen.empty());
    EXPECT_TRUE(IsScheduled(record));
    EXPECT_EQ(record.ForwardLink, &lamp.led.StateChanged);
    EXPECT_EQ(KindOf(record), DataKind::Integer);
    EXPECT_EQ(record.IntValue, 1);
}

struct ClickProbe : Element {
    int clicks = 0;
    void Input(TData& data, std::uint16_t) {
        ++clicks;
        EXPECT_TRUE(IsNullValue(data));
    }
};

// A click must reach Clicked once with a null value and leave State false.
TEST_F(LampTest, ClickFiresClickedWithoutChangingTheState) {
    Lamp lamp(*form, 25, 25, 0, false, true);
    ClickProbe probe;
    lamp.led.Clicked = MakeLink<&ClickProbe::Input>(probe, 0);
    lamp.control().Click();
    EXPECT_EQ(probe.clicks, 1);
    EXPECT_FALSE(lamp.led.State);
}

// Only requires at least one more invalidation, not an exact count, because a resize may
// invalidate more than once.
TEST_F(LampTest, RepaintsAfterEveryResize) {
    Lamp lamp(*form, 25, 25, 0, false, true);
    const std::uint32_t before = lamp.control().Invalidations();
    lamp.control().SetSize(30, 30);
    EXPECT_GT(lamp.control().Invalidations(), before);
}

TEST_F(LampTest, LampColoursAreFixedAtInitButTheBackgroundFollowsTheScheme) {
    Lamp lamp(*form, 25, 25, 0, true, false);
    const std::uint32_t face = Face();
    // XOR with a nonzero constant always gives a colour different from the face colour, so a stale
    // background would fail the check.
    const std::uint32_t changed = face ^ 0x00204060u;
#ifdef _WIN32
    const int index = COLOR_BTNFACE;
    const COLORREF newColour = changed;
    ASSERT_TRUE(SetSysColors(1, &index, &newColour));
#else
    SetSystemColor(15, changed);
#endif
    // Cleared after the system colour change, so the ops checked are the ones painted while the
    // changed colour is set.
    painted.clear();
    lamp.control().PaintNow();
    // The system may also repaint on its own around the change: the painting of PaintNow is
    // the last one before the colour goes back.
    const std::vector<CanvasOp> seen = painted;
#ifdef _WIN32
    const COLORREF oldColour = face;
    SetSysColors(1, &index, &oldColour);
#else
    SetSystemColor(15, face);
#endif
    // Checks the last two ops: the background has to use the changed colour, while the body keeps
    // Red, the colour fixed at Init.
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[seen.size() - 2], FillRectOp({0, 0, 25, 25}, changed));
    EXPECT_EQ(seen.back(), FillRegionOp(RegionShape::Ellipse, {0, 0, 25, 25}, Red));
}

#ifdef _WIN32
// Real pixels of a lamp drawn into memory: where the algorithm puts its colours.
struct PixelCase {
    // One probed pixel of a round 25x25 lamp with a bezel; expected uses the same placeholder as
    // the op tables for the face colour.
    std::string name;
    bool on;
    int x;
    int y;
    std::uint32_t expected;  // 0xFF00000F: the face colour
};

std::ostream& operator<<(std::ostream& os, const PixelCase& c) {
    return os << c.name;
}

class LampPixelTest : public WindowTest, public ::testing::WithParamInterface<PixelCase> {};

// Paints straight into a 25x25 memory canvas, without the window, so the pixels depend only on the
// lamp's drawing.
TEST_P(LampPixelTest, DrawsKeyPixels) {
    const PixelCase& c = GetParam();
    Lamp lamp(*form, 25, 25, 0, c.on, true);
    MemoryCanvas canvas(25, 25);
    lamp.led.Paint(canvas, 25, 25);
    EXPECT_EQ(canvas.Pixel(c.x, c.y), c.expected == FaceMark ? Face() : c.expected)
        << "at (" << c.x << ", " << c.y << ")";
}

// Corners lie outside the ellipse and keep the face colour. The top and left rim show the Grey
// arc, and the bottom and right rim the White one. The DarkRed inner arc exists only when the lamp
// is on, and (7, 7) falls on the glint.
INSTANTIATE_TEST_SUITE_P(Round25, LampPixelTest,
                         ::testing::Values(PixelCase{"CornerIsFace", true, 0, 0, FaceMark},
                                           PixelCase{"FarCornerIsFace", false, 24, 24, FaceMark},
                                           PixelCase{"CentreOn", true, 12, 12, Red},
                                           PixelCase{"CentreOff", false, 12, 12, DarkRed},
                                           PixelCase{"TopRimShadow", true, 12, 0, Grey},
                                           PixelCase{"LeftRimShadow", false, 0, 12, Grey},
                                           PixelCase{"BottomRimLight", true, 12, 24, White},
                                           PixelCase{"RightRimLight", false, 24, 12, White},
                                           PixelCase{"InnerShadowOn", true, 23, 12, DarkRed},
                                           PixelCase{"NoInnerShadowOff", false, 22, 12, DarkRed},
                                           PixelCase{"GlintOn", true, 7, 7, White},
                                           PixelCase{"GlintOff", false, 7, 7, Red}),
                         [](const auto& info) { return info.param.name; });

// The same lamp painted by the window system into its own window.
TEST_F(LampTest, PaintsIntoItsWindow) {
    Lamp lamp(*form, 25, 25, 0, true, true);
    HWND window = static_cast<HWND>(lamp.control().Handle());
    // RDW_UPDATENOW makes the window paint before returning, so the pixels read next already show
    // the lamp.
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    HDC dc = GetDC(window);
    const auto at = [dc](int x, int y) {
        // Keeps the low 24 bits of the COLORREF from GetPixel, so it can be compared with the
        // plain colour values.
        return static_cast<std::uint32_t>(GetPixel(dc, x, y)) & 0xFFFFFFu;
    };
    EXPECT_EQ(at(12, 12), Red);
    EXPECT_EQ(at(0, 0), Face());
    EXPECT_EQ(at(7, 7), White);
    // Releases the device context obtained from GetDC above.
    ReleaseDC(window, dc);
}
#endif

}  // namespace
}  // namespace vib
