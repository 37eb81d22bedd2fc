#pragma once

#include "eval/script_error.h"
#include "eval/value.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kurvo::eval {

enum class TokenKind : std::uint8_t {
    End,       // the end of the text, or a line break followed only by blanks and line breaks
    LineBreak, // a line break followed by more text
    Number,
    String,
    Name,
    Plus,
    Minus,
    Star,
    Slash,
    Backslash,
    Caret,
    Ampersand,
    Equal,
    NotEqual,
    Less,
    Greater,
    LessEqual,
    GreaterEqual,
    LeftParen,
    RightParen,
    Comma,
    Mod,
    Not,
    And,
    Or,
    Xor,
    Eqv,
    Imp,
    True,
    False,
    Empty,
    Null,
    Dim,
    Reserved, // a VBScript keyword the language has no use for
};

struct Token {
    TokenKind kind = TokenKind::End;
    std::size_t offset = 0; // byte offset in the text
    Value number;           // Number
    std::string text;       // String: its characters; Name: the name as written, without brackets
};

inline constexpr std::size_t kMaxNameLength = 255;

// Splits a text into tokens. Lexical errors throw ScriptError.
class Lexer {
public:
    explicit Lexer(std::string_view source) : source_(source) {}

    Token next();

private:
    Token lineBreak(std::size_t offset);
    Token number(std::size_t start);
    // "&H1F", "&O17" or "&17": the digits start prefixLength characters after the "&".
    Token radixLiteral(std::size_t start, int radix, std::size_t prefixLength);
    Token string(std::size_t start);
    Token name(std::size_t start);
    Token bracketedName(std::size_t start);
    [[noreturn]] void fail(ErrorCode code, std::size_t offset) const;

    std::string_view source_;
    std::size_t pos_ = 0;
    bool started_ = false;
};

// The 1-based column of a byte offset: characters from the start of its line.
int columnAt(std::string_view source, std::size_t offset);

// The name that starts at a byte offset, as written ("[a b]" gives "a b").
std::string nameAt(std::string_view source, std::size_t offset);

} // namespace kurvo::eval
