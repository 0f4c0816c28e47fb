#include <gtest/gtest.h>

#include <memory>

#include "elements/visual/hint_manager.hpp"
#include "elements/visual/led.hpp"
#include "tests/visual/drawing_fixture.hpp"

namespace vib {
namespace {

using drawing::WindowTest;

TEST(HintManagerTest, StartsWithTheProgramsLook) {
    const HintManager manager;
    EXPECT_EQ(manager.HintFont, (TFontRec{"Tahoma", 8, 0, 0xFF000017u, 1}));
    EXPECT_EQ(manager.HintColor, 0xFF000018u);
    EXPECT_EQ(manager.InitialDelay, 500);
    EXPECT_EQ(manager.DisplayTime, 5000);
    EXPECT_FALSE(manager.Balloon);
    EXPECT_EQ(manager.Margin, 0);
    EXPECT_FALSE(manager.Tracking);
    EXPECT_EQ(manager.TooltipCount(), 0u);
}

TEST(HintManagerTest, TheProgramHasOneManager) {
    HintManager& made = hints::Create();
    EXPECT_EQ(&hints::Create(), &made);
    EXPECT_EQ(hints::Global(), &made);
}

using HintTest = WindowTest;

// The program's elements all have empty hints: attaching must leave no tooltip behind.
TEST_F(HintTest, AttachingWithoutHintMakesNoTooltip) {
    HintManager& manager = hints::Create();
    const std::size_t before = manager.TooltipCount();
    LED lamp(form.get());
    lamp.Init();
    lamp.AttachHint(nullptr);
    EXPECT_EQ(manager.TooltipCount(), before);
}

class TooltipLookTest : public WindowTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TooltipLookTest, MakesATipInTheCurrentLook) {
    HintManager manager;
    manager.Balloon = GetParam();
    manager.InitialDelay = 750;
    Tooltip* tip = manager.MakeTooltip(*form);
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->Exists());
    EXPECT_EQ(&tip->Owner(), form.get());
    EXPECT_EQ(tip->Style(), GetParam() ? 0x80000043u : 0x80000003u);
    EXPECT_EQ(tip->Look().InitialDelay, 750);
    EXPECT_EQ(tip->Look().Background, 0xFF000018u);
    manager.SetText(*tip, "text");
    manager.SetTitle(*tip, "title");
    EXPECT_EQ(tip->Text(), "text");
    EXPECT_EQ(tip->Title(), "title");
    EXPECT_EQ(manager.TooltipCount(), 1u);
    manager.RemoveTooltip(tip);
    EXPECT_EQ(manager.TooltipCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Balloon, TooltipLookTest, ::testing::Bool());

class TrackingTest : public WindowTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TrackingTest, ShowAndHideActOnlyWhenTracking) {
    HintManager manager;
    manager.Tracking = GetParam();
    Tooltip* tip = manager.MakeTooltip(*form);
    ASSERT_NE(tip, nullptr);
    manager.SetText(*tip, "text");
    manager.Show(*tip);
    EXPECT_EQ(tip->Tracking(), GetParam());
    manager.Move(*tip, 10, 10);
    manager.Hide(*tip);
    EXPECT_FALSE(tip->Tracking());
    manager.RemoveTooltip(tip);
}

INSTANTIATE_TEST_SUITE_P(Tracking, TrackingTest, ::testing::Bool());

}  // namespace
}  // namespace vib
