// A single-line text field. A RealEntry field keeps only text that reads as a real number or
// may still become one by typing on (putting back its last good text otherwise; an emptied
// field becomes "0") and hands out a Real, or Null while the number is unfinished; a
// PlainText field hands out its text.
#pragma once

#include <cstdint>
#include <string>

#include "elements/visual/visual_element.hpp"

namespace vib {

enum class EditValueKind : std::uint8_t { RealEntry, PlainText };

class Edit : public VisualElement {
  public:
    explicit Edit(Control* parentControl);

    EditValueKind ValueKind = EditValueKind::RealEntry;
    bool Password = false;
    bool ClearOnEnter = false;
    bool ReadOnly = false;
    std::uint8_t TextAlign = 0;  // 0 left, 1 right, 2 centre
    std::int32_t MaxLength = 0;  // 0 = no limit
    std::string InitialText;

    // Puts what ValueSource answers into the field as text, or the value when ValueSource is
    // not connected; the caret stays.
    void ShowValue(TData& value, std::uint16_t index);
    // The field's content: Real (accepted entry), Text (plain field) or Null (refused entry).
    void Value(TData& value, std::uint16_t index);

    EventLink ValueSource;
    EventLink Changed;
    EventLink EnterPressed;

    void Init() override;
    bool KeyDown(std::uint16_t key) override;

    EditControl* Field() const { return field_; }
    const std::string& LastGoodText() const { return lastGoodText_; }
    std::int32_t LastGoodCaret() const { return lastGoodCaret_; }
    bool NotifyChange() const { return notifyChange_; }

  private:
    bool Content(TData& out);  // true when accepted
    void TextChanged();

    EditControl* field_ = nullptr;
    std::string lastGoodText_;
    std::int32_t lastGoodCaret_ = 0;
    bool notifyChange_ = false;
};

}  // namespace vib
