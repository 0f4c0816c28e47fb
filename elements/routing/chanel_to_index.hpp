// Created and set up by the form but never linked to; it has no operations.
#pragma once

#include <cstdint>

#include "runtime/links.hpp"

namespace vib {

class ChanelToIndex : public Element {
  public:
    ~ChanelToIndex() override;

    TData Value;
    std::int32_t Count = 0;
};

}  // namespace vib
