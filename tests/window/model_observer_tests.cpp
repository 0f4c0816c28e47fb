// The headless model's observer: what a backend mirroring the model into another surface
// learns, and that the model behaves the same with or without one.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/application.hpp"
#include "platform/canvas.hpp"
#include "platform/constants.hpp"
#include "platform/control.hpp"
#include "platform/headless/model.hpp"

namespace vib {
namespace {

using namespace win;
using headless::ControlChange;

struct Notice {
    Control* Target;
    ControlChange Change;
    std::string Seen;  // the control's state as the observer read it at the notice
    friend bool operator==(const Notice&, const Notice&) = default;
};

std::string StateOf(Control& c, ControlChange change) {
    switch (change) {
        case ControlChange::Text:
            return c.Text();
        case ControlChange::Selection: {
            const Selection s = static_cast<EditControl&>(c).GetSelection();
            return std::to_string(s.Start) + ":" + std::to_string(s.End);
        }
        case ControlChange::Visible:
            return c.Visible() ? "shown" : "hidden";
        case ControlChange::Enabled:
            return c.Enabled() ? "enabled" : "disabled";
        case ControlChange::Focus:
            return c.Focused() ? "focused" : "unfocused";
        case ControlChange::Bounds: {
            const Bounds b = c.GetBounds();
            return std::to_string(b.Left) + "," + std::to_string(b.Top) + " " +
                   std::to_string(b.Width) + "x" + std::to_string(b.Height);
        }
        case ControlChange::Look:
            return std::to_string(c.Color());
        case ControlChange::Style:
            return (c.Style() & EsReadOnly) != 0 ? "read-only" : "writable";
        default:
            return {};
    }
}

class Recorder : public headless::ModelObserver {
  public:
    void ControlChanged(Control& control, ControlChange change) override {
        notices.push_back({&control, change, StateOf(control, change)});
    }
    void ControlPainted(Control& control, std::span<const CanvasOp> ops) override {
        painted.push_back(&control);
        paints.emplace_back(ops.begin(), ops.end());
    }
    std::optional<int> ShowMessageBox(const MessageBoxRequest& request) override {
        boxes.push_back(request.Text);
        return answer;
    }
    std::vector<Notice> notices;
    std::vector<Control*> painted;
    std::vector<std::vector<CanvasOp>> paints;
    std::vector<std::string> boxes;
    std::optional<int> answer;
};

class ModelObserverTest : public ::testing::Test {
  protected:
    void SetUp() override {
        form = std::make_unique<FormWindow>("test");
        form->SetBounds({10, 10, 400, 300});
        edit = std::make_unique<EditControl>(*form, WsChild | WsVisible | WsTabStop,
                                             Bounds{8, 8, 120, 21});
        form->EnableKeyboardNavigation(true);
        previous = headless::SetModelObserver(&recorder);
    }
    void TearDown() override {
        headless::SetModelObserver(previous);
        SetClipboardText("");
        edit.reset();
        form.reset();
        Application::Instance().ProcessMessages();
        Application::Instance().ResetTerminated();
    }
    std::vector<Notice> NoticesOf(Control& c) const {
        std::vector<Notice> out;
        for (const Notice& n : recorder.notices)
            if (n.Target == &c) out.push_back(n);
        return out;
    }
    Recorder recorder;
    headless::ModelObserver* previous = nullptr;
    std::unique_ptr<FormWindow> form;
    std::unique_ptr<EditControl> edit;
};

struct ChangeCase {
    const char* name;
    std::function<void(EditControl&)> act;
    std::vector<std::pair<ControlChange, std::string>> expected;  // notices on the edit
};

class ModelObserverChangeTest : public ModelObserverTest,
                                public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(ModelObserverChangeTest, EachChangeIsToldOnceWithTheNewState) {
    const ChangeCase& c = GetParam();
    edit->SetText("15");
    edit->SetCaret(1);
    recorder.notices.clear();
    c.act(*edit);
    std::vector<std::pair<ControlChange, std::string>> got;
    for (const Notice& n : NoticesOf(*edit)) got.emplace_back(n.Change, n.Seen);
    EXPECT_EQ(got, c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ModelObserverChangeTest,
    ::testing::Values(ChangeCase{"typing",
                                 [](EditControl& e) { e.TypeText("23"); },
                                 {{ControlChange::Text, "125"}, {ControlChange::Text, "1235"}}},
                      ChangeCase{"paste over a selection",
                                 [](EditControl& e) {
                                     SetClipboardText("7\r\n8");
                                     e.SetSelection(0, 2);
                                     e.Send(WmPaste);
                                 },
                                 {{ControlChange::Selection, "0:2"}, {ControlChange::Text, "7"}}},
                      ChangeCase{"caret keys",
                                 [](EditControl& e) { e.PressKey(VkEnd), e.PressKey(VkEnd); },
                                 {{ControlChange::Selection, "2:2"}}},
                      ChangeCase{"refused typing tells nothing",
                                 [](EditControl& e) {
                                     e.LimitText(2);
                                     e.TypeText("9");
                                 },
                                 {}},
                      ChangeCase{"program's text",
                                 [](EditControl& e) { e.SetText("abc"); },
                                 {{ControlChange::Text, "abc"}}},
                      ChangeCase{
                          "hide and show",
                          [](EditControl& e) {
                              e.SetVisible(false);
                              e.SetVisible(false);
                              e.SetVisible(true);
                          },
                          {{ControlChange::Visible, "hidden"}, {ControlChange::Visible, "shown"}}},
                      ChangeCase{"disable",
                                 [](EditControl& e) { e.SetEnabled(false), e.SetEnabled(false); },
                                 {{ControlChange::Enabled, "disabled"}}},
                      ChangeCase{"move",
                                 [](EditControl& e) { e.SetPosition(20, 30); },
                                 {{ControlChange::Bounds, "20,30 120x21"}}},
                      ChangeCase{"colour",
                                 [](EditControl& e) { e.SetColor(0x00FF00); },
                                 {{ControlChange::Look, std::to_string(0x00FF00)}}},
                      ChangeCase{"read-only",
                                 [](EditControl& e) {
                                     e.SetReadOnly(true);
                                     e.TypeText("4");
                                 },
                                 {{ControlChange::Style, "read-only"}}}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST_F(ModelObserverTest, FocusMovesAreToldForBothControls) {
    ButtonControl button(*form, "OK", WsChild | WsVisible | WsTabStop, Bounds{8, 40, 75, 23});
    edit->Focus();
    recorder.notices.clear();
    edit->PressKey(VkTab);
    ASSERT_TRUE(button.Focused());
    EXPECT_EQ(NoticesOf(*edit),
              (std::vector<Notice>{{edit.get(), ControlChange::Focus, "unfocused"}}));
    EXPECT_EQ(NoticesOf(button), (std::vector<Notice>{{&button, ControlChange::Focus, "focused"}}));
}

TEST_F(ModelObserverTest, ControlsAreToldWhenMadeAndWhenGone) {
    auto lamp = std::make_unique<PaintedControl>(*form, Bounds{1, 2, 16, 16});
    Control* made = lamp.get();
    lamp.reset();
    EXPECT_EQ(NoticesOf(*made), (std::vector<Notice>{{made, ControlChange::Created, ""},
                                                     {made, ControlChange::Destroyed, ""}}));
}

TEST_F(ModelObserverTest, PaintsReachTheObserverAndStillTheLog) {
    PaintedControl lamp(*form, Bounds{1, 2, 16, 16});
    lamp.OnPaint = [](Canvas& canvas) {
        canvas.FillRect({0, 0, 16, 16}, 0x0000FF);
        canvas.FillRect({4, 4, 4, 4}, 0x00FF00);  // empty: not drawn
        canvas.MoveTo({1, 1});
        canvas.LineTo({9, 1});
    };
    std::vector<CanvasOp> log;
    SetPaintLog(&log);
    lamp.PaintNow();
    SetPaintLog(nullptr);
    const std::vector<CanvasOp> drawn{FillRectOp({0, 0, 16, 16}, 0x0000FF),
                                      LineOp({1, 1}, {9, 1}, 0, 1)};
    ASSERT_EQ(recorder.painted, (std::vector<Control*>{&lamp}));
    EXPECT_EQ(recorder.paints[0], drawn);
    EXPECT_EQ(log, drawn);
}

TEST_F(ModelObserverTest, TheObserverAnswersBoxesNobodyElseAnswers) {
    constexpr std::uint32_t okCancel = 1;
    constexpr int cancel = 2, retry = 4;
    recorder.answer = cancel;
    EXPECT_EQ(ShowMessageBox(form.get(), "a", "c", okCancel), cancel);
    recorder.answer.reset();  // left to the model: OK at once
    EXPECT_EQ(ShowMessageBox(form.get(), "b", "c", okCancel), IdOk);
    SetMessageBoxAnswerer([](const MessageBoxRequest&) { return retry; });
    EXPECT_EQ(ShowMessageBox(form.get(), "c", "c", okCancel), retry);
    SetMessageBoxAnswerer(nullptr);
    EXPECT_EQ(recorder.boxes, (std::vector<std::string>{"a", "b"}));
}

}  // namespace
}  // namespace vib
