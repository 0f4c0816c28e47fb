#include "elements/visual/label.hpp"

#include "platform/constants.hpp"

namespace vib {

using namespace win;

Label::Label(Control* parentControl) : VisualElement(parentControl) {
    auto text = std::make_unique<StaticControl>(
        *parentControl, "", WsChild | WsVisible | SsNotify | SsNoPrefix | SsLeftNoWordWrap);
    static_ = text.get();
    AdoptControl(std::move(text));
    static_->OnClick = [this] { FireEmptyEvent(Clicked); };
}

void Label::SetAutoSize(bool autoSize) {
    AutoSize = autoSize;
    Fit();
}

void Label::SetTextAlign(std::uint8_t align) {
    TextAlign = align;
    const std::uint32_t type = align == 1 ? SsRight : align == 2 ? SsCenter : SsLeftNoWordWrap;
    static_->ChangeStyle(SsTypeMask, type);
    static_->Invalidate();
}

void Label::SetText(std::string_view text) {
    std::string copy(text);  // text may view Caption itself
    static_->SetText(copy);
    Caption = std::move(copy);
    Fit();
}

void Label::Fit() {
    if (!AutoSize) return;
    const TextSize size = static_->MeasureText(static_->Text());
    static_->SetClientSize(size.Width, size.Height);
}

void Label::Init() {
    VisualElement::Init();
    SetText(Caption);
    if (HoverColor != 0 || HoverUnderline) {
        static_->OnMouseEnter = [this] { MouseEnter(); };
        static_->OnMouseLeave = [this] { MouseLeave(); };
    }
}

void Label::MouseEnter() {
    VisualElement::MouseEnter();
    TFontRec font = static_->Font();
    if (HoverColor != 0) font.Color = HoverColor;
    if (HoverUnderline) font.Style |= FontUnderline;
    static_->SetFont(font);
}

void Label::MouseLeave() {
    VisualElement::MouseLeave();
    TFontRec font = static_->Font();
    if (HoverColor != 0) font.Color = Font.Color;
    if (HoverUnderline) font.Style &= static_cast<std::uint8_t>(~FontUnderline);
    static_->SetFont(font);
}

}  // namespace vib
