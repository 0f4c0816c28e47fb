// Created by the form but never linked to; it has no settings and no operations.
#pragma once

#include "runtime/links.hpp"

namespace vib {

class EventFromData : public Element {
  public:
    ~EventFromData() override;

    TData Value;
};

}  // namespace vib
