// Windows-1251, the program's own text encoding, and its conversions: the one place that
// knows which character every byte stands for.
//
//   using namespace vib::literals;
//   constexpr std::string_view caption = "Преобразование величин"_cp1251;
//
// The literal is converted while compiling; a character that has no Windows-1251 byte, or a
// malformed UTF-8 sequence, stops the build. At run time the texts cross to UTF-16 where
// they meet the system's wide functions, and to UTF-8 for consoles and tests. The table is
// our own, so a text converts alike on every system, whatever its code pages: a character
// without a byte becomes "?" and is never replaced by a look-alike.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vib {

namespace cp1251_detail {

// Code points of the bytes 0x80..0xBF. 0x98 has no character of its own; like the system's
// converter it stands for U+0098 so that every byte survives a round trip.
inline constexpr std::array<char32_t, 64> kUpperHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  //
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  //
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  //
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  //
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  //
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

// 0xC0..0xFF are А..я in alphabetical order.
inline constexpr char32_t kCapitalA = 0x0410;
inline constexpr char32_t kSmallYa = 0x044F;

constexpr char32_t ToCodePoint(unsigned char byte) {
    if (byte < 0x80) return byte;
    if (byte >= 0xC0) return kCapitalA + (byte - 0xC0);
    return kUpperHalf[byte - 0x80];
}

// The Windows-1251 byte of a code point, or -1 when it has none.
constexpr int ToByte(char32_t cp) {
    if (cp < 0x80) return static_cast<int>(cp);
    if (cp >= kCapitalA && cp <= kSmallYa) return static_cast<int>(0xC0 + (cp - kCapitalA));
    for (std::size_t i = 0; i < kUpperHalf.size(); ++i) {
        if (kUpperHalf[i] == cp) return static_cast<int>(0x80 + i);
    }
    return -1;
}

struct Decoded {
    char32_t CodePoint = 0;
    std::size_t Length = 1;  // bytes (UTF-16: units) consumed; 1 for a malformed sequence
    bool Valid = false;
};

// Strict UTF-8: overlong forms, surrogates and values past U+10FFFF are malformed.
constexpr Decoded DecodeUtf8(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) return {lead, 1, true};
    std::size_t length = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, cp = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, cp = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, cp = lead & 0x07, minimum = 0x10000;
    } else {
        return {};
    }
    if (text.size() - at < length) return {};
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[at + k]);
        if ((next & 0xC0) != 0x80) return {};
        cp = (cp << 6) | (next & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {};
    return {cp, length, true};
}

// Reached only while compiling a literal; being non-constexpr, a call is the compile error
// and its name the message.
inline void LiteralHasCharacterWithoutCp1251Byte() {}
inline void LiteralIsNotValidUtf8() {}

template <std::size_t N>
struct Utf8Literal {
    char Bytes[N]{};
    constexpr Utf8Literal(const char (&text)[N]) {  // NOLINT(google-explicit-constructor)
        for (std::size_t i = 0; i < N; ++i) Bytes[i] = text[i];
    }
    constexpr std::string_view View() const { return {Bytes, N - 1}; }
};

template <Utf8Literal L>
consteval std::size_t EncodedLength() {
    const std::string_view text = L.View();
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); ++count) {
        const Decoded d = DecodeUtf8(text, at);
        if (!d.Valid) LiteralIsNotValidUtf8();
        if (ToByte(d.CodePoint) < 0) LiteralHasCharacterWithoutCp1251Byte();
        at += d.Length;
    }
    return count;
}

template <Utf8Literal L>
consteval auto Encode() {
    std::array<char, EncodedLength<L>() + 1> out{};
    const std::string_view text = L.View();
    std::size_t n = 0;
    for (std::size_t at = 0; at < text.size(); ++n) {
        const Decoded d = DecodeUtf8(text, at);
        out[n] = static_cast<char>(ToByte(d.CodePoint));
        at += d.Length;
    }
    return out;
}

template <Utf8Literal L>
inline constexpr auto kEncoded = Encode<L>();

}  // namespace cp1251_detail

namespace literals {

template <cp1251_detail::Utf8Literal L>
consteval std::string_view operator""_cp1251() {
    return {cp1251_detail::kEncoded<L>.data(), cp1251_detail::kEncoded<L>.size() - 1};
}

}  // namespace literals

// Stands for a character that has no Windows-1251 byte. It is no digit, sign, point,
// blank or exponent letter, so a number field refuses it like any other letter.
inline constexpr char kNoCp1251Byte = '?';

namespace cp1251_detail {

inline void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

constexpr bool IsHighSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
constexpr bool IsLowSurrogate(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The code point that starts at text[at] and how many units it takes; an unpaired
// surrogate is not a character.
template <class Unit>
constexpr Decoded DecodeUtf16(std::basic_string_view<Unit> text, std::size_t at) {
    const auto unit = static_cast<char32_t>(static_cast<char16_t>(text[at]));
    if (!IsHighSurrogate(unit) && !IsLowSurrogate(unit)) return {unit, 1, true};
    if (IsHighSurrogate(unit) && at + 1 < text.size()) {
        const auto next = static_cast<char32_t>(static_cast<char16_t>(text[at + 1]));
        if (IsLowSurrogate(next))
            return {0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00), 2, true};
    }
    return {};
}

}  // namespace cp1251_detail

// --- single characters --------------------------------------------------------------------

// Every byte has exactly one UTF-16 unit, so texts survive the way there and back.
constexpr char16_t Cp1251ToUnit(char byte) {
    return static_cast<char16_t>(cp1251_detail::ToCodePoint(static_cast<unsigned char>(byte)));
}

// The byte of a UTF-16 unit, or kNoCp1251Byte when it has none (surrogates included).
constexpr char UnitToCp1251(char16_t unit) {
    const int byte = cp1251_detail::ToByte(unit);
    return byte < 0 ? kNoCp1251Byte : static_cast<char>(byte);
}

// --- UTF-16: the system's wide texts ------------------------------------------------------
// Unit is char16_t, or wchar_t where that is 16 bits wide (Windows).

template <class Unit = char16_t>
std::basic_string<Unit> Cp1251ToUtf16(std::string_view text) {
    static_assert(sizeof(Unit) == 2, "UTF-16 needs a 16-bit unit");
    std::basic_string<Unit> out(text.size(), Unit{});
    for (std::size_t i = 0; i < text.size(); ++i) out[i] = static_cast<Unit>(Cp1251ToUnit(text[i]));
    return out;
}

// A character without a byte, a surrogate pair included, becomes one kNoCp1251Byte.
template <class Unit>
std::string Utf16ToCp1251(std::basic_string_view<Unit> text) {
    static_assert(sizeof(Unit) == 2, "UTF-16 needs a 16-bit unit");
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const cp1251_detail::Decoded d = cp1251_detail::DecodeUtf16(text, at);
        out += d.Valid && d.CodePoint < 0x10000 ? UnitToCp1251(static_cast<char16_t>(d.CodePoint))
                                                : kNoCp1251Byte;
        at += d.Length;
    }
    return out;
}
inline std::string Utf16ToCp1251(std::u16string_view text) {
    return Utf16ToCp1251<char16_t>(text);
}

// --- UTF-8: consoles and tests ------------------------------------------------------------

inline std::string Cp1251ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    for (const char c : text) {
        cp1251_detail::AppendUtf8(out, cp1251_detail::ToCodePoint(static_cast<unsigned char>(c)));
    }
    return out;
}

// Characters without a Windows-1251 byte and malformed bytes become "?".
inline std::string Utf8ToCp1251(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const cp1251_detail::Decoded d = cp1251_detail::DecodeUtf8(text, at);
        const int byte = d.Valid ? cp1251_detail::ToByte(d.CodePoint) : -1;
        out += byte < 0 ? kNoCp1251Byte : static_cast<char>(byte);
        at += d.Length;
    }
    return out;
}

// Malformed UTF-8 bytes become U+FFFD, one for each byte.
template <class Unit = char16_t>
std::basic_string<Unit> Utf8ToUtf16(std::string_view text) {
    static_assert(sizeof(Unit) == 2, "UTF-16 needs a 16-bit unit");
    std::basic_string<Unit> out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const cp1251_detail::Decoded d = cp1251_detail::DecodeUtf8(text, at);
        const char32_t cp = d.Valid ? d.CodePoint : 0xFFFD;
        if (cp < 0x10000) {
            out += static_cast<Unit>(cp);
        } else {
            out += static_cast<Unit>(0xD800 + ((cp - 0x10000) >> 10));
            out += static_cast<Unit>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        }
        at += d.Length;
    }
    return out;
}

// An unpaired surrogate becomes U+FFFD.
template <class Unit>
std::string Utf16ToUtf8(std::basic_string_view<Unit> text) {
    static_assert(sizeof(Unit) == 2, "UTF-16 needs a 16-bit unit");
    std::string out;
    out.reserve(text.size() * 3);
    for (std::size_t at = 0; at < text.size();) {
        const cp1251_detail::Decoded d = cp1251_detail::DecodeUtf16(text, at);
        cp1251_detail::AppendUtf8(out, d.Valid ? d.CodePoint : 0xFFFD);
        at += d.Length;
    }
    return out;
}
inline std::string Utf16ToUtf8(std::u16string_view text) {
    return Utf16ToUtf8<char16_t>(text);
}

}  // namespace vib
