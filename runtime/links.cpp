#include "runtime/links.hpp"

#include <utility>
#include <vector>

namespace vib {

namespace {

using Routine = void (*)(const EventLink& link, TData& data);

void Ignore(const EventLink&, TData&) {}

void LiveEvent(const EventLink& link, TData& data);
void LiveRead(const EventLink& link, TData& data);

Routine eventRoutine = &Ignore;
Routine readRoutine = &Ignore;

void LiveEvent(const EventLink& link, TData& data) {
    // Forwarded events are served here, one iteration per element, so a chain of any length
    // runs at constant stack depth. The link is copied because the record's ForwardLink may
    // be repointed by the very operation we call.
    EventLink current = link;
    while (current.Connected()) {
        current.Method(*current.Target, data, current.Index);
        if (!IsScheduled(data)) return;
        data.Kind &= static_cast<std::uint8_t>(~ScheduledMark);
        // Once the window has started closing, forwarding ends with whatever has run.
        if (data.ForwardLink == nullptr || eventRoutine != &LiveEvent) return;
        current = *data.ForwardLink;
    }
}

void LiveRead(const EventLink& link, TData& data) {
    if (!link.Connected()) return;
    link.Method(*link.Target, data, link.Index);
    // Reads never forward; a mark left by a source must not fire later when the value is
    // passed on as an event.
    data.Kind &= static_cast<std::uint8_t>(~ScheduledMark);
}

std::vector<TInitProc>& InitProcs() {
    static std::vector<TInitProc> procs;
    return procs;
}

DebugTextShower debugTextShower = nullptr;

// The head of a value is taken: the record moves on to the next value of its chain.
void Advance(TData& incoming) {
    if (IsNullValue(incoming)) {
        incoming.Next = nullptr;
    } else if (incoming.Next != nullptr) {
        const TData next = *incoming.Next;
        incoming = next;
    } else {
        incoming.Kind = static_cast<std::uint8_t>(DataKind::Null);
    }
}

TData ReadFresh(const EventLink& link) {
    TData fresh;
    DeliverRead(link, fresh);
    return fresh;
}

}  // namespace

void DeliverEvent(const EventLink& link, TData& data) {
    eventRoutine(link, data);
}
void DeliverRead(const EventLink& link, TData& data) {
    readRoutine(link, data);
}

void EnableDelivery() {
    eventRoutine = &LiveEvent;
    readRoutine = &LiveRead;
}

void DisableDelivery() {
    eventRoutine = &Ignore;
    readRoutine = &Ignore;
}

bool DeliveryEnabled() {
    return eventRoutine == &LiveEvent;
}

void RegisterInitProc(TInitProc proc) {
    InitProcs().push_back(proc);
}

void RunInitProcs() {
    // Taken out first: an entry that registers another must not invalidate the walk.
    std::vector<TInitProc> procs = std::exchange(InitProcs(), {});
    for (const TInitProc& proc : procs) {
        if (proc.Method != nullptr && proc.Target != nullptr) proc.Method(*proc.Target);
    }
}

std::size_t PendingInitProcs() {
    return InitProcs().size();
}

void FireEvent(const EventLink& link, TData& data) {
    DeliverEvent(link, data);
}

void FireEventWithCopy(const EventLink& link, const TData& value) {
    TData copy = value;
    DeliverEvent(link, copy);
}

void FireEmptyEvent(const EventLink& link) {
    TData empty;
    DeliverEvent(link, empty);
}

void ScheduleEvent(TData& record, const EventLink& link, const TData& source) {
    record = source;
    record.Kind |= ScheduledMark;
    record.ForwardLink = &link;
}

void ScheduleInteger(TData& record, const EventLink& link, std::int32_t value) {
    MakeInteger(record, value);
    record.Kind |= ScheduledMark;
    record.ForwardLink = &link;
}

void ScheduleReal(TData& record, const EventLink& link, double value) {
    MakeReal(record, value);
    record.Kind |= ScheduledMark;
    record.ForwardLink = &link;
}

void QueryLink(TData& record, const EventLink& link) {
    if (!link.Connected()) {
        record.Kind = static_cast<std::uint8_t>(DataKind::Unconnected);
        return;
    }
    DeliverRead(link, record);
}

TData PullValue(TData& incoming, const EventLink& link, const TData* defaultValue) {
    if (link.Connected()) {
        TData result = ReadFresh(link);
        result.Next = nullptr;
        if (KindOf(result) != DataKind::Unconnected) return result;
    }
    if (defaultValue != nullptr && !IsNullValue(*defaultValue)) return *defaultValue;
    TData head = incoming;
    head.Next = nullptr;
    Advance(incoming);
    return head;
}

TData TakeFirst(TData& incoming) {
    return PullValue(incoming, EventLink{}, nullptr);
}

std::string PullText(TData& incoming, const EventLink& link, std::string_view defaultText) {
    if (link.Connected()) {
        const TData result = ReadFresh(link);
        if (KindOf(result) != DataKind::Unconnected) return AsText(result);
    }
    if (!defaultText.empty()) return std::string(defaultText);
    if (IsNullValue(incoming)) return {};
    std::string text = AsText(incoming);
    Advance(incoming);
    return text;
}

std::int32_t PullInteger(const EventLink& link) {
    if (!link.Connected()) return 0;
    return AsInteger(ReadFresh(link));
}

const ArrayValue* PullArray(const EventLink& link) {
    if (!link.Connected()) return nullptr;
    const TData result = ReadFresh(link);
    if (KindOf(result) != DataKind::Array) return nullptr;
    return dynamic_cast<const ArrayValue*>(result.Access);
}

const MatrixValue* PullMatrix(const EventLink& link) {
    if (!link.Connected()) return nullptr;
    const TData result = ReadFresh(link);
    if (KindOf(result) != DataKind::Matrix) return nullptr;
    return dynamic_cast<const MatrixValue*>(result.Access);
}

void SetDebugTextShower(DebugTextShower shower) {
    debugTextShower = shower;
}

void ShowDebugText(std::string_view text) {
    if (debugTextShower != nullptr) debugTextShower(text);
}

}  // namespace vib
