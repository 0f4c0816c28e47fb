/*
 * Drives the assembled converter form without a real screen, through the same control calls user
 * input would make. BoxRecorder swaps the message-box hook for one that records each box and
 * answers 1, and removes the hook when destroyed. ConverterWindow builds the form with delivery
 * off, then turns delivery on and runs the init procs. The field helpers focus an edit control and
 * then set its selection or caret before typing. The keyboard helpers send input to whichever
 * control currently has the focus.
 */
#include "tests/app/converter_window.hpp"

#include "app/startup.hpp"
#include "elements/visual/edit.hpp"
#include "elements/visual/led.hpp"
#include "elements/visual/visual_element.hpp"
#include "platform/application.hpp"
#include "platform/constants.hpp"
#include "runtime/cp1251.hpp"
#include "runtime/links.hpp"

namespace vib::testing {

using namespace vib::win;

using namespace vib::literals;

BoxRecorder::BoxRecorder() {
    SetMessageBoxAnswerer([this](const MessageBoxRequest& request) {
        boxes.push_back({request.Text, request.Caption, request.Flags, request.Owner});
        return 1;  // IDOK
    });
}

BoxRecorder::~BoxRecorder() {
    SetMessageBoxAnswerer(nullptr);
}

std::string CalculationErrorText(int position) {
    constexpr std::string_view prefix =
        "Ошибка вычисления в элементе MathParser\r\nОбнаружена в позиции "_cp1251;
    return std::string(prefix) + std::to_string(position);
}

// Delivery is turned on only after the whole form exists, and before RunInitProcs, so whatever the
// init procs cause is delivered.
ConverterWindow::ConverterWindow() {
    DisableDelivery();
    InstallDebugTextBox();
    form_ = std::make_unique<ClassMainForm>();
    EnableDelivery();
    RunInitProcs();
}

// Delivery stops before the form is destroyed. Because recorder_ is declared before form_, the
// recorder outlives the form, and boxes shown during teardown are still recorded.
ConverterWindow::~ConverterWindow() {
    DisableDelivery();
    form_.reset();
}

// The id must name an element whose control is an EditControl; static_cast does not check this.
EditControl& ConverterWindow::Field(Id id) const {
    return static_cast<EditControl&>(*form_->As<VisualElement>(id).ControlAccess());
}

std::string ConverterWindow::Text(Id id) const {
    return Field(id).Text();
}

bool ConverterWindow::Lamp(Id id) const {
    return form_->As<LED>(id).State;
}

// For example, with only the velocity lamp lit, lit is {0,1,0}, count is 1, and the result is 1.
int ConverterWindow::LitLamp() const {
    const bool lit[] = {Lamp(Id::DisplacementLamp), Lamp(Id::VelocityLamp),
                        Lamp(Id::AccelerationLamp)};
    const int count = lit[0] + lit[1] + lit[2];
    if (count == 0) return -1;
    if (count > 1) return -2;
    return lit[0] ? 0 : lit[1] ? 1 : 2;
}

void ConverterWindow::Click(Id button) {
    form_->As<VisualElement>(button).ControlAccess()->Click();
}

void ConverterWindow::ReplaceAll(Id field, std::string_view text) {
    EditControl& edit = Field(field);
    edit.Focus();
    edit.SetSelection(0, static_cast<std::int32_t>(edit.Text().size()));
    edit.TypeText(text);
}

void ConverterWindow::Append(Id field, std::string_view text) {
    EditControl& edit = Field(field);
    edit.Focus();
    for (const char ch : text) {
        // The caret is moved to the end again before each character, because typing can change the
        // text length.
        edit.SetCaret(static_cast<std::int32_t>(edit.Text().size()));
        edit.TypeText(std::string_view(&ch, 1));
    }
}

void ConverterWindow::Backspace(Id field) {
    EditControl& edit = Field(field);
    edit.Focus();
    edit.SetCaret(static_cast<std::int32_t>(edit.Text().size()));
    edit.PressKey(VkBack);
}

// No Focus call is made here; the text changes once and the caret goes to the end of the new text.
void ConverterWindow::Paste(Id field, std::string_view text) {
    EditControl& edit = Field(field);
    edit.SetText(text);
    edit.SetCaret(static_cast<std::int32_t>(text.size()));
}

void ConverterWindow::ClickField(Id field, std::int32_t from, std::int32_t to) {
    EditControl& edit = Field(field);
    edit.Focus();
    edit.SetSelection(from, to);
}

void ConverterWindow::TypeChar(char ch) {
    if (Control* focused = Control::FocusedControl()) focused->TypeText(std::string_view(&ch, 1));
}

void ConverterWindow::PressKey(std::uint16_t key, bool shift) {
    if (Control* focused = Control::FocusedControl()) focused->PressKey(key, shift);
}

void ConverterWindow::PasteText(std::string_view clipboard) {
    SetClipboardText(clipboard);
    if (Control* focused = Control::FocusedControl()) focused->Send(WmPaste);
}

// Returns the first stop whose control is the focused one, or nullopt when the focus is outside
// the stops.
std::optional<Id> ConverterWindow::FocusedStop() const {
    constexpr Id Stops[] = {Id::AmplitudeEdit,  Id::FrequencyEdit,     Id::DisplacementEdit,
                            Id::VelocityEdit,   Id::AccelerationEdit,  Id::DisplacementButton,
                            Id::VelocityButton, Id::AccelerationButton};
    const Control* focused = Control::FocusedControl();
    for (const Id id : Stops) {
        if (form_->As<VisualElement>(id).ControlAccess() == focused) return id;
    }
    return std::nullopt;
}

}  // namespace vib::testing
