// A main window to put elements in, and an element that records what reaches it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "elements/visual/main_form.hpp"
#include "platform/application.hpp"
#include "runtime/links.hpp"

namespace vib::testing {

// Keeps copies of every value delivered to Take.
class Recorder : public Element {
  public:
    void Take(TData& value, std::uint16_t) { values.push_back(value); }
    EventLink Link() { return MakeLink<&Recorder::Take>(*this, 0); }
    std::vector<TData> values;
};

// A main window configured as the program's: 561 x 400, flat, fixed frame; shown.
class ElementTest : public ::testing::Test {
  protected:
    void SetUp() override {
        EnableDelivery();
        window = std::make_unique<MainForm>();
        window->Width = 561;
        window->Height = 400;
        window->Color = ButtonFaceColor;
        window->Edge = 1;
        window->Font = StandardFont();
        window->SetCaption("test");
        window->SetBorderStyle(3);
        window->PlaceWindow = &MainForm::CentreOnScreen;
        window->Init();
    }
    void TearDown() override {
        RunInitProcs();  // the start-up list must not outlive the window it names
        window.reset();
        OverrideScreenPixelsPerInch(0);
        Application::Instance().ProcessMessages();
        Application::Instance().ResetTerminated();
        EnableDelivery();
    }
    void Show() {
        RunInitProcs();
        Application::Instance().ProcessMessages();
    }
    Control* Parent() { return window->ControlAccess(); }

    std::unique_ptr<MainForm> window;
};

}  // namespace vib::testing
