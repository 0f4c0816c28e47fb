/*
 * Tests the window layer beneath the elements: command-line splitting, font height and
 * description, and the native control wrappers FormWindow, EditControl, StaticControl and
 * ButtonControl. Most tests share WindowLayerTest, which makes a fresh 400 by 300 form. On
 * teardown it drops the form, drains messages and clears the terminated flag, so each test starts
 * from the same state. Edit tests drive text through SetText, TypeText, PressKey and pastes, and
 * count OnChange calls. Later groups cover handler chains, destruction with the parent,
 * position-change handlers, the sunken look, keyboard navigation through NavigationTest, message
 * boxes through a substitute answerer, and the application loop.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/application.hpp"
#include "platform/constants.hpp"
#include "platform/control.hpp"
#include "platform/font.hpp"

namespace vib {
namespace {

using namespace win;

// --- command line ------------------------------------------------------------------------

struct ArgumentCase {
    // The whole command line as the process receives it.
    const char* line;
    // Zero-based; argument 0 is the program itself.
    int index;
    const char* expected;
};

class CommandLineArgumentTest : public ::testing::TestWithParam<ArgumentCase> {};

// Blanks and tabs separate arguments. Quotes group blanks into one argument and are removed, also
// when they sit inside a word.
TEST_P(CommandLineArgumentTest, SplitsAtBlanksOutsideQuotes) {
    const ArgumentCase& c = GetParam();
    EXPECT_EQ(CommandLineArgument(c.line, c.index), c.expected) << c.line << " #" << c.index;
}

// a"b c"d joins into "ab cd". An empty pair of quotes is an argument of its own, so x is argument
// 2. An index past the end, or an empty line, gives an empty string. An unclosed quote runs to the
// end of the line.
INSTANTIATE_TEST_SUITE_P(
    Lines, CommandLineArgumentTest,
    ::testing::Values(ArgumentCase{"vibconv.exe /ih", 1, "/ih"},
                      ArgumentCase{"vibconv.exe /ih", 0, "vibconv.exe"},
                      ArgumentCase{"\"C:\\Program Files\\vibconv.exe\" /ih", 0,
                                   "C:\\Program Files\\vibconv.exe"},
                      ArgumentCase{"\"C:\\Program Files\\vibconv.exe\" /ih", 1, "/ih"},
                      ArgumentCase{"vibconv.exe \"/ih\"", 1, "/ih"},
                      ArgumentCase{"vibconv.exe   \t/IH  second", 1, "/IH"},
                      ArgumentCase{"vibconv.exe /ih second", 2, "second"},
                      ArgumentCase{"vibconv.exe \"a b\" c", 1, "a b"},
                      ArgumentCase{"vibconv.exe a\"b c\"d e", 1, "ab cd"},
                      ArgumentCase{"vibconv.exe \"\" x", 1, ""},
                      ArgumentCase{"vibconv.exe \"\" x", 2, "x"},
                      ArgumentCase{"vibconv.exe", 1, ""}, ArgumentCase{"", 0, ""},
                      ArgumentCase{"vibconv.exe \"/ih", 1, "/ih"}));

// --- fonts -------------------------------------------------------------------------------

struct HeightCase {
    // Size in points.
    std::uint8_t size;
    int pixelsPerInch;
    std::int32_t height;
};

class FontHeightTest : public ::testing::TestWithParam<HeightCase> {};

// The expected heights are -(size × pixelsPerInch / 72), rounded to the nearest whole with a half
// going up in magnitude. 8 × 96 / 72 = 10.67 gives -11, 1 × 36 / 72 = 0.5 gives -1, 1 × 35 / 72 =
// 0.49 gives 0, and 255 × 144 / 72 is exactly 510.
TEST_P(FontHeightTest, TruncatesTowardZero) {
    const HeightCase& c = GetParam();
    EXPECT_EQ(FontHeightFor(c.size, c.pixelsPerInch), c.height);
}

INSTANTIATE_TEST_SUITE_P(Sizes, FontHeightTest,
                         ::testing::Values(HeightCase{8, 96, -11}, HeightCase{8, 120, -13},
                                           HeightCase{10, 96, -13}, HeightCase{0, 96, 0},
                                           HeightCase{1, 35, 0}, HeightCase{1, 36, -1},
                                           HeightCase{255, 144, -510}));

// A 40-character face is cut to 31. Bold maps to weight 700, underline is kept while italic and
// strike-out stay off, charset 204 passes through, and the height follows FontHeightFor at 96.
TEST(DescribeFont, CutsTheFaceAndMapsTheStyleBits) {
    const TFontRec font{std::string(40, 'F'), 8, FontBold | FontUnderline, 0, 204};
    const FontDesc desc = DescribeFont(font, 96);
    EXPECT_EQ(desc.Face, std::string(31, 'F'));
    EXPECT_EQ(desc.Weight, 700);
    EXPECT_TRUE(desc.Underline);
    EXPECT_FALSE(desc.Italic);
    EXPECT_FALSE(desc.StrikeOut);
    EXPECT_EQ(desc.Charset, 204);
    EXPECT_EQ(desc.Height, -11);
}

// --- controls ----------------------------------------------------------------------------

class WindowLayerTest : public ::testing::Test {
  protected:
    // Every test gets its own form at (10, 10), 400 by 300.
    void SetUp() override {
        form = std::make_unique<FormWindow>("test");
        form->SetPosition(10, 10);
        form->SetSize(400, 300);
    }
    // The order matters: the pixels-per-inch override is reset first, then the form is destroyed
    // and its remaining messages processed. Last, the terminated flag that closing a main form
    // raises is cleared, so the next test's loop runs.
    void TearDown() override {
        OverrideScreenPixelsPerInch(0);
        form.reset();
        Application::Instance().ProcessMessages();
        Application::Instance().ResetTerminated();
    }
    // Makes the form visible and processes messages; tests that focus a control or press keys on
    // it call this first.
    void Show() {
        form->SetVisible(true);
        Application::Instance().ProcessMessages();
    }
    std::unique_ptr<FormWindow> form;
};

// OnChange runs inside SetText, so seen is filled by the time SetText returns. Writing the same
// text again still counts as a change, and SetText leaves the caret at 0.
TEST_F(WindowLayerTest, EditReportsEveryTextChangeBeforeTheCallReturns) {
    EditControl edit(*form, WsChild | WsVisible | WsBorder);
    std::vector<std::string> seen;
    edit.OnChange = [&] { seen.push_back(edit.Text()); };
    edit.SetText("12");
    ASSERT_EQ(seen.size(), 1u);
    edit.SetText("12");  // the same text again is a change too
    EXPECT_EQ(seen, (std::vector<std::string>{"12", "12"}));
    EXPECT_EQ(edit.Caret(), 0);
}

// With the caret at 1 in "15", typing "23" inserts to give "1235" with the caret at 3, one change
// per character. Backspace then removes the 3 before the caret, for a third change.
TEST_F(WindowLayerTest, TypingInsertsAtTheCaretAndReportsEachCharacter) {
    EditControl edit(*form, WsChild | WsVisible | WsBorder | EsAutoHScroll);
    edit.SetText("15");
    edit.SetCaret(1);
    int changes = 0;
    edit.OnChange = [&] { ++changes; };
    edit.TypeText("23");
    EXPECT_EQ(edit.Text(), "1235");
    EXPECT_EQ(edit.Caret(), 3);
    EXPECT_EQ(changes, 2);
    edit.PressKey(VkBack);
    EXPECT_EQ(edit.Text(), "125");
    EXPECT_EQ(changes, 3);
}

// A read-only edit neither takes typed text nor reports a change.
TEST_F(WindowLayerTest, ReadOnlyEditIgnoresTyping) {
    EditControl edit(*form, WsChild | WsVisible | EsReadOnly);
    edit.SetText("1");
    int changes = 0;
    edit.OnChange = [&] { ++changes; };
    edit.TypeText("2");
    EXPECT_EQ(edit.Text(), "1");
    EXPECT_EQ(changes, 0);
}

// A limit of 1 stops the second typed character. SetText still stores all of "345", and Backspace
// at the end shortens it.
TEST_F(WindowLayerTest, TextLimitStopsTypingButNotTheProgram) {
    EditControl edit(*form, WsChild | WsVisible);
    edit.LimitText(1);
    EXPECT_EQ(edit.TextLimit(), 1);
    edit.TypeText("12");
    EXPECT_EQ(edit.Text(), "1");
    edit.SetText("345");
    EXPECT_EQ(edit.Text(), "345");
    edit.SetCaret(3);
    edit.PressKey(VkBack);  // past the limit, the user can still shorten it
    EXPECT_EQ(edit.Text(), "34");
    EXPECT_EQ(edit.Caret(), 2);
}

// Editing keys and pastes, each from a text with a selection (or a bare caret).
struct EditingCase {
    const char* name;
    const char* text;
    // Equal values mean a bare caret with nothing selected.
    std::int32_t from, to;  // the selection before
    std::uint16_t key;      // 0: a paste of `clipboard` instead
    const char* clipboard;
    const char* after;
    std::int32_t caret;
    // The number of OnChange calls expected.
    int changes;
};

class EditingTest : public WindowLayerTest, public ::testing::WithParamInterface<EditingCase> {};

// The form is shown and the edit focused before the text is set, so the key reaches a focused
// field. Every case expects the selection to end collapsed at caret.
TEST_P(EditingTest, ChangesTextAndCaretAsTheControlDoes) {
    const EditingCase& c = GetParam();
    EditControl edit(*form, WsChild | WsVisible | WsBorder | EsAutoHScroll);
    Show();
    edit.Focus();
    edit.SetText(c.text);
    edit.SetSelection(c.from, c.to);
    int changes = 0;
    edit.OnChange = [&] { ++changes; };
    if (c.key != 0) {
        edit.PressKey(c.key);
    } else {
        SetClipboardText(c.clipboard);
        edit.Send(WmPaste);
    }
    EXPECT_EQ(edit.Text(), c.after);
    EXPECT_EQ(edit.GetSelection(), (Selection{c.caret, c.caret}));
    EXPECT_EQ(changes, c.changes);
}

// Home and End drop a selection. Backspace or Delete with a selection removes only the selection.
// A key that changes nothing reports no change. A paste of "234" at caret 1 in "15" is a single
// change, giving "12345" with the caret at 4. A paste of "7\r\n8" keeps only "7".
INSTANTIATE_TEST_SUITE_P(
    Keys, EditingTest,
    ::testing::Values(
        EditingCase{"LeftMovesTheCaret", "123", 2, 2, VkLeft, "", "123", 1, 0},
        EditingCase{"LeftStopsAtTheStart", "123", 0, 0, VkLeft, "", "123", 0, 0},
        EditingCase{"RightMovesTheCaret", "123", 1, 1, VkRight, "", "123", 2, 0},
        EditingCase{"RightStopsAtTheEnd", "123", 3, 3, VkRight, "", "123", 3, 0},
        EditingCase{"HomeGoesToTheStart", "123", 1, 3, VkHome, "", "123", 0, 0},
        EditingCase{"EndGoesToTheEnd", "123", 0, 1, VkEnd, "", "123", 3, 0},
        EditingCase{"BackspaceRemovesBeforeTheCaret", "123", 2, 2, VkBack, "", "13", 1, 1},
        EditingCase{"BackspaceAtTheStartChangesNothing", "123", 0, 0, VkBack, "", "123", 0, 0},
        EditingCase{"BackspaceRemovesTheSelection", "1234", 1, 3, VkBack, "", "14", 1, 1},
        EditingCase{"DeleteRemovesAfterTheCaret", "123", 1, 1, VkDelete, "", "13", 1, 1},
        EditingCase{"DeleteAtTheEndChangesNothing", "123", 3, 3, VkDelete, "", "123", 3, 0},
        EditingCase{"DeleteRemovesTheSelection", "1234", 0, 2, VkDelete, "", "34", 0, 1},
        EditingCase{"PasteInsertsAtTheCaretAsOneChange", "15", 1, 1, 0, "234", "12345", 4, 1},
        EditingCase{"PasteReplacesTheSelection", "1234", 1, 3, 0, "x", "1x4", 2, 1},
        EditingCase{"PasteTakesTheFirstLineOnly", "5", 0, 1, 0, "7\r\n8", "7", 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Read-only also rejects a paste over its selection, with no change reported.
TEST_F(WindowLayerTest, PasteIntoAReadOnlyEditChangesNothing) {
    EditControl edit(*form, WsChild | WsVisible | EsReadOnly);
    edit.SetText("1");
    edit.SetSelection(0, 1);
    int changes = 0;
    edit.OnChange = [&] { ++changes; };
    SetClipboardText("2");
    edit.Send(WmPaste);
    EXPECT_EQ(edit.Text(), "1");
    EXPECT_EQ(changes, 0);
}

// The font is set again at each pixels-per-inch value because the height is worked out when
// SetFont runs: 8 points gives -11 at 96 and -13 at 120. The 43-character face is cut to 31.
TEST_F(WindowLayerTest, FontHeightFollowsThePixelsPerInchAndTheFaceIsCut) {
    EditControl edit(*form, WsChild | WsVisible);
    const TFontRec font{"MS Sans Serif" + std::string(30, 'x'), 8, 0, 0, 1};
    for (const auto& [pixels, height] : {std::pair{96, -11}, std::pair{120, -13}}) {
        OverrideScreenPixelsPerInch(pixels);
        edit.SetFont(font);
        EXPECT_EQ(edit.SystemFont().Height, height) << pixels;
        EXPECT_EQ(edit.SystemFont().Face, font.Name.substr(0, 31));
    }
}

// Click counts only while the button is enabled. The space bar clicks a focused button, which
// needs the form shown first.
TEST_F(WindowLayerTest, ButtonClicksByMouseAndBySpaceBar) {
    ButtonControl button(*form, "OK", WsChild | WsVisible | WsTabStop, {10, 10, 80, 25});
    Show();
    int clicks = 0;
    button.OnClick = [&] { ++clicks; };
    button.Click();
    EXPECT_EQ(clicks, 1);
    button.Focus();
    button.PressKey(VkSpace);
    EXPECT_EQ(clicks, 2);
    button.SetEnabled(false);
    button.Click();
    EXPECT_EQ(clicks, 2);
}

// Subclass puts a handler in front of the current one and returns the one it replaced. The lambda
// reads previous by reference only when a message arrives, after Subclass has returned and filled
// it. The character reaches the subclass (1) before OnChar (2), and because it is passed on and
// OnChar returns false, the edit still types it.
TEST_F(WindowLayerTest, HandlerChainSeesMessagesFirstAndPassesThemOn) {
    EditControl edit(*form, WsChild | WsVisible);
    std::vector<std::uint32_t> order;
    MessageProc previous = edit.Subclass([&](Message& m) {
        if (m.Id == WmChar) order.push_back(1);
        return previous(m);
    });
    edit.OnChar = [&](char) {
        order.push_back(2);
        return false;
    };
    edit.TypeText("7");
    EXPECT_EQ(order, (std::vector<std::uint32_t>{1, 2}));
    EXPECT_EQ(edit.Text(), "7");
}

// OnKeyDown returning true consumes the key. While only Return is consumed, Backspace deletes the
// "5"; once Backspace itself is consumed, the text stays.
TEST_F(WindowLayerTest, ConsumedKeyNeverReachesTheControl) {
    EditControl edit(*form, WsChild | WsVisible);
    edit.OnKeyDown = [](std::uint16_t key) { return key == VkReturn; };
    edit.SetText("5");
    edit.SetCaret(1);
    edit.PressKey(VkBack);
    EXPECT_EQ(edit.Text(), "");
    edit.OnKeyDown = [](std::uint16_t key) { return key == VkBack; };
    edit.SetText("5");
    edit.SetCaret(1);
    edit.PressKey(VkBack);  // its character is swallowed with it
    EXPECT_EQ(edit.Text(), "5");
}

// Destroying the form destroys the child edit with it, and OnDestroyed runs once. The old handle
// no longer maps to a control, and dropping the wrapper afterwards does not run the handler again.
TEST_F(WindowLayerTest, ChildDestroyedWithItsParentIsFreedWithoutASecondDestruction) {
    auto edit = std::make_unique<EditControl>(*form, WsChild | WsVisible);
    int destroyed = 0;
    edit->OnDestroyed = [&] { ++destroyed; };
    // Kept to check FromHandle after the window is gone.
    void* handle = edit->Handle();
    form->Destroy();
    EXPECT_FALSE(edit->Exists());
    EXPECT_FALSE(form->Exists());
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(Control::FromHandle(handle), nullptr);
    edit.reset();
    EXPECT_EQ(destroyed, 1);
}

// Widths are expected to add up exactly, "WWW" measuring three times "W", and the height to be the
// same for either text.
TEST_F(WindowLayerTest, StaticMeasuresItsTextInItsFont) {
    StaticControl text(*form, "", WsChild | WsVisible | SsNoPrefix);
    text.SetFont(TFontRec{"MS Sans Serif", 8, 0, 0, 1});
    const TextSize one = text.MeasureText("W");
    const TextSize three = text.MeasureText("WWW");
    EXPECT_GT(one.Width, 0);
    EXPECT_EQ(three.Width, 3 * one.Width);
    EXPECT_EQ(three.Height, one.Height);
}

struct PositionCase {
    const char* name;
    bool resize;  // else a move
    bool moves;
    bool sizes;
    Bounds after;  // when the handler adds 7 to every proposed coordinate
};

void PrintTo(const PositionCase& c, std::ostream* os) {
    *os << c.name;
}

class PositionChangeTest : public WindowLayerTest,
                           public ::testing::WithParamInterface<PositionCase> {};

// The handler records each proposal and adds 7 only to the parts that change. SetSize(50, 30) on
// {10, 20, 100, 22} proposes a size only and ends at 57 by 37 in place. SetPosition(40, 60)
// proposes a move only and ends at (47, 67), keeping 100 by 22.
TEST_P(PositionChangeTest, HandlerSeesTheProposalAndMayChangeIt) {
    const PositionCase& c = GetParam();
    EditControl edit(*form, WsChild | WsVisible, Bounds{10, 20, 100, 22});
    std::vector<PositionChange> seen;
    edit.OnPositionChanging = [&](PositionChange& change) {
        seen.push_back(change);
        if (change.Moves) change.Proposed.Left += 7, change.Proposed.Top += 7;
        if (change.Sizes) change.Proposed.Width += 7, change.Proposed.Height += 7;
    };
    if (c.resize) {
        edit.SetSize(50, 30);
    } else {
        edit.SetPosition(40, 60);
    }
    // Only the first recorded proposal is checked against the requested values.
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front().Moves, c.moves);
    EXPECT_EQ(seen.front().Sizes, c.sizes);
    if (c.sizes) {
        EXPECT_EQ(seen.front().Proposed.Width, 50);
        EXPECT_EQ(seen.front().Proposed.Height, 30);
    }
    if (c.moves) {
        EXPECT_EQ(seen.front().Proposed.Left, 40);
        EXPECT_EQ(seen.front().Proposed.Top, 60);
    }
    EXPECT_EQ(edit.GetBounds(), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, PositionChangeTest,
    ::testing::Values(PositionCase{"Resize", true, false, true, {10, 20, 57, 37}},
                      PositionCase{"Move", false, true, false, {47, 67, 100, 22}}),
    [](const auto& info) { return std::string(info.param.name); });

// SetWantedLook on the form sets the look of controls created afterwards: sunken swaps the thin
// WsBorder for the client edge, flat leaves the client edge off. SetWantedLook on a control
// changes that control in place. A button is marked sunken but keeps its created style, and
// turning it flat adds the thin border.
TEST_F(WindowLayerTest, LookChangesSwapClientEdgeAndThinBorder) {
    form->SetWantedLook(true);
    EditControl sunken(*form, WsChild | WsVisible | WsBorder);
    EXPECT_TRUE(sunken.Sunken());
    EXPECT_NE(sunken.ExStyle() & WsExClientEdge, 0u);
    EXPECT_EQ(sunken.Style() & WsBorder, 0u);
    form->SetWantedLook(false);
    EditControl flat(*form, WsChild | WsVisible | WsBorder);
    EXPECT_FALSE(flat.Sunken());
    EXPECT_EQ(flat.ExStyle() & WsExClientEdge, 0u);
    flat.SetWantedLook(true);
    EXPECT_NE(flat.ExStyle() & WsExClientEdge, 0u);
    EXPECT_EQ(flat.Style() & WsBorder, 0u);
    ButtonControl button(*form, "b", WsChild | WsVisible);
    EXPECT_TRUE(button.Sunken());  // marked sunken, styled as created
    button.SetWantedLook(false);
    EXPECT_NE(button.Style() & WsBorder, 0u);
}

// --- keyboard navigation -----------------------------------------------------------------

class NavigationTest : public WindowLayerTest {
  protected:
    // Creation order sets the tab cycle: first, a label without a tab stop, a hidden edit, second,
    // and a button. Only first, second and the button can take the focus by keyboard.
    void SetUp() override {
        WindowLayerTest::SetUp();
        const std::uint32_t editStyle = WsChild | WsVisible | WsTabStop | WsBorder;
        first = std::make_unique<EditControl>(*form, editStyle, Bounds{10, 10, 100, 22});
        label = std::make_unique<StaticControl>(*form, "x", WsChild | WsVisible);
        hidden =
            std::make_unique<EditControl>(*form, editStyle & ~WsVisible, Bounds{10, 40, 100, 22});
        second = std::make_unique<EditControl>(*form, editStyle, Bounds{10, 70, 100, 22});
        button = std::make_unique<ButtonControl>(*form, "b", WsChild | WsVisible | WsTabStop,
                                                 Bounds{10, 100, 80, 25});
        // Navigation is switched on here; with it off, Tab does not move the focus, as
        // DisabledControlsAreSkippedAndNavigationCanBeOff shows.
        form->EnableKeyboardNavigation(true);
        Show();
        first->Focus();
        ASSERT_TRUE(first->Focused());
    }
    // Controls are dropped in reverse creation order before the base teardown destroys the form.
    void TearDown() override {
        button.reset();
        second.reset();
        hidden.reset();
        label.reset();
        first.reset();
        WindowLayerTest::TearDown();
    }
    // Presses the key on whichever control has the focus and returns the control that has it
    // afterwards, so calls can be chained through the cycle.
    Control* Press(std::uint16_t key, bool shift = false) {
        Control::FocusedControl()->PressKey(key, shift);
        return Control::FocusedControl();
    }
    std::unique_ptr<EditControl> first, second, hidden;
    std::unique_ptr<StaticControl> label;
    std::unique_ptr<ButtonControl> button;
};

// Tab from first wraps at the end of the cycle, and shift+Tab runs it backwards. Neither edit
// receives a tab character.
TEST_F(NavigationTest, TabCyclesThroughVisibleTabStopsInCreationOrder) {
    EXPECT_EQ(Press(VkTab), second.get());
    EXPECT_EQ(Press(VkTab), button.get());
    EXPECT_EQ(Press(VkTab), first.get());
    EXPECT_EQ(Press(VkTab, true), button.get());
    EXPECT_EQ(Press(VkTab, true), second.get());
    EXPECT_EQ(first->Text(), "");  // no tab character typed anywhere
    EXPECT_EQ(second->Text(), "");
}

struct KeyCase {
    const char* name;
    std::uint16_t key;
    bool fromButton;  // else from the second edit field
    int expected;     // 0 first, 1 second, 2 button
};

class NavigationKeyTest : public NavigationTest, public ::testing::WithParamInterface<KeyCase> {};

// From the second edit, Down and Page Down go forward to the button, and Up and Page Up go back to
// first, while Left and Right stay to move the caret. From the button, Right and Down go forward
// and wrap to first, and Left and Page Up go back to second.
TEST_P(NavigationKeyTest, EachControlGivesUpItsOwnKeys) {
    const KeyCase& c = GetParam();
    Control* start = c.fromButton ? static_cast<Control*>(button.get()) : second.get();
    start->Focus();
    Control* targets[] = {first.get(), second.get(), button.get()};
    EXPECT_EQ(Press(c.key), targets[c.expected]);
    // Back in the field, a character without a key-down of its own (as an input method
    // sends it) is typed, not taken for the character of the key that left.
    if (!c.fromButton) {
        second->Focus();
        second->TypeText("7");
        EXPECT_EQ(second->Text(), "7");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, NavigationKeyTest,
    ::testing::Values(
        KeyCase{"EditDown", VkDown, false, 2}, KeyCase{"EditUp", VkUp, false, 0},
        KeyCase{"EditPageDown", VkNext, false, 2}, KeyCase{"EditPageUp", VkPrior, false, 0},
        KeyCase{"EditKeepsRight", VkRight, false, 1}, KeyCase{"EditKeepsLeft", VkLeft, false, 1},
        KeyCase{"ButtonRightWraps", VkRight, true, 0}, KeyCase{"ButtonLeft", VkLeft, true, 1},
        KeyCase{"ButtonDownWraps", VkDown, true, 0}, KeyCase{"ButtonPageUp", VkPrior, true, 1}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// After leaving and coming back by Tab, first still types, and 'A' pressed with shift types an
// uppercase letter.
TEST_F(NavigationTest, TypingWorksAfterTabbingAwayAndBack) {
    EXPECT_EQ(Press(VkTab), second.get());
    EXPECT_EQ(Press(VkTab, true), first.get());
    first->PressKey('1');
    first->PressKey('A', true);
    EXPECT_EQ(first->Text(), "1A");
}

TEST_F(NavigationTest, KeysThroughTheMessageLoopMoveTheFocus) {
    // An lParam of 1 is a repeat count of 1, as for a single typed key.
    first->Post(WmKeyDown, VkTab, 1);  // translated and dispatched like typed keys
    Application::Instance().ProcessMessages();
    EXPECT_EQ(Control::FocusedControl(), second.get());
    // For a key-up the lParam sets the previous-state and transition bits (0xC0000000) on a repeat
    // count of 1. The stray key-up left in the queue must not type anything into second.
    second->Post(WmKeyUp, VkTab, static_cast<std::intptr_t>(0xC0000001u));
    first->Focus();
    // A character posted after focusing first lands in first only.
    first->Post(WmChar, '7', 1);
    Application::Instance().ProcessMessages();
    EXPECT_EQ(first->Text(), "7");
    EXPECT_EQ(second->Text(), "");
}

// With second disabled, Tab goes from first straight to the button. With navigation off, Tab on
// the button leaves the focus there.
TEST_F(NavigationTest, DisabledControlsAreSkippedAndNavigationCanBeOff) {
    second->SetEnabled(false);
    EXPECT_EQ(Press(VkTab), button.get());
    form->EnableKeyboardNavigation(false);
    EXPECT_EQ(Press(VkTab), button.get());
}

// Moving the button to place 0 makes the cycle button, first, second. So from first, Tab goes to
// second, wraps to the button, then reaches first. Taking second out of the cycle sends Tab from
// first straight to the button.
TEST_F(NavigationTest, TabPlaceReordersTheCycle) {
    button->MoveToTabPlace(0);
    EXPECT_EQ(Press(VkTab), second.get());
    EXPECT_EQ(Press(VkTab), button.get());
    EXPECT_EQ(Press(VkTab), first.get());
    second->SetInTabCycle(false);
    EXPECT_EQ(Press(VkTab), button.get());
}

// --- message boxes -----------------------------------------------------------------------

class MessageBoxTest : public WindowLayerTest {
  protected:
    // Replaces the real message box with a recorder that answers OK at once, so no box appears;
    // TearDown removes it before the form goes.
    void SetUp() override {
        WindowLayerTest::SetUp();
        SetMessageBoxAnswerer([this](const MessageBoxRequest& r) {
            asked.push_back(r);
            return IdOk;
        });
    }
    void TearDown() override {
        SetMessageBoxAnswerer(nullptr);
        WindowLayerTest::TearDown();
    }
    std::vector<MessageBoxRequest> asked;
};

// With the form as main form, the debug text box is owned by it and carries the given text, the
// caption "String-Debug" and the OK-only flag.
TEST_F(MessageBoxTest, DebugTextBoxIsOwnedByTheMainWindow) {
    ASSERT_TRUE(form->IsMainForm());
    ShowDebugTextBox("1 + ");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].Owner, form.get());
    EXPECT_EQ(asked[0].Text, "1 + ");
    EXPECT_EQ(asked[0].Caption, "String-Debug");
    EXPECT_EQ(asked[0].Flags, MbOk);
}

// Dropping the only form leaves no main window, so the box gets a null owner; an empty text is
// passed on unchanged.
TEST_F(MessageBoxTest, WithoutWindowsABoxHasNoOwner) {
    form.reset();
    ShowDebugTextBox("");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].Owner, nullptr);
    EXPECT_EQ(asked[0].Text, "");
}

// --- application -------------------------------------------------------------------------

TEST_F(WindowLayerTest, ClosingTheMainFormEndsTheLoop) {
    // The close is posted before Run, which returns once the main form has closed, leaving the
    // application terminated and the form hidden.
    Show();
    ASSERT_TRUE(form->IsMainForm());
    form->Post(WmClose);
    Application::Instance().Run();
    EXPECT_TRUE(Application::Instance().Terminated());
    EXPECT_FALSE(form->Visible());
}

// Closing a form that is not the main one only hides it, and the loop keeps going: ProcessMessages
// still returns true.
TEST_F(WindowLayerTest, ASecondFormOnlyHidesWhenClosed) {
    FormWindow other("other");
    other.SetVisible(true);
    other.Close();
    EXPECT_FALSE(other.Visible());
    EXPECT_TRUE(Application::Instance().ProcessMessages());
}

TEST(Screen, HasASize) {
    EXPECT_GT(ScreenWidth(), 0);
    EXPECT_GT(ScreenHeight(), 0);
}

// Registered ids start at 0xC000, the bottom of the range the system uses for named messages. The
// same name gets the same number each time, and a different name gets a different one.
TEST(RegisteredMessages, SameNameSameNumber) {
    const std::uint32_t a = RegisterMessageName("inner message");
    EXPECT_GE(a, 0xC000u);
    EXPECT_EQ(RegisterMessageName("inner message"), a);
    EXPECT_NE(RegisterMessageName("another message"), a);
}

}  // namespace
}  // namespace vib
