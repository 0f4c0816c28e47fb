#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "elements/mathparse/lexer.hpp"

namespace vib {
namespace {

struct Token {
    TokenKind kind;
    std::string text;
    int consumed;
    bool operator==(const Token&) const = default;
};

void PrintTo(const Token& t, std::ostream* os) {
    *os << "{kind " << static_cast<int>(t.kind) << ", \"" << t.text << "\", " << t.consumed << "}";
}

struct LexCase {
    std::string formula;  // without the end mark
    std::vector<Token> tokens;
};

void PrintTo(const LexCase& c, std::ostream* os) {
    *os << "\"" << c.formula << "\"";
}

constexpr auto I = TokenKind::Identifier;
constexpr auto R = TokenKind::RealNumber;
constexpr auto N = TokenKind::IntegerNumber;
constexpr auto D = TokenKind::Delimiter;
constexpr auto O = TokenKind::Operator;
constexpr auto X = TokenKind::HexNumber;
constexpr auto Bad = TokenKind::Invalid;
constexpr auto End = TokenKind::End;

// Reads tokens until End or a token that does not move (which would repeat forever),
// recording kind, text and the characters consumed after each.
std::vector<Token> Scan(const std::string& formula) {
    const std::string stored = formula + kEndMark;
    Lexer lexer(stored);
    lexer.Restart();
    std::vector<Token> tokens;
    for (int guard = 0; guard < 64; ++guard) {
        const int before = lexer.Consumed();
        lexer.Next();
        tokens.push_back({lexer.Kind(), std::string(lexer.Text()), lexer.Consumed()});
        if (lexer.Kind() == TokenKind::End) break;
        if (lexer.Consumed() == before && lexer.Kind() == TokenKind::Invalid) break;
    }
    return tokens;
}

class LexerTable : public ::testing::TestWithParam<LexCase> {};

TEST_P(LexerTable, TokensAndConsumedCharacters) {
    EXPECT_EQ(Scan(GetParam().formula), GetParam().tokens);
}

INSTANTIATE_TEST_SUITE_P(
    Tokens, LexerTable,
    ::testing::Values(
        LexCase{"", {{End, "", 0}}}, LexCase{"   ", {{End, "", 3}}},
        LexCase{"\t \t", {{End, "", 3}}}, LexCase{"2 3", {{N, "2", 2}, {N, "3", 3}, {End, "", 3}}},
        LexCase{"1 !", {{N, "1", 2}, {Bad, "", 2}}},
        LexCase{"%1 /  %2",
                {{D, "%", 1}, {N, "1", 3}, {O, "/", 6}, {D, "%", 7}, {N, "2", 8}, {End, "", 8}}},
        // Hex numbers: "$" and a lower-case "0x" prefix; "0X" is the number 0 and a name.
        LexCase{"0x1f", {{X, "1f", 4}, {End, "", 4}}},
        LexCase{"0X1F", {{N, "0", 1}, {I, "x1f", 4}, {End, "", 4}}},
        LexCase{"$FF ", {{X, "FF", 3}, {End, "", 4}}}, LexCase{"$", {{Bad, "", 1}, {End, "", 1}}},
        LexCase{"$g", {{Bad, "", 1}, {I, "g", 2}, {End, "", 2}}},
        // Decimal numbers: blanks after the mantissa and inside the exponent are consumed.
        LexCase{".", {{Bad, ".", 1}, {End, "", 1}}},
        LexCase{"1.2.3", {{R, "1.2", 3}, {R, ".3", 5}, {End, "", 5}}},
        LexCase{".5", {{R, ".5", 2}, {End, "", 2}}}, LexCase{"5.", {{R, "5.", 2}, {End, "", 2}}},
        LexCase{"1E+3", {{R, "1E+3", 4}, {End, "", 4}}},
        LexCase{"2 e 3", {{R, "2e3", 5}, {End, "", 5}}},
        LexCase{"2 E - 3 ", {{R, "2E-3", 7}, {End, "", 8}}},
        LexCase{"2e", {{Bad, "2e", 2}, {End, "", 2}}},
        LexCase{"2 e", {{Bad, "2e", 3}, {End, "", 3}}},
        LexCase{"2e+", {{Bad, "2e+", 3}, {End, "", 3}}},
        LexCase{"12ab", {{N, "12", 2}, {I, "ab", 4}, {End, "", 4}}},
        LexCase{"7 )", {{N, "7", 2}, {D, ")", 3}, {End, "", 3}}},
        // Comparison pairs fuse only when adjacent.
        LexCase{"<=", {{D, "{", 2}, {End, "", 2}}}, LexCase{">=", {{D, "}", 2}, {End, "", 2}}},
        LexCase{"< =", {{D, "<", 1}, {D, "=", 3}, {End, "", 3}}},
        LexCase{"=<", {{D, "=", 1}, {D, "<", 2}, {End, "", 2}}},
        LexCase{"<>", {{D, "<", 1}, {D, ">", 2}, {End, "", 2}}},
        LexCase{"==", {{D, "=", 1}, {D, "=", 2}, {End, "", 2}}},
        // Identifiers: lower-cased ASCII only; Cyrillic bytes are letters, Ё is not.
        LexCase{"A_b1", {{I, "a_b1", 4}, {End, "", 4}}},
        LexCase{"PI ", {{I, "pi", 2}, {End, "", 3}}},
        LexCase{"\xC0\xE1", {{I, "\xC0\xE1", 2}, {End, "", 2}}},
        LexCase{"\xA8\xE6", {{Bad, "", 0}}},
        // An operator swallows the blanks after it but refuses a following sign.
        LexCase{"2*-3", {{N, "2", 1}, {Bad, "", 2}, {O, "-", 3}, {N, "3", 4}, {End, "", 4}}},
        LexCase{"2 - -3", {{N, "2", 2}, {Bad, "", 4}, {O, "-", 5}, {N, "3", 6}, {End, "", 6}}},
        LexCase{"- 3", {{O, "-", 2}, {N, "3", 3}, {End, "", 3}}},
        LexCase{"2 +* 3", {{N, "2", 2}, {O, "+", 3}, {O, "*", 5}, {N, "3", 6}, {End, "", 6}}},
        // Code 0 stops without moving; the end mark ends the formula wherever it is.
        LexCase{std::string("1\0"
                            "2",
                            3),
                {{N, "1", 1}, {Bad, "", 1}}},
        LexCase{"1\x01+2", {{N, "1", 1}, {End, "", 1}}}, LexCase{"#", {{Bad, "", 0}}},
        LexCase{"{", {{Bad, "", 0}}}, LexCase{"\x7F", {{Bad, "", 0}}},
        LexCase{"\r", {{Bad, "", 0}}}));

TEST(Lexer, EndRepeatsWithoutMoving) {
    const std::string stored = std::string("7") + kEndMark;
    Lexer lexer(stored);
    lexer.Restart();
    lexer.Next();
    for (int i = 0; i < 3; ++i) {
        lexer.Next();
        EXPECT_EQ(lexer.Kind(), TokenKind::End);
        EXPECT_EQ(lexer.Position(), 2);
    }
}

TEST(Lexer, KindsKeepTheirOrder) {
    // Other code stores and compares these numbers.
    EXPECT_EQ(static_cast<int>(TokenKind::Invalid), 0);
    EXPECT_EQ(static_cast<int>(TokenKind::Operator), 5);
    EXPECT_EQ(static_cast<int>(TokenKind::HexNumber), 7);
}

}  // namespace
}  // namespace vib
