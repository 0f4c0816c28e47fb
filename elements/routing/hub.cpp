#include "elements/routing/hub.hpp"

#include <cstddef>

namespace vib {

void Hub::SetOutputCount(std::uint16_t count) {
    Output.resize(count);
    OutputCount = count;
}

void Hub::Input(TData& data, std::uint16_t) {
    // Each output runs to its end, scheduled events included, before the next one starts,
    // and each gets a fresh copy so an earlier target cannot change what a later one sees.
    for (std::size_t k = 0; k < OutputCount && k < Output.size(); ++k) {
        FireEventWithCopy(Output[k], data);
    }
}

}  // namespace vib
