// The assembled window: which element sits at which number, how they are wired, how they
// are placed, and the order in which they go.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "app/form_points.hpp"
#include "app/main_form.hpp"
#include "elements/mathparse/math_parse.hpp"
#include "elements/routing/case.hpp"
#include "elements/routing/chanel_to_index.hpp"
#include "elements/routing/do_data.hpp"
#include "elements/routing/get_index_data.hpp"
#include "elements/routing/hub.hpp"
#include "elements/visual/button.hpp"
#include "elements/visual/edit.hpp"
#include "elements/visual/image.hpp"
#include "elements/visual/label.hpp"
#include "elements/visual/led.hpp"
#include "elements/visual/main_form.hpp"
#include "platform/application.hpp"
#include "platform/constants.hpp"
#include "tests/app/converter_window.hpp"

namespace vib::testing {

using namespace vib::win;
namespace {

using namespace vib::form;

// One row of the wiring table. `number` only labels the row in failure traces; the source element
// and its event point name the live link to look up, and the target element, its method point and
// `index` say where that link must lead.
struct ExpectedLink {
    int number;
    Id source;
    SourcePoint sourcePoint;
    Id target;
    TargetPoint targetPoint;
    // The index the live link must carry to the target's method. For a hub input it equals the
    // input number (Input2 goes with 2), and the lamp rows pass 1 to TurnOff and 2 to TurnOn.
    std::uint16_t index;
};

// The wiring of the converter, one row per link.
const ExpectedLink ExpectedLinks[] = {
    {1, Id::AmplitudeEdit, Changed, Id::AmplitudeChangedHub, Input0, 0},
    {2, Id::FrequencyEdit, Changed, Id::FrequencyChangedHub, Input0, 0},
    {3, Id::DisplacementEdit, ValueSource, Id::DisplacementSelector, Selected, 0},
    {4, Id::VelocityEdit, ValueSource, Id::VelocitySelector, Selected, 0},
    {5, Id::AccelerationEdit, ValueSource, Id::AccelerationSelector, Selected, 0},
    {6, Id::VelocityFromDisplacement, Result, Id::VelocityResultHub, Input0, 0},
    {7, Id::VelocityFromDisplacement, Argument1, Id::AmplitudeEdit, Value, 0},
    {8, Id::VelocityFromDisplacement, Argument2, Id::FrequencyEdit, Value, 0},
    {9, Id::AccelerationFromDisplacement, Result, Id::AccelerationResultHub, Input0, 0},
    {10, Id::AccelerationFromDisplacement, Argument1, Id::AmplitudeEdit, Value, 0},
    {11, Id::AccelerationFromDisplacement, Argument2, Id::FrequencyEdit, Value, 0},
    {12, Id::AccelerationFromVelocity, Result, Id::AccelerationResultHub, Input1, 1},
    {13, Id::AccelerationFromVelocity, Argument1, Id::AmplitudeEdit, Value, 0},
    {14, Id::AccelerationFromVelocity, Argument2, Id::FrequencyEdit, Value, 0},
    {15, Id::VelocityFromVelocity, Result, Id::VelocityResultHub, Input1, 1},
    {16, Id::VelocityFromVelocity, Argument1, Id::AmplitudeEdit, Value, 0},
    {17, Id::VelocityFromVelocity, Argument2, Id::FrequencyEdit, Value, 0},
    {18, Id::VelocityFromAcceleration, Result, Id::VelocityResultHub, Input2, 2},
    {19, Id::VelocityFromAcceleration, Argument1, Id::AmplitudeEdit, Value, 0},
    {20, Id::VelocityFromAcceleration, Argument2, Id::FrequencyEdit, Value, 0},
    {21, Id::AccelerationFromAcceleration, Result, Id::AccelerationResultHub, Input2, 2},
    {22, Id::AccelerationFromAcceleration, Argument1, Id::AmplitudeEdit, Value, 0},
    {23, Id::AccelerationFromAcceleration, Argument2, Id::FrequencyEdit, Value, 0},
    {24, Id::ModeButtonsHub, Output0, Id::ModeEdit, ShowValue, 0},
    {25, Id::DisplacementButton, Clicked, Id::ModeButtonsHub, Input0, 0},
    {26, Id::VelocityButton, Clicked, Id::ModeButtonsHub, Input1, 1},
    {27, Id::AccelerationButton, Clicked, Id::ModeButtonsHub, Input2, 2},
    {28, Id::DisplacementFromDisplacement, Result, Id::DisplacementResultHub, Input0, 0},
    {29, Id::DisplacementFromDisplacement, Argument1, Id::AmplitudeEdit, Value, 0},
    {30, Id::DisplacementFromDisplacement, Argument2, Id::FrequencyEdit, Value, 0},
    {31, Id::DisplacementFromVelocity, Result, Id::DisplacementResultHub, Input1, 1},
    {32, Id::DisplacementFromVelocity, Argument1, Id::AmplitudeEdit, Value, 0},
    {33, Id::DisplacementFromVelocity, Argument2, Id::FrequencyEdit, Value, 0},
    {34, Id::DisplacementFromAcceleration, Result, Id::DisplacementResultHub, Input2, 2},
    {35, Id::DisplacementFromAcceleration, Argument1, Id::AmplitudeEdit, Value, 0},
    {36, Id::DisplacementFromAcceleration, Argument2, Id::FrequencyEdit, Value, 0},
    {37, Id::DisplacementResultHub, Output0, Id::DisplacementEdit, ShowValue, 0},
    {38, Id::VelocityResultHub, Output0, Id::VelocityEdit, ShowValue, 0},
    {39, Id::AccelerationResultHub, Output0, Id::AccelerationEdit, ShowValue, 0},
    {40, Id::DisplacementGivenHub, Output0, Id::DisplacementFromDisplacement, Calculate, 0},
    {41, Id::DisplacementGivenHub, Output1, Id::VelocityFromDisplacement, Calculate, 0},
    {42, Id::DisplacementGivenHub, Output2, Id::AccelerationFromDisplacement, Calculate, 0},
    {43, Id::AccelerationLampsHub, Output0, Id::DisplacementLamp, TurnOff, 1},
    {44, Id::AccelerationLampsHub, Output1, Id::VelocityLamp, TurnOff, 1},
    {45, Id::AccelerationLampsHub, Output2, Id::AccelerationLamp, TurnOn, 2},
    {46, Id::DisplacementCase, NotMatched, Id::VelocityCase, Test, 0},
    {47, Id::DisplacementCase, Matched, Id::DisplacementLampsHub, Input0, 0},
    {48, Id::VelocityCase, NotMatched, Id::AccelerationCase, Test, 0},
    {49, Id::VelocityCase, Matched, Id::VelocityLampsHub, Input0, 0},
    {50, Id::AccelerationCase, Matched, Id::AccelerationLampsHub, Input0, 0},
    {51, Id::ModeEdit, Changed, Id::ModeChangedHub, Input0, 0},
    {52, Id::DisplacementLamp, StateChanged, Id::DisplacementGivenHub, Input0, 0},
    {53, Id::VelocityLamp, StateChanged, Id::VelocityGivenHub, Input0, 0},
    {54, Id::AccelerationLamp, StateChanged, Id::AccelerationGivenHub, Input0, 0},
    {55, Id::VelocityLampsHub, Output0, Id::DisplacementLamp, TurnOff, 1},
    {56, Id::VelocityLampsHub, Output1, Id::AccelerationLamp, TurnOff, 1},
    {57, Id::VelocityLampsHub, Output2, Id::VelocityLamp, TurnOn, 2},
    {58, Id::DisplacementLampsHub, Output0, Id::VelocityLamp, TurnOff, 1},
    {59, Id::DisplacementLampsHub, Output1, Id::AccelerationLamp, TurnOff, 1},
    {60, Id::DisplacementLampsHub, Output2, Id::DisplacementLamp, TurnOn, 2},
    {61, Id::VelocityGivenHub, Output0, Id::DisplacementFromVelocity, Calculate, 0},
    {62, Id::VelocityGivenHub, Output1, Id::VelocityFromVelocity, Calculate, 0},
    {63, Id::VelocityGivenHub, Output2, Id::AccelerationFromVelocity, Calculate, 0},
    {64, Id::DisplacementSelector, Source0, Id::DisplacementFromDisplacement, Value, 0},
    {65, Id::DisplacementSelector, Source1, Id::DisplacementFromVelocity, Value, 0},
    {66, Id::DisplacementSelector, Source2, Id::DisplacementFromAcceleration, Value, 0},
    {67, Id::VelocitySelector, Source0, Id::VelocityFromDisplacement, Value, 0},
    {68, Id::VelocitySelector, Source1, Id::VelocityFromVelocity, Value, 0},
    {69, Id::VelocitySelector, Source2, Id::VelocityFromAcceleration, Value, 0},
    {70, Id::AccelerationSelector, Source0, Id::AccelerationFromDisplacement, Value, 0},
    {71, Id::AccelerationSelector, Source1, Id::AccelerationFromVelocity, Value, 0},
    {72, Id::AccelerationSelector, Source2, Id::AccelerationFromAcceleration, Value, 0},
    {73, Id::AccelerationGivenHub, Output0, Id::DisplacementFromAcceleration, Calculate, 0},
    {74, Id::AccelerationGivenHub, Output1, Id::VelocityFromAcceleration, Calculate, 0},
    {75, Id::AccelerationGivenHub, Output2, Id::AccelerationFromAcceleration, Calculate, 0},
    {76, Id::ModeChangedHub, Output0, Id::ModeReader, Send, 0},
    {77, Id::ModeChangedHub, Output1, Id::DisplacementCase, Test, 0},
    {78, Id::ModeReader, Output, Id::ModeIndexHub, Input0, 0},
    {79, Id::ModeReader, Source, Id::ModeEdit, Value, 0},
    {80, Id::ModeIndexHub, Output0, Id::DisplacementSelector, SelectIndex, 0},
    {81, Id::ModeIndexHub, Output1, Id::VelocitySelector, SelectIndex, 0},
    {82, Id::ModeIndexHub, Output2, Id::AccelerationSelector, SelectIndex, 0},
    {83, Id::ModeIndexHub, Output3, Id::ModeEcho, ShowValue, 0},
    {84, Id::FrequencyChangedHub, Output0, Id::DisplacementGivenHub, Input2, 2},
    {85, Id::FrequencyChangedHub, Output1, Id::VelocityGivenHub, Input2, 2},
    {86, Id::FrequencyChangedHub, Output2, Id::AccelerationGivenHub, Input2, 2},
    {87, Id::AmplitudeChangedHub, Output0, Id::DisplacementGivenHub, Input1, 1},
    {88, Id::AmplitudeChangedHub, Output1, Id::VelocityGivenHub, Input1, 1},
    {89, Id::AmplitudeChangedHub, Output2, Id::AccelerationGivenHub, Input1, 1},
};

// Every link an element of each kind holds, connected or not.
std::vector<const EventLink*> LinksOf(Element& element) {
    // Holds the addresses of the links inside the element, so they can be compared with the
    // addresses found through the wiring table.
    std::vector<const EventLink*> links;
    // Adds the address of every entry in a link vector, spare ones included. The pointers point
    // into that vector and stay usable only while it is not resized.
    auto list = [&](const std::vector<EventLink>& entries) {
        for (const EventLink& link : entries) links.push_back(&link);
    };
    // Every visual element first contributes its common input, mouse, focus and size events. The
    // kind-specific links are then added on top, so an Edit or a Button yields both sets.
    if (auto* v = dynamic_cast<VisualElement*>(&element)) {
        for (const EventLink* link :
             {&v->KeyDownEvent, &v->KeyUpEvent, &v->KeyCharEvent, &v->MouseDownEvent,
              &v->MouseMoveEvent, &v->MouseEnterEvent, &v->MouseLeaveEvent, &v->MouseUpEvent,
              &v->MouseWheelEvent, &v->DoubleClicked, &v->FocusGained, &v->FocusLost, &v->Moved,
              &v->ResizedEvent, &v->ShownEvent, &v->HiddenEvent, &v->WidthOverride,
              &v->HeightOverride}) {
            links.push_back(link);
        }
    }
    // The chain of else-if branches adds at most one kind-specific group per element. A kind not
    // listed here, such as ChanelToIndex or EventFromData, adds nothing beyond the visual links,
    // if it has any.
    if (auto* e = dynamic_cast<Edit*>(&element)) {
        links.insert(links.end(), {&e->Changed, &e->ValueSource, &e->EnterPressed});
    } else if (auto* b = dynamic_cast<Button*>(&element)) {
        links.push_back(&b->Clicked);
    } else if (auto* l = dynamic_cast<Label*>(&element)) {
        links.push_back(&l->Clicked);
    } else if (auto* led = dynamic_cast<LED*>(&element)) {
        links.insert(links.end(), {&led->StateChanged, &led->Clicked});
    } else if (auto* image = dynamic_cast<Image*>(&element)) {
        links.push_back(&image->Clicked);
    } else if (auto* w = dynamic_cast<MainForm*>(&element)) {
        links.insert(links.end(),
                     {&w->Started, &w->Closing, &w->Activated, &w->Deactivated, &w->CloseVeto});
    } else if (auto* m = dynamic_cast<MathParse*>(&element)) {
        // Arguments are numbered from 1 through ArgumentCount inclusive. The nine formulas have
        // two, so this yields Argument1 and Argument2, the points used in rows such as 7 and 8.
        for (int k = 1; k <= m->ArgumentCount(); ++k) links.push_back(&m->Argument(k));
        links.insert(links.end(), {&m->Result, &m->Error});
    } else if (auto* h = dynamic_cast<Hub*>(&element)) {
        // Takes the whole Output vector rather than only the wired outputs. A stray connection on
        // a spare output, such as ModeButtonsHub's second output (only Output0 is in the table),
        // is therefore still found.
        list(h->Output);
    } else if (auto* c = dynamic_cast<Case*>(&element)) {
        links.insert(links.end(), {&c->Matched, &c->NotMatched});
    } else if (auto* s = dynamic_cast<GetIndexData*>(&element)) {
        // Takes IndexSelected, which the table never connects, and every Source entry. With Count
        // 3 these are the three sources in rows 64 to 72.
        links.push_back(&s->IndexSelected);
        list(s->Source);
    } else if (auto* d = dynamic_cast<DoData*>(&element)) {
        // Source and Output are the two links the mode reader uses in rows 78 and 79.
        links.insert(links.end(), {&d->Source, &d->Output});
    }
    return links;
}

// Each test builds a fresh converter window, so wiring, focus and lamp state never carry over
// between tests.
class Form : public ::testing::Test {
  protected:
    ConverterWindow window;
    // Bound from `window`, which is declared first and therefore already constructed. Swapping the
    // two members would bind the reference to an unbuilt window.
    ClassMainForm& form = window.Form();
};

TEST_F(Form, EveryNumberHoldsItsKind) {
    // The lists give each of the 54 element numbers one kind. Their sizes add up to
    // 1+7+9+19+3+2+1+3+3+3+1+1+1 = 54.
    const std::pair<Kind, std::vector<int>> kinds[] = {
        {Kind::MainForm, {1}},
        {Kind::Edit, {2, 3, 4, 5, 6, 33, 37}},
        {Kind::MathParse, {7, 8, 11, 12, 13, 14, 24, 25, 26}},
        {Kind::Hub, {9, 10, 15, 16, 17, 18, 27, 28, 29, 30, 31, 41, 42, 43, 47, 48, 51, 52, 53}},
        {Kind::Button, {19, 20, 21}},
        {Kind::Label, {22, 23}},
        {Kind::ChanelToIndex, {32}},
        {Kind::Case, {34, 35, 36}},
        {Kind::LED, {38, 39, 40}},
        {Kind::GetIndexData, {44, 45, 46}},
        {Kind::DoData, {49}},
        {Kind::EventFromData, {50}},
        {Kind::Image, {54}},
    };
    std::set<int> seen;
    for (const auto& [kind, numbers] : kinds) {
        for (const int number : numbers) {
            SCOPED_TRACE(number);
            // An Id's value is its element number, so the plain numbers from the table can be cast
            // straight to Id.
            const Id id = static_cast<Id>(number);
            // Checks both the element actually built and the static kind mapping; the two must
            // agree for every number.
            EXPECT_TRUE(form.HasKind(id, kind)) << "expected a " << KindName(kind);
            EXPECT_EQ(ClassMainForm::KindOf(id), kind);
            seen.insert(number);
        }
    }
    // A number listed twice, or under two kinds, collapses in the set and drops the count below
    // 54.
    EXPECT_EQ(seen.size(), 54u);
}

TEST_F(Form, LinksAreExactlyTheWiring) {
    // The form's own count of links made must equal the number of rows in the table.
    EXPECT_EQ(form.LinksMade(), 89);
    std::set<const EventLink*> expected;
    for (const ExpectedLink& row : ExpectedLinks) {
        SCOPED_TRACE(row.number);
        // `find` locates the link on the live source element. A null result means this kind of
        // element has no such point.
        const EventLink* live = row.sourcePoint.find(form.At(row.source));
        ASSERT_NE(live, nullptr) << row.sourcePoint.name;
        EventLink wanted;
        // Asks the target point to build the link it would make with the row's index, so that only
        // its Method needs comparing. This is what tells TurnOff from TurnOn on the same lamp.
        ASSERT_TRUE(row.targetPoint.make(form.At(row.target), row.index, wanted));
        EXPECT_EQ(live->Method, wanted.Method) << row.targetPoint.name;
        EXPECT_EQ(live->Target, &form.At(row.target));
        EXPECT_EQ(live->Index, row.index);
        expected.insert(live);
    }
    // The rows are distinct only if their 89 live links are distinct addresses. Two rows naming
    // the same source point would leave the set at 88.
    EXPECT_EQ(expected.size(), 89u);

    // Nothing else is connected: no event of the window, the labels, the logo or ModeEcho,
    // no Error, no IndexSelected, no spare hub output.
    int connected = 0;
    // Walks every element from 1 to ElementCount and every link it holds, connected or not.
    for (int number = 1; number <= ElementCount; ++number) {
        for (const EventLink* link : LinksOf(form.At(static_cast<Id>(number)))) {
            // Unconnected links are skipped, which covers each spare point and each event the
            // table leaves empty.
            if (!link->Connected()) continue;
            ++connected;
            // Any connected link whose address is not in the table is a stray.
            EXPECT_TRUE(expected.contains(link)) << "stray link on element " << number;
        }
    }
    // No strays, together with exactly 89 connected links, makes the connected set equal to the
    // expected set.
    EXPECT_EQ(connected, 89);
}

TEST_F(Form, PlainElementsHaveTheirSettings) {
    struct HubCounts {
        Id id;
        int inputs, outputs;
    };
    // Input and output counts per hub. Only some outputs are wired: ModeChangedHub has four but
    // rows 76 and 77 use two, and ModeIndexHub has four, all used by rows 80 to 83.
    const HubCounts hubs[] = {
        {Id::Hub9, 1, 3},
        {Id::Hub10, 1, 3},
        {Id::Hub15, 3, 1},
        {Id::Hub16, 3, 1},
        {Id::Hub17, 3, 1},
        {Id::ModeButtonsHub, 3, 2},
        {Id::DisplacementResultHub, 3, 1},
        {Id::VelocityResultHub, 3, 1},
        {Id::AccelerationResultHub, 3, 1},
        {Id::DisplacementGivenHub, 3, 3},
        {Id::AccelerationLampsHub, 1, 3},
        {Id::VelocityLampsHub, 1, 3},
        {Id::DisplacementLampsHub, 1, 3},
        {Id::VelocityGivenHub, 3, 3},
        {Id::AccelerationGivenHub, 3, 3},
        {Id::ModeChangedHub, 2, 4},
        {Id::ModeIndexHub, 1, 4},
        {Id::FrequencyChangedHub, 1, 3},
        {Id::AmplitudeChangedHub, 1, 3},
    };
    for (const HubCounts& h : hubs) {
        SCOPED_TRACE(Number(h.id));
        const Hub& hub = form.As<Hub>(h.id);
        EXPECT_EQ(hub.InputCount, h.inputs);
        EXPECT_EQ(hub.OutputCount, h.outputs);
        // The Output vector must have exactly OutputCount entries, since LinksOf reads spare
        // outputs from this vector.
        EXPECT_EQ(hub.Output.size(), static_cast<std::size_t>(h.outputs));
    }
    // The three cases form a chain: each NotMatched feeds the next Test (rows 46 and 48). Their
    // values 0, 1 and 2 let a mode value pass until its own case matches; mode 2 goes through two
    // NotMatched links.
    for (const auto& [id, value] :
         {std::pair{Id::DisplacementCase, 0}, std::pair{Id::VelocityCase, 1},
          std::pair{Id::AccelerationCase, 2}}) {
        const Case& c = form.As<Case>(id);
        EXPECT_EQ(KindOf(c.CaseValue), DataKind::Integer);
        EXPECT_EQ(c.CaseValue.IntValue, value);
        EXPECT_TRUE(IsNullValue(c.MatchData));
    }
    // Each selector chooses among three formula results, and none is chosen until a mode index
    // arrives through rows 80 to 82.
    for (const Id id : {Id::DisplacementSelector, Id::VelocitySelector, Id::AccelerationSelector}) {
        const GetIndexData& selector = form.As<GetIndexData>(id);
        EXPECT_EQ(selector.Count, 3);
        EXPECT_EQ(selector.CurrentIndex, -1);
    }
    // The mode reader starts out holding the integer 0.
    const DoData& reader = form.As<DoData>(Id::ModeReader);
    EXPECT_EQ(KindOf(reader.Data), DataKind::Integer);
    EXPECT_EQ(reader.Data.IntValue, 0);
    EXPECT_EQ(form.As<ChanelToIndex>(Id::ChanelToIndex32).Count, 2);
    // The same settings are checked on all nine formulas: two arguments each (amplitude and
    // frequency, per the table), a real result, default value 0, angle factor 1 and error code -1.
    for (const Id id :
         {Id::VelocityFromDisplacement, Id::AccelerationFromDisplacement,
          Id::AccelerationFromVelocity, Id::VelocityFromVelocity, Id::VelocityFromAcceleration,
          Id::AccelerationFromAcceleration, Id::DisplacementFromDisplacement,
          Id::DisplacementFromVelocity, Id::DisplacementFromAcceleration}) {
        SCOPED_TRACE(Number(id));
        const MathParse& formula = form.As<MathParse>(id);
        EXPECT_EQ(formula.ArgumentCount(), 2);
        EXPECT_TRUE(formula.RealResult);
        EXPECT_EQ(formula.DefaultValue(), 0.0);
        EXPECT_EQ(formula.AngleFactor(), 1.0);
        EXPECT_EQ(formula.ErrorCode(), -1);
    }
}

// Where one control is expected to sit, as left, top, width and height, and whether it is shown.
struct Placed {
    Id id;
    Bounds bounds;
    bool visible;
};

// Adds the parameter to the Form fixture, so every case gets its own freshly built window.
class Placement : public Form, public ::testing::WithParamInterface<Placed> {};

TEST_P(Placement, ControlSitsWhereTheWindowPutsIt) {
    // Reads the bounds and visibility from the platform control behind the element, not from the
    // element's own settings.
    const Control& control = *form.As<VisualElement>(GetParam().id).ControlAccess();
    EXPECT_EQ(control.GetBounds(), GetParam().bounds);
    EXPECT_EQ(control.Visible(), GetParam().visible);
}

// ModeEcho and ModeEdit are placed but hidden, and their visibility is checked here as well.
INSTANTIATE_TEST_SUITE_P(Window, Placement,
                         ::testing::Values(Placed{Id::AmplitudeEdit, {30, 27, 185, 20}, true},
                                           Placed{Id::FrequencyEdit, {265, 27, 100, 20}, true},
                                           Placed{Id::DisplacementEdit, {265, 82, 180, 20}, true},
                                           Placed{Id::VelocityEdit, {270, 142, 175, 20}, true},
                                           Placed{Id::AccelerationEdit, {270, 206, 175, 20}, true},
                                           Placed{Id::DisplacementButton, {20, 70, 195, 45}, true},
                                           Placed{Id::VelocityButton, {20, 130, 195, 45}, true},
                                           Placed{Id::AccelerationButton, {20, 194, 195, 45}, true},
                                           Placed{Id::ModeEcho, {137, 260, 50, 20}, false},
                                           Placed{Id::ModeEdit, {415, 260, 20, 20}, false},
                                           Placed{Id::DisplacementLamp, {485, 75, 25, 25}, true},
                                           Placed{Id::VelocityLamp, {485, 135, 25, 25}, true},
                                           Placed{Id::AccelerationLamp, {485, 205, 25, 25}, true},
                                           Placed{Id::LogoImage, {420, 235, 115, 125}, true}),
                         [](const auto& info) {
                             // Names each case by its element number rather than by its Id name.
                             return "Element" + std::to_string(Number(info.param.id));
                         });

TEST_F(Form, MainWindowIsShownCentredWithItsCaption) {
    const Control& window = *form.As<VisualElement>(Id::MainWindow).ControlAccess();
    const Bounds bounds = window.GetBounds();
    EXPECT_EQ(bounds.Width, 561);
    EXPECT_EQ(bounds.Height, 400);
    // Centring uses integer division. On a 1920-pixel-wide screen, for example, Left is (1920 −
    // 561) / 2 = 679.
    EXPECT_EQ(bounds.Left, (ScreenWidth() - 561) / 2);
    EXPECT_EQ(bounds.Top, (ScreenHeight() - 400) / 2);
    EXPECT_TRUE(window.Visible());
    // The caption is compared byte for byte with the stored text.
    EXPECT_EQ(window.Text(),
              "\xcf\xf0\xe5\xee\xe1\xf0\xe0\xe7\xee\xe2\xe0\xed\xe8\xe5 "
              "\xe2\xe5\xeb\xe8\xf7\xe8\xed");
    // None of the sizing-border, minimize or maximize style bits may be set, so the window keeps
    // its 561 by 400 size.
    EXPECT_EQ(window.Style() & (WsThickFrame | WsMinimizeBox | WsMaximizeBox), 0u);
}

TEST_F(Form, LabelsFitTheirCaptionsAndTheLogoTakesNoInput) {
    const Control& amplitude = *form.As<VisualElement>(Id::AmplitudeLabel).ControlAccess();
    EXPECT_EQ(amplitude.GetBounds().Left, 33);
    EXPECT_EQ(amplitude.GetBounds().Top, 10);
    // The label's width must equal its caption's measured width, so the label exactly fits its
    // text.
    EXPECT_EQ(amplitude.GetBounds().Width, amplitude.MeasureText(amplitude.Text()).Width);
    // The logo's control is disabled so it takes no input, yet it must still have a picture
    // loaded.
    EXPECT_FALSE(form.As<VisualElement>(Id::LogoImage).ControlAccess()->Enabled());
    EXPECT_FALSE(form.As<Image>(Id::LogoImage).Picture().IsEmpty());
}

TEST_F(Form, TabWalksTheFieldsAndButtonsInCreationOrder) {
    // Nine entries but eight presses. The last press must wrap back to AmplitudeEdit, which proves
    // the cycle has exactly these eight stops and skips the labels, lamps, logo and hidden edits.
    const Id order[] = {Id::AmplitudeEdit,  Id::FrequencyEdit,      Id::DisplacementEdit,
                        Id::VelocityEdit,   Id::AccelerationEdit,   Id::DisplacementButton,
                        Id::VelocityButton, Id::AccelerationButton, Id::AmplitudeEdit};
    form.As<VisualElement>(order[0]).ControlAccess()->Focus();
    for (std::size_t k = 1; k < std::size(order); ++k) {
        // The key goes to whichever control holds focus, so each step starts where the previous
        // one landed.
        Control::FocusedControl()->PressKey(VkTab);
        EXPECT_EQ(Control::FocusedControl(), form.As<VisualElement>(order[k]).ControlAccess())
            << "step " << k;
    }
}

// Records which formula group runs, by watching the first output of each group's hub.
class GroupSpy : public Element {
  public:
    // Stands in for the watched hub output. It keeps a copy of the original link in `forward_`,
    // then points the hub's output at its own Input, keeping the same Index.
    GroupSpy(std::vector<int>& log, int group, EventLink& watched)
        : log_(log), group_(group), watched_(watched), forward_(watched) {
        watched = MakeLink<&GroupSpy::Input>(*this, watched.Index);
    }
    // Puts the original link back into the hub. GroupsRun declares the spies after the window's
    // fixture base, so they are destroyed first and the hub output they reference still exists.
    ~GroupSpy() override { watched_ = forward_; }

    // Logs the group first, then passes a copy of the incoming data on through the original link,
    // so the group still computes. The log order is therefore the order in which the hubs fire.
    void Input(TData& data, std::uint16_t) {
        log_.push_back(group_);
        const TData copy = data;
        ScheduleEvent(data, forward_, copy);
    }

  private:
    // Refers to the fixture's log, which is declared before the spies and so outlives them.
    std::vector<int>& log_;
    int group_;
    EventLink& watched_;
    // The link the hub output held before the spy replaced it.
    EventLink forward_;
};

struct ModeChange {
    // `groups` lists, in firing order, the formula groups a click from `from` to `to` must run.
    int from;  // -1: no mode chosen yet
    int to;
    std::vector<int> groups;
};

class GroupsRun : public Form, public ::testing::WithParamInterface<ModeChange> {
  protected:
    static constexpr Id Buttons[] = {Id::DisplacementButton, Id::VelocityButton,
                                     Id::AccelerationButton};
    // Declared before the spies because they keep a reference to it from construction onwards.
    std::vector<int> log;
    // Each spy watches output 0 of its group's hub. Rows 40, 61 and 73 send that output to a
    // formula of the same group.
    GroupSpy displacement{log, 0, form.As<Hub>(Id::DisplacementGivenHub).Output[0]};
    GroupSpy velocity{log, 1, form.As<Hub>(Id::VelocityGivenHub).Output[0]};
    GroupSpy acceleration{log, 2, form.As<Hub>(Id::AccelerationGivenHub).Output[0]};
};

TEST_P(GroupsRun, ButtonRunsTheGroupsOfTheLampsThatChange) {
    const ModeChange& change = GetParam();
    window.Append(Id::AmplitudeEdit, "2");
    // When `from` is set, it is clicked first so its lamp is lit; the log is then cleared so that
    // only the second click counts.
    if (change.from >= 0) window.Click(Buttons[change.from]);
    log.clear();
    window.Click(Buttons[change.to]);
    EXPECT_EQ(log, change.groups);
    EXPECT_EQ(window.LitLamp(), change.to);
}

// A click lights one lamp and turns the other two off in output order, and only a lamp that
// changes runs its group. For 1→2, the DisplacementLamp is already off and does nothing, the
// VelocityLamp goes off and runs group 1, and the AccelerationLamp goes on and runs group 2,
// giving {1, 2}. Clicking the mode already lit changes no lamp, so nothing runs.
INSTANTIATE_TEST_SUITE_P(
    OldAndNewMode, GroupsRun,
    ::testing::Values(ModeChange{-1, 0, {0}}, ModeChange{-1, 1, {1}}, ModeChange{-1, 2, {2}},
                      ModeChange{0, 0, {}}, ModeChange{0, 1, {0, 1}}, ModeChange{0, 2, {0, 2}},
                      ModeChange{1, 0, {1, 0}}, ModeChange{1, 1, {}}, ModeChange{1, 2, {1, 2}},
                      ModeChange{2, 0, {2, 0}}, ModeChange{2, 1, {2, 1}}, ModeChange{2, 2, {}}),
    [](const auto& info) {
        const auto name = [](int mode) {
            // A missing mode is named "None", so the cases read FromNoneTo0, From1To2 and so on.
            return mode < 0 ? std::string("None") : std::to_string(mode);
        };
        return "From" + name(info.param.from) + "To" + std::to_string(info.param.to);
    });

TEST_F(GroupsRun, EntryChangeRunsAllGroupsInModeOrder) {
    window.Click(Id::VelocityButton);  // reads the empty amplitude, which becomes "0"
    log.clear();
    // "4" reports a change, and the amplitude hub's three outputs run groups 0, 1 and 2. Appending
    // "0" turns the frequency "1" into "10" and runs them again, in the same order whatever the
    // current mode.
    window.ReplaceAll(Id::AmplitudeEdit, "4");
    window.Append(Id::FrequencyEdit, "0");
    EXPECT_EQ(log, (std::vector<int>{0, 1, 2, 0, 1, 2}));
    log.clear();
    // A refused character restores the last good text without reporting a change, so no hub fires.
    window.Append(Id::FrequencyEdit, ",");  // refused: nothing runs
    EXPECT_TRUE(log.empty());
    // Removing the only digit leaves the field empty; it then shows "0" without reporting a
    // change.
    window.Backspace(Id::AmplitudeEdit);  // cleared: shows "0", nothing runs
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(window.Text(Id::AmplitudeEdit), "0");
}

struct Destruction {
    std::vector<int> order;
};

// A global, because CountText is handed over as a plain function and has no context of its own to
// count into.
int textsShownDuringTeardown = 0;
void CountText(std::string_view) {
    ++textsShownDuringTeardown;
}

// The window lives in an inner scope, so every element is destroyed before the checks below run.
TEST(FormLifetime, ElementsGoInReverseOrderAndNothingReacts) {
    Destruction seen;
    {
        ConverterWindow window;
        window.Append(Id::AmplitudeEdit, "2");
        window.Click(Id::AccelerationButton);
        // With a zero frequency every formula run would now fail and show a message box. Any
        // recomputation during teardown would therefore reach CountText and raise the counter.
        window.ReplaceAll(Id::FrequencyEdit, "0");  // any recomputation would now show boxes
        SetDebugTextShower(&CountText);
        textsShownDuringTeardown = 0;
        // The window is the current form while it is alive; the check at the end expects nullptr
        // once it is gone.
        ASSERT_EQ(ClassMainForm::Current(), &window.Form());
        // The lambda captures nothing, so it can be passed as a plain callback. The `seen` record
        // reaches it through the context pointer.
        window.Form().ObserveDestruction(
            [](int number, void* context) {
                static_cast<Destruction*>(context)->order.push_back(number);
            },
            &seen);
    }
    std::vector<int> expected;
    // Elements must go from 54 down to 1, the reverse of their numbering.
    for (int number = 54; number >= 1; --number) expected.push_back(number);
    EXPECT_EQ(seen.order, expected);
    EXPECT_EQ(ClassMainForm::Current(), nullptr);
    EXPECT_EQ(textsShownDuringTeardown, 0);
}

}  // namespace
}  // namespace vib::testing
