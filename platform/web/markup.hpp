// The page's elements as HTML: what platform/web/page.cpp writes for the controls it shows,
// both into the page file when the page is built and at a start whose window differs. Plain
// text in, so that it builds and is tested natively too.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/control.hpp"
#include "platform/control_kinds.hpp"

namespace vib::page {

// One element as the page shows it. Texts are UTF-8.
struct ElementLook {
    ControlKind kind = ControlKind::Painted;
    std::string_view name;  // the element's id
    int parent = -1;        // the index of the parent's element; -1 for the form
    Bounds box;             // in the parent's client area; the form's is its client area
    int frame = 0;          // 0 none, 1 a thin line, 2 sunken, 3 a thin sunken line
    bool visible = true;
    bool enabled = true;
    bool readOnly = false;
    bool isDefault = false;
    std::uint32_t color = 0;  // 0x00BBGGRR
    int fontHeight = 0;       // pixels; negative: the characters' height
    int fontWeight = 400;
    std::string_view fontFace;
    std::string_view text;
    std::string_view labelledBy;  // the id of the element whose text names this one
    bool number = false;          // a field for numbers: the decimal keypad
    bool decorative = false;      // hidden from screen readers
    std::optional<bool> pressed;  // a button that shows whether it is pressed
};

// The style attribute: the desktop places and font as custom properties (--x, --y, --w, --h,
// and --font where there is text), which only the desktop layout uses, and what both layouts
// show (colour, hidden).
std::string StyleOf(const ElementLook& element);
// The class attribute: "window" for the form's area; for a control its frame (edge-line,
// edge-sunken, edge-thin) and "default" for the default button.
std::string ClassOf(const ElementLook& element);
// "#rrggbb" of a 0x00BBGGRR colour.
std::string CssColor(std::uint32_t color);

// The elements in order, each after its parent: the form's caption as the heading
// (<h1 id="NAMECaption" class="caption">), its client area (<div class="window">) and the
// controls in it, in the order given.
std::string WindowHtml(std::span<const ElementLook> elements);
// A short fingerprint of the elements (FNV-1a over what the markup writes of them, 32 bits, in
// hex): a page that holds the markup of elements with this fingerprint needs no other.
std::string Fingerprint(std::span<const ElementLook> elements);

}  // namespace vib::page
