#include "elements/routing/event_from_data.hpp"

namespace vib {

EventFromData::~EventFromData() = default;

}  // namespace vib
