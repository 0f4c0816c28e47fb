#include "elements/visual/main_form.hpp"

#include <algorithm>
#include <vector>

#include "platform/application.hpp"
#include "platform/constants.hpp"

namespace vib {

using namespace win;

namespace {

struct BorderRow {
    std::uint32_t Style;
    std::uint32_t ExStyle;
};

constexpr BorderRow kBorders[10] = {
    {0, 0},
    {WsCaption | WsMinimizeBox, 0},
    {WsCaption | WsThickFrame | WsMinimizeBox | WsMaximizeBox, 0},
    {WsCaption, WsExWindowEdge},
    {WsCaption, WsExToolWindow},
    {WsCaption | WsThickFrame, WsExToolWindow},
    {0, WsExDlgModalFrame},
    {WsThickFrame, WsExToolWindow},
    {0, WsExDlgModalFrame | WsExClientEdge},
    {WsThickFrame, WsExClientEdge},
};

// Every frame bit a row may set is cleared first.
constexpr std::uint32_t kBorderStyleBits =
    WsBorder | WsDlgFrame | WsThickFrame | WsMinimizeBox | WsMaximizeBox;
constexpr std::uint32_t kBorderExStyleBits = WsExDlgModalFrame | WsExToolWindow | WsExWindowEdge;

// Main windows alive now: the start-up list cannot forget an entry, so one that outlived
// its window must find it gone.
std::vector<const Element*>& LiveForms() {
    static std::vector<const Element*> forms;
    return forms;
}

}  // namespace

MainForm::MainForm() : VisualElement(nullptr) {
    ownsApplicationWindow_ = Application::Instance().MainForm() == nullptr;
    auto window = std::make_unique<FormWindow>("Form");
    window_ = window.get();
    window_->SetVisible(false);
    window_->OnShow = [this] { Shown(); };
    AdoptControl(std::move(window));
    LiveForms().push_back(this);
    RegisterInitProc(TInitProc{&MainForm::StartUp, this});
}

MainForm::~MainForm() {
    std::erase(LiveForms(), static_cast<const Element*>(this));
}

void MainForm::SetCaption(std::string_view caption) {
    std::string copy(caption);  // caption may view Caption itself
    window_->SetText(copy);
    Caption = std::move(copy);
}

void MainForm::SetBorderStyle(std::uint8_t borderStyle) {
    if (borderStyle > 9) return;
    BorderStyle = borderStyle;
    const BorderRow& row = kBorders[borderStyle];
    window_->ChangeStyle(kBorderStyleBits, row.Style);
    window_->ChangeExStyle(kBorderExStyleBits, row.ExStyle);
}

void MainForm::SetIcon(void* icon) {
    Icon = icon;
    window_->SetIcon(icon);
}

void MainForm::SetHideTaskbarButton(bool hide) {
    HideTaskbarButton = hide;
    if (hide && ownsApplicationWindow_) {
        window_->ChangeExStyle(WsExAppWindow, WsExToolWindow | WsExDlgModalFrame);
    }
}

void MainForm::EnableKeyboardNavigation() {
    window_->EnableKeyboardNavigation(true);
}

void MainForm::Init() {
    const bool visible = Visible;  // configured hidden; the start-up procedure shows it
    Visible = false;
    VisualElement::Init();
    Visible = visible;
    if (Opacity < 255) window_->SetOpacity(Opacity);
    if (SizeIsClient) window_->SetClientSize(Width, Height);
    if (PlaceWindow != nullptr) (this->*PlaceWindow)();
}

void MainForm::CentreOnScreen() {
    const Bounds now = window_->GetBounds();
    // On a screen smaller than the window the caption must stay reachable.
    Left = std::max(0, (ScreenWidth() - now.Width) / 2);
    Top = std::max(0, (ScreenHeight() - now.Height) / 2);
    window_->SetPosition(Left, Top);
}

void MainForm::StartUp(Element& element) {
    if (std::find(LiveForms().begin(), LiveForms().end(), &element) == LiveForms().end()) return;
    auto& form = static_cast<MainForm&>(element);
    FireEmptyEvent(form.Started);
    form.window_->SetVisible(form.Visible);
}

bool MainForm::Close(const Message& message) {
    if (message.LParam == 0 && PullInteger(CloseVeto) != 0) return true;
    if (ownsApplicationWindow_) {
        FireEmptyEvent(Closing);
        DisableDelivery();
    }
    return false;
}

std::intptr_t MainForm::HandleMessage(Message& message) {
    switch (message.Id) {
        case WmActivate:
            FireEmptyEvent((message.WParam & 0xFFFF) > 0 ? Activated : Deactivated);
            break;
        case WmClose:
            if (Close(message)) return 0;
            break;
        default:
            break;
    }
    return VisualElement::HandleMessage(message);
}

void MainForm::MouseDown(MouseButton button, std::int32_t x, std::int32_t y) {
    if (DragAnywhere) {
        window_->ReleaseCapture();
        window_->Send(WmSysCommand, ScDragMove, 0);
    }
    VisualElement::MouseDown(button, x, y);
}

void MainForm::Shown() {
    if (!firstShowDone_) {
        firstShowDone_ = true;
        if (WindowState == 1 || WindowState == 2) window_->SetWindowState(WindowState);
    }
    VisualElement::Shown();
}

}  // namespace vib
