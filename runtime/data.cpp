#include "runtime/data.hpp"

#include "runtime/number_text.hpp"

namespace vib {

namespace {

void SetKind(TData& d, DataKind kind) {
    d.Kind = static_cast<std::uint8_t>(kind);
    d.ForwardLink = nullptr;
    d.Next = nullptr;
}

}  // namespace

void MakeNull(TData& d) {
    SetKind(d, DataKind::Null);
}

void MakeInteger(TData& d, std::int32_t value) {
    SetKind(d, DataKind::Integer);
    d.IntValue = value;
}

void MakeReal(TData& d, double value) {
    SetKind(d, DataKind::Real);
    d.RealValue = value;
}

void MakeText(TData& d, SharedText value) {
    SetKind(d, DataKind::Text);
    d.TextValue = std::move(value);
}

void MakeArray(TData& d, const ArrayValue& value) {
    SetKind(d, DataKind::Array);
    d.Access = &value;
}

void MakeMatrix(TData& d, const MatrixValue& value) {
    SetKind(d, DataKind::Matrix);
    d.Access = &value;
}

TData NullData() {
    return TData{};
}

TData IntegerData(std::int32_t value) {
    TData d;
    MakeInteger(d, value);
    return d;
}

TData RealData(double value) {
    TData d;
    MakeReal(d, value);
    return d;
}

TData TextData(SharedText value) {
    TData d;
    MakeText(d, std::move(value));
    return d;
}

std::int32_t AsInteger(const TData& d) {
    switch (KindOf(d)) {
        case DataKind::Integer:
            return d.IntValue;
        case DataKind::Text:
            return TextToInteger(d.TextValue.View());
        case DataKind::Real:
            // Low 32 bits of the wide result, as the two's complement pattern.
            return static_cast<std::int32_t>(
                static_cast<std::uint32_t>(RoundToInteger(d.RealValue)));
        default:
            return 0;
    }
}

double AsReal(const TData& d) {
    switch (KindOf(d)) {
        case DataKind::Integer:
            return static_cast<double>(d.IntValue);
        case DataKind::Text:
            return TextToReal(d.TextValue.View());
        case DataKind::Real:
            return d.RealValue;
        default:
            return 0.0;
    }
}

std::string AsText(const TData& d) {
    switch (KindOf(d)) {
        case DataKind::Integer:
            return IntegerToText(d.IntValue);
        case DataKind::Text:
            return d.TextValue.Str();
        case DataKind::Real:
            return RealToText(d.RealValue);
        default:
            return {};
    }
}

bool ValuesEqual(const TData& first, const TData& second) {
    switch (KindOf(first)) {
        case DataKind::Null:
            return IsNullValue(second);
        case DataKind::Integer:
            return first.IntValue == AsInteger(second);
        case DataKind::Text:
            if (KindOf(second) == DataKind::Text) return first.TextValue == second.TextValue;
            return first.TextValue.View() == AsText(second);
        case DataKind::Real:
            return first.RealValue == AsReal(second);
        default:
            return false;
    }
}

}  // namespace vib
