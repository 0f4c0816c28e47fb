// Names for the points of the element kinds, so that the link table of the form can say
// "Changed" or "Output2" and each name still resolves to the member it stands for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "elements/mathparse/math_parse.hpp"
#include "elements/routing/case.hpp"
#include "elements/routing/do_data.hpp"
#include "elements/routing/get_index_data.hpp"
#include "elements/routing/hub.hpp"
#include "elements/visual/button.hpp"
#include "elements/visual/edit.hpp"
#include "elements/visual/led.hpp"
#include "runtime/links.hpp"

namespace vib::form {

// An event link is fired by its source into an input of the target; a data link is read by
// its source from a data source of the target. Both are the same record and an input and a
// data source take the same arguments, so each point carries its kind, and the form's tables
// check at compile time that a link joins two points of its own kind.
enum LinkKind : std::uint8_t { Event, Data };

// An event or data link held by the source element; null when the element has no such point.
struct SourcePoint {
    std::string_view name;
    LinkKind kind;
    EventLink* (*find)(Element& source);
};

// An input (Event) or data source (Data) of the target element; false when the element has no
// such point.
struct TargetPoint {
    std::string_view name;
    LinkKind kind;
    bool (*make)(Element& target, std::uint16_t index, EventLink& link);
};

namespace detail {

template <class E, class T>
E ClassOfMember(T E::*);

template <auto Field>
using FieldClass = decltype(ClassOfMember(Field));

// A single link member: &Edit::Changed.
template <auto Field>
EventLink* FieldOf(Element& element) {
    auto* owner = dynamic_cast<FieldClass<Field>*>(&element);
    return owner != nullptr ? &(owner->*Field) : nullptr;
}

// Entry K of a list of links: &Hub::Output, 2 is Output2.
template <auto List, std::size_t K>
EventLink* ItemOf(Element& element) {
    auto* owner = dynamic_cast<FieldClass<List>*>(&element);
    if (owner == nullptr || (owner->*List).size() <= K) return nullptr;
    return &(owner->*List)[K];
}

// Argument K of an evaluator, counted from 1 as in its formula.
template <int K>
EventLink* ArgumentOf(Element& element) {
    auto* owner = dynamic_cast<MathParse*>(&element);
    if (owner == nullptr || owner->ArgumentCount() < K) return nullptr;
    return &owner->Argument(K);
}

// The first of the member operations whose class the target has.
template <auto... Operations>
bool LinkTo(Element& target, std::uint16_t index, EventLink& link) {
    return ([&] {
        auto* owner = dynamic_cast<ElementOf<Operations>*>(&target);
        if (owner == nullptr) return false;
        link = MakeLink<Operations>(*owner, index);
        return true;
    }() || ...);
}

}  // namespace detail

template <auto Field>
inline constexpr SourcePoint Single(std::string_view name, LinkKind kind) {
    return {name, kind, &detail::FieldOf<Field>};
}
template <auto List, std::size_t K>
inline constexpr SourcePoint Entry(std::string_view name, LinkKind kind) {
    return {name, kind, &detail::ItemOf<List, K>};
}
template <auto... Operations>
inline constexpr TargetPoint Operation(std::string_view name, LinkKind kind) {
    return {name, kind, &detail::LinkTo<Operations...>};
}

// Source points.
inline constexpr SourcePoint Changed = Single<&Edit::Changed>("Changed", Event);
inline constexpr SourcePoint ValueSource = Single<&Edit::ValueSource>("ValueSource", Data);
inline constexpr SourcePoint Result = Single<&MathParse::Result>("Result", Event);
inline constexpr SourcePoint Argument1 = {"Argument1", Data, &detail::ArgumentOf<1>};
inline constexpr SourcePoint Argument2 = {"Argument2", Data, &detail::ArgumentOf<2>};
inline constexpr SourcePoint Output0 = Entry<&Hub::Output, 0>("Output0", Event);
inline constexpr SourcePoint Output1 = Entry<&Hub::Output, 1>("Output1", Event);
inline constexpr SourcePoint Output2 = Entry<&Hub::Output, 2>("Output2", Event);
inline constexpr SourcePoint Output3 = Entry<&Hub::Output, 3>("Output3", Event);
inline constexpr SourcePoint Clicked = Single<&Button::Clicked>("Clicked", Event);
inline constexpr SourcePoint Matched = Single<&Case::Matched>("Matched", Event);
inline constexpr SourcePoint NotMatched = Single<&Case::NotMatched>("NotMatched", Event);
inline constexpr SourcePoint StateChanged = Single<&LED::StateChanged>("StateChanged", Event);
inline constexpr SourcePoint Source0 = Entry<&GetIndexData::Source, 0>("Source0", Data);
inline constexpr SourcePoint Source1 = Entry<&GetIndexData::Source, 1>("Source1", Data);
inline constexpr SourcePoint Source2 = Entry<&GetIndexData::Source, 2>("Source2", Data);
inline constexpr SourcePoint Output = Single<&DoData::Output>("Output", Event);
inline constexpr SourcePoint Source = Single<&DoData::Source>("Source", Data);

// Target points. A hub's inputs are one operation told apart by the link index.
inline constexpr TargetPoint Input0 = Operation<&Hub::Input>("Input0", Event);
inline constexpr TargetPoint Input1 = Operation<&Hub::Input>("Input1", Event);
inline constexpr TargetPoint Input2 = Operation<&Hub::Input>("Input2", Event);
inline constexpr TargetPoint ShowValue = Operation<&Edit::ShowValue>("ShowValue", Event);
inline constexpr TargetPoint Value = Operation<&Edit::Value, &MathParse::Value>("Value", Data);
inline constexpr TargetPoint Selected = Operation<&GetIndexData::Selected>("Selected", Data);
inline constexpr TargetPoint SelectIndex =
    Operation<&GetIndexData::SelectIndex>("SelectIndex", Event);
inline constexpr TargetPoint Calculate = Operation<&MathParse::Calculate>("Calculate", Event);
inline constexpr TargetPoint TurnOn = Operation<&LED::TurnOn>("TurnOn", Event);
inline constexpr TargetPoint TurnOff = Operation<&LED::TurnOff>("TurnOff", Event);
inline constexpr TargetPoint Test = Operation<&Case::Test>("Test", Event);
inline constexpr TargetPoint Send = Operation<&DoData::Send>("Send", Event);

}  // namespace vib::form
