/*
 * Tests for Windows-1251 conversion to and from single UTF-16 units and whole UTF-16 strings, and
 * for UTF-8 to UTF-16 conversion. Unit mapping is checked for chosen bytes, then for all 256 bytes
 * and all 65536 units. String conversion is checked for replacement of characters without a byte
 * and for lone surrogates, and the UTF-8 side is checked for every code point.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>

#include "runtime/cp1251.hpp"

namespace vib {
namespace {

using namespace vib::literals;

struct ByteCase {
    const char* name;
    unsigned char byte;
    char16_t unit;
};

void PrintTo(const ByteCase& c, std::ostream* os) {
    *os << c.name;
}

class Cp1251UnitTest : public ::testing::TestWithParam<ByteCase> {};

TEST_P(Cp1251UnitTest, ByteAndUnitMapToEachOther) {
    const ByteCase& c = GetParam();
    EXPECT_EQ(Cp1251ToUnit(static_cast<char>(c.byte)), c.unit);
    EXPECT_EQ(static_cast<unsigned char>(UnitToCp1251(c.unit)), c.byte);
}

// Even byte 0x98 has a unit, U+0098, and comes back from it.
INSTANTIATE_TEST_SUITE_P(
    Bytes, Cp1251UnitTest,
    ::testing::Values(ByteCase{"Nul", 0x00, u'\0'}, ByteCase{"Digit", '7', u'7'},
                      ByteCase{"Question", '?', u'?'}, ByteCase{"Delete", 0x7F, u'\x7F'},
                      ByteCase{"Dje", 0x80, u'\u0402'}, ByteCase{"Euro", 0x88, u'\u20AC'},
                      ByteCase{"Unassigned98", 0x98, u'\u0098'},
                      ByteCase{"NoBreakSpace", 0xA0, u'\u00A0'}, ByteCase{"CapitalYo", 0xA8, u'Ё'},
                      ByteCase{"Numero", 0xB9, u'№'}, ByteCase{"CapitalA", 0xC0, u'А'},
                      ByteCase{"SmallZhe", 0xE6, u'ж'}, ByteCase{"SmallYa", 0xFF, u'я'}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Cp1251Utf16, EveryByteHasItsOwnUnitAndComesBack) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    const std::u16string wide = Cp1251ToUtf16(all);
    ASSERT_EQ(wide.size(), 256u);
    // 256 distinct units means no two bytes share a unit, which the round trip below needs.
    EXPECT_EQ(std::set<char16_t>(wide.begin(), wide.end()).size(), 256u);
    EXPECT_EQ(Utf16ToCp1251(wide), all);
}

// Texts typed or pasted into a field go through this: nothing outside ASCII may turn into
// a digit, sign, point or letter that a number field would take.
TEST(Cp1251Utf16, OnlyTheUnitsOfTheTableGiveBytesAndNoneBecomesALookAlike) {
    int mapped = 0;
    // The counter is char32_t because a char16_t one could never exceed 0xFFFF, so the loop would
    // not end.
    for (char32_t u = 0; u <= 0xFFFF; ++u) {
        const auto unit = static_cast<char16_t>(u);
        const char byte = UnitToCp1251(unit);
        // A unit counts as mapped only if its byte leads back to the same unit, and every other
        // unit must give kNoCp1251Byte; exactly 256 round-trip.
        if (Cp1251ToUnit(byte) == unit) {
            ++mapped;
            continue;
        }
        ASSERT_EQ(byte, kNoCp1251Byte) << "unit " << static_cast<unsigned>(u);
    }
    EXPECT_EQ(mapped, 256);
}

struct WideCase {
    const char* name;
    std::u16string wide;
    std::string bytes;
};

void PrintTo(const WideCase& c, std::ostream* os) {
    *os << c.name;
}

class Utf16ToCp1251Test : public ::testing::TestWithParam<WideCase> {};

TEST_P(Utf16ToCp1251Test, ReplacesEachCharacterWithoutAByteOnce) {
    EXPECT_EQ(Utf16ToCp1251(GetParam().wide), GetParam().bytes);
}

// A surrogate pair is one character and gives one '?', a lone surrogate of either kind gives its
// own '?', and the byte order mark has no byte. EmbeddedNul is built with an explicit length so
// the NUL and "b" are kept.
INSTANTIATE_TEST_SUITE_P(
    Texts, Utf16ToCp1251Test,
    ::testing::Values(WideCase{"Caption", u"Преобразование величин",
                               std::string("Преобразование величин"_cp1251)},
                      WideCase{"Empty", u"", ""},
                      WideCase{"LatinAccentIsNoPlainLetter", u"1\u00E95", "1?5"},
                      WideCase{"FullwidthDigitIsNoDigit", u"\uFF11", "?"},
                      WideCase{"MinusSignIsNoHyphen", u"\u22122", "?2"},
                      WideCase{"Cjk", u"a\u65E5b", "a?b"},
                      WideCase{"SurrogatePairIsOneCharacter", u"x\U0001F600y", "x?y"},
                      WideCase{"LoneHighSurrogate", std::u16string{u'1', 0xD83D, u'2'}, "1?2"},
                      WideCase{"LoneLowSurrogate", std::u16string{0xDE00, u'3'}, "?3"},
                      WideCase{"HighSurrogateAtTheEnd", std::u16string{u'4', 0xD83D}, "4?"},
                      WideCase{"ByteOrderMark", u"\uFEFF1", "?1"},
                      WideCase{"EmbeddedNul", std::u16string(u"a\0b", 3), std::string("a\0b", 3)}),
    [](const auto& info) { return std::string(info.param.name); });

struct Utf8Case {
    const char* name;
    std::string utf8;
    std::u16string wide;
};

void PrintTo(const Utf8Case& c, std::ostream* os) {
    *os << c.name;
}

class Utf8Utf16Test : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Utf16Test, ConvertsBothWays) {
    EXPECT_EQ(Utf8ToUtf16(GetParam().utf8), GetParam().wide);
    EXPECT_EQ(Utf16ToUtf8(GetParam().wide), GetParam().utf8);
}

INSTANTIATE_TEST_SUITE_P(Texts, Utf8Utf16Test,
                         ::testing::Values(Utf8Case{"Ascii", "m/s", u"m/s"},
                                           Utf8Case{"Cyrillic", "м/с²", u"м/с²"},
                                           Utf8Case{"ThreeBytes", "日€", u"日€"},
                                           Utf8Case{"FourBytes", "\U0001F600", u"\U0001F600"},
                                           Utf8Case{"LastCodePoint", "\U0010FFFF", u"\U0010FFFF"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Utf8Utf16, MalformedInputBecomesReplacementCharacters) {
    // An input cut short gives one U+FFFD, while each byte of an overlong or surrogate sequence
    // gives its own, two and three. In UTF-16, a lone surrogate gives one.
    EXPECT_EQ(Utf8ToUtf16("a\xD0"), u"a\uFFFD");
    EXPECT_EQ(Utf8ToUtf16("\xC0\xAF!"), u"\uFFFD\uFFFD!");
    EXPECT_EQ(Utf8ToUtf16("\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD");
    EXPECT_EQ(Utf16ToUtf8(std::u16string{0xDC00, u'x'}), "\uFFFDx");
    EXPECT_EQ(Utf16ToUtf8(std::u16string{u'x', 0xD800}), "x\uFFFD");
}

TEST(Utf8Utf16, EveryCodePointComesBack) {
    std::string utf8;
    for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
        // Surrogate code points are skipped because they have no valid UTF-8 form.
        if (cp >= 0xD800 && cp <= 0xDFFF) continue;
        cp1251_detail::AppendUtf8(utf8, cp);
    }
    const std::u16string wide = Utf8ToUtf16(utf8);
    // U+0000 to U+FFFF less the 0x800 surrogates take one unit each, 0xF800 = 63488. The 0x100000
    // code points above take two each, 2097152, for 2160640 units in all.
    EXPECT_EQ(wide.size(), 0x10000u - 0x800u + 2u * 0x100000u);
    EXPECT_EQ(Utf16ToUtf8(wide), utf8);
}

TEST(Cp1251Utf16, Utf8AndUtf16AgreeOnEveryByte) {
    std::string all;
    // For bytes 1 to 255, going through UTF-8 and converting directly must give the same UTF-16.
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(Utf8ToUtf16(Cp1251ToUtf8(all)), Cp1251ToUtf16(all));
}

}  // namespace
}  // namespace vib
