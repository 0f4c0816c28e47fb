// The whole converter on the headless window, driven by actions decoded from the input and
// compared after every action with the model of the flow: every field's text and selection,
// the hidden mode fields, the lamps, the focus and every message box (answered with OK). A
// difference aborts with the differences and the actions that led to it.
//
// Input: one action per byte, some followed by operands.
//   00-02      click the displacement, velocity or acceleration button
//   03         Shift+Tab          09  Tab            0D  Enter          1B  Escape
//   04 05      Left, Right        0A  Down           0E  Page Up        1D  Space
//   06 07      Home, End          0B  Up             0F 7F  Delete
//   08         Backspace          0C  Page Down
//   10-14 a b  click into field 0-4 (amplitude, frequency, displacement, velocity,
//              acceleration), selecting from a to b (each modulo the text's length + 1)
//   15-19      click into field 0-4 and select all of it
//   1A n p..   paste n * 16 + 1 characters: the pattern p.. (up to 16 bytes, ended early
//              by 1F) repeated
//   1C         select all of the frequency and type 0 over it
//   1E 1F      nothing
//   20         the space bar (a blank in a field, a click on a button)
//   other      that character typed
//
// With PROGRAM_FUZZ_TRACE set in the environment, each action is printed with the fields
// after it (for reading what an input does: program_fuzz FILE).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/app/session.hpp"

namespace {

using vib::model::Key;
using vib::testing::Action;

class Decoder {
  public:
    Decoder(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool Done() const { return at_ >= size_; }

    // The next actions (one or two) for the session in its present state.
    void Next(const vib::model::Converter& model, std::vector<Action>& out) {
        const std::uint8_t op = Byte();
        if (op <= 0x02) return out.push_back(Action::Button(op));
        if (op >= 0x10 && op <= 0x14) {
            const int stop = op - 0x10;
            const std::int32_t room = model.Field(stop).Size() + 1;
            const std::int32_t from = Byte() % room;
            const std::int32_t to = Byte() % room;
            return out.push_back(Action::Field(stop, from, to));
        }
        if (op >= 0x15 && op <= 0x19) {
            const int stop = op - 0x15;
            return out.push_back(Action::Field(stop, 0, model.Field(stop).Size()));
        }
        switch (op) {
            case 0x03:
                return out.push_back(Action::Key(Key::Tab, true));
            case 0x04:
                return out.push_back(Action::Key(Key::Left));
            case 0x05:
                return out.push_back(Action::Key(Key::Right));
            case 0x06:
                return out.push_back(Action::Key(Key::Home));
            case 0x07:
                return out.push_back(Action::Key(Key::End));
            case 0x08:
                return out.push_back(Action::Key(Key::Backspace));
            case 0x09:
                return out.push_back(Action::Key(Key::Tab));
            case 0x0A:
                return out.push_back(Action::Key(Key::Down));
            case 0x0B:
                return out.push_back(Action::Key(Key::Up));
            case 0x0C:
                return out.push_back(Action::Key(Key::PageDown));
            case 0x0D:
                return out.push_back(Action::Key(Key::Return));
            case 0x0E:
                return out.push_back(Action::Key(Key::PageUp));
            case 0x0F:
            case 0x7F:
                return out.push_back(Action::Key(Key::Delete));
            case 0x1A:
                return out.push_back(Action::Paste(PasteText()));
            case 0x1B:
                return out.push_back(Action::Key(Key::Escape));
            case 0x1C:
                out.push_back(Action::Field(vib::model::FrequencyStop, 0, model.frequency.Size()));
                return out.push_back(Action::Char('0'));
            case 0x1D:
            case 0x20:
                return out.push_back(Action::Key(Key::Space));
            case 0x1E:
            case 0x1F:
                return;
            default:
                return out.push_back(Action::Char(static_cast<char>(op)));
        }
    }

  private:
    std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }

    std::string PasteText() {
        const std::size_t length = std::size_t{Byte()} * 16 + 1;
        std::string pattern;
        while (!Done() && pattern.size() < 16 && data_[at_] != 0x1F)
            pattern += static_cast<char>(Byte());
        if (!Done() && data_[at_] == 0x1F) ++at_;
        if (pattern.empty()) pattern = "1";
        std::string text;
        text.reserve(length);
        while (text.size() < length) text += pattern;
        text.resize(length);
        return text;
    }

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

void Trace(const Action& action, vib::testing::Session& session) {
    vib::testing::ConverterWindow& w = session.Window();
    std::fprintf(stderr, "%-40s | %s | %s | %s %s %s | mode %s, %zu boxes\n",
                 vib::testing::Describe(action).c_str(), w.Text(vib::Id::AmplitudeEdit).c_str(),
                 w.Text(vib::Id::FrequencyEdit).c_str(), w.Text(vib::Id::DisplacementEdit).c_str(),
                 w.Text(vib::Id::VelocityEdit).c_str(), w.Text(vib::Id::AccelerationEdit).c_str(),
                 w.Text(vib::Id::ModeEdit).c_str(), w.Boxes().boxes.size());
}

[[noreturn]] void Report(const std::vector<Action>& done, const std::string& differences) {
    std::fprintf(stderr, "program_fuzz: the window differs from the model after action %zu:\n%s",
                 done.size(), differences.c_str());
    std::fprintf(stderr, "actions from the start:\n");
    for (std::size_t k = 0; k < done.size(); ++k)
        std::fprintf(stderr, "  %4zu  %s\n", k + 1, vib::testing::Describe(done[k]).c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool trace = std::getenv("PROGRAM_FUZZ_TRACE") != nullptr;
    vib::testing::Session session;
    std::vector<Action> done;
    // A fresh window must show the model's starting state before any action.
    if (std::string differences = session.Differences(); !differences.empty())
        Report(done, differences);
    Decoder decoder(data, size);
    std::vector<Action> next;
    while (!decoder.Done()) {
        next.clear();
        decoder.Next(session.Model(), next);
        for (Action& action : next) {
            session.Apply(action);
            if (trace) Trace(action, session);
            done.push_back(std::move(action));
            if (std::string differences = session.Differences(); !differences.empty())
                Report(done, differences);
        }
    }
    return 0;
}
