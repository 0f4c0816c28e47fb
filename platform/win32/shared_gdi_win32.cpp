// The pool behind the shared drawing objects: each entry is one object and the number of
// its uses; the object is deleted when the count comes back to zero, so the pool holds only
// what is on screen.
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include "platform/win32/gdi.hpp"
#include "platform/win32/text.hpp"

namespace vib {

namespace {

struct Description {
    DWORD Type = 0;  // OBJ_PEN, OBJ_BRUSH or OBJ_FONT
    int Width = 0;
    COLORREF Rgb = 0;
    LOGFONTW Font{};

    bool operator==(const Description& other) const {
        return Type == other.Type && Width == other.Width && Rgb == other.Rgb &&
               std::memcmp(&Font, &other.Font, sizeof(Font)) == 0;
    }
};

struct Entry {
    Description Key;
    HGDIOBJ Object;
    int Uses;
};

std::vector<Entry>& Pool() {
    static std::vector<Entry> pool;
    return pool;
}

SharedGdiObject Use(const Description& key) {
    std::vector<Entry>& pool = Pool();
    const auto found =
        std::find_if(pool.begin(), pool.end(), [&](const Entry& e) { return e.Key == key; });
    if (found != pool.end()) {
        ++found->Uses;
        return SharedGdiObject(found->Object);
    }
    HGDIOBJ made = nullptr;
    switch (key.Type) {
        case OBJ_PEN:
            made = CreatePen(PS_SOLID, key.Width, key.Rgb);
            break;
        case OBJ_BRUSH:
            made = CreateSolidBrush(key.Rgb);
            break;
        default:
            made = CreateFontIndirectW(&key.Font);
            break;
    }
    if (made == nullptr) return nullptr;
    pool.push_back({key, made, 1});
    return SharedGdiObject(made);
}

}  // namespace

void SharedGdiRelease::operator()(void* object) const {
    std::vector<Entry>& pool = Pool();
    const auto found =
        std::find_if(pool.begin(), pool.end(), [&](const Entry& e) { return e.Object == object; });
    if (found == pool.end()) return;
    if (--found->Uses > 0) return;
    DeleteObject(found->Object);
    pool.erase(found);
}

namespace gdi {

SharedGdiObject SharedPen(int width, COLORREF rgb) {
    Description key;
    key.Type = OBJ_PEN;
    key.Width = width;
    key.Rgb = rgb;
    return Use(key);
}

SharedGdiObject SharedBrush(COLORREF rgb) {
    Description key;
    key.Type = OBJ_BRUSH;
    key.Rgb = rgb;
    return Use(key);
}

LOGFONTW LogFontOf(const FontDesc& desc) {
    LOGFONTW log{};
    log.lfHeight = desc.Height;
    log.lfWeight = desc.Weight;
    log.lfItalic = desc.Italic ? 1 : 0;
    log.lfUnderline = desc.Underline ? 1 : 0;
    log.lfStrikeOut = desc.StrikeOut ? 1 : 0;
    log.lfCharSet = desc.Charset;
    win32::Wide(desc.Face).copy(log.lfFaceName, std::size(log.lfFaceName) - 1);
    return log;
}

SharedGdiObject SharedFont(const LOGFONTW& log) {
    Description key;
    key.Type = OBJ_FONT;
    key.Font = log;
    return Use(key);
}

}  // namespace gdi
}  // namespace vib
