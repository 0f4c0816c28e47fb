// On Send, fetches a value and passes it on through Output.
#pragma once

#include <cstdint>

#include "runtime/links.hpp"

namespace vib {

class DoData : public Element {
  public:
    // The incoming value is dropped; Output fires with Source's answer, or Data when Source
    // is not connected or answers Unconnected (a Null answer is sent as it came).
    void Send(TData& data, std::uint16_t index);

    TData Data;
    EventLink Source;  // data link
    EventLink Output;
};

}  // namespace vib
