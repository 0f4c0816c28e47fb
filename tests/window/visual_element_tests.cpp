/*
 * Checks how the visual elements turn the settings written into their public fields into the
 * native control that Init creates, using the ElementTest fixture's parent window. Each test
 * follows the same order: construct the element on Parent(), assign fields, call Init, then
 * inspect the control through ControlAccess, which is null before Init. Size, font height and
 * face, disabled and hidden styles, frame bits, tab place and the main window's look are read back
 * from the control. Size overrides, focus, key and mouse messages are checked through EventLink
 * handlers such as Recorder. A Windows-only test rebuilds a whole form several times to see that
 * GDI and USER object counts return to their baseline.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "elements/visual/button.hpp"
#include "elements/visual/edit.hpp"
#include "elements/visual/label.hpp"
#include "platform/constants.hpp"
#include "tests/window/element_fixture.hpp"

#ifdef _WIN32
#include <windows.h>
#endif

namespace vib {
namespace {

using namespace win;
using testing::ElementTest;
using testing::Recorder;

// Fixture that adds one factory for a ready edit field.
class VisualElementTest : public ElementTest {
  protected:
    // Builds an Edit at the fixed place (30, 27) with the given size, edge 0 and the standard
    // font, and runs Init so ControlAccess is usable on return.
    std::unique_ptr<Edit> MakeEdit(std::int32_t width, std::int32_t height) {
        auto edit = std::make_unique<Edit>(Parent());
        edit->Left = 30;
        edit->Top = 27;
        edit->Width = width;
        edit->Height = height;
        edit->Color = WindowBackgroundColor;
        edit->Edge = 0;
        edit->Font = StandardFont();
        // Init creates the native control from the fields above, so every field must be written
        // before it.
        edit->Init();
        return edit;
    }
};

// Nothing here calls Init, so each value is the constructor's default and no native control exists
// yet.
TEST_F(VisualElementTest, DefaultsBeforeTheSettingsAreWritten) {
    Label label(Parent());
    EXPECT_EQ(label.Color, ButtonFaceColor);  // the parent's colour
    EXPECT_EQ(label.Edge, 2);
    EXPECT_TRUE(label.Visible);
    EXPECT_TRUE(label.Enabled);
    EXPECT_EQ(label.Left, 0);
    EXPECT_EQ(label.TabOrder, 0);
    EXPECT_EQ(label.EdgeStyle, 0);
    EXPECT_TRUE(label.Hint.empty());
    EXPECT_EQ(label.ControlAccess(), nullptr);  // reachable once Init ran
}

// One size case: the width and height written to the edit, and the size the created control is
// expected to report.
struct SizeCase {
    std::int32_t width;
    std::int32_t height;
    std::int32_t expectedWidth;
    std::int32_t expectedHeight;
};

class SizeTest : public VisualElementTest, public ::testing::WithParamInterface<SizeCase> {};

// Per the cases below, a width or height of zero or less is not passed on and the control keeps
// the size it is created with, 100 wide and 22 high, while a positive value is taken as given. The
// position stays at the factory's (30, 27) either way.
TEST_P(SizeTest, ZeroOrLessKeepsTheCreatedSize) {
    const SizeCase& c = GetParam();
    auto edit = MakeEdit(c.width, c.height);
    const Bounds b = edit->ControlAccess()->GetBounds();
    EXPECT_EQ(b.Left, 30);
    EXPECT_EQ(b.Top, 27);
    EXPECT_EQ(b.Width, c.expectedWidth);
    EXPECT_EQ(b.Height, c.expectedHeight);
}

// {0, 20} becomes 100 by 20, {185, 0} becomes 185 by 22, and {-5, -1} falls back in both
// directions to 100 by 22.
INSTANTIATE_TEST_SUITE_P(Sizes, SizeTest,
                         ::testing::Values(SizeCase{185, 20, 185, 20}, SizeCase{0, 20, 100, 20},
                                           SizeCase{185, 0, 185, 22}, SizeCase{-5, -1, 100, 22}));

class FontSizeTest : public VisualElementTest,
                     public ::testing::WithParamInterface<std::pair<int, int>> {};

// The expected heights match an 8-point size scaled by pixels per inch over 72, negated and
// rounded. 8 × 96 / 72 = 10.67 gives -11, 8 × 120 / 72 = 13.33 gives -13, and 8 × 144 / 72 = 16
// gives -16.
TEST_P(FontSizeTest, CharacterHeightFromPointsAndPixelsPerInch) {
    // The override comes before MakeEdit because the font is made when Init runs.
    OverrideScreenPixelsPerInch(GetParam().first);
    auto edit = MakeEdit(100, 20);
    EXPECT_EQ(edit->ControlAccess()->SystemFont().Height, GetParam().second);
    EXPECT_EQ(edit->ControlAccess()->SystemFont().Face, "MS Sans Serif");
    EXPECT_EQ(edit->ControlAccess()->SystemFont().Charset, 1);
}

INSTANTIATE_TEST_SUITE_P(Screens, FontSizeTest,
                         ::testing::Values(std::pair{96, -11}, std::pair{120, -13},
                                           std::pair{144, -16}));

// The face given to the system is the first 31 characters of Font.Name, while the element's own
// Name keeps all 53.
TEST_F(VisualElementTest, LongTypefaceIsCutTo31Characters) {
    auto edit = std::make_unique<Edit>(Parent());
    edit->Font = StandardFont();
    edit->Font.Name = "A typeface name far longer than thirty-one characters";
    edit->Init();
    EXPECT_EQ(edit->ControlAccess()->SystemFont().Face, edit->Font.Name.substr(0, 31));
    EXPECT_EQ(edit->Font.Name.size(), 53u);  // the setting itself is kept
}

// Enabled written as false before Init shows up both as the disabled style bit and as the
// control's reported state.
TEST_F(VisualElementTest, EnabledOffSetsTheDisabledStyle) {
    auto edit = std::make_unique<Edit>(Parent());
    edit->Enabled = false;
    edit->Init();
    EXPECT_NE(edit->ControlAccess()->Style() & WsDisabled, 0u);
    EXPECT_FALSE(edit->ControlAccess()->Enabled());
}

// Showing the parent afterwards does not make a control created with Visible false appear.
TEST_F(VisualElementTest, InvisibleElementStaysHidden) {
    auto edit = std::make_unique<Edit>(Parent());
    edit->Visible = false;
    edit->Init();
    Show();
    EXPECT_FALSE(edit->ControlAccess()->Visible());
}

// One frame case: the Edge and EdgeStyle written, and the frame bits the created control is
// expected to carry.
struct EdgeStyleCase {
    std::uint8_t edge;
    std::uint8_t edgeStyle;
    std::uint32_t exStyle;
};

class EdgeStyleTest : public VisualElementTest,
                      public ::testing::WithParamInterface<EdgeStyleCase> {};

// Only the four extended frame bits are compared, so other extended styles the control has do not
// affect the result.
TEST_P(EdgeStyleTest, ExtraFrameOnlyForTheSunkenLook) {
    const EdgeStyleCase& c = GetParam();
    auto edit = std::make_unique<Edit>(Parent());
    edit->Edge = c.edge;
    edit->EdgeStyle = c.edgeStyle;
    edit->Init();
    constexpr std::uint32_t frameBits =
        WsExClientEdge | WsExStaticEdge | WsExDlgModalFrame | WsExWindowEdge;
    EXPECT_EQ(edit->ControlAccess()->ExStyle() & frameBits, c.exStyle);
}

// With Edge 0, EdgeStyle picks the frame: 0 gives the client edge, 1 none, 2 the static edge, 3 a
// modal frame with window edge, and 4 those plus the client edge. 7, outside those values, acts
// like 0. With Edge 1 no frame bit is set, whatever the EdgeStyle.
INSTANTIATE_TEST_SUITE_P(
    Frames, EdgeStyleTest,
    ::testing::Values(EdgeStyleCase{0, 0, WsExClientEdge}, EdgeStyleCase{0, 1, 0},
                      EdgeStyleCase{0, 2, WsExStaticEdge},
                      EdgeStyleCase{0, 3, WsExDlgModalFrame | WsExWindowEdge},
                      EdgeStyleCase{0, 4, WsExDlgModalFrame | WsExClientEdge | WsExWindowEdge},
                      EdgeStyleCase{0, 7, WsExClientEdge}, EdgeStyleCase{1, 2, 0},
                      EdgeStyleCase{1, 0, 0}));

// After the edit (Edge 0), a button and a label with Edge 1 are created. The main window carries
// no client edge. The edit gets the client edge instead of a thin border. The button keeps a thin
// border without a client edge, while the label has neither.
TEST_F(VisualElementTest, LooksOfTheProgramsControls) {
    // The main window wanted the flat look before any other control existed.
    auto edit = MakeEdit(185, 20);
    Button button(Parent());
    button.Edge = 1;
    button.Init();
    Label label(Parent());
    label.Edge = 1;
    label.Init();
    Control& w = *window->ControlAccess();
    EXPECT_EQ(w.ExStyle() & WsExClientEdge, 0u);
    EXPECT_NE(edit->ControlAccess()->ExStyle() & WsExClientEdge, 0u);
    EXPECT_EQ(edit->ControlAccess()->Style() & WsBorder, 0u);
    EXPECT_NE(button.ControlAccess()->Style() & WsBorder, 0u);
    EXPECT_EQ(button.ControlAccess()->ExStyle() & WsExClientEdge, 0u);
    EXPECT_EQ(label.ControlAccess()->Style() & WsBorder, 0u);
    EXPECT_EQ(label.ControlAccess()->ExStyle() & WsExClientEdge, 0u);
}

// Answers a size question with half the proposed change and notes who was asked.
class HalfTheChange : public Element {
  public:
    // Keeps a reference to the caller's string, which must outlive this object.
    HalfTheChange(char name, std::string& asked) : name_(name), asked_(asked) {}
    // Appends its letter and the proposed change, then replaces the change with half of it by
    // integer division, so the control applies only that half.
    void Answer(TData& value, std::uint16_t) {
        asked_ += name_ + std::to_string(value.IntValue) + " ";
        MakeInteger(value, value.IntValue / 2);
    }
    // The link refers to this object, so the object must stay alive while the element can still
    // call it.
    EventLink Link() { return MakeLink<&HalfTheChange::Answer>(*this, 0); }

  private:
    char name_;
    std::string& asked_;
};

// From 185 by 20, SetSize(285, 40) proposes changes of 20 in height and 100 in width. The height
// override is asked first and halves 20 to 10, then the width override halves 100 to 50, giving
// 235 by 30.
TEST_F(VisualElementTest, ResizeAsksTheHeightThenTheWidthOverrideForTheChange) {
    auto edit = MakeEdit(185, 20);
    std::string asked;
    HalfTheChange height('h', asked), width('w', asked);
    edit->HeightOverride = height.Link();
    edit->WidthOverride = width.Link();
    Control& control = *edit->ControlAccess();
    control.SetSize(285, 40);
    EXPECT_EQ(asked, "h20 w100 ");
    EXPECT_EQ(control.GetBounds().Width, 185 + 50);
    EXPECT_EQ(control.GetBounds().Height, 20 + 10);
    control.SetPosition(50, 60);  // a move alone asks nothing
    EXPECT_EQ(asked, "h20 w100 ");
    // Bounds are left, top, width and height: the move sets the corner and keeps the halved size.
    EXPECT_EQ(control.GetBounds(), (Bounds{50, 60, 235, 30}));
}

// A button with TabOrder 1 takes place 1 and pushes the second edit from there to place 2. A
// negative TabOrder leaves the control out of the tab cycle.
TEST_F(VisualElementTest, TabOrderAboveZeroMovesTheControlInTheCycle) {
    auto first = MakeEdit(100, 20);
    auto second = MakeEdit(100, 20);
    Button button(Parent());
    button.TabOrder = 1;
    button.Init();
    EXPECT_EQ(button.ControlAccess()->TabPlace(), 1);
    EXPECT_EQ(second->ControlAccess()->TabPlace(), 2);
    Label out(Parent());
    out.TabOrder = -1;
    out.Init();
    EXPECT_FALSE(out.ControlAccess()->InTabCycle());
}

// Destroying the parent window destroys the child controls too. The elements notice this, and
// dropping them afterwards and running the queued start-up procedures must not destroy those
// windows a second time.
TEST_F(VisualElementTest, WindowDestroyedFromOutsideIsNotDestroyedAgain) {
    auto edit = MakeEdit(100, 20);
    auto label = std::make_unique<Label>(Parent());
    label->Init();
    window->ControlAccess()->Destroy();  // takes the children with it
    EXPECT_TRUE(edit->ControlGone());
    EXPECT_TRUE(label->ControlGone());
    EXPECT_FALSE(edit->ControlAccess()->Exists());
    edit.reset();
    label.reset();
    // Runs after the elements are gone, so the pending procedure meets a window that no longer
    // exists.
    RunInitProcs();  // its start-up procedure finds the window gone
    window.reset();
}

// Focus moves from other to edit, and each element's link fires once. The control behind edit
// still takes the focus, so the element sees the message before the previous handler without
// swallowing it.
TEST_F(VisualElementTest, MessagesPassTheElementThenThePreviousHandler) {
    auto edit = MakeEdit(100, 20);
    auto other = MakeEdit(100, 20);
    Show();
    // Focusing other before any link is set makes the later switch a loss for other and a gain for
    // edit.
    other->ControlAccess()->Focus();
    Recorder gained, lost;
    edit->FocusGained = gained.Link();
    other->FocusLost = lost.Link();
    edit->ControlAccess()->Focus();
    EXPECT_EQ(gained.values.size(), 1u);
    EXPECT_EQ(lost.values.size(), 1u);
    EXPECT_TRUE(edit->ControlAccess()->Focused());  // the control itself still got the message
}

// One key press yields two events: the key-down with the virtual key code 'A', and the character
// event with the typed text, lowercase because no shift is held.
TEST_F(VisualElementTest, KeyEventsCarryTheKeyAndTheCharacter) {
    auto edit = MakeEdit(100, 20);
    Recorder down, typed;
    edit->KeyDownEvent = down.Link();
    edit->KeyCharEvent = typed.Link();
    edit->Field()->PressKey('A');
    ASSERT_EQ(down.values.size(), 1u);
    EXPECT_EQ(down.values[0].IntValue, 'A');
    ASSERT_EQ(typed.values.size(), 1u);
    EXPECT_EQ(typed.values[0].TextValue.View(), "a");
}

// One mouse case: the message id, a wParam holding button flags or the wheel distance, which of
// the four recorders should fire, and the value it should record.
struct MouseCase {
    const char* name;
    std::uint32_t id;
    std::uintptr_t wParam;
    int event;  // 0 down, 1 move, 2 up, 3 wheel
    std::int32_t value;
};

class MouseTest : public VisualElementTest, public ::testing::WithParamInterface<MouseCase> {};

// The lParam carries x = 5 in its low word and y = 4 in its high word. The check is that exactly
// one event reaches the chosen recorder, carrying the expected value.
TEST_P(MouseTest, EventsCarryTheButtonOrTheWheelDistance) {
    const MouseCase& c = GetParam();
    Label label(Parent());
    label.Caption = "mouse";
    label.Init();
    Recorder records[4];
    label.MouseDownEvent = records[0].Link();
    label.MouseMoveEvent = records[1].Link();
    label.MouseUpEvent = records[2].Link();
    label.MouseWheelEvent = records[3].Link();
    label.Native()->Send(c.id, c.wParam, (4 << 16) | 5);
    ASSERT_EQ(records[c.event].values.size(), 1u);
    EXPECT_EQ(records[c.event].values[0].IntValue, c.value);
}

// Buttons map left to 0, right to 1 and middle to 2, from the flags 0x1, 0x2 and 0x10. A move
// reports the single held button, or -1 when none or two are held. An up message names its button
// by the message itself, so RightUp gives 1 with no flags. The wheel distance is the signed high
// word of wParam: 120 << 16 gives 120, and 0xFF88 as a 16-bit value gives -120.
INSTANTIATE_TEST_SUITE_P(
    Messages, MouseTest,
    ::testing::Values(MouseCase{"LeftDown", WmLButtonDown, 0x1, 0, 0},
                      MouseCase{"RightDown", WmRButtonDown, 0x2, 0, 1},
                      MouseCase{"MiddleDown", WmMButtonDown, 0x10, 0, 2},
                      MouseCase{"MoveHoldingLeft", WmMouseMove, 0x1, 1, 0},
                      MouseCase{"MoveHoldingRight", WmMouseMove, 0x2, 1, 1},
                      MouseCase{"MoveHoldingNone", WmMouseMove, 0, 1, -1},
                      MouseCase{"MoveHoldingTwo", WmMouseMove, 0x3, 1, -1},
                      MouseCase{"RightUp", WmRButtonUp, 0, 2, 1},
                      MouseCase{"WheelAway", WmMouseWheel, 120u << 16, 3, 120},
                      MouseCase{"WheelBack", WmMouseWheel, 0xFF880000u, 3, -120}),
    [](const ::testing::TestParamInfo<MouseCase>& info) { return std::string(info.param.name); });

#ifdef _WIN32
// Every window, font and brush made for an element goes away with it.
TEST(GuiResources, ReturnToTheirStartValues) {
    EnableDelivery();
    const auto count = [](DWORD kind) { return GetGuiResources(GetCurrentProcess(), kind); };
    // Builds a form with an edit, a button and a label, paints it and drains messages so every
    // drawing object gets made. All are unique_ptr locals, freed in reverse order when the lambda
    // returns, so the children go before the window.
    auto build = [] {
        auto window = std::make_unique<MainForm>();
        window->Width = 561;
        window->Height = 400;
        window->Edge = 1;
        window->Font = StandardFont();
        window->Init();
        auto edit = std::make_unique<Edit>(window->ControlAccess());
        edit->Font = StandardFont();
        edit->Edge = 0;
        edit->Init();
        auto button = std::make_unique<Button>(window->ControlAccess());
        button->Font = StandardFont();
        button->Init();
        auto label = std::make_unique<Label>(window->ControlAccess());
        label->Font = StandardFont();
        label->Caption = "x";
        label->Init();
        RunInitProcs();
        window->ControlAccess()->PaintNow();
        Application::Instance().ProcessMessages();
    };
    // The first build lets the system create objects it keeps for the rest of the process, so the
    // baseline is taken only after it.
    build();  // the system's own first-use objects
    const DWORD gdi = count(GR_GDIOBJECTS);
    const DWORD user = count(GR_USEROBJECTS);
    // Anything left behind by each build would show up as a rising count over these three builds.
    for (int i = 0; i < 3; ++i) build();
    EXPECT_EQ(count(GR_GDIOBJECTS), gdi);
    EXPECT_EQ(count(GR_USEROBJECTS), user);
}
#endif

}  // namespace
}  // namespace vib
