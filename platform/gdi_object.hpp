// Ownership of one drawing object of the system (a pen, brush, region, font or bitmap): it
// is deleted together with its owner. Headless builds never hold one.
#pragma once

#include <memory>

namespace vib {

struct GdiDeleter {
    void operator()(void* object) const;  // win32: DeleteObject
};

using GdiObject = std::unique_ptr<void, GdiDeleter>;

// One use of a drawing object that is shared (win32: pens, brushes and fonts asked for with
// the same description are one object while in use); the last use to end deletes it.
struct SharedGdiRelease {
    void operator()(void* object) const;
};

using SharedGdiObject = std::unique_ptr<void, SharedGdiRelease>;

}  // namespace vib
