// The main window written down as data: what the form creates, the settings of its plain
// elements, and the links between them, each table in the order the form applies it.
#pragma once

#include <cstdint>
#include <string_view>

#include "app/element_ids.hpp"
#include "app/form_points.hpp"
#include "app/main_form.hpp"
#include "platform/color.hpp"
#include "runtime/cp1251.hpp"
#include "vibration/formulas.hpp"

namespace vib::form {

using namespace vib::literals;

struct InventoryRow {
    Id id;
    Kind kind;
};

// Created in this order; element 1 is the parent of every windowed one.
inline constexpr InventoryRow Inventory[ElementCount] = {
    {Id::MainWindow, Kind::MainForm},
    {Id::AmplitudeEdit, Kind::Edit},
    {Id::FrequencyEdit, Kind::Edit},
    {Id::DisplacementEdit, Kind::Edit},
    {Id::VelocityEdit, Kind::Edit},
    {Id::AccelerationEdit, Kind::Edit},
    {Id::VelocityFromDisplacement, Kind::MathParse},
    {Id::AccelerationFromDisplacement, Kind::MathParse},
    {Id::Hub9, Kind::Hub},
    {Id::Hub10, Kind::Hub},
    {Id::AccelerationFromVelocity, Kind::MathParse},
    {Id::VelocityFromVelocity, Kind::MathParse},
    {Id::VelocityFromAcceleration, Kind::MathParse},
    {Id::AccelerationFromAcceleration, Kind::MathParse},
    {Id::Hub15, Kind::Hub},
    {Id::Hub16, Kind::Hub},
    {Id::Hub17, Kind::Hub},
    {Id::ModeButtonsHub, Kind::Hub},
    {Id::DisplacementButton, Kind::Button},
    {Id::VelocityButton, Kind::Button},
    {Id::AccelerationButton, Kind::Button},
    {Id::AmplitudeLabel, Kind::Label},
    {Id::FrequencyLabel, Kind::Label},
    {Id::DisplacementFromDisplacement, Kind::MathParse},
    {Id::DisplacementFromVelocity, Kind::MathParse},
    {Id::DisplacementFromAcceleration, Kind::MathParse},
    {Id::DisplacementResultHub, Kind::Hub},
    {Id::VelocityResultHub, Kind::Hub},
    {Id::AccelerationResultHub, Kind::Hub},
    {Id::DisplacementGivenHub, Kind::Hub},
    {Id::AccelerationLampsHub, Kind::Hub},
    {Id::ChanelToIndex32, Kind::ChanelToIndex},
    {Id::ModeEcho, Kind::Edit},
    {Id::DisplacementCase, Kind::Case},
    {Id::VelocityCase, Kind::Case},
    {Id::AccelerationCase, Kind::Case},
    {Id::ModeEdit, Kind::Edit},
    {Id::DisplacementLamp, Kind::LED},
    {Id::VelocityLamp, Kind::LED},
    {Id::AccelerationLamp, Kind::LED},
    {Id::VelocityLampsHub, Kind::Hub},
    {Id::DisplacementLampsHub, Kind::Hub},
    {Id::VelocityGivenHub, Kind::Hub},
    {Id::DisplacementSelector, Kind::GetIndexData},
    {Id::VelocitySelector, Kind::GetIndexData},
    {Id::AccelerationSelector, Kind::GetIndexData},
    {Id::AccelerationGivenHub, Kind::Hub},
    {Id::ModeChangedHub, Kind::Hub},
    {Id::ModeReader, Kind::DoData},
    {Id::EventFromData50, Kind::EventFromData},
    {Id::ModeIndexHub, Kind::Hub},
    {Id::FrequencyChangedHub, Kind::Hub},
    {Id::AmplitudeChangedHub, Kind::Hub},
    {Id::LogoImage, Kind::Image},
};

consteval bool InventoryIsInNumberOrder() {
    for (int i = 0; i < ElementCount; ++i) {
        if (Number(Inventory[i].id) != i + 1) return false;
    }
    return true;
}
static_assert(InventoryIsInNumberOrder());

// The nine evaluators: the quantity given by the chosen mode and the one each computes.
struct FormulaRow {
    Id id;
    Quantity given;
    Quantity computed;
};
inline constexpr FormulaRow Formulas[] = {
    {Id::VelocityFromDisplacement, Quantity::Displacement, Quantity::Velocity},
    {Id::AccelerationFromDisplacement, Quantity::Displacement, Quantity::Acceleration},
    {Id::AccelerationFromVelocity, Quantity::Velocity, Quantity::Acceleration},
    {Id::VelocityFromVelocity, Quantity::Velocity, Quantity::Velocity},
    {Id::VelocityFromAcceleration, Quantity::Acceleration, Quantity::Velocity},
    {Id::AccelerationFromAcceleration, Quantity::Acceleration, Quantity::Acceleration},
    {Id::DisplacementFromDisplacement, Quantity::Displacement, Quantity::Displacement},
    {Id::DisplacementFromVelocity, Quantity::Velocity, Quantity::Displacement},
    {Id::DisplacementFromAcceleration, Quantity::Acceleration, Quantity::Displacement},
};

struct HubRow {
    Id id;
    std::uint8_t inputCount;
    std::uint16_t outputCount;
};
inline constexpr HubRow Hubs[] = {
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

// Each case recognises one mode number; its MatchData stays Null.
struct CaseRow {
    Id id;
    std::int32_t caseValue;
};
inline constexpr CaseRow Cases[] = {
    {Id::DisplacementCase, 0},
    {Id::VelocityCase, 1},
    {Id::AccelerationCase, 2},
};

struct SelectorRow {
    Id id;
    std::uint16_t count;
};
inline constexpr SelectorRow Selectors[] = {
    {Id::DisplacementSelector, 3},
    {Id::VelocitySelector, 3},
    {Id::AccelerationSelector, 3},
};

inline constexpr std::int32_t ModeReaderData = 0;        // Integer sent when the mode is unreadable
inline constexpr std::int32_t ChanelToIndex32Count = 2;  // takes no part

// Windowed elements. Every one uses the standard font ("MS Sans Serif" 8, black, character
// set 1), alignment 0, tab order 0, no hint, no parent font, no own cursor, no mouse capture
// and edge style 0; the rows give what differs.
struct Placement {
    std::int32_t left;
    std::int32_t top;
    std::int32_t width;
    std::int32_t height;
};

inline constexpr ColorValue ButtonFace = 0xFF00000F;
inline constexpr ColorValue WindowBackground = 0xFF000005;
inline constexpr std::uint8_t SunkenEdge = 0;
inline constexpr std::uint8_t FlatEdge = 1;

struct MainWindowSettings {
    Placement placement;  // replaced by the centring on the screen
    ColorValue color;
    std::uint8_t edge;
    std::string_view caption;
    std::uint8_t borderStyle;
    std::uint8_t windowState;
    std::string_view icon;
    bool hideTaskbarButton;
    std::uint8_t opacity;
    bool dragAnywhere;
    std::string_view positionStore;
    bool sizeIsClient;
};
inline constexpr MainWindowSettings MainWindowRow = {
    .placement = {0, 0, 561, 400},
    .color = ButtonFace,
    .edge = FlatEdge,
    .caption = "Преобразование величин"_cp1251,
    .borderStyle = 3,  // fixed frame: caption and system menu, no sizing, no boxes
    .windowState = 0,
    .icon = "ICON0",
    .hideTaskbarButton = false,
    .opacity = 255,
    .dragAnywhere = false,
    .positionStore = "",
    .sizeIsClient = false,
};

enum class EntryKind : std::uint8_t { RealEntry, PlainText };

// All fields: window background colour, sunken, enabled, no password, left-aligned text,
// emptied after Enter.
struct EditRow {
    Id id;
    Placement placement;
    bool visible;
    std::string_view initialText;
    EntryKind valueKind;
    bool readOnly;
    std::int32_t maxLength;
};
inline constexpr EditRow Edits[] = {
    {Id::AmplitudeEdit, {30, 27, 185, 20}, true, "", EntryKind::RealEntry, false, 0},
    {Id::FrequencyEdit, {265, 27, 100, 20}, true, "1", EntryKind::RealEntry, false, 0},
    {Id::DisplacementEdit, {265, 82, 180, 20}, true, "", EntryKind::RealEntry, false, 0},
    {Id::VelocityEdit, {270, 142, 175, 20}, true, "", EntryKind::RealEntry, false, 0},
    {Id::AccelerationEdit, {270, 206, 175, 20}, true, "", EntryKind::RealEntry, false, 0},
    {Id::ModeEcho, {137, 260, 50, 20}, false, "Edit", EntryKind::PlainText, false, 0},
    {Id::ModeEdit, {415, 260, 20, 20}, false, "", EntryKind::PlainText, true, 1},
};

// All buttons: the main window's colour (not written), flat, visible, enabled, not default.
struct ButtonRow {
    Id id;
    Placement placement;
    std::string_view caption;
    std::int32_t data;  // the Integer sent with Clicked: the mode the button chooses
};
inline constexpr ButtonRow Buttons[] = {
    {Id::DisplacementButton, {20, 70, 195, 45}, "Задано виброперемещение, м"_cp1251, 0},
    {Id::VelocityButton, {20, 130, 195, 45}, "Задана виброскорость, м/с"_cp1251, 1},
    {Id::AccelerationButton, {20, 194, 195, 45}, "Задано виброускорение, м/с2"_cp1251, 2},
};

// All labels: button face, flat, opaque, visible, enabled, sized to their text, left-aligned,
// no hover effects.
struct LabelRow {
    Id id;
    Placement placement;
    std::string_view caption;
};
inline constexpr LabelRow Labels[] = {
    {Id::AmplitudeLabel, {33, 10, 149, 17}, "Задайте величину амплитуды"_cp1251},
    {Id::FrequencyLabel, {270, 10, 108, 17}, "Задайте, частоту, Гц"_cp1251},
};

// All lamps: button face, flat, visible, enabled, off at start, round with a bezel; red when
// on, dark red when off, with a white glint. Each sits beside its quantity's button.
struct LampColors {
    ColorValue on;
    ColorValue off;
    ColorValue glint;
};
inline constexpr LampColors LampColor = {.on = 255, .off = 128, .glint = 0xFFFFFF};

struct LampRow {
    Id id;
    Placement placement;
};
inline constexpr LampRow Lamps[] = {
    {Id::DisplacementLamp, {485, 75, 25, 25}},
    {Id::VelocityLamp, {485, 135, 25, 25}},
    {Id::AccelerationLamp, {485, 205, 25, 25}},
};

// The logo: button face, flat, visible, disabled (the picture takes no mouse input), drawn
// centred and 5 pixels smaller each way than its 120 x 130 picture.
struct ImageSettings {
    Placement placement;
    const char* picture;  // bitmap resource of the program's module
};
inline constexpr ImageSettings LogoImageRow = {
    .placement = {420, 235, 115, 125},
    .picture = "BITMAP0",
};

// Event links are fired by the source, data links are read by it. Every point not listed
// here stays unconnected. Each row's kind must be that of both its points (form_points.hpp):
// a row that fired into a data source or read from an input fails to compile.
struct LinkRow {
    int number;
    Id source;
    SourcePoint sourcePoint;
    LinkKind kind;
    Id target;
    TargetPoint targetPoint;
    std::uint16_t index;
};

inline constexpr LinkRow Links[LinkCount] = {
    {1, Id::AmplitudeEdit, Changed, Event, Id::AmplitudeChangedHub, Input0, 0},
    {2, Id::FrequencyEdit, Changed, Event, Id::FrequencyChangedHub, Input0, 0},
    {3, Id::DisplacementEdit, ValueSource, Data, Id::DisplacementSelector, Selected, 0},
    {4, Id::VelocityEdit, ValueSource, Data, Id::VelocitySelector, Selected, 0},
    {5, Id::AccelerationEdit, ValueSource, Data, Id::AccelerationSelector, Selected, 0},
    {6, Id::VelocityFromDisplacement, Result, Event, Id::VelocityResultHub, Input0, 0},
    {7, Id::VelocityFromDisplacement, Argument1, Data, Id::AmplitudeEdit, Value, 0},
    {8, Id::VelocityFromDisplacement, Argument2, Data, Id::FrequencyEdit, Value, 0},
    {9, Id::AccelerationFromDisplacement, Result, Event, Id::AccelerationResultHub, Input0, 0},
    {10, Id::AccelerationFromDisplacement, Argument1, Data, Id::AmplitudeEdit, Value, 0},
    {11, Id::AccelerationFromDisplacement, Argument2, Data, Id::FrequencyEdit, Value, 0},
    {12, Id::AccelerationFromVelocity, Result, Event, Id::AccelerationResultHub, Input1, 1},
    {13, Id::AccelerationFromVelocity, Argument1, Data, Id::AmplitudeEdit, Value, 0},
    {14, Id::AccelerationFromVelocity, Argument2, Data, Id::FrequencyEdit, Value, 0},
    {15, Id::VelocityFromVelocity, Result, Event, Id::VelocityResultHub, Input1, 1},
    {16, Id::VelocityFromVelocity, Argument1, Data, Id::AmplitudeEdit, Value, 0},
    {17, Id::VelocityFromVelocity, Argument2, Data, Id::FrequencyEdit, Value, 0},
    {18, Id::VelocityFromAcceleration, Result, Event, Id::VelocityResultHub, Input2, 2},
    {19, Id::VelocityFromAcceleration, Argument1, Data, Id::AmplitudeEdit, Value, 0},
    {20, Id::VelocityFromAcceleration, Argument2, Data, Id::FrequencyEdit, Value, 0},
    {21, Id::AccelerationFromAcceleration, Result, Event, Id::AccelerationResultHub, Input2, 2},
    {22, Id::AccelerationFromAcceleration, Argument1, Data, Id::AmplitudeEdit, Value, 0},
    {23, Id::AccelerationFromAcceleration, Argument2, Data, Id::FrequencyEdit, Value, 0},
    {24, Id::ModeButtonsHub, Output0, Event, Id::ModeEdit, ShowValue, 0},
    {25, Id::DisplacementButton, Clicked, Event, Id::ModeButtonsHub, Input0, 0},
    {26, Id::VelocityButton, Clicked, Event, Id::ModeButtonsHub, Input1, 1},
    {27, Id::AccelerationButton, Clicked, Event, Id::ModeButtonsHub, Input2, 2},
    {28, Id::DisplacementFromDisplacement, Result, Event, Id::DisplacementResultHub, Input0, 0},
    {29, Id::DisplacementFromDisplacement, Argument1, Data, Id::AmplitudeEdit, Value, 0},
    {30, Id::DisplacementFromDisplacement, Argument2, Data, Id::FrequencyEdit, Value, 0},
    {31, Id::DisplacementFromVelocity, Result, Event, Id::DisplacementResultHub, Input1, 1},
    {32, Id::DisplacementFromVelocity, Argument1, Data, Id::AmplitudeEdit, Value, 0},
    {33, Id::DisplacementFromVelocity, Argument2, Data, Id::FrequencyEdit, Value, 0},
    {34, Id::DisplacementFromAcceleration, Result, Event, Id::DisplacementResultHub, Input2, 2},
    {35, Id::DisplacementFromAcceleration, Argument1, Data, Id::AmplitudeEdit, Value, 0},
    {36, Id::DisplacementFromAcceleration, Argument2, Data, Id::FrequencyEdit, Value, 0},
    {37, Id::DisplacementResultHub, Output0, Event, Id::DisplacementEdit, ShowValue, 0},
    {38, Id::VelocityResultHub, Output0, Event, Id::VelocityEdit, ShowValue, 0},
    {39, Id::AccelerationResultHub, Output0, Event, Id::AccelerationEdit, ShowValue, 0},
    {40, Id::DisplacementGivenHub, Output0, Event, Id::DisplacementFromDisplacement, Calculate, 0},
    {41, Id::DisplacementGivenHub, Output1, Event, Id::VelocityFromDisplacement, Calculate, 0},
    {42, Id::DisplacementGivenHub, Output2, Event, Id::AccelerationFromDisplacement, Calculate, 0},
    {43, Id::AccelerationLampsHub, Output0, Event, Id::DisplacementLamp, TurnOff, 1},
    {44, Id::AccelerationLampsHub, Output1, Event, Id::VelocityLamp, TurnOff, 1},
    {45, Id::AccelerationLampsHub, Output2, Event, Id::AccelerationLamp, TurnOn, 2},
    {46, Id::DisplacementCase, NotMatched, Event, Id::VelocityCase, Test, 0},
    {47, Id::DisplacementCase, Matched, Event, Id::DisplacementLampsHub, Input0, 0},
    {48, Id::VelocityCase, NotMatched, Event, Id::AccelerationCase, Test, 0},
    {49, Id::VelocityCase, Matched, Event, Id::VelocityLampsHub, Input0, 0},
    {50, Id::AccelerationCase, Matched, Event, Id::AccelerationLampsHub, Input0, 0},
    {51, Id::ModeEdit, Changed, Event, Id::ModeChangedHub, Input0, 0},
    {52, Id::DisplacementLamp, StateChanged, Event, Id::DisplacementGivenHub, Input0, 0},
    {53, Id::VelocityLamp, StateChanged, Event, Id::VelocityGivenHub, Input0, 0},
    {54, Id::AccelerationLamp, StateChanged, Event, Id::AccelerationGivenHub, Input0, 0},
    {55, Id::VelocityLampsHub, Output0, Event, Id::DisplacementLamp, TurnOff, 1},
    {56, Id::VelocityLampsHub, Output1, Event, Id::AccelerationLamp, TurnOff, 1},
    {57, Id::VelocityLampsHub, Output2, Event, Id::VelocityLamp, TurnOn, 2},
    {58, Id::DisplacementLampsHub, Output0, Event, Id::VelocityLamp, TurnOff, 1},
    {59, Id::DisplacementLampsHub, Output1, Event, Id::AccelerationLamp, TurnOff, 1},
    {60, Id::DisplacementLampsHub, Output2, Event, Id::DisplacementLamp, TurnOn, 2},
    {61, Id::VelocityGivenHub, Output0, Event, Id::DisplacementFromVelocity, Calculate, 0},
    {62, Id::VelocityGivenHub, Output1, Event, Id::VelocityFromVelocity, Calculate, 0},
    {63, Id::VelocityGivenHub, Output2, Event, Id::AccelerationFromVelocity, Calculate, 0},
    {64, Id::DisplacementSelector, Source0, Data, Id::DisplacementFromDisplacement, Value, 0},
    {65, Id::DisplacementSelector, Source1, Data, Id::DisplacementFromVelocity, Value, 0},
    {66, Id::DisplacementSelector, Source2, Data, Id::DisplacementFromAcceleration, Value, 0},
    {67, Id::VelocitySelector, Source0, Data, Id::VelocityFromDisplacement, Value, 0},
    {68, Id::VelocitySelector, Source1, Data, Id::VelocityFromVelocity, Value, 0},
    {69, Id::VelocitySelector, Source2, Data, Id::VelocityFromAcceleration, Value, 0},
    {70, Id::AccelerationSelector, Source0, Data, Id::AccelerationFromDisplacement, Value, 0},
    {71, Id::AccelerationSelector, Source1, Data, Id::AccelerationFromVelocity, Value, 0},
    {72, Id::AccelerationSelector, Source2, Data, Id::AccelerationFromAcceleration, Value, 0},
    {73, Id::AccelerationGivenHub, Output0, Event, Id::DisplacementFromAcceleration, Calculate, 0},
    {74, Id::AccelerationGivenHub, Output1, Event, Id::VelocityFromAcceleration, Calculate, 0},
    {75, Id::AccelerationGivenHub, Output2, Event, Id::AccelerationFromAcceleration, Calculate, 0},
    {76, Id::ModeChangedHub, Output0, Event, Id::ModeReader, Send, 0},
    {77, Id::ModeChangedHub, Output1, Event, Id::DisplacementCase, Test, 0},
    {78, Id::ModeReader, Output, Event, Id::ModeIndexHub, Input0, 0},
    {79, Id::ModeReader, Source, Data, Id::ModeEdit, Value, 0},
    {80, Id::ModeIndexHub, Output0, Event, Id::DisplacementSelector, SelectIndex, 0},
    {81, Id::ModeIndexHub, Output1, Event, Id::VelocitySelector, SelectIndex, 0},
    {82, Id::ModeIndexHub, Output2, Event, Id::AccelerationSelector, SelectIndex, 0},
    {83, Id::ModeIndexHub, Output3, Event, Id::ModeEcho, ShowValue, 0},
    {84, Id::FrequencyChangedHub, Output0, Event, Id::DisplacementGivenHub, Input2, 2},
    {85, Id::FrequencyChangedHub, Output1, Event, Id::VelocityGivenHub, Input2, 2},
    {86, Id::FrequencyChangedHub, Output2, Event, Id::AccelerationGivenHub, Input2, 2},
    {87, Id::AmplitudeChangedHub, Output0, Event, Id::DisplacementGivenHub, Input1, 1},
    {88, Id::AmplitudeChangedHub, Output1, Event, Id::VelocityGivenHub, Input1, 1},
    {89, Id::AmplitudeChangedHub, Output2, Event, Id::AccelerationGivenHub, Input1, 1},
};

consteval bool LinksAreInTableOrder() {
    for (int i = 0; i < LinkCount; ++i) {
        if (Links[i].number != i + 1) return false;
    }
    return true;
}
static_assert(LinksAreInTableOrder());

consteval bool LinkKindsMatchTheirPoints() {
    for (const LinkRow& link : Links) {
        if (link.sourcePoint.kind != link.kind || link.targetPoint.kind != link.kind) return false;
    }
    return true;
}
static_assert(LinkKindsMatchTheirPoints());

}  // namespace vib::form
