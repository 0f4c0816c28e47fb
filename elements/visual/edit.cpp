#include "elements/visual/edit.hpp"

#include "platform/constants.hpp"
#include "runtime/number_text.hpp"

namespace vib {

using namespace win;

Edit::Edit(Control* parentControl) : VisualElement(parentControl) {}

void Edit::Init() {
    std::uint32_t style =
        WsChild | WsVisible | WsBorder | WsTabStop | EsAutoHScroll | EsAutoVScroll;
    if (Password) style |= EsPassword;
    if (ReadOnly) style |= EsReadOnly;
    if (TextAlign == 1) style |= EsRight;
    if (TextAlign == 2) style |= EsCenter;
    auto field = std::make_unique<EditControl>(*ParentControl(), style, Placement());
    field_ = field.get();
    AdoptControl(std::move(field));
    VisualElement::Init();
    field_->LimitText(MaxLength);
    field_->OnChange = [this] { TextChanged(); };
    field_->SetText(InitialText);
    lastGoodText_ = InitialText;
}

void Edit::TextChanged() {
    if (notifyChange_) {
        TData content;
        if (Content(content)) FireEvent(Changed, content);
    }
    notifyChange_ = true;
}

bool Edit::Content(TData& out) {
    if (ValueKind == EditValueKind::PlainText) {
        MakeText(out, field_->Text());
        return true;
    }
    const std::string text = field_->Text();
    const std::int32_t caret = field_->Caret();
    std::string lowered = LowerCaseAscii(text);
    if (const auto value = RealEntryCheck(lowered)) {
        MakeReal(out, *value);
        lastGoodText_ = text;
        lastGoodCaret_ = caret;
        return true;
    }
    lowered += '0';
    if (!RealEntryCheck(lowered)) {
        // Cannot become a number by typing on: put the last good text back.
        notifyChange_ = false;
        field_->SetText(lastGoodText_);
        field_->SetCaret(lastGoodCaret_);
    } else if (text.empty()) {
        notifyChange_ = false;
        lastGoodText_.assign(1, '0');
        field_->SetText(lastGoodText_);
    }
    MakeNull(out);
    return false;
}

void Edit::Value(TData& value, std::uint16_t) {
    Content(value);
}

void Edit::ShowValue(TData& value, std::uint16_t) {
    const std::int32_t caret = field_->Caret();
    const std::string text = PullText(value, ValueSource, "");
    field_->SetText(text);
    field_->SetCaret(caret);
}

bool Edit::KeyDown(std::uint16_t key) {
    if (EnterPressed.Connected() && key == VkReturn) {
        TData content;
        if (Content(content)) {
            FireEvent(EnterPressed, content);
            if (ClearOnEnter) {
                notifyChange_ = false;
                field_->SetText("");
            }
        }
        return true;
    }
    return VisualElement::KeyDown(key);
}

}  // namespace vib
