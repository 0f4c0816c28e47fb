#include "platform/web/page.hpp"

#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "platform/application.hpp"
#include "platform/bitmap.hpp"
#include "platform/canvas.hpp"
#include "platform/constants.hpp"
#include "platform/control.hpp"
#include "platform/control_kinds.hpp"
#include "platform/headless/model.hpp"
#include "runtime/cp1251.hpp"

// The page's side lives in platform/web/page.js (VibPage); texts cross as UTF-8.
// clang-format off
EM_JS(void, JsCreate, (int index, int parent, int kind, const char* name), {
    VibPage.create(index, parent, kind, UTF8ToString(name));
});
EM_JS(void, JsPlace, (int index, int left, int top, int width, int height, int frame), {
    VibPage.place(index, left, top, width, height, frame);
});
EM_JS(void, JsLook, (int index, int visible, int enabled, int readOnly, int isDefault,
                     int color, int fontHeight, int fontWeight, const char* face), {
    VibPage.look(index, visible, enabled, readOnly, isDefault, color, fontHeight, fontWeight,
                 UTF8ToString(face));
});
EM_JS(void, JsText, (int index, const char* text), {
    VibPage.text(index, UTF8ToString(text));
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
EM_JS(void, JsShowBox, (const char* caption, const char* text), {
    VibPage.showBox(UTF8ToString(caption), UTF8ToString(text));
});
EM_JS(int, JsBoxOpen, (), {
    return VibPage.boxOpen() ? 1 : 0;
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
    std::uint8_t pending = kEverything;
    bool hasState = false;
    Bounds box;
    int frame = 0;
    bool visible = false, enabled = false, readOnly = false, isDefault = false;
    std::uint32_t color = 0;
    FontDesc font;
    std::string text;
    Selection selection;
    std::optional<Bitmap> picture;
};

std::vector<Shown>& Attached() {
    static std::vector<Shown> attached;
    return attached;
}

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
    const std::uint8_t pending = std::exchange(shown.pending, std::uint8_t{0});
    Control& c = *shown.control;
    if (pending == 0 || !c.Exists()) return;
    const bool first = !shown.hasState;
    shown.hasState = true;
    if ((pending & kPlace) != 0) {
        // The window's area is its client area: the page adds no frame and no caption bar.
        const TextSize client = c.ClientSize();
        const bool form = shown.kind == ControlKind::Form;
        const Bounds box = form ? Bounds{0, 0, client.Width, client.Height} : c.GetBounds();
        const int frame = form ? 0 : FrameOf(c);
        if (first || box != shown.box || frame != shown.frame) {
            shown.box = box;
            shown.frame = frame;
            JsPlace(index, box.Left, box.Top, box.Width, box.Height, frame);
        }
    }
    if ((pending & kLook) != 0) {
        const bool readOnly = (c.Style() & win::EsReadOnly) != 0;
        const bool isDefault = (c.Style() & win::BsDefPushButton) != 0;
        const std::uint32_t color = ResolveColor(c.Color());
        const FontDesc font = c.SystemFont();
        if (first || c.Visible() != shown.visible || c.Enabled() != shown.enabled ||
            readOnly != shown.readOnly || isDefault != shown.isDefault || color != shown.color ||
            !(font == shown.font)) {
            shown.visible = c.Visible();
            shown.enabled = c.Enabled();
            shown.readOnly = readOnly;
            shown.isDefault = isDefault;
            shown.color = color;
            shown.font = font;
            JsLook(index, shown.visible, shown.enabled, readOnly, isDefault,
                   static_cast<int>(color), font.Height, font.Weight,
                   Cp1251ToUtf8(font.Face).c_str());
        }
    }
    bool textChanged = false;
    if ((pending & kText) != 0) {
        std::string text = c.Text();
        textChanged = first || text != shown.text;
        if (textChanged) {
            JsText(index, Cp1251ToUtf8(text).c_str());
            shown.text = std::move(text);
        }
    }
    if ((pending & kSelection) != 0 && shown.kind == ControlKind::Edit) {
        const Selection sel = static_cast<EditControl&>(c).GetSelection();
        if (textChanged || sel != shown.selection) {
            shown.selection = sel;
            JsSelect(index, sel.Start, sel.End);
        }
    }
    // The paint reaches the page through the observer.
    if ((pending & kPaint) != 0 && shown.kind == ControlKind::Painted) c.PaintNow();
}

int AnswerBox(const MessageBoxRequest& request) {
    Update();
    JsShowBox(Cp1251ToUtf8(request.Caption).c_str(), Cp1251ToUtf8(request.Text).c_str());
    // The program goes on once the user has closed the box, as after a system box.
    while (JsBoxOpen() != 0) emscripten_sleep(4);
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
        if (shown != nullptr && shown->kind == ControlKind::Painted) ShowPaint(index, *shown, ops);
    }
    std::optional<int> ShowMessageBox(const MessageBoxRequest& request) override {
        return AnswerBox(request);
    }
};

Control* Target(int index) {
    Shown* shown = Find(index);
    return shown != nullptr && shown->control->Exists() ? shown->control : nullptr;
}

}  // namespace

void Attach(Control& control, std::string_view name) {
    auto& all = Attached();
    const int index = static_cast<int>(all.size());
    Shown shown;
    shown.control = &control;
    shown.kind = control.GetKind();
    all.push_back(std::move(shown));
    JsCreate(index, IndexOf(control.Parent()), static_cast<int>(all.back().kind),
             std::string(name).c_str());
}

void SetPicture(Control& control, const Bitmap& picture) {
    const int index = IndexOf(&control);
    if (index < 0 || picture.IsEmpty()) return;
    std::vector<std::uint32_t> pixels;
    pixels.reserve(static_cast<std::size_t>(picture.Width()) * picture.Height());
    for (int y = 0; y < picture.Height(); ++y) {
        // 0xAABBGGRR in memory is the page's R, G, B, A byte order.
        for (int x = 0; x < picture.Width(); ++x)
            pixels.push_back(picture.Pixel(x, y) | 0xFF000000u);
    }
    JsPicture(index, picture.Width(), picture.Height(), pixels.data());
}

void FollowModel() {
    static PageObserver observer;
    headless::SetModelObserver(&observer);
}

void Update() {
    auto& all = Attached();
    for (std::size_t i = 0; i < all.size(); ++i) UpdateOne(static_cast<int>(i), all[i]);
    if (std::exchange(focusPending, false)) JsFocus(IndexOf(Control::FocusedControl()));
}

void MarkReady() {
    auto& all = Attached();
    for (std::size_t i = 0; i < all.size(); ++i) UpdateOne(static_cast<int>(i), all[i]);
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
    if (auto* edit = dynamic_cast<vib::EditControl*>(vib::page::Target(index)))
        edit->SetSelection(start, end);
}

EMSCRIPTEN_KEEPALIVE void vib_page_focus(int index) {
    if (vib::Control* c = vib::page::Target(index)) c->Focus();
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
