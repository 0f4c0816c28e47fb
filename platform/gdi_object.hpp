// Ownership of one drawing object of the system (a pen, brush, region, font or bitmap): it
// is deleted together with its owner. Headless builds never hold one.
#pragma once

#include <memory>

namespace vib {

struct GdiDeleter {
    void operator()(void* object) const;  // win32: DeleteObject
};

using GdiObject = std::unique_ptr<void, GdiDeleter>;

}  // namespace vib
