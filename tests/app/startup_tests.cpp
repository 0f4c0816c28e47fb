// The program from start to exit on the headless backend: the information switch, the window
// shown with delivery live, and the close that silences delivery before the teardown.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "app/main_form.hpp"
#include "app/startup.hpp"
#include "elements/visual/hint_manager.hpp"
#include "elements/visual/visual_element.hpp"
#include "platform/application.hpp"
#include "platform/constants.hpp"
#include "platform/control.hpp"
#include "runtime/extended.hpp"
#include "runtime/links.hpp"
#include "tests/app/converter_window.hpp"

namespace vib::testing {

using namespace vib::win;
namespace {

TEST(InfoSwitch, MatchesOnlyTheExactBytes) {
    EXPECT_TRUE(IsInfoSwitch("/ih"));
    for (const char* other : {"/IH", "/Ih", "/iH", "/ih ", " /ih", "ih", "/i", "-ih", ""}) {
        EXPECT_FALSE(IsInfoSwitch(other)) << other;
    }
}

struct Start {
    const char* commandLine;
    bool infoBox;
    friend std::ostream& operator<<(std::ostream& out, const Start& start) {
        return out << "[" << start.commandLine << "]";
    }
};

// What the program had shown and switched by the time its message loop first went idle.
struct Observed {
    bool formExisted = false;
    bool windowVisible = false;
    bool deliveryWhileRunning = false;
    bool deliveryAfterClose = true;
    bool hintManager = false;
    bool extendedPrecision = false;
};

#if VIBCONV_HAS_X87
// Runs the program as Windows starts a thread, with a 53-bit significand, and gives the test
// its own control word back.
class ThreadStartPrecision {
  public:
    ThreadStartPrecision() {
        SetFpuControlWord(
            static_cast<std::uint16_t>((saved_ & ~FpuPrecisionMask) | FpuPrecisionDouble));
    }
    ~ThreadStartPrecision() { SetFpuControlWord(saved_); }
    ThreadStartPrecision(const ThreadStartPrecision&) = delete;
    ThreadStartPrecision& operator=(const ThreadStartPrecision&) = delete;

    static bool Extended() { return (FpuControlWord() & FpuPrecisionMask) == FpuPrecisionExtended; }

  private:
    const std::uint16_t saved_ = FpuControlWord();
};
#else
// The software extended type has no precision setting: its steps always keep 64 bits.
struct ThreadStartPrecision {
    static bool Extended() { return true; }
};
#endif

class Program : public ::testing::TestWithParam<Start> {
  protected:
    void SetUp() override { Application::Instance().ResetTerminated(); }
    void TearDown() override { Application::Instance().OnIdle = nullptr; }
};

TEST_P(Program, RunsToExitCodeZero) {
    BoxRecorder recorder;
    Observed seen;
    Application::Instance().OnIdle = [&seen] {
        ClassMainForm* form = ClassMainForm::Current();
        if (form == nullptr || !seen.deliveryAfterClose) return;
        seen.formExisted = true;
        auto& window =
            static_cast<FormWindow&>(*form->As<VisualElement>(Id::MainWindow).ControlAccess());
        seen.windowVisible = window.Visible();
        seen.deliveryWhileRunning = DeliveryEnabled();
        seen.hintManager = hints::Global() != nullptr;
        seen.extendedPrecision = ThreadStartPrecision::Extended();
        window.Close();  // the user closes the window
        seen.deliveryAfterClose = DeliveryEnabled();
    };

    {
        [[maybe_unused]] const ThreadStartPrecision threadStart;
        EXPECT_EQ(RunProgram(GetParam().commandLine), 0);
    }

    EXPECT_EQ(ClassMainForm::Current(), nullptr);
    EXPECT_FALSE(DeliveryEnabled());
    EXPECT_NE(WindowModule().innerMessage, 0u);
    EXPECT_TRUE(WindowModule().handleList.empty());
    if (GetParam().infoBox) {
        ASSERT_EQ(recorder.boxes.size(), 1u);
        EXPECT_EQ(recorder.boxes[0].text, "\xd1\xe4\xe5\xeb\xe0\xed\xee \xe2 Ornix.");
        EXPECT_EQ(recorder.boxes[0].caption, "Ornix Info");
        EXPECT_EQ(recorder.boxes[0].owner, nullptr);
        EXPECT_EQ(recorder.boxes[0].flags, MbOk);
        EXPECT_FALSE(seen.formExisted) << "no window before or after the box";
    } else {
        EXPECT_TRUE(recorder.boxes.empty());
        EXPECT_TRUE(seen.formExisted);
        EXPECT_TRUE(seen.windowVisible);
        EXPECT_TRUE(seen.deliveryWhileRunning);
        EXPECT_FALSE(seen.deliveryAfterClose) << "closing silences delivery for good";
        EXPECT_TRUE(seen.hintManager);
        EXPECT_TRUE(seen.extendedPrecision) << "set before the window is built";
    }
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, Program,
    ::testing::Values(Start{"vibconv.exe /ih", true},
                      Start{"\"C:\\Program Files\\vibconv\\vibconv.exe\" /ih", true},
                      Start{"vibconv.exe \"/ih\"", true},
                      Start{"vibconv.exe   /ih second third", true}, Start{"vibconv.exe", false},
                      Start{"vibconv.exe /IH", false}, Start{"vibconv.exe /Ih", false},
                      Start{"vibconv.exe /ih/", false}, Start{"vibconv.exe -ih", false},
                      Start{"vibconv.exe second /ih", false}, Start{"\"vibconv.exe /ih\"", false}),
    [](const auto& info) {
        return "Line" + std::to_string(info.index) +
               (info.param.infoBox ? "ShowsInfo" : "StartsWindow");
    });

TEST(DebugTextBox, IsOwnedByTheMainWindowWithOkOnly) {
    ConverterWindow window;
    window.Append(Id::AmplitudeEdit, "1");
    window.Click(Id::VelocityButton);
    window.ReplaceAll(Id::FrequencyEdit, "0");
    ASSERT_FALSE(window.Boxes().boxes.empty());
    const ShownBox& box = window.Boxes().boxes.front();
    EXPECT_EQ(box.caption, "String-Debug");
    EXPECT_EQ(box.flags, MbOk);
    EXPECT_EQ(box.owner, window.Form().As<VisualElement>(Id::MainWindow).ControlAccess());
}

}  // namespace
}  // namespace vib::testing
