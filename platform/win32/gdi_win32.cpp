#include <windows.h>

#include "platform/gdi_object.hpp"

namespace vib {

void GdiDeleter::operator()(void* object) const {
    DeleteObject(static_cast<HGDIOBJ>(object));
}

}  // namespace vib
