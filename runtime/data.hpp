// The value record that travels along links, its makers, conversions and equality test.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace vib {

// Value kinds; the number is what the Kind byte holds in its low 7 bits.
enum class DataKind : std::uint8_t {
    Null = 0,
    Integer = 1,
    Text = 2,
    Real = 7,
    Array = 13,
    Matrix = 16,
    Unconnected = 21,
};

// Top bit of the Kind byte: the record carries an event to be fired next.
inline constexpr std::uint8_t ScheduledMark = 0x80;

// A Windows-1251 byte string shared between copies of a record; only its holder's
// copy is ever replaced, never the bytes themselves.
class SharedText {
  public:
    SharedText() = default;
    SharedText(std::string text)  // NOLINT(google-explicit-constructor): texts are values
        : text_(text.empty() ? nullptr : std::make_shared<const std::string>(std::move(text))) {}
    SharedText(std::string_view text) : SharedText(std::string(text)) {}  // NOLINT
    SharedText(const char* text) : SharedText(std::string(text)) {}       // NOLINT

    std::string_view View() const { return text_ ? std::string_view(*text_) : std::string_view(); }
    std::string Str() const { return std::string(View()); }
    bool Empty() const { return !text_ || text_->empty(); }
    friend bool operator==(const SharedText& a, const SharedText& b) {
        return a.View() == b.View();
    }

  private:
    std::shared_ptr<const std::string> text_;
};

struct TData;

// Objects behind Array and Matrix values; only the evaluator's indexed argument forms use them.
class AccessObject {
  public:
    virtual ~AccessObject() = default;
};

class ArrayValue : public AccessObject {
  public:
    // Fills result with the element at index (the evaluator passes a Real); false on failure.
    virtual bool ReadIndex(const TData& index, TData& result) const = 0;
};

class MatrixValue : public AccessObject {
  public:
    // Fills result with the cell (i, j); a Null result means the cell has no value.
    virtual void ReadCell(std::int32_t i, std::int32_t j, TData& result) const = 0;
};

struct EventLink;

struct TData {
    std::uint8_t Kind = static_cast<std::uint8_t>(DataKind::Null);  // kind | ScheduledMark
    std::int32_t IntValue = 0;
    SharedText TextValue;
    double RealValue = 0.0;
    const EventLink* ForwardLink = nullptr;
    const TData* Next = nullptr;
    // The reference payload of Array and Matrix values (kept beside IntValue, which
    // cannot hold a pointer on a 64-bit build).
    const AccessObject* Access = nullptr;
};

inline DataKind KindOf(const TData& d) {
    return static_cast<DataKind>(d.Kind & 0x7F);
}
inline bool IsScheduled(const TData& d) {
    return (d.Kind & ScheduledMark) != 0;
}
inline bool IsNullValue(const TData& d) {
    return KindOf(d) == DataKind::Null;
}

// Makers: set the kind and its payload, clear ForwardLink and Next, keep the other fields.
void MakeNull(TData& d);
void MakeInteger(TData& d, std::int32_t value);
void MakeReal(TData& d, double value);
void MakeText(TData& d, SharedText value);
void MakeArray(TData& d, const ArrayValue& value);
void MakeMatrix(TData& d, const MatrixValue& value);

// Convenience for callers that want a fresh record.
TData NullData();
TData IntegerData(std::int32_t value);
TData RealData(double value);
TData TextData(SharedText value);

std::int32_t AsInteger(const TData& d);
double AsReal(const TData& d);
std::string AsText(const TData& d);

// Decided by the kind of the first value; not symmetric (text "01" vs integer 1).
bool ValuesEqual(const TData& first, const TData& second);

}  // namespace vib
