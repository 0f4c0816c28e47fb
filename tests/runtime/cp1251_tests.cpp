/*
 * Tests for the Windows-1251 helpers: the _cp1251 literal, which turns UTF-8 source text into
 * Windows-1251 bytes at compile time, and the runtime conversions between Windows-1251 and UTF-8.
 * Expected bytes are written as escapes, independent of the source encoding.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "runtime/cp1251.hpp"

namespace vib {
namespace {

using namespace vib::literals;

// These are checked at compile time: ASCII passes through unchanged, and six Cyrillic letters give
// six bytes, one per letter.
static_assert("Ok"_cp1251 == "Ok");
static_assert("Ошибка"_cp1251.size() == 6);

struct LiteralCase {
    const char* name;
    std::string_view converted;
    std::string_view bytes;
};

void PrintTo(const LiteralCase& c, std::ostream* os) {
    *os << c.name;
}

class Cp1251LiteralTest : public ::testing::TestWithParam<LiteralCase> {};

TEST_P(Cp1251LiteralTest, GivesWindows1251Bytes) {
    EXPECT_EQ(GetParam().converted, GetParam().bytes);
}

// Each case pairs a literal with its expected bytes. EmbeddedNul shows the literal keeps a NUL and
// the letter after it, three bytes in all.
INSTANTIATE_TEST_SUITE_P(
    Texts, Cp1251LiteralTest,
    ::testing::Values(
        LiteralCase{"Ascii", "String-Debug 1.5%"_cp1251, "String-Debug 1.5%"},
        LiteralCase{"Word", "Ошибка синтаксиса"_cp1251,
                    "\xCE\xF8\xE8\xE1\xEA\xE0 \xF1\xE8\xED\xF2\xE0\xEA\xF1\xE8\xF1\xE0"},
        LiteralCase{"AlphabetEnds", "АЯая"_cp1251, "\xC0\xDF\xE0\xFF"},
        LiteralCase{"YoAndSigns", "Ёё№«»—–…€"_cp1251, "\xA8\xB8\xB9\xAB\xBB\x97\x96\x85\x88"},
        LiteralCase{"OtherCyrillic", "ЂЃЉЊЋЏђѓљњћџЎўЈҐґІіЄєЇїЅѕј"_cp1251,
                    "\x80\x81\x8A\x8C\x8E\x8F\x90\x83\x9A\x9C\x9E\x9F\xA1\xA2\xA3\xA5\xB4\xB2"
                    "\xB3\xAA\xBA\xAF\xBF\xBD\xBE\xBC"},
        LiteralCase{"Symbols", "°±µ¶·©®™§¤¦¬\u00a0"_cp1251,
                    "\xB0\xB1\xB5\xB6\xB7\xA9\xAE\x99\xA7\xA4\xA6\xAC\xA0"},
        LiteralCase{"Empty", ""_cp1251, ""},
        LiteralCase{"EmbeddedNul", "а\0б"_cp1251, std::string_view("\xE0\0\xE1", 3)}),
    [](const auto& info) { return std::string(info.param.name); });

// All 256 bytes, 0 included, go to UTF-8 and back unchanged, so no byte is lost or merged with
// another.
TEST(Cp1251Test, EveryByteSurvivesTheRoundTrip) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    const std::string utf8 = Cp1251ToUtf8(all);
    EXPECT_EQ(Utf8ToCp1251(utf8), all);
}

TEST(Cp1251Test, ToUtf8) {
    EXPECT_EQ(Cp1251ToUtf8("\xCF\xF0\xE5\xEE\xE1\xF0\xE0\xE7\xEE\xE2\xE0\xED\xE8\xE5"),
              "Преобразование");
    EXPECT_EQ(Cp1251ToUtf8("\xB9 \x85 \x88"), "№ … €");
    EXPECT_EQ(Cp1251ToUtf8("a\xA0z"), "a\u00a0z");
}

struct ForeignCase {
    const char* name;
    std::string utf8;
    std::string bytes;
};

void PrintTo(const ForeignCase& c, std::ostream* os) {
    *os << c.name;
}

class Utf8ToCp1251Test : public ::testing::TestWithParam<ForeignCase> {};

TEST_P(Utf8ToCp1251Test, ReplacesWhatHasNoByte) {
    EXPECT_EQ(Utf8ToCp1251(GetParam().utf8), GetParam().bytes);
}

// Each character without a byte becomes one '?', the emoji included. Each byte of an overlong,
// surrogate or beyond-Unicode sequence gets its own '?', giving two, three and four. A lead byte
// cut short becomes one '?', and the ASCII after it is kept.
INSTANTIATE_TEST_SUITE_P(Inputs, Utf8ToCp1251Test,
                         ::testing::Values(ForeignCase{"Cyrillic", "Вход", "\xC2\xF5\xEE\xE4"},
                                           ForeignCase{"NoByte", "a\u65e5b", "a?b"},
                                           ForeignCase{"Emoji", "\U0001F600", "?"},
                                           ForeignCase{"TruncatedAtEnd", "\xD0", "?"},
                                           ForeignCase{"TruncatedBeforeAscii", "\xD0x", "?x"},
                                           ForeignCase{"Overlong", "\xC0\xAF", "??"},
                                           ForeignCase{"Surrogate", "\xED\xA0\x80", "???"},
                                           ForeignCase{"BeyondUnicode", "\xF4\x90\x80\x80", "????"},
                                           ForeignCase{"StrayContinuation", "\x80z", "?z"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vib
