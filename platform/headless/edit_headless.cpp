// Single-line edit controls in memory: typing, deleting and pasting over the selection, caret
// keys, the text limit and read-only, each change of the text reported to the parent at once.
#include <algorithm>
#include <string_view>

#include "platform/constants.hpp"
#include "platform/headless/native.hpp"

namespace vib {

using namespace win;

namespace {

void ReplaceSelection(Control& edit, Control::Native& n, std::string_view with) {
    const auto lo = static_cast<std::size_t>(std::min(n.Sel.Start, n.Sel.End));
    const auto hi = static_cast<std::size_t>(std::max(n.Sel.Start, n.Sel.End));
    // The limit holds back what the user adds; taking text away is always allowed.
    if (!with.empty() && n.Limit > 0 &&
        n.Text.size() - (hi - lo) + with.size() > static_cast<std::size_t>(n.Limit)) {
        return;
    }
    n.Text.replace(lo, hi - lo, with);
    const auto caret = static_cast<std::int32_t>(lo + with.size());
    n.Sel = {caret, caret};
    headless::Notify(edit, headless::ControlChange::Text);
    headless::NotifyParent(edit, EnChange);
}

void MoveCaret(Control& edit, Control::Native& n, Selection to) {
    if (n.Sel == to) return;
    n.Sel = to;
    headless::Notify(edit, headless::ControlChange::Selection);
}

}  // namespace

std::intptr_t headless::EditBehaviour(Control& edit, const Message& m) {
    Control::Native& n = Access::N(edit);
    const auto size = static_cast<std::int32_t>(n.Text.size());
    const bool readOnly = (n.Style & EsReadOnly) != 0;
    if (m.Id == WmChar) {
        const auto ch = static_cast<unsigned char>(m.WParam);
        if (readOnly) return 0;
        if (ch == '\b') {
            if (n.Sel.Start == n.Sel.End) {
                if (n.Sel.Start == 0) return 0;
                n.Sel.Start -= 1;
            }
            ReplaceSelection(edit, n, "");
        } else if (ch >= 0x20) {
            const char c = static_cast<char>(ch);
            ReplaceSelection(edit, n, std::string_view(&c, 1));
        }
        return 0;
    }
    if (m.Id == WmPaste) {
        // A single-line control takes the first line of the clipboard text.
        const std::string& clipboard = TheModel().Clipboard;
        const std::string_view line = std::string_view(clipboard).substr(
            0, clipboard.find_first_of(std::string_view("\r\n\0", 3)));
        if (readOnly || (line.empty() && n.Sel.Start == n.Sel.End)) return 0;
        ReplaceSelection(edit, n, line);
        return 0;
    }
    if (m.Id == WmKeyDown) {
        const std::int32_t caret = std::max(n.Sel.Start, n.Sel.End);
        switch (m.WParam) {
            case VkLeft: {
                const std::int32_t at = std::max(
                    0, std::min(n.Sel.Start, n.Sel.End) - (n.Sel.Start == n.Sel.End ? 1 : 0));
                MoveCaret(edit, n, {at, at});
                break;
            }
            case VkRight: {
                const std::int32_t at = std::min(size, caret + (n.Sel.Start == n.Sel.End ? 1 : 0));
                MoveCaret(edit, n, {at, at});
                break;
            }
            case VkHome:
                MoveCaret(edit, n, {0, 0});
                break;
            case VkEnd:
                MoveCaret(edit, n, {size, size});
                break;
            case VkDelete:
                if (readOnly) break;
                if (n.Sel.Start == n.Sel.End) {
                    if (n.Sel.End >= size) break;
                    n.Sel.End += 1;
                }
                ReplaceSelection(edit, n, "");
                break;
            default:
                break;
        }
    }
    return 0;
}

Selection EditControl::GetSelection() const {
    const Native& n = Access::N(*this);
    return {std::min(n.Sel.Start, n.Sel.End), std::max(n.Sel.Start, n.Sel.End)};
}

void EditControl::SetSelection(std::int32_t start, std::int32_t end) {
    Native& n = Access::N(*this);
    const auto size = static_cast<std::int32_t>(n.Text.size());
    if (start < 0) start = size;
    if (end < 0) end = size;
    MoveCaret(*this, n, {std::min(start, size), std::min(end, size)});
}

void EditControl::LimitText(std::int32_t maxLength) {
    Access::N(*this).Limit = maxLength > 0 ? maxLength : 0x7FFFFFFE;
}
std::int32_t EditControl::TextLimit() const {
    return Access::N(*this).Limit;
}

void EditControl::SetReadOnly(bool readOnly) {
    SetStyle(readOnly ? (Style() | EsReadOnly) : (Style() & ~EsReadOnly));
}

}  // namespace vib
