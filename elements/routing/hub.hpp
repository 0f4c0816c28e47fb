// Fans one event out to its outputs, in order, each with the value as it arrived.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/links.hpp"

namespace vib {

class Hub : public Element {
  public:
    // Resizes Output (new entries not connected) and sets OutputCount.
    void SetOutputCount(std::uint16_t count);

    // Every input of the hub is this one operation: MakeLink<&Hub::Input>(hub, k).
    void Input(TData& data, std::uint16_t index);

    std::uint8_t InputCount = 0;    // stored for the form; all inputs behave alike
    std::uint16_t OutputCount = 0;  // outputs an input fires
    std::vector<EventLink> Output;  // Output[0] is Output0, and so on
};

}  // namespace vib
