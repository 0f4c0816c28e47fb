/*
 * Turns a flat list of element looks into the page's HTML and style text, and hashes them into a
 * fingerprint. WindowHtml walks each top-level form, writes its caption heading and its area, and
 * then calls AppendControl for every element whose chain of parents ends at that form. OpenTag,
 * StyleOf and ClassOf supply the id, class and style of each control's tag. Every text and
 * attribute value goes through AppendEscaped, and font faces go through CssString. Fingerprint
 * hashes the same fields the markup draws on, so a change in any of them changes the hash input.
 */
#include "platform/web/markup.hpp"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace vib::page {

namespace {

// Text and attribute values alike: nothing a control holds can open a tag or end a value.
void AppendEscaped(std::string& out, std::string_view text) {
    // This works byte by byte. UTF-8 sequences pass through unchanged, since none of their bytes
    // equals these five ASCII characters. For example, a&"b" becomes a&amp;&quot;b&quot;.
    for (const char ch : text) {
        switch (ch) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += ch;
        }
    }
}

// The name is written unescaped; every caller here passes a fixed name.
void Attribute(std::string& out, std::string_view name, std::string_view value) {
    out += ' ';
    out += name;
    out += "=\"";
    AppendEscaped(out, value);
    out += '"';
}

std::string Px(int value) {
    return std::to_string(value) + "px";
}

// A font family as a CSS string: quotes and backslashes escaped, line breaks dropped.
std::string CssString(std::string_view text) {
    std::string out = "\"";
    for (const char ch : text) {
        // The backslash goes in before the character it guards, so the face My"Font becomes
        // "My\"Font".
        if (ch == '"' || ch == '\\') out += '\\';
        if (ch != '\n' && ch != '\r') out += ch;
    }
    return out + "\"";
}

// The tag is left open so that callers can add their own attributes and the closing '>'. An empty
// class is left out, but the style is always written.
void OpenTag(std::string& out, const ElementLook& e, std::string_view tag) {
    out += '<';
    out += tag;
    Attribute(out, "id", e.name);
    const std::string classes = ClassOf(e);
    if (!classes.empty()) Attribute(out, "class", classes);
    Attribute(out, "style", StyleOf(e));
}

// Fields become void input elements that carry their text as the value attribute. Buttons and
// statics carry it as escaped content. Painted controls and nested forms become empty canvases.
void AppendControl(std::string& out, const ElementLook& e) {
    switch (e.kind) {
        case ControlKind::Edit:
            OpenTag(out, e, "input");
            out += " type=\"text\" autocomplete=\"off\" spellcheck=\"false\"";
            out += " autocapitalize=\"off\" autocorrect=\"off\"";
            if (e.number) out += " inputmode=\"decimal\"";
            if (!e.labelledBy.empty()) Attribute(out, "aria-labelledby", e.labelledBy);
            if (e.readOnly) out += " readonly";
            if (!e.enabled) out += " disabled";
            Attribute(out, "value", e.text);
            out += '>';
            break;
        case ControlKind::Button:
            OpenTag(out, e, "button");
            out += " type=\"button\"";
            // The attribute is written only for elements that have a pressed state, and false is
            // written out rather than left off.
            if (e.pressed) Attribute(out, "aria-pressed", *e.pressed ? "true" : "false");
            if (!e.enabled) out += " disabled";
            out += '>';
            AppendEscaped(out, e.text);
            out += "</button>";
            break;
        case ControlKind::Static:
            OpenTag(out, e, "span");
            out += '>';
            AppendEscaped(out, e.text);
            out += "</span>";
            break;
        case ControlKind::Painted:
        case ControlKind::Form:  // a form inside a form is not shown
            OpenTag(out, e, "canvas");
            // Sizes are kept at 1 or more, so a box with width 0 or -5 still writes width="1".
            Attribute(out, "width", std::to_string(std::max(1, e.box.Width)));
            Attribute(out, "height", std::to_string(std::max(1, e.box.Height)));
            if (e.decorative) out += " aria-hidden=\"true\"";
            out += "></canvas>";
            break;
    }
}

}  // namespace

std::string CssColor(std::uint32_t color) {
    static constexpr char kHex[] = "0123456789abcdef";
    // Bytes are taken low first as red, green and blue, and the top byte is ignored. For example,
    // 0x00336699 gives #996633.
    const std::uint32_t rgb[] = {color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF};
    std::string out = "#";
    for (const std::uint32_t part : rgb) {
        // Each byte becomes two digits, high nibble first, so 0x0A becomes "0a".
        out += kHex[part >> 4];
        out += kHex[part & 0xF];
    }
    return out;
}

std::string StyleOf(const ElementLook& e) {
    std::string style;
    // The form is placed by the page's layout, so it gets only a size.
    if (e.kind != ControlKind::Form) {
        style += "--x:" + Px(e.box.Left) + ";--y:" + Px(e.box.Top) + ";";
    }
    style += "--w:" + Px(e.box.Width) + ";--h:" + Px(e.box.Height) + ";";
    if (e.kind != ControlKind::Form && e.kind != ControlKind::Painted) {
        // A height of 0 falls back to 11px, and a negative height uses its magnitude, so -13 gives
        // 13px. A weight of 0 or below becomes 400. A given face comes before the fixed fallbacks.
        const int height = e.fontHeight != 0 ? std::abs(e.fontHeight) : 11;
        style += "--font:" + std::to_string(e.fontWeight > 0 ? e.fontWeight : 400) + " " +
                 Px(height) + " " + (e.fontFace.empty() ? "" : CssString(e.fontFace) + ",") +
                 "Tahoma,\"DejaVu Sans\",sans-serif;";
    }
    style += "background-color:";
    // Statics show whatever lies beneath them instead of their own colour.
    style += e.kind == ControlKind::Static ? std::string("transparent") : CssColor(e.color);
    if (!e.visible) style += ";display:none";
    return style;
}

std::string ClassOf(const ElementLook& e) {
    if (e.kind == ControlKind::Form) return "window";
    static constexpr std::string_view kFrames[] = {"", "edge-line", "edge-sunken", "edge-thin"};
    // A frame outside 0 to 3 gets no class, the same as 0.
    std::string classes(e.frame >= 0 && e.frame < 4 ? kFrames[e.frame] : "");
    // For example, a default button with frame 1 gets "edge-line default".
    if (e.kind == ControlKind::Button && e.isDefault) {
        if (!classes.empty()) classes += ' ';
        classes += "default";
    }
    return classes;
}

std::string WindowHtml(std::span<const ElementLook> elements) {
    std::string out;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const ElementLook& form = elements[i];
        // Only forms without a parent open a window section. Nested forms are written by
        // AppendControl as canvases.
        if (form.kind != ControlKind::Form || form.parent >= 0) continue;
        out += "<h1";
        Attribute(out, "id", std::string(form.name) + "Caption");
        out += " class=\"caption\">";
        AppendEscaped(out, form.text);
        out += "</h1><div";
        Attribute(out, "id", form.name);
        Attribute(out, "class", ClassOf(form));
        Attribute(out, "style", StyleOf(form));
        out += '>';
        // Its controls in their order; a control in a control is shown in the form's area.
        for (std::size_t k = 0; k < elements.size(); ++k) {
            // Parents come first: a parent of a later index is none.
            int top = elements[k].parent < static_cast<int>(k) ? elements[k].parent : -1;
            // This climbs to the outermost ancestor and stops at any parent that does not come
            // before its child, so a bad index cannot loop. With parents [-1, 0, 1], element 2
            // goes to 1 and then to 0, the form. The form itself gets -1 and is never written as a
            // control.
            while (top >= 0 && elements[top].parent >= 0 && elements[top].parent < top)
                top = elements[top].parent;
            if (top == static_cast<int>(i)) AppendControl(out, elements[k]);
        }
        out += "</div>";
    }
    return out;
}

std::string Fingerprint(std::span<const ElementLook> elements) {
    // These are the FNV-1a 32-bit offset basis and prime.
    std::uint32_t hash = 2166136261u;
    auto add = [&hash](std::string_view bytes) {
        for (const char ch : bytes) {
            hash ^= static_cast<unsigned char>(ch);
            hash *= 16777619u;
        }
        hash ^= 0xFFu;  // an end mark: "ab" + "c" is not "a" + "bc"
        hash *= 16777619u;
    };
    for (const ElementLook& e : elements) {
        // Flags and the optional become fixed numbers. pressed gives 0 when absent, 1 for false
        // and 2 for true, so absent differs from false.
        const std::int32_t numbers[] = {static_cast<std::int32_t>(e.kind),
                                        e.parent,
                                        e.box.Left,
                                        e.box.Top,
                                        e.box.Width,
                                        e.box.Height,
                                        e.frame,
                                        e.visible,
                                        e.enabled,
                                        e.readOnly,
                                        e.isDefault,
                                        static_cast<std::int32_t>(e.color),
                                        e.fontHeight,
                                        e.fontWeight,
                                        e.number,
                                        e.decorative,
                                        e.pressed ? 1 + *e.pressed : 0};
        for (const std::int32_t n : numbers) {
            // Each number is hashed as its four bytes in memory order, followed by its own end
            // mark.
            add(std::string_view(reinterpret_cast<const char*>(&n), sizeof n));
        }
        // The texts follow the numbers, each with an end mark, so an empty text still changes the
        // hash.
        for (const std::string_view text : {e.name, e.fontFace, e.text, e.labelledBy}) add(text);
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out(8, '0');
    // Digits are filled from the right, lowest nibble last, so 0x0000abcd gives "0000abcd".
    for (int i = 7; i >= 0; --i, hash >>= 4) out[i] = kHex[hash & 0xF];
    return out;
}

}  // namespace vib::page
