#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "elements/visual/button.hpp"
#include "elements/visual/edit.hpp"
#include "elements/visual/label.hpp"
#include "platform/constants.hpp"
#include "runtime/cp1251.hpp"
#include "tests/window/element_fixture.hpp"

namespace vib {
namespace {

using namespace win;
using namespace vib::literals;
using testing::ElementTest;
using testing::Recorder;

class ButtonTest : public ElementTest {
  protected:
    std::unique_ptr<Button> Make(std::int32_t top, std::string_view caption, std::int32_t data) {
        auto b = std::make_unique<Button>(Parent());
        b->Left = 20;
        b->Top = top;
        b->Width = 195;
        b->Height = 45;
        b->Edge = 1;
        b->Font = StandardFont();
        b->Caption = std::string(caption);
        MakeInteger(b->Data, data);
        b->Init();
        return b;
    }
};

// A target that scribbles over the record it is given.
class Scribbler : public Element {
  public:
    void Take(TData& value, std::uint16_t) {
        seen.push_back(value);
        MakeText(value, "changed");
    }
    std::vector<TData> seen;
};

TEST_F(ButtonTest, EveryClickSendsACopyOfData) {
    auto velocity = Make(130, "Задана виброскорость, м/с"_cp1251, 1);
    Scribbler target;
    velocity->Clicked = MakeLink<&Scribbler::Take>(target, 1);
    velocity->Native()->Click();
    velocity->Native()->Click();
    ASSERT_EQ(target.seen.size(), 2u);
    for (const TData& v : target.seen) {
        EXPECT_EQ(KindOf(v), DataKind::Integer);
        EXPECT_EQ(v.IntValue, 1);
    }
    EXPECT_EQ(KindOf(velocity->Data), DataKind::Integer);
    EXPECT_EQ(velocity->Data.IntValue, 1);
}

TEST_F(ButtonTest, SpaceBarOnTheFocusedButtonClicksIt) {
    auto acceleration = Make(194, "Задано виброускорение, м/с2"_cp1251, 2);
    Recorder clicked;
    acceleration->Clicked = clicked.Link();
    Show();
    acceleration->Native()->Focus();
    acceleration->Native()->PressKey(VkSpace);
    ASSERT_EQ(clicked.values.size(), 1u);
    EXPECT_EQ(clicked.values[0].IntValue, 2);
}

TEST_F(ButtonTest, StylesAndCaption) {
    auto button = Make(70, "Задано виброперемещение, м"_cp1251, 0);
    const std::uint32_t style = button->Native()->Style();
    for (std::uint32_t bit : {WsChild, WsVisible, WsTabStop, BsPushLike, BsMultiLine, WsBorder}) {
        EXPECT_NE(style & bit, 0u) << std::hex << bit;
    }
    EXPECT_EQ(style & BsDefPushButton, 0u);
    EXPECT_EQ(button->Native()->ExStyle() & WsExClientEdge, 0u);
    EXPECT_EQ(button->Native()->Text(), "Задано виброперемещение, м"_cp1251);
    EXPECT_EQ(button->Native()->GetBounds(), (Bounds{20, 70, 195, 45}));
}

TEST_F(ButtonTest, DefaultButtonIsPressedByEnterInAnEditField) {
    auto button = std::make_unique<Button>(Parent());
    button->Default = true;
    MakeInteger(button->Data, 4);
    button->Init();
    Recorder clicked;
    button->Clicked = clicked.Link();
    auto edit = std::make_unique<Edit>(Parent());
    edit->Init();
    Show();
    edit->Field()->Focus();
    edit->Field()->PressKey(VkReturn);
    ASSERT_EQ(clicked.values.size(), 1u);
    EXPECT_EQ(clicked.values[0].IntValue, 4);
    button->Native()->SetDefault(false);
    edit->Field()->PressKey(VkReturn);
    EXPECT_EQ(clicked.values.size(), 1u);
}

class TabOrderTest : public ButtonTest {};

TEST_F(TabOrderTest, TabVisitsVisibleEditsAndButtonsInCreationOrder) {
    auto MakeField = [&](bool visible) {
        auto e = std::make_unique<Edit>(Parent());
        e->Visible = visible;
        e->Edge = 0;
        e->Init();
        return e;
    };
    auto amplitude = MakeField(true);
    auto frequency = MakeField(true);
    auto first = Make(70, "a", 0);
    auto label = std::make_unique<Label>(Parent());
    label->Caption = "x";
    label->Init();
    auto hidden = MakeField(false);
    auto second = Make(130, "b", 1);
    window->EnableKeyboardNavigation();
    Show();
    amplitude->Field()->Focus();
    const Control* expected[] = {frequency->Field(), first->Native(), second->Native(),
                                 amplitude->Field()};
    for (const Control* next : expected) {
        Control::FocusedControl()->PressKey(VkTab);
        EXPECT_EQ(Control::FocusedControl(), next);
    }
    Control::FocusedControl()->PressKey(VkTab, true);
    EXPECT_EQ(Control::FocusedControl(), second->Native());
}

class LabelTest : public ElementTest {
  protected:
    std::unique_ptr<Label> Make(std::string_view caption, std::int32_t width) {
        auto l = std::make_unique<Label>(Parent());
        l->Left = 270;
        l->Top = 10;
        l->Width = width;
        l->Height = 17;
        l->Color = ButtonFaceColor;
        l->Edge = 1;
        l->Font = StandardFont();
        l->Caption = std::string(caption);
        l->SetAutoSize(true);
        l->SetTextAlign(0);
        l->Init();
        return l;
    }
};

TEST_F(LabelTest, TakesTheSizeOfItsTextInItsFont) {
    const auto caption = "Задайте, частоту, Гц"_cp1251;
    auto label = Make(caption, 108);
    const TextSize text = label->Native()->MeasureText(caption);
    const Bounds b = label->Native()->GetBounds();
    EXPECT_EQ(b.Width, text.Width);
    EXPECT_EQ(b.Height, text.Height);
    EXPECT_EQ(b.Left, 270);
    EXPECT_EQ(b.Top, 10);
    label->SetText("Задайте величину амплитуды, длинную и ещё длиннее"_cp1251);
    EXPECT_GT(label->Native()->GetBounds().Width, text.Width);
}

TEST_F(LabelTest, WithoutAutoSizeKeepsTheGivenSize) {
    auto label = std::make_unique<Label>(Parent());
    label->Width = 149;
    label->Height = 17;
    label->Caption = "x";
    label->Init();
    EXPECT_EQ(label->Native()->GetBounds().Width, 149);
    EXPECT_EQ(label->Native()->GetBounds().Height, 17);
}

TEST_F(LabelTest, StylesShowAmpersandsLiterally) {
    auto label = Make("A & B", 100);
    const std::uint32_t style = label->Native()->Style();
    EXPECT_NE(style & SsNoPrefix, 0u);
    EXPECT_NE(style & SsNotify, 0u);
    EXPECT_EQ(style & SsTypeMask, SsLeftNoWordWrap);
    EXPECT_EQ(style & WsBorder, 0u);
    EXPECT_EQ(label->Native()->Text(), "A & B");
}

TEST_F(LabelTest, AlignmentReplacesTheStaticType) {
    auto label = Make("x", 100);
    label->SetTextAlign(1);
    EXPECT_EQ(label->Native()->Style() & SsTypeMask, SsRight);
    label->SetTextAlign(2);
    EXPECT_EQ(label->Native()->Style() & SsTypeMask, SsCenter);
}

TEST_F(LabelTest, HoverOnlyWhenConfigured) {
    auto plain = Make("plain", 100);
    EXPECT_FALSE(plain->Native()->OnMouseEnter);
    auto hover = std::make_unique<Label>(Parent());
    hover->Font = StandardFont();
    hover->HoverColor = 255;
    hover->HoverUnderline = true;
    hover->Caption = "hover";
    hover->Init();
    Show();
    hover->Native()->Send(WmMouseMove, 0, (3 << 16) | 3);
    EXPECT_EQ(hover->Native()->Font().Color, 255u);
    EXPECT_TRUE(hover->Native()->SystemFont().Underline);
    hover->Native()->Send(WmMouseLeave, 0, 0);
    EXPECT_EQ(hover->Native()->Font().Color, 0u);
    EXPECT_FALSE(hover->Native()->SystemFont().Underline);
}

TEST_F(LabelTest, ClickFiresClicked) {
    auto label = Make("click", 100);
    Recorder clicked;
    label->Clicked = clicked.Link();
    Show();
    label->Native()->Click();
    EXPECT_EQ(clicked.values.size(), 1u);
}

}  // namespace
}  // namespace vib
