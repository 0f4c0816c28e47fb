// Compares the head of the incoming value with CaseValue and branches.
#pragma once

#include <cstdint>

#include "runtime/links.hpp"

namespace vib {

class Case : public Element {
  public:
    // Matched fires with MatchData; NotMatched passes the value on as it arrived, so cases
    // linked NotMatched to Test try their values in turn.
    void Test(TData& data, std::uint16_t index);

    TData MatchData;
    TData CaseValue;
    EventLink Matched;
    EventLink NotMatched;
};

}  // namespace vib
