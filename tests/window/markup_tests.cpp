// The page's markup of a window: what the browser builds the page's elements from, so every
// text a control holds must stay text, and each element must say what it is to a reader.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/web/markup.hpp"

namespace vib::page {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

ElementLook Form() {
    ElementLook form;
    form.kind = ControlKind::Form;
    form.name = "Window";
    form.box = {0, 0, 300, 200};
    form.color = 0x00C8D0D4;
    form.text = "Caption";
    return form;
}

ElementLook Control(ControlKind kind, std::string_view name, std::string_view text) {
    ElementLook e;
    e.kind = kind;
    e.name = name;
    e.parent = 0;
    e.box = {10, 20, 100, 22};
    e.fontHeight = -11;
    e.fontFace = "MS Sans Serif";
    e.color = 0x00FFFFFF;
    e.text = text;
    return e;
}

TEST(PageMarkup, TextsStayTextWhateverTheyHold) {
    ElementLook label = Control(ControlKind::Static, "Label", "a<b & \"c\" 'd'");
    ElementLook field = Control(ControlKind::Edit, "Field", "\"><script>x</script>");
    ElementLook odd = Control(ControlKind::Button, "Odd", "</button><p>");
    odd.fontFace = "Face\" onclick=\"x";
    ElementLook form = Form();
    form.text = "<i>Caption</i>";
    const std::vector<ElementLook> elements = {form, label, field, odd};
    const std::string html = WindowHtml(elements);

    const char* const kEscaped[] = {
        "<h1 id=\"WindowCaption\" class=\"caption\">&lt;i&gt;Caption&lt;/i&gt;</h1>",
        ">a&lt;b &amp; &quot;c&quot; &#39;d&#39;</span>",
        "value=\"&quot;&gt;&lt;script&gt;x&lt;/script&gt;\">",
        ">&lt;/button&gt;&lt;p&gt;</button>",
        // The face is a CSS string inside the attribute: its quote is escaped for both.
        "--font:400 11px &quot;Face\\&quot; onclick=\\&quot;x&quot;,Tahoma",
    };
    for (const char* fragment : kEscaped) EXPECT_THAT(html, HasSubstr(fragment));
    EXPECT_THAT(html, Not(HasSubstr("<script")));
    EXPECT_THAT(html, Not(HasSubstr("<p>")));
    EXPECT_THAT(html, Not(HasSubstr("<i>")));
}

TEST(PageMarkup, EachElementSaysWhatItIs) {
    ElementLook amplitude = Control(ControlKind::Edit, "Amplitude", "1.5");
    amplitude.number = true;
    amplitude.labelledBy = "AmplitudeLabel";
    ElementLook mode = Control(ControlKind::Edit, "Mode", "");
    mode.visible = false;
    mode.readOnly = true;
    ElementLook button = Control(ControlKind::Button, "Given", "Given");
    button.pressed = true;
    button.frame = 1;
    button.isDefault = true;
    ElementLook plain = Control(ControlKind::Button, "Plain", "Plain");
    plain.enabled = false;
    ElementLook lamp = Control(ControlKind::Painted, "Lamp", "");
    lamp.decorative = true;
    lamp.box = {5, 6, 25, 25};
    const std::vector<ElementLook> elements = {
        Form(), Control(ControlKind::Static, "AmplitudeLabel", "A"), amplitude, mode, button, plain,
        lamp};
    const std::string html = WindowHtml(elements);

    // The element of each control in the form's area, in the order given.
    EXPECT_THAT(html, HasSubstr("<div id=\"Window\" class=\"window\" style=\"--w:300px;--h:200px;"
                                "background-color:#d4d0c8\"><span id=\"AmplitudeLabel\""));
    EXPECT_THAT(html, HasSubstr("<canvas id=\"Lamp\" style=\"--x:5px;--y:6px;--w:25px;--h:25px;"));
    EXPECT_THAT(html, HasSubstr("</canvas></div>"));
    struct Case {
        const char* what;
        const char* fragment;
    };
    const Case kCases[] = {
        {"a number field asks for the decimal keypad", "inputmode=\"decimal\""},
        {"and is named by its label", "aria-labelledby=\"AmplitudeLabel\" value=\"1.5\""},
        {"a hidden read-only field", "background-color:#ffffff;display:none\" type=\"text\""},
        {"read-only", "readonly value=\"\""},
        {"a pressed default button with a frame",
         "<button id=\"Given\" class=\"edge-line default\""},
        {"tells that it is pressed", "type=\"button\" aria-pressed=\"true\">Given</button>"},
        {"a disabled button that is no toggle", "type=\"button\" disabled>Plain</button>"},
        {"a lamp for the eye only", "width=\"25\" height=\"25\" aria-hidden=\"true\""},
        {"at its place and in its font",
         "--x:10px;--y:20px;--w:100px;--h:22px;--font:400 11px &quot;MS Sans Serif&quot;"},
    };
    for (const Case& c : kCases) EXPECT_THAT(html, HasSubstr(c.fragment)) << c.what;
    EXPECT_EQ(1u, html.find("h1"));  // the caption first
    EXPECT_THAT(html, Not(HasSubstr("inputmode=\"decimal\" aria-labelledby=\"\"")));
}

TEST(PageMarkup, AnotherWindowHasAnotherFingerprint) {
    const ElementLook field = Control(ControlKind::Edit, "Field", "1");
    const std::vector<ElementLook> one = {Form(), field};
    EXPECT_EQ(Fingerprint(one), Fingerprint(std::vector<ElementLook>{Form(), field}));
    EXPECT_EQ(8u, Fingerprint(one).size());
    // Whatever the markup shows of an element changes the fingerprint.
    std::vector<std::vector<ElementLook>> others(6, one);
    others[0][1].text = "2";
    others[1][1].box.Left = 11;
    others[2][1].visible = false;
    others[3][1].number = true;
    others[4][1].labelledBy = "Label";
    others[5][1].pressed = false;
    for (const auto& other : others) EXPECT_NE(Fingerprint(one), Fingerprint(other));
    // Texts that only move their border between fields are other texts.
    ElementLook moved = field;
    moved.name = "Fiel";
    moved.fontFace = "dMS Sans Serif";
    EXPECT_NE(Fingerprint(one), Fingerprint(std::vector<ElementLook>{Form(), moved}));
    // No form, no window: the page shows nothing of it.
    EXPECT_EQ("", WindowHtml(std::vector<ElementLook>{field}));
}

}  // namespace
}  // namespace vib::page
