#include "platform/web/page.hpp"

#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/application.hpp"
#include "platform/bitmap.hpp"
#include "platform/canvas.hpp"
#include "platform/constants.hpp"
#include "platform/control.hpp"
#include "platform/control_kinds.hpp"
#include "platform/headless/model.hpp"
#include "platform/web/markup.hpp"
#include "runtime/cp1251.hpp"

// The page's side lives in platform/web/page.js (VibPage); texts cross as UTF-8.
// clang-format off
EM_JS(int, JsConnect, (const char* fingerprint, const char* names), {
    return VibPage.connect(UTF8ToString(fingerprint), UTF8ToString(names)) ? 1 : 0;
});
EM_JS(void, JsWrite, (const char* html, const char* fingerprint, const char* color), {
    VibPage.write(UTF8ToString(html), UTF8ToString(fingerprint), UTF8ToString(color));
});
EM_JS(void, JsLook, (int index, const char* style, const char* classes, int enabled,
                     int readOnly), {
    VibPage.look(index, UTF8ToString(style), UTF8ToString(classes), enabled, readOnly);
});
EM_JS(void, JsText, (int index, const char* text), {
    VibPage.text(index, UTF8ToString(text));
});
EM_JS(void, JsPressed, (int index, int pressed), {
    VibPage.pressed(index, pressed);
});
EM_JS(void, JsSelect, (int index, int start, int end), {
    VibPage.select(index, start, end);
});
EM_JS(void, JsFocus, (int index), {
    VibPage.focus(index);
});
EM_JS(void, JsPaint, (int index, int width, int height, const std::int32_t* ops, int count), {
    VibPage.paint(index, width, height, HEAP32.subarray(ops >> 2, (ops >> 2) + count * 11));
});
EM_JS(void, JsPicture, (int index, int width, int height, const std::uint32_t* pixels), {
    VibPage.picture(index, width, height, HEAPU8.slice(pixels, pixels + width * height * 4));
});
// The program goes on once the user has closed the box, as after a system box.
EM_ASYNC_JS(void, JsBox, (const char* caption, const char* text), {
    await VibPage.showBox(UTF8ToString(caption), UTF8ToString(text));
});
EM_JS(void, JsReady, (), {
    VibPage.ready();
});
EM_JS(int, JsQuery, (char* out, int size), {
    return stringToUTF8(location.search.substring(1), out, size);
});
// clang-format on

namespace vib::page {

namespace {

// What the model's notices have left for the next update of an element.
enum Pending : std::uint8_t {
    kPlace = 1,
    kLook = 2,
    kText = 4,
    kSelection = 8,
    kPaint = 16,
    kEverything = 31,
};

// What the page shows for a control, as far as it has been told.
struct Shown {
    Control* control = nullptr;
    ControlKind kind = ControlKind::Form;
    std::string name;
    Presentation presentation;
    std::uint8_t pending = kEverything;
    Bounds box;
    int frame = 0;
    bool visible = false, enabled = false, readOnly = false, isDefault = false;
    std::uint32_t color = 0;
    FontDesc font;
    std::string text;
    Selection selection{-1, -1};
    bool pressed = false;
};

std::vector<Shown>& Attached() {
    static std::vector<Shown> attached;
    return attached;
}

// The page's elements are the attached controls' from the first update on.
bool connected = false;
// The focus moved in the model, or the page may have let it go (a box was shown).
bool focusPending = true;

Shown* Find(int index) {
    auto& all = Attached();
    return index >= 0 && static_cast<std::size_t>(index) < all.size() ? &all[index] : nullptr;
}

int IndexOf(const Control* control) {
    const auto& all = Attached();
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i].control == control) return static_cast<int>(i);
    }
    return -1;
}

// The edge the control's styles give it: 0 none, 1 a thin line, 2 sunken, 3 a thin sunken line.
int FrameOf(const Control& control) {
    if ((control.ExStyle() & win::WsExClientEdge) != 0) return 2;
    if ((control.ExStyle() & win::WsExStaticEdge) != 0) return 3;
    if ((control.Style() & win::WsBorder) != 0) return 1;
    return 0;
}

std::uint8_t PendingAfter(headless::ControlChange change) {
    using headless::ControlChange;
    switch (change) {
        case ControlChange::Created:
            return kEverything;
        case ControlChange::Text:
            return kText | kSelection;  // a new text puts the caret back too
        case ControlChange::Selection:
            return kSelection;
        case ControlChange::Visible:
        case ControlChange::Enabled:
            return kLook;
        case ControlChange::Style:
            return kLook | kPlace;  // the frame and the form's client area go with the styles
        case ControlChange::Bounds:
            return kPlace;
        case ControlChange::Look:
            return kLook | kPaint;
        case ControlChange::Destroyed:
        case ControlChange::Focus:
            return 0;
    }
    return 0;
}

// Takes the control's place and look into shown; true when they differ from what it held.
bool TakeLook(Shown& shown) {
    const Control& c = *shown.control;
    // The window's area is its client area; its frame and caption bar are the page's own.
    const bool form = shown.kind == ControlKind::Form;
    const TextSize client = c.ClientSize();
    const Bounds box = form ? Bounds{0, 0, client.Width, client.Height} : c.GetBounds();
    const int frame = form ? 0 : FrameOf(c);
    const bool readOnly = (c.Style() & win::EsReadOnly) != 0;
    const bool isDefault = (c.Style() & win::BsDefPushButton) != 0;
    const std::uint32_t color = ResolveColor(c.Color());
    FontDesc font = c.SystemFont();
    font.Face = Cp1251ToUtf8(font.Face);
    if (box == shown.box && frame == shown.frame && c.Visible() == shown.visible &&
        c.Enabled() == shown.enabled && readOnly == shown.readOnly &&
        isDefault == shown.isDefault && color == shown.color && font == shown.font) {
        return false;
    }
    shown.box = box;
    shown.frame = frame;
    shown.visible = c.Visible();
    shown.enabled = c.Enabled();
    shown.readOnly = readOnly;
    shown.isDefault = isDefault;
    shown.color = color;
    shown.font = std::move(font);
    return true;
}

ElementLook LookOf(const Shown& shown) {
    ElementLook look;
    look.kind = shown.kind;
    look.name = shown.name;
    look.parent = IndexOf(shown.control->Parent());
    look.box = shown.box;
    look.frame = shown.frame;
    look.visible = shown.visible;
    look.enabled = shown.enabled;
    look.readOnly = shown.readOnly;
    look.isDefault = shown.isDefault;
    look.color = shown.color;
    look.fontHeight = shown.font.Height;
    look.fontWeight = shown.font.Weight;
    look.fontFace = shown.font.Face;
    look.text = shown.text;
    look.labelledBy = shown.presentation.labelledBy;
    look.number = shown.presentation.number;
    look.decorative = shown.presentation.decorative;
    if (shown.presentation.pressed) look.pressed = shown.pressed;
    return look;
}

// The first update: the page's elements become the controls'. The page file carries the
// markup of a fresh window; when the window now is another (the information switch shows
// none), the page writes this one's markup in its place.
void Connect() {
    connected = true;
    auto& all = Attached();
    std::vector<ElementLook> looks;
    std::vector<int> lookOf(all.size(), -1);  // an element's place among the looks
    std::string names;
    std::string color;
    for (std::size_t i = 0; i < all.size(); ++i) {
        Shown& shown = all[i];
        if (shown.control->Exists()) {
            TakeLook(shown);
            shown.text = Cp1251ToUtf8(shown.control->Text());
            if (shown.presentation.pressed) shown.pressed = shown.presentation.pressed();
            // Shown by the markup; a selection and a picture are not.
            shown.pending &= kSelection | kPaint;
            ElementLook look = LookOf(shown);
            look.parent = look.parent >= 0 ? lookOf[look.parent] : -1;
            lookOf[i] = static_cast<int>(looks.size());
            looks.push_back(look);
            if (shown.kind == ControlKind::Form && color.empty()) color = CssColor(shown.color);
        }
        names += shown.name;
        names += '\n';
    }
    const std::string fingerprint = Fingerprint(looks);
    if (JsConnect(fingerprint.c_str(), names.c_str()) != 0) return;
    JsWrite(WindowHtml(looks).c_str(), fingerprint.c_str(), color.c_str());
    JsConnect(fingerprint.c_str(), names.c_str());
}

void ShowPaint(int index, Shown& shown, std::span<const CanvasOp> ops) {
    // Each operation as 11 numbers: kind, box, from, to, colour, pen width, shape.
    std::vector<std::int32_t> flat;
    flat.reserve(ops.size() * 11);
    for (const CanvasOp& op : ops) {
        const std::int32_t row[] = {static_cast<std::int32_t>(op.Kind),
                                    op.Box.Left,
                                    op.Box.Top,
                                    op.Box.Right,
                                    op.Box.Bottom,
                                    op.From.X,
                                    op.From.Y,
                                    op.To.X,
                                    op.To.Y,
                                    static_cast<std::int32_t>(op.Color),
                                    op.PenWidth * 2 + static_cast<std::int32_t>(op.Shape)};
        flat.insert(flat.end(), std::begin(row), std::end(row));
    }
    const TextSize client = shown.control->ClientSize();
    JsPaint(index, client.Width, client.Height, flat.data(), static_cast<int>(ops.size()));
}

// Brings what the notices have touched in the element in line with the control; what has
// not changed since it was last shown stays off the page.
void UpdateOne(int index, Shown& shown) {
    Control& c = *shown.control;
    if (!c.Exists()) return;
    if (shown.presentation.pressed) {
        const bool pressed = shown.presentation.pressed();
        if (pressed != shown.pressed) {
            shown.pressed = pressed;
            JsPressed(index, pressed);
        }
    }
    const std::uint8_t pending = std::exchange(shown.pending, std::uint8_t{0});
    if (pending == 0) return;
    if ((pending & (kPlace | kLook)) != 0 && TakeLook(shown)) {
        const ElementLook look = LookOf(shown);
        JsLook(index, StyleOf(look).c_str(), ClassOf(look).c_str(), shown.enabled, shown.readOnly);
    }
    bool textChanged = false;
    if ((pending & kText) != 0) {
        std::string text = Cp1251ToUtf8(c.Text());
        textChanged = text != shown.text;
        if (textChanged) {
            JsText(index, text.c_str());
            shown.text = std::move(text);
        }
    }
    // A field's selection shows only while it has the focus, and setting it lays the page out
    // at once: the others keep theirs for when they get the focus.
    if ((pending & kSelection) != 0 && shown.kind == ControlKind::Edit) {
        if (!c.Focused()) {
            shown.pending |= kSelection;
        } else {
            const Selection sel = static_cast<EditControl&>(c).GetSelection();
            if (textChanged || sel != shown.selection) {
                shown.selection = sel;
                JsSelect(index, sel.Start, sel.End);
            }
        }
    }
    // The paint reaches the page through the observer.
    if ((pending & kPaint) != 0 && shown.kind == ControlKind::Painted) c.PaintNow();
}

int AnswerBox(const MessageBoxRequest& request) {
    Update();
    JsBox(Cp1251ToUtf8(request.Caption).c_str(), Cp1251ToUtf8(request.Text).c_str());
    focusPending = true;  // the box had it; the owner's focus goes back
    Update();
    return win::IdOk;
}

// The page follows the model by its notices: each marks what an element has to show again,
// and Update() shows it once the input that caused it has been handled.
class PageObserver final : public headless::ModelObserver {
  public:
    void ControlChanged(Control& control, headless::ControlChange change) override {
        if (change == headless::ControlChange::Focus) {
            focusPending = true;
            return;
        }
        if (Shown* shown = Find(IndexOf(&control))) shown->pending |= PendingAfter(change);
    }
    void ControlPainted(Control& control, std::span<const CanvasOp> ops) override {
        const int index = IndexOf(&control);
        Shown* shown = Find(index);
        if (shown == nullptr || shown->kind != ControlKind::Painted) return;
        // Before the page has its elements, the paint waits for the first update.
        if (connected) {
            ShowPaint(index, *shown, ops);
        } else {
            shown->pending |= kPaint;
        }
    }
    std::optional<int> ShowMessageBox(const MessageBoxRequest& request) override {
        return AnswerBox(request);
    }
};

Control* Target(int index) {
    Shown* shown = Find(index);
    return shown != nullptr && shown->control->Exists() ? shown->control : nullptr;
}

// A selection the field kept for when it gets the focus gives way to the page's own.
void DropSelection(int index) {
    if (Shown* shown = Find(index)) shown->pending &= static_cast<std::uint8_t>(~kSelection);
}

// The focused element last: a new text in it lays the page out, once the others have theirs.
void UpdateAll() {
    if (!connected) Connect();
    auto& all = Attached();
    const int focused = IndexOf(Control::FocusedControl());
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (static_cast<int>(i) != focused) UpdateOne(static_cast<int>(i), all[i]);
    }
    if (Shown* shown = Find(focused)) UpdateOne(focused, *shown);
}

}  // namespace

void Attach(Control& control, std::string_view name, Presentation presentation) {
    Shown shown;
    shown.control = &control;
    shown.kind = control.GetKind();
    shown.name = name;
    shown.presentation = std::move(presentation);
    Attached().push_back(std::move(shown));
}

void SetPicture(Control& control, const Bitmap& picture) {
    const int index = IndexOf(&control);
    if (index < 0 || picture.IsEmpty()) return;
    // A plain loop into a vector of its final size: it runs once, before the module is
    // optimised.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(picture.Width()) *
                                      static_cast<std::size_t>(picture.Height()));
    std::uint32_t* out = pixels.data();
    for (int y = 0; y < picture.Height(); ++y) {
        // 0xAABBGGRR in memory is the page's R, G, B, A byte order.
        for (int x = 0; x < picture.Width(); ++x) *out++ = picture.Pixel(x, y) | 0xFF000000u;
    }
    JsPicture(index, picture.Width(), picture.Height(), pixels.data());
}

void FollowModel() {
    static PageObserver observer;
    headless::SetModelObserver(&observer);
}

void Update() {
    UpdateAll();
    if (std::exchange(focusPending, false)) JsFocus(IndexOf(Control::FocusedControl()));
}

void MarkReady() {
    UpdateAll();
    JsReady();
    // Focusing lays the page out at once; the browser would do so for its first frame anyway.
    focusPending = false;
    JsFocus(IndexOf(Control::FocusedControl()));
}

std::string CommandLineFromAddress(std::string_view program) {
    char query[256] = {};
    JsQuery(query, sizeof query);
    std::string line = "\"" + std::string(program) + "\"";
    if (std::string_view(query) == "ih") line += " /ih";
    return line;
}

}  // namespace vib::page

// What the page hands over from the user; each call ends with the page brought up to date.
extern "C" {

// The page's own caret and selection in a field, before a key acts on them.
EMSCRIPTEN_KEEPALIVE void vib_page_select(int index, int start, int end) {
    vib::Control* c = vib::page::Target(index);
    if (c != nullptr && c->GetKind() == vib::ControlKind::Edit)
        static_cast<vib::EditControl*>(c)->SetSelection(start, end);
}

// The user put the focus in an element: where they put the caret is the page's to tell.
EMSCRIPTEN_KEEPALIVE void vib_page_focus(int index) {
    if (vib::Control* c = vib::page::Target(index)) {
        vib::page::DropSelection(index);
        c->Focus();
    }
    vib::page::Update();
}

EMSCRIPTEN_KEEPALIVE void vib_page_key(int index, int key, int shift) {
    if (vib::Control* c = vib::page::Target(index)) {
        c->Focus();
        c->PressKey(static_cast<std::uint16_t>(key), shift != 0);
    }
    vib::Application::Instance().ProcessMessages();
    vib::page::Update();
}

// Typed text, one character per UTF-16 unit as the system's keyboard delivers it; a
// character without a byte in the program's code page arrives as "?".
EMSCRIPTEN_KEEPALIVE void vib_page_type(int index, const char* utf8) {
    if (vib::Control* c = vib::page::Target(index)) {
        const std::string_view text = utf8;
        for (std::size_t at = 0; at < text.size() && c->Exists();) {
            const auto d = vib::cp1251_detail::DecodeUtf8(text, at);
            at += d.Length;
            if (d.Valid && d.CodePoint < 0x10000) {
                c->TypeText(std::string(1, vib::UnitToCp1251(static_cast<char16_t>(d.CodePoint))));
            } else {
                c->TypeText(std::string(d.Valid ? 2 : 1, vib::kNoCp1251Byte));  // a pair: two
            }
        }
    }
    vib::Application::Instance().ProcessMessages();
    vib::page::Update();
}

EMSCRIPTEN_KEEPALIVE void vib_page_paste(int index, const char* utf8) {
    if (vib::Control* c = vib::page::Target(index)) {
        vib::SetClipboardText(vib::Utf8ToCp1251(utf8));
        c->Send(vib::win::WmPaste);
        vib::SetClipboardText("");
    }
    vib::Application::Instance().ProcessMessages();
    vib::page::Update();
}

EMSCRIPTEN_KEEPALIVE void vib_page_click(int index) {
    if (vib::Control* c = vib::page::Target(index)) c->Click();
    vib::Application::Instance().ProcessMessages();
    vib::page::Update();
}

}  // extern "C"
