#include "elements/routing/do_data.hpp"

namespace vib {

void DoData::Send(TData& data, std::uint16_t) {
    MakeNull(data);
    const TData value = PullValue(data, Source, &Data);
    ScheduleEvent(data, Output, value);
}

}  // namespace vib
