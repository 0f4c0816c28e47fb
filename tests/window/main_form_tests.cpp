#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "elements/visual/edit.hpp"
#include "platform/constants.hpp"
#include "runtime/cp1251.hpp"
#include "tests/window/element_fixture.hpp"

namespace vib {
namespace {

using namespace win;
using namespace vib::literals;
using testing::ElementTest;
using testing::Recorder;

class MainFormTest : public ElementTest {};

TEST_F(MainFormTest, StaysHiddenUntilTheStartUpProcedure) {
    EXPECT_FALSE(window->Window().Visible());
    EXPECT_TRUE(window->Visible);  // the setting is kept for the start-up procedure
    Recorder started;
    window->Started = started.Link();
    EXPECT_EQ(PendingInitProcs(), 1u);
    Show();
    EXPECT_TRUE(window->Window().Visible());
    EXPECT_EQ(started.values.size(), 1u);
}

TEST_F(MainFormTest, CentredOnTheWholeScreen) {
    const Bounds b = window->Window().GetBounds();
    EXPECT_EQ(b.Width, 561);
    EXPECT_EQ(b.Height, 400);
    EXPECT_EQ(b.Left, (ScreenWidth() - 561) / 2);
    EXPECT_EQ(b.Top, (ScreenHeight() - 400) / 2);
    EXPECT_EQ(window->Left, b.Left);
    if (ScreenWidth() == 1024 && ScreenHeight() == 768) {
        EXPECT_EQ(b.Left, 231);
        EXPECT_EQ(b.Top, 184);
    }
}

#ifndef _WIN32
struct ScreenCase {
    std::int32_t width, height, left, top;
};

class CentringTest : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(CentringTest, TruncatesTowardZero) {
    const ScreenCase& c = GetParam();
    SetHeadlessScreenSize(c.width, c.height);
    {
        MainForm form;
        form.Width = 561;
        form.Height = 400;
        form.PlaceWindow = &MainForm::CentreOnScreen;
        form.Init();
        EXPECT_EQ(form.Window().GetBounds().Left, c.left);
        EXPECT_EQ(form.Window().GetBounds().Top, c.top);
        RunInitProcs();
    }
    SetHeadlessScreenSize(1024, 768);
}

INSTANTIATE_TEST_SUITE_P(Screens, CentringTest,
                         ::testing::Values(ScreenCase{1024, 768, 231, 184},
                                           ScreenCase{1280, 1024, 359, 312},
                                           ScreenCase{800, 600, 119, 100},
                                           ScreenCase{500, 300, 0, 0},
                                           ScreenCase{600, 300, 19, 0}));
#endif

TEST_F(MainFormTest, FixedFrameWithCloseButtonOnly) {
    const std::uint32_t style = window->Window().Style();
    EXPECT_EQ(style & WsCaption, WsCaption);
    EXPECT_NE(style & WsSysMenu, 0u);
    EXPECT_EQ(style & (WsThickFrame | WsMinimizeBox | WsMaximizeBox), 0u);
    EXPECT_EQ(window->Window().ExStyle() & (WsExClientEdge | WsExToolWindow), 0u);
    EXPECT_NE(window->Window().ExStyle() & WsExControlParent, 0u);
}

struct BorderCase {
    std::uint8_t index;
    std::uint32_t style;    // of 0x00C70000
    std::uint32_t exStyle;  // of 0x181 | 0x200
};

class BorderStyleTest : public MainFormTest, public ::testing::WithParamInterface<BorderCase> {};

TEST_P(BorderStyleTest, ReplacesTheFrameBits) {
    const BorderCase& c = GetParam();
    window->SetBorderStyle(c.index);
    EXPECT_EQ(window->Window().Style() & 0x00C70000u, c.style);
    // The system may add the window edge to captioned windows on its own.
    EXPECT_EQ(window->Window().ExStyle() & 0x281u, c.exStyle);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, BorderStyleTest,
    ::testing::Values(BorderCase{1, 0x00C20000, 0}, BorderCase{2, 0x00C70000, 0},
                      BorderCase{3, 0x00C00000, 0}, BorderCase{4, 0x00C00000, 0x80},
                      BorderCase{5, 0x00C40000, 0x80}, BorderCase{10, 0x00C00000, 0}));

TEST_F(MainFormTest, CaptionIsTheWindowTitle) {
    window->SetCaption("Преобразование величин"_cp1251);
    EXPECT_EQ(window->Window().Text(), "Преобразование величин"_cp1251);
    EXPECT_TRUE(window->OwnsApplicationWindow());
}

TEST_F(MainFormTest, ClosingFiresClosingSilencesDeliveryAndEndsTheLoop) {
    Recorder closing;
    window->Closing = closing.Link();
    Show();
    window->Window().Post(WmClose);
    Application::Instance().Run();
    EXPECT_EQ(closing.values.size(), 1u);
    EXPECT_FALSE(DeliveryEnabled());
    EXPECT_TRUE(Application::Instance().Terminated());
    EXPECT_FALSE(window->Window().Visible());
}

class Veto : public Element {
  public:
    void Answer(TData& value, std::uint16_t) { MakeInteger(value, 1); }
};

TEST_F(MainFormTest, CloseVetoKeepsTheWindowOpen) {
    Veto veto;
    window->CloseVeto = MakeLink<&Veto::Answer>(veto, 0);
    Show();
    window->Window().Close();
    EXPECT_TRUE(window->Window().Visible());
    EXPECT_TRUE(DeliveryEnabled());
}

TEST_F(MainFormTest, ChangesDuringTeardownReachNobody) {
    auto edit = std::make_unique<Edit>(Parent());
    edit->ValueKind = EditValueKind::PlainText;
    edit->Init();
    Recorder changed;
    edit->Changed = changed.Link();
    Show();
    window->Window().Close();
    TData text = TextData("after close");
    edit->ShowValue(text, 0);
    EXPECT_TRUE(changed.values.empty());
    edit.reset();
}

TEST(MainFormLifetime, StartUpListSkipsAWindowAlreadyDestroyed) {
    EnableDelivery();
    RunInitProcs();
    Recorder started;
    {
        MainForm gone;
        gone.Started = started.Link();
        gone.Init();
    }
    ASSERT_EQ(PendingInitProcs(), 1u);
    RunInitProcs();
    EXPECT_TRUE(started.values.empty());
}

TEST_F(MainFormTest, ASecondMainFormDoesNotOwnTheApplicationWindow) {
    MainForm second;
    second.Init();
    EXPECT_FALSE(second.OwnsApplicationWindow());
    RunInitProcs();
}

}  // namespace
}  // namespace vib
