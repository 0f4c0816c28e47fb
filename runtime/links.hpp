// Elements, links and the delivery of events and reads between them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/data.hpp"

namespace vib {

// Base of every element: the form owns elements through this type.
class Element {
  public:
    Element() = default;
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;
    virtual ~Element() = default;
};

// An input or data source: called with the target element, the caller's record and the link index.
using Operation = void (*)(Element& target, TData& data, std::uint16_t index);

struct EventLink {
    Operation Method = nullptr;
    Element* Target = nullptr;
    std::uint16_t Index = 0;

    bool Connected() const { return Method != nullptr; }
};

namespace detail {
template <class E>
E ClassOf(void (E::*)(TData&, std::uint16_t));

template <auto Member>
void Thunk(Element& target, TData& data, std::uint16_t index) {
    using E = decltype(ClassOf(Member));
    (static_cast<E&>(target).*Member)(data, index);
}
}  // namespace detail

template <auto Member>
using ElementOf = decltype(detail::ClassOf(Member));

// MakeLink<&Hub::Input>(hub, 1): a link to a member operation of an element.
template <auto Member>
EventLink MakeLink(ElementOf<Member>& target, std::uint16_t index) {
    return EventLink{&detail::Thunk<Member>, &target, index};
}

// Delivery. Both routines are the do-nothing form until EnableDelivery.
void DeliverEvent(const EventLink& link, TData& data);  // the live event routine
void DeliverRead(const EventLink& link, TData& data);   // the live data routine
void EnableDelivery();
void DisableDelivery();
bool DeliveryEnabled();

// Start-up list.
struct TInitProc {
    void (*Method)(Element& target) = nullptr;
    Element* Target = nullptr;
};
void RegisterInitProc(TInitProc proc);
void RunInitProcs();
std::size_t PendingInitProcs();

// Firing.
void FireEvent(const EventLink& link, TData& data);
void FireEventWithCopy(const EventLink& link, const TData& value);
void FireEmptyEvent(const EventLink& link);

// Scheduling: the delivery loop fires the scheduled link after the operation returns.
void ScheduleEvent(TData& record, const EventLink& link, const TData& source);
void ScheduleInteger(TData& record, const EventLink& link, std::int32_t value);
void ScheduleReal(TData& record, const EventLink& link, double value);
// The record keeps a reference to the link until the loop fires it: a temporary would dangle.
void ScheduleEvent(TData&, const EventLink&&, const TData&) = delete;
void ScheduleInteger(TData&, const EventLink&&, std::int32_t) = delete;
void ScheduleReal(TData&, const EventLink&&, double) = delete;

// Reading.
void QueryLink(TData& record, const EventLink& link);
TData PullValue(TData& incoming, const EventLink& link, const TData* defaultValue);
TData TakeFirst(TData& incoming);
std::string PullText(TData& incoming, const EventLink& link, std::string_view defaultText);
std::int32_t PullInteger(const EventLink& link);
const ArrayValue* PullArray(const EventLink& link);
const MatrixValue* PullMatrix(const EventLink& link);

// Reporting. The message box itself belongs to the window layer, which installs a shower;
// without one the text is dropped (the program always installs one before delivery starts).
using DebugTextShower = void (*)(std::string_view text);
void SetDebugTextShower(DebugTextShower shower);
void ShowDebugText(std::string_view text);

}  // namespace vib
