// Answers reads with the value of the data source chosen by the last SelectIndex.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/links.hpp"

namespace vib {

class GetIndexData : public Element {
  public:
    // Resizes Source (new entries not connected) and forgets the selection.
    void SetCount(std::uint16_t count);

    // Selects AsInteger of the value when it is in range, none otherwise; IndexSelected then
    // fires with the requested number either way.
    void SelectIndex(TData& data, std::uint16_t index);

    // Data source: the selected source's value, Unconnected when it has no link, Null when
    // nothing is selected.
    void Selected(TData& data, std::uint16_t index);

    std::int32_t CurrentIndex = 0;  // -1 for none
    std::uint16_t Count = 0;
    EventLink IndexSelected;
    std::vector<EventLink> Source;  // Source[0] is Source0, and so on
};

}  // namespace vib
