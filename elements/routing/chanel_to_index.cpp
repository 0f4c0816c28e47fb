#include "elements/routing/chanel_to_index.hpp"

namespace vib {

ChanelToIndex::~ChanelToIndex() = default;

}  // namespace vib
