#include "elements/mathparse/lexer.hpp"

namespace vib {

namespace {

bool IsBlank(unsigned char c) {
    return c == ' ' || c == '\t';
}
bool IsDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}
// Windows-1251 letters А..я are 192..255; Ё and ё (168, 184) are deliberately not letters.
bool IsLetter(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 192;
}
bool IsHexDigit(unsigned char c) {
    return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

}  // namespace

void Lexer::SkipBlanks() {
    while (IsBlank(At())) ++position_;
}

void Lexer::CollectDigits() {
    while (IsDigit(At())) {
        token_.push_back(static_cast<char>(At()));
        ++position_;
    }
}

void Lexer::Next() {
    token_.clear();
    kind_ = TokenKind::Invalid;
    SkipBlanks();
    const unsigned char c = At();
    if (c == static_cast<unsigned char>(kEndMark)) {
        kind_ = TokenKind::End;  // stays on the mark: every further request gives End again
        return;
    }
    if (c == 0) return;
    if (IsLetter(c)) return Identifier();
    if (c == '$') return HexNumber(1);
    if (c == '0' && static_cast<unsigned char>(text_[position_]) == 'x') return HexNumber(2);
    if (IsDigit(c) || c == '.') return DecimalNumber();
    switch (c) {
        case '%':
        case '(':
        case ')':
        case ',':
        case '[':
        case ']':
            token_.push_back(static_cast<char>(c));
            kind_ = TokenKind::Delimiter;
            ++position_;
            return;
        case '<':
        case '=':
        case '>':
            token_.push_back(static_cast<char>(c));
            kind_ = TokenKind::Delimiter;
            ++position_;
            if (c != '=' && At() == '=') {
                token_[0] = c == '<' ? '{' : '}';
                ++position_;
            }
            return;
        case '+':
        case '-':
        case '*':
        case '/':
        case '^':
            token_.push_back(static_cast<char>(c));
            ++position_;
            SkipBlanks();
            // A sign right after an arithmetic operator is refused and left unread.
            if (At() == '+' || At() == '-') {
                token_.clear();
            } else {
                kind_ = TokenKind::Operator;
            }
            return;
        default:
            return;  // Invalid; the position does not move
    }
}

void Lexer::Identifier() {
    while (IsLetter(At()) || IsDigit(At())) {
        unsigned char c = At();
        if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c - 'A' + 'a');
        token_.push_back(static_cast<char>(c));
        ++position_;
    }
    kind_ = TokenKind::Identifier;
}

void Lexer::HexNumber(int prefixLength) {
    position_ += prefixLength;
    while (IsHexDigit(At())) {
        token_.push_back(static_cast<char>(At()));
        ++position_;
    }
    if (!token_.empty()) kind_ = TokenKind::HexNumber;
}

void Lexer::DecimalNumber() {
    CollectDigits();
    kind_ = TokenKind::IntegerNumber;
    if (At() == '.') {
        token_.push_back('.');
        ++position_;
        CollectDigits();
        if (token_ == ".") {
            kind_ = TokenKind::Invalid;
            return;
        }
        kind_ = TokenKind::RealNumber;
    }
    SkipBlanks();
    if (At() == 'E' || At() == 'e') {
        token_.push_back(static_cast<char>(At()));
        ++position_;
        SkipBlanks();
        if (At() == '+' || At() == '-') {
            token_.push_back(static_cast<char>(At()));
            ++position_;
            SkipBlanks();
        }
        if (!IsDigit(At())) {
            kind_ = TokenKind::Invalid;
            return;
        }
        CollectDigits();
        kind_ = TokenKind::RealNumber;
    }
}

}  // namespace vib
