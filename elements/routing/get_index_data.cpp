#include "elements/routing/get_index_data.hpp"

#include <cstddef>

namespace vib {

void GetIndexData::SetCount(std::uint16_t count) {
    Count = count;
    Source.resize(count);
    CurrentIndex = -1;
}

void GetIndexData::SelectIndex(TData& data, std::uint16_t) {
    const std::int32_t requested = AsInteger(data);
    CurrentIndex = requested >= 0 && requested < Count ? requested : -1;
    ScheduleInteger(data, IndexSelected, requested);
}

void GetIndexData::Selected(TData& data, std::uint16_t) {
    // A fresh element selects 0 before it has any source; reading it must not run past the
    // list, so anything outside the list reads as no selection.
    if (CurrentIndex < 0 || static_cast<std::size_t>(CurrentIndex) >= Source.size()) {
        MakeNull(data);
        return;
    }
    QueryLink(data, Source[static_cast<std::size_t>(CurrentIndex)]);
}

}  // namespace vib
