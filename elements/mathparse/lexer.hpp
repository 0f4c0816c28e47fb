// Cuts a formula into tokens, one per request, always one token ahead of the evaluation.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vib {

enum class TokenKind : std::uint8_t {
    Invalid,
    Identifier,
    RealNumber,
    IntegerNumber,
    Delimiter,
    Operator,
    End,
    HexNumber,
};

// The character that ends every stored formula.
inline constexpr char kEndMark = '\x01';

class Lexer {
  public:
    // The text must end with the end mark or a code 0: scanning never passes either.
    explicit Lexer(std::string_view formula) : text_(formula) {}

    // Back to the first character; no token is current until Next.
    void Restart() {
        position_ = 1;
        token_.clear();
        kind_ = TokenKind::Invalid;
    }

    void Next();

    TokenKind Kind() const { return kind_; }
    // Identifiers come lower-cased (ASCII letters only); "<=" and ">=" come as "{" and "}".
    std::string_view Text() const { return token_; }
    // 1-based index of the next character to read.
    std::int32_t Position() const { return position_; }
    std::int32_t Consumed() const { return position_ - 1; }

    // Whether the current token text is exactly the one character c.
    bool Is(char c) const { return token_.size() == 1 && token_[0] == c; }

  private:
    unsigned char At() const { return static_cast<unsigned char>(text_[position_ - 1]); }
    void SkipBlanks();
    void Identifier();
    void HexNumber(int prefixLength);
    void DecimalNumber();
    void CollectDigits();

    std::string_view text_;
    std::int32_t position_ = 1;
    std::string token_;
    TokenKind kind_ = TokenKind::Invalid;
};

}  // namespace vib
