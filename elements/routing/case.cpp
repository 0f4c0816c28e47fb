#include "elements/routing/case.hpp"

namespace vib {

void Case::Test(TData& data, std::uint16_t) {
    TData arrived = data;
    const TData head = TakeFirst(data);
    // The head decides the kind of comparison: a text "01" only matches a text "01".
    if (ValuesEqual(head, CaseValue)) {
        FireEventWithCopy(Matched, MatchData);
    } else {
        FireEvent(NotMatched, arrived);
    }
}

}  // namespace vib
