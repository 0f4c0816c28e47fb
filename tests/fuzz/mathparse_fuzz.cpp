// Any formula bytes and argument values through a MathParse element: nothing may crash,
// hang or trip a sanitizer, and every calculation ends in exactly one of its outcomes.
//
// Input layout: one byte of switches, two argument doubles (8 bytes each), then the formula.
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "elements/mathparse/math_parse.hpp"
#include "runtime/number_text.hpp"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

int shownMessages = 0;
std::string lastMessage;

struct FuzzArgument : vib::Element {
    vib::TData answer;
    void Value(vib::TData& data, std::uint16_t) { data = answer; }
};

struct FuzzDoubler : vib::Element {
    void Value(vib::TData& data, std::uint16_t) { vib::MakeReal(data, vib::AsReal(data) * 2); }
};

struct FuzzArray : vib::ArrayValue {
    bool ReadIndex(const vib::TData& index, vib::TData& result) const override {
        const double i = vib::AsReal(index);
        if (!(i >= 0 && i < 8)) return false;
        vib::MakeReal(result, i / 2);
        return true;
    }
};

struct FuzzMatrix : vib::MatrixValue {
    void ReadCell(std::int32_t i, std::int32_t j, vib::TData& result) const override {
        if (i == j) return;
        vib::MakeInteger(result, i - j);
    }
};

struct FuzzHolder : vib::Element {
    FuzzArray array;
    FuzzMatrix matrix;
    bool giveMatrix = false;
    void Value(vib::TData& data, std::uint16_t) {
        if (giveMatrix) {
            vib::MakeMatrix(data, matrix);
        } else {
            vib::MakeArray(data, array);
        }
    }
};

struct FuzzCatcher : vib::Element {
    int calls = 0;
    vib::TData last;
    void Take(vib::TData& data, std::uint16_t) {
        ++calls;
        last = data;
    }
};

// One of several kinds of argument value, picked by two bits of the switches.
void MakeArgument(vib::TData& d, int kind, double x) {
    switch (kind & 3) {
        case 0:
            vib::MakeReal(d, x);
            break;
        case 1:
            vib::MakeInteger(d,
                             std::isfinite(x) ? static_cast<std::int32_t>(std::fmod(x, 2e9)) : 0);
            break;
        case 2:
            vib::MakeText(d, vib::RealToText(x));
            break;
        default:
            vib::MakeNull(d);
            d.IntValue = std::isfinite(x) ? static_cast<std::int32_t>(std::fmod(x, 4.0)) : 7;
            d.TextValue = "MathParse Exception";
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 17) return 0;
    static const bool once = [] {
        vib::EnableDelivery();
        vib::SetDebugTextShower([](std::string_view text) {
            ++shownMessages;
            lastMessage.assign(text);
        });
        return true;
    }();
    (void)once;

    const std::uint8_t switches = data[0];
    double x1, x2;
    std::memcpy(&x1, data + 1, 8);
    std::memcpy(&x2, data + 9, 8);
    const std::string_view formula(reinterpret_cast<const char*>(data + 17), size - 17);

    FuzzArgument a1, a2;
    FuzzDoubler doubler;
    FuzzHolder array, matrix;
    matrix.giveMatrix = true;
    MakeArgument(a1.answer, switches, x1);
    MakeArgument(a2.answer, switches >> 2, x2);

    vib::MathParse m;
    m.SetArgumentCount(6);
    m.SetFormula(formula);
    m.RealResult = (switches & 0x10) == 0;
    m.SetDefaultValue(x2);
    m.SetAnglesInDegrees((switches & 0x20) != 0);
    m.Argument(1) = vib::MakeLink<&FuzzArgument::Value>(a1, 0);
    m.Argument(2) = vib::MakeLink<&FuzzArgument::Value>(a2, 0);
    m.Argument(3) = vib::MakeLink<&FuzzDoubler::Value>(doubler, 0);
    m.Argument(4) = vib::MakeLink<&FuzzHolder::Value>(array, 0);
    m.Argument(5) = vib::MakeLink<&FuzzHolder::Value>(matrix, 0);
    // Argument 6 stays unconnected and reads the incoming record.
    FuzzCatcher result, error;
    m.Result = vib::MakeLink<&FuzzCatcher::Take>(result, 0);
    if (switches & 0x40) m.Error = vib::MakeLink<&FuzzCatcher::Take>(error, 0);

    const std::size_t countable = formula.size() < 32766 ? formula.size() : 32766;
    double first = 0;
    for (int round = 0; round < 2; ++round) {
        result.calls = error.calls = shownMessages = 0;
        vib::TData incoming = vib::RealData(x1);
        vib::FireEvent(vib::MakeLink<&vib::MathParse::Calculate>(m, 0), incoming);
        const int code = m.ErrorCode();
        if (code == -1) {
            Check(m.Position() == -1);
            Check(std::isfinite(m.CurrentValue()));
            Check(result.calls == 1 && error.calls == 0 && shownMessages == 0);
            if (m.RealResult) Check(result.last.RealValue == m.CurrentValue());
            // Without %0 the same inputs give the same bits again.
            if (formula.find('%') == std::string_view::npos) {
                if (round == 0)
                    first = m.CurrentValue();
                else
                    Check(std::bit_cast<std::uint64_t>(first) ==
                          std::bit_cast<std::uint64_t>(m.CurrentValue()));
            }
        } else {
            Check(code == 0 || code == 1);
            Check(m.Position() >= 0 && static_cast<std::size_t>(m.Position()) <= countable);
            Check(result.calls == 0);
            if (m.Error.Connected()) {
                Check(error.calls == 1 && error.last.IntValue == code && shownMessages == 0);
            } else {
                Check(shownMessages == 1 &&
                      lastMessage == vib::MathParseErrorMessage(code, m.Position()));
            }
            vib::TData marker;
            m.Value(marker, 0);
            Check(vib::IsNullValue(marker) && marker.IntValue == code);
        }
    }
    return 0;
}
