#include "app/main_form.hpp"

#include <algorithm>

#include "app/form_points.hpp"
#include "app/form_tables.hpp"
#include "app/startup.hpp"
#include "elements/mathparse/math_parse.hpp"
#include "elements/routing/case.hpp"
#include "elements/routing/chanel_to_index.hpp"
#include "elements/routing/do_data.hpp"
#include "elements/routing/event_from_data.hpp"
#include "elements/routing/get_index_data.hpp"
#include "elements/routing/hub.hpp"
#include "elements/visual/button.hpp"
#include "elements/visual/edit.hpp"
#include "elements/visual/image.hpp"
#include "elements/visual/label.hpp"
#include "elements/visual/led.hpp"
#include "elements/visual/main_form.hpp"
#include "elements/visual/visual_element.hpp"
#include "platform/application.hpp"
#include "platform/bitmap.hpp"
#include "platform/dpi_scale.hpp"
#include "platform/font.hpp"

namespace vib {

namespace {

ClassMainForm* currentForm = nullptr;

template <class Row, std::size_t N>
const Row& RowOf(const Row (&table)[N], Id id) {
    return *std::find_if(std::begin(table), std::end(table),
                         [id](const Row& row) { return row.id == id; });
}

// The tables place everything for 96 pixels per inch; the window follows the screen's own,
// the same value its fonts are sized by, so text and room for it grow together.
int LayoutPixelsPerInch() {
    return ScreenPixelsPerInch();
}

// What every windowed element of the window has in common.
void WriteCommon(VisualElement& element, const form::Placement& at) {
    const ScaledBox box = ScaleBox(at.left, at.top, at.width, at.height, LayoutPixelsPerInch());
    element.Left = box.Left;
    element.Top = box.Top;
    element.Width = box.Width;
    element.Height = box.Height;
    element.Align = 0;
    element.TabOrder = 0;
    element.Hint.clear();
    element.Font = StandardFont();
    element.ParentFont = false;
    element.Cursor = 0;
    element.CaptureMouse = false;
}

std::unique_ptr<Element> MakeMainWindow() {
    const form::MainWindowSettings& s = form::MainWindowRow;
    auto window = std::make_unique<MainForm>();
    WriteCommon(*window, s.placement);
    window->Color = s.color;
    window->Edge = s.edge;
    window->Transparent = false;
    window->Visible = true;
    window->Enabled = true;
    window->SetCaption(s.caption);
    window->SetBorderStyle(s.borderStyle);
    window->SetIcon(LoadProgramIcon(s.icon));
    window->SetHideTaskbarButton(s.hideTaskbarButton);
    window->WindowState = s.windowState;
    window->Opacity = s.opacity;
    window->DragAnywhere = s.dragAnywhere;
    window->PositionStore = std::string(s.positionStore);
    window->SizeIsClient = s.sizeIsClient;
    window->PlaceWindow = &MainForm::CentreOnScreen;
    window->Init();
    return window;
}

std::unique_ptr<Element> MakeEdit(Control* parent, Id id) {
    const form::EditRow& row = RowOf(form::Edits, id);
    auto edit = std::make_unique<Edit>(parent);
    WriteCommon(*edit, row.placement);
    edit->Color = form::WindowBackground;
    edit->Edge = form::SunkenEdge;
    edit->EdgeStyle = 0;
    edit->Visible = row.visible;
    edit->Enabled = true;
    edit->Password = false;
    edit->TextAlign = 0;
    edit->ClearOnEnter = true;
    edit->InitialText = std::string(row.initialText);
    edit->ValueKind = row.valueKind == form::EntryKind::RealEntry ? EditValueKind::RealEntry
                                                                  : EditValueKind::PlainText;
    edit->ReadOnly = row.readOnly;
    edit->MaxLength = row.maxLength;
    edit->Init();
    return edit;
}

std::unique_ptr<Element> MakeButton(Control* parent, Id id) {
    const form::ButtonRow& row = RowOf(form::Buttons, id);
    auto button = std::make_unique<Button>(parent);
    WriteCommon(*button, row.placement);
    button->Edge = form::FlatEdge;
    button->EdgeStyle = 0;
    button->Visible = true;
    button->Enabled = true;
    button->Caption = std::string(row.caption);
    MakeInteger(button->Data, row.data);
    button->Default = false;
    button->Init();
    return button;
}

std::unique_ptr<Element> MakeLabel(Control* parent, Id id) {
    const form::LabelRow& row = RowOf(form::Labels, id);
    auto label = std::make_unique<Label>(parent);
    WriteCommon(*label, row.placement);
    label->Color = form::ButtonFace;
    label->Edge = form::FlatEdge;
    label->EdgeStyle = 0;
    label->Transparent = false;
    label->Visible = true;
    label->Enabled = true;
    label->Caption = std::string(row.caption);
    label->HoverColor = 0;
    label->HoverUnderline = false;
    label->SetAutoSize(true);
    label->SetTextAlign(0);
    label->Init();
    return label;
}

std::unique_ptr<Element> MakeLamp(Control* parent, Id id) {
    const form::LampRow& row = RowOf(form::Lamps, id);
    auto lamp = std::make_unique<LED>(parent);
    WriteCommon(*lamp, row.placement);
    lamp->Color = form::ButtonFace;
    lamp->Edge = form::FlatEdge;
    lamp->EdgeStyle = 0;
    lamp->Visible = true;
    lamp->Enabled = true;
    lamp->OnColor = form::LampColor.on;
    lamp->OffColor = form::LampColor.off;
    lamp->GlintColor = form::LampColor.glint;
    lamp->State = false;
    lamp->Shape = 0;  // round
    lamp->Bezel = true;
    lamp->PixelsPerInch = LayoutPixelsPerInch();
    lamp->Init();
    return lamp;
}

// A missing picture resource leaves the logo empty.
std::unique_ptr<Element> MakeLogo(Control* parent) {
    const form::ImageSettings& s = form::LogoImageRow;
    auto image = std::make_unique<Image>(parent);
    WriteCommon(*image, s.placement);
    image->Color = form::ButtonFace;
    image->Edge = form::FlatEdge;
    image->EdgeStyle = 0;
    image->Visible = true;
    image->Enabled = false;
    image->AutoSize = false;
    image->DrawMode = &Image::DrawCentred;
    image->Zoom = WholeZoomFor(LayoutPixelsPerInch());
    image->SetPicture(Bitmap::FromResource(s.picture));
    image->Init();
    return image;
}

std::unique_ptr<Element> MakeFormula(Id id) {
    const form::FormulaRow& row = RowOf(form::Formulas, id);
    auto formula = std::make_unique<MathParse>();
    ConfigureConversionFormula(*formula, row.given, row.computed);
    return formula;
}

std::unique_ptr<Element> MakeHub(Id id) {
    const form::HubRow& row = RowOf(form::Hubs, id);
    auto hub = std::make_unique<Hub>();
    hub->InputCount = row.inputCount;
    hub->SetOutputCount(row.outputCount);
    return hub;
}

std::unique_ptr<Element> MakeCase(Id id) {
    auto element = std::make_unique<Case>();
    MakeInteger(element->CaseValue, RowOf(form::Cases, id).caseValue);
    return element;
}

std::unique_ptr<Element> MakeSelector(Id id) {
    auto selector = std::make_unique<GetIndexData>();
    selector->SetCount(RowOf(form::Selectors, id).count);
    return selector;
}

std::unique_ptr<Element> MakeModeReader() {
    auto reader = std::make_unique<DoData>();
    MakeInteger(reader->Data, form::ModeReaderData);
    return reader;
}

std::unique_ptr<Element> MakeChanelToIndex() {
    auto element = std::make_unique<ChanelToIndex>();
    element->Count = form::ChanelToIndex32Count;
    return element;
}

template <class E>
bool Is(const Element& element) {
    return dynamic_cast<const E*>(&element) != nullptr;
}

}  // namespace

std::string_view KindName(Kind kind) {
    switch (kind) {
        case Kind::MainForm:
            return "MainForm";
        case Kind::Edit:
            return "Edit";
        case Kind::MathParse:
            return "MathParse";
        case Kind::Hub:
            return "Hub";
        case Kind::Button:
            return "Button";
        case Kind::Label:
            return "Label";
        case Kind::ChanelToIndex:
            return "ChanelToIndex";
        case Kind::Case:
            return "Case";
        case Kind::LED:
            return "LED";
        case Kind::GetIndexData:
            return "GetIndexData";
        case Kind::DoData:
            return "DoData";
        case Kind::EventFromData:
            return "EventFromData";
        case Kind::Image:
            return "Image";
    }
    return "?";
}

ClassMainForm* ClassMainForm::Current() {
    return currentForm;
}

Kind ClassMainForm::KindOf(Id id) {
    return form::Inventory[Index(id)].kind;
}

ClassMainForm::ClassMainForm() {
    currentForm = this;
    for (const form::InventoryRow& row : form::Inventory) {
        Create(row.id);
        StartupMark(KindName(row.kind).data());
    }
    Wire();
    AttachHints();
    As<MainForm>(Id::MainWindow).EnableKeyboardNavigation();
    StartupMark("links, hints, navigation");
}

ClassMainForm::~ClassMainForm() {
    for (int number = ElementCount; number >= 1; --number) {
        if (destroyObserver_ != nullptr) destroyObserver_(number, destroyContext_);
        elements_[static_cast<std::size_t>(number) - 1].reset();
    }
    if (currentForm == this) currentForm = nullptr;
}

bool ClassMainForm::HasKind(Id id, Kind kind) const {
    const Element& e = At(id);
    switch (kind) {
        case Kind::MainForm:
            return Is<MainForm>(e);
        case Kind::Edit:
            return Is<Edit>(e);
        case Kind::MathParse:
            return Is<MathParse>(e);
        case Kind::Hub:
            return Is<Hub>(e);
        case Kind::Button:
            return Is<Button>(e);
        case Kind::Label:
            return Is<Label>(e);
        case Kind::ChanelToIndex:
            return Is<ChanelToIndex>(e);
        case Kind::Case:
            return Is<Case>(e);
        case Kind::LED:
            return Is<LED>(e);
        case Kind::GetIndexData:
            return Is<GetIndexData>(e);
        case Kind::DoData:
            return Is<DoData>(e);
        case Kind::EventFromData:
            return Is<EventFromData>(e);
        case Kind::Image:
            return Is<Image>(e);
    }
    return false;
}

// Settings are written right after the element is made, and a windowed element's Init runs
// before the next element exists.
void ClassMainForm::Create(Id id) {
    Control* parent = nullptr;
    if (id != Id::MainWindow) parent = As<VisualElement>(Id::MainWindow).ControlAccess();
    std::unique_ptr<Element>& slot = elements_[Index(id)];
    switch (KindOf(id)) {
        case Kind::MainForm:
            slot = MakeMainWindow();
            break;
        case Kind::Edit:
            slot = MakeEdit(parent, id);
            break;
        case Kind::MathParse:
            slot = MakeFormula(id);
            break;
        case Kind::Hub:
            slot = MakeHub(id);
            break;
        case Kind::Button:
            slot = MakeButton(parent, id);
            break;
        case Kind::Label:
            slot = MakeLabel(parent, id);
            break;
        case Kind::ChanelToIndex:
            slot = MakeChanelToIndex();
            break;
        case Kind::Case:
            slot = MakeCase(id);
            break;
        case Kind::LED:
            slot = MakeLamp(parent, id);
            break;
        case Kind::GetIndexData:
            slot = MakeSelector(id);
            break;
        case Kind::DoData:
            slot = MakeModeReader();
            break;
        case Kind::EventFromData:
            slot = std::make_unique<EventFromData>();
            break;
        case Kind::Image:
            slot = MakeLogo(parent);
            break;
    }
}

void ClassMainForm::Wire() {
    for (const form::LinkRow& row : form::Links) {
        EventLink* point = row.sourcePoint.find(At(row.source));
        EventLink link;
        if (point == nullptr || !row.targetPoint.make(At(row.target), row.index, link)) continue;
        *point = link;
        ++linksMade_;
    }
}

void ClassMainForm::AttachHints() {
    for (const form::InventoryRow& row : form::Inventory) {
        auto* element = dynamic_cast<VisualElement*>(&At(row.id));
        if (element == nullptr) continue;
        element->AttachHint(nullptr);
        element->AttachLayoutManager(nullptr);
    }
    As<MainForm>(Id::MainWindow).AttachMenuManager(nullptr);
}

}  // namespace vib
