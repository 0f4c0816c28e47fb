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
using testing::ElementTest;
using testing::Recorder;

class EditTest : public ElementTest {
  protected:
    void SetUp() override {
        ElementTest::SetUp();
        edit = Make(EditValueKind::RealEntry, "5");
        changed.values.clear();
    }
    void TearDown() override {
        edit.reset();
        ElementTest::TearDown();
    }
    std::unique_ptr<Edit> Make(EditValueKind kind, std::string_view initial) {
        auto e = std::make_unique<Edit>(Parent());
        e->Left = 30;
        e->Top = 27;
        e->Width = 185;
        e->Height = 20;
        e->Color = WindowBackgroundColor;
        e->Edge = 0;
        e->Font = StandardFont();
        e->ClearOnEnter = true;
        e->InitialText = std::string(initial);
        e->ValueKind = kind;
        e->Init();
        e->Changed = changed.Link();
        return e;
    }
    std::string Text() const { return edit->Field()->Text(); }
    TData ReadValue(Edit& e) {
        TData value;
        e.Value(value, 0);
        return value;
    }

    Recorder changed;
    std::unique_ptr<Edit> edit;
};

TEST_F(EditTest, InitialTextRaisesNoEventAndBecomesTheLastGoodText) {
    EXPECT_EQ(Text(), "5");
    EXPECT_EQ(edit->LastGoodText(), "5");
    EXPECT_EQ(edit->LastGoodCaret(), 0);
    EXPECT_TRUE(edit->NotifyChange());
    EXPECT_TRUE(changed.values.empty());
}

TEST_F(EditTest, ControlStyles) {
    const std::uint32_t style = edit->Field()->Style();
    for (std::uint32_t bit : {WsChild, WsVisible, WsTabStop, EsAutoHScroll, EsAutoVScroll}) {
        EXPECT_NE(style & bit, 0u) << std::hex << bit;
    }
    EXPECT_EQ(style & (EsReadOnly | EsPassword | WsBorder), 0u);
    EXPECT_GE(edit->Field()->TextLimit(), 30000);  // MaxLength 0: no limit of ours
}

TEST_F(EditTest, ReadOnlyAndLimitOfTheHiddenModeField) {
    auto mode = std::make_unique<Edit>(Parent());
    mode->ValueKind = EditValueKind::PlainText;
    mode->ReadOnly = true;
    mode->MaxLength = 1;
    mode->Visible = false;
    mode->Init();
    EXPECT_NE(mode->Field()->Style() & EsReadOnly, 0u);
    EXPECT_EQ(mode->Field()->TextLimit(), 1);
    mode->Field()->TypeText("7");
    EXPECT_EQ(mode->Field()->Text(), "");
}

// ShowValue with a text on a RealEntry field whose last good text is "5".
struct EntryCase {
    const char* shown;
    const char* expectedText;
    bool accepted;  // Changed fires with a Real
    double value;
};

std::ostream& operator<<(std::ostream& os, const EntryCase& c) {
    return os << '"' << c.shown << '"';
}

class EntryTest : public EditTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(EntryTest, AcceptsRefusesOrLeavesUnfinished) {
    const EntryCase& c = GetParam();
    TData text = TextData(c.shown);
    edit->ShowValue(text, 0);
    EXPECT_EQ(Text(), c.expectedText);
    if (c.accepted) {
        ASSERT_EQ(changed.values.size(), 1u);
        EXPECT_EQ(KindOf(changed.values[0]), DataKind::Real);
        EXPECT_EQ(changed.values[0].RealValue, c.value);
        EXPECT_EQ(edit->LastGoodText(), c.shown);
        EXPECT_EQ(KindOf(ReadValue(*edit)), DataKind::Real);
    } else {
        EXPECT_TRUE(changed.values.empty());
        // Unfinished numbers read as Null; a text put back reads as its number.
        const bool unfinished = std::string_view(c.shown) == c.expectedText;
        EXPECT_EQ(IsNullValue(ReadValue(*edit)), unfinished);
    }
    EXPECT_TRUE(edit->NotifyChange());
}

INSTANTIATE_TEST_SUITE_P(
    Texts, EntryTest,
    ::testing::Values(EntryCase{"12.5", "12.5", true, 12.5}, EntryCase{"-0.5", "-0.5", true, -0.5},
                      EntryCase{".5", ".5", true, 0.5}, EntryCase{"5.", "5.", true, 5.0},
                      EntryCase{"+3", "+3", true, 3.0}, EntryCase{"1e5", "1e5", true, 1e5},
                      EntryCase{"1E5", "1E5", true, 1e5},
                      EntryCase{"2.5e-3", "2.5e-3", true, 2.5e-3},
                      EntryCase{"1e+5", "1e+5", true, 1e5}, EntryCase{"1 e 5", "1 e 5", true, 1.0},
                      EntryCase{"7  ", "7  ", true, 7.0},
                      // unfinished numbers stay
                      EntryCase{".", ".", false, 0}, EntryCase{"-", "-", false, 0},
                      EntryCase{"+.", "+.", false, 0}, EntryCase{"1e", "1e", false, 0},
                      // the empty text becomes "0"
                      EntryCase{"", "0", false, 0},
                      // anything else is undone
                      EntryCase{" 1", "5", false, 0}, EntryCase{"1,5", "5", false, 0},
                      EntryCase{"1e5 ", "5", false, 0}, EntryCase{"1x", "5", false, 0},
                      EntryCase{"0x10", "5", false, 0}, EntryCase{"1.2.3", "5", false, 0},
                      EntryCase{"abc", "5", false, 0},
                      // what a character without a Windows-1251 byte becomes when typed
                      EntryCase{"1?", "5", false, 0},
                      // the Cyrillic look-alike of the exponent letter
                      EntryCase{"1\xE5"
                                "5",
                                "5", false, 0}));

TEST_F(EditTest, TypingALetterKeepsTheNumberAndTheCaret) {
    edit->Field()->SetText("");  // the user cleared the field: it shows "0"
    EXPECT_EQ(Text(), "0");
    EXPECT_TRUE(changed.values.empty());
    edit->Field()->SetCaret(1);
    edit->Field()->PressKey(VkBack);
    EXPECT_EQ(Text(), "0");
    edit->Field()->SetSelection(0, 1);
    edit->Field()->TypeText("12");
    EXPECT_EQ(Text(), "12");
    ASSERT_EQ(changed.values.size(), 2u);
    EXPECT_EQ(changed.values[1].RealValue, 12.0);
    edit->Field()->TypeText("a");
    EXPECT_EQ(Text(), "12");
    EXPECT_EQ(edit->Field()->Caret(), 2);
    EXPECT_EQ(changed.values.size(), 2u);
}

TEST_F(EditTest, UnfinishedExponentFiresOnceADigitFollows) {
    edit->Field()->SetSelection(0, -1);
    edit->Field()->TypeText("1e");
    EXPECT_EQ(Text(), "1e");
    EXPECT_TRUE(IsNullValue(ReadValue(*edit)));
    changed.values.clear();
    edit->Field()->TypeText("5");
    ASSERT_EQ(changed.values.size(), 1u);
    EXPECT_EQ(changed.values[0].RealValue, 100000.0);
}

TEST_F(EditTest, RefusedTextPutsBackTheCaretOfTheLastGoodText) {
    edit->Field()->SetSelection(0, -1);
    edit->Field()->TypeText("123");
    edit->Field()->SetCaret(1);
    edit->Field()->TypeText("x");  // "1x23"
    EXPECT_EQ(Text(), "123");
    EXPECT_EQ(edit->Field()->Caret(), 3);  // where it was when "123" was last accepted
}

TEST_F(EditTest, ReadingAnEmptyFieldShowsZeroWithoutChanged) {
    auto amplitude = Make(EditValueKind::RealEntry, "");
    EXPECT_EQ(amplitude->Field()->Text(), "");
    EXPECT_TRUE(IsNullValue(ReadValue(*amplitude)));
    EXPECT_EQ(amplitude->Field()->Text(), "0");
    EXPECT_EQ(amplitude->LastGoodText(), "0");
    EXPECT_TRUE(changed.values.empty());
    const TData second = ReadValue(*amplitude);
    EXPECT_EQ(KindOf(second), DataKind::Real);
    EXPECT_EQ(second.RealValue, 0.0);
}

TEST_F(EditTest, ShowValueKeepsTheCaret) {
    TData first = TextData("12345");
    edit->ShowValue(first, 0);
    edit->Field()->SetCaret(2);
    TData second = TextData("67890");
    edit->ShowValue(second, 0);
    EXPECT_EQ(Text(), "67890");
    EXPECT_EQ(edit->Field()->Caret(), 2);
}

TEST_F(EditTest, ShowValueOfNullShowsZero) {
    TData nothing;
    edit->ShowValue(nothing, 0);
    EXPECT_EQ(Text(), "0");
    EXPECT_TRUE(changed.values.empty());
}

TEST_F(EditTest, ShowValuePullsFromTheValueSource) {
    Edit& source = *edit;
    auto result = Make(EditValueKind::RealEntry, "");
    result->ValueSource = MakeLink<&Edit::Value>(source, 0);
    TData ignored = TextData("999");
    result->ShowValue(ignored, 0);
    EXPECT_EQ(result->Field()->Text(), "5");
}

TEST_F(EditTest, SettingTheSameTextAgainFiresChangedAgain) {
    auto mode = Make(EditValueKind::PlainText, "");
    mode->ReadOnly = true;
    for (int i = 0; i < 2; ++i) {
        TData two = IntegerData(2);
        mode->ShowValue(two, 0);
    }
    ASSERT_EQ(changed.values.size(), 2u);
    for (const TData& v : changed.values) {
        EXPECT_EQ(KindOf(v), DataKind::Text);
        EXPECT_EQ(v.TextValue.View(), "2");
    }
}

TEST_F(EditTest, PlainTextKeepsCyrillicBytes) {
    using namespace vib::literals;
    auto echo = Make(EditValueKind::PlainText, "Edit");
    TData text = TextData("Задано"_cp1251);
    echo->ShowValue(text, 0);
    EXPECT_EQ(echo->Field()->Text(), "Задано"_cp1251);
    EXPECT_EQ(ReadValue(*echo).TextValue.View(), "Задано"_cp1251);
}

TEST_F(EditTest, NoChangedWhileDeliveryIsOff) {
    DisableDelivery();
    TData text = TextData("7");
    edit->ShowValue(text, 0);
    EnableDelivery();
    EXPECT_TRUE(changed.values.empty());
    EXPECT_EQ(Text(), "7");
}

// Enter with EnterPressed linked.
class EnterTest : public EditTest {
  protected:
    void SetUp() override {
        EditTest::SetUp();
        edit->EnterPressed = entered.Link();
        Show();
        edit->Field()->Focus();
    }
    Recorder entered;
};

TEST_F(EnterTest, FiresTheValueAndClearsTheField) {
    TData text = TextData("3");
    edit->ShowValue(text, 0);
    changed.values.clear();
    edit->Field()->PressKey(VkReturn);
    ASSERT_EQ(entered.values.size(), 1u);
    EXPECT_EQ(entered.values[0].RealValue, 3.0);
    EXPECT_EQ(Text(), "");
    EXPECT_TRUE(changed.values.empty());
}

TEST_F(EnterTest, KeepsTheTextWithoutClearOnEnter) {
    edit->ClearOnEnter = false;
    edit->Field()->PressKey(VkReturn);
    ASSERT_EQ(entered.values.size(), 1u);
    EXPECT_EQ(Text(), "5");
}

TEST_F(EnterTest, UnfinishedNumberIsConsumedWithoutEvent) {
    Recorder keys;
    edit->KeyDownEvent = keys.Link();
    TData text = TextData("-");
    edit->ShowValue(text, 0);
    edit->Field()->PressKey(VkReturn);
    EXPECT_TRUE(entered.values.empty());
    EXPECT_TRUE(keys.values.empty());  // consumed before the base operation
    EXPECT_EQ(Text(), "-");
}

TEST_F(EditTest, EnterIsAnOrdinaryKeyWhenNotLinked) {
    Recorder keys;
    edit->KeyDownEvent = keys.Link();
    edit->Field()->PressKey(VkReturn);
    ASSERT_EQ(keys.values.size(), 1u);
    EXPECT_EQ(keys.values[0].IntValue, VkReturn);
    EXPECT_EQ(Text(), "5");
}

}  // namespace
}  // namespace vib
