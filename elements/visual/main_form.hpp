// The program's top-level window: it also stands for the program in the taskbar, and
// closing it ends the program.
#pragma once

#include <cstdint>
#include <string>

#include "elements/visual/visual_element.hpp"

namespace vib {

class MainForm : public VisualElement {
  public:
    MainForm();
    ~MainForm() override;

    // Settings that act at once.
    void SetCaption(std::string_view caption);
    void SetBorderStyle(std::uint8_t borderStyle);  // 0..9; larger values are ignored
    void SetIcon(void* icon);
    void SetHideTaskbarButton(bool hide);

    std::string Caption;
    std::uint8_t BorderStyle = 2;
    void* Icon = nullptr;
    bool HideTaskbarButton = false;
    std::uint8_t Opacity = 255;
    std::uint8_t WindowState = 0;  // 0 normal, 1 minimised, 2 maximised
    bool DragAnywhere = false;
    std::string PositionStore;  // where the position would be kept; empty = nowhere
    bool SizeIsClient = false;
    void (MainForm::*PlaceWindow)() = nullptr;

    // Places the window in the middle of the whole primary screen.
    void CentreOnScreen();

    EventLink Started;
    EventLink Closing;
    EventLink Activated;
    EventLink Deactivated;
    EventLink CloseVeto;  // data link: a non-zero answer keeps the window open

    bool OwnsApplicationWindow() const { return ownsApplicationWindow_; }
    // The application window is the main window itself; it becomes visible together with it
    // in the start-up procedure, so this only records the wish.
    void ShowApplicationWindow() { applicationWindowVisible_ = Visible; }
    void AttachMenuManager(void* manager) { menuManager_ = manager; }
    // Tab, arrows and page keys move the focus among the controls of the window.
    void EnableKeyboardNavigation();

    FormWindow& Window() { return *window_; }

    void Init() override;
    std::intptr_t HandleMessage(Message& message) override;
    void MouseDown(MouseButton button, std::int32_t x, std::int32_t y) override;
    void Shown() override;

  private:
    static void StartUp(Element& element);
    bool Close(const Message& message);  // true: the close is refused

    FormWindow* window_ = nullptr;
    bool ownsApplicationWindow_ = false;
    bool applicationWindowVisible_ = false;
    bool firstShowDone_ = false;
    void* menuManager_ = nullptr;
};

}  // namespace vib
