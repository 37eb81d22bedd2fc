/*
 * Splits source text into tokens, one per call to Lexer::next. Each call skips blanks, picks a
 * scanner by the first character, and that scanner moves pos_ past its token and returns it with
 * its byte offset. Keywords are told from names through a sorted word table searched without
 * regard to case, and numbers become Integer, Long or Double values as they are read. A lexical
 * error throws ScriptError carrying the 1-based column from columnAt. columnAt and nameAt also
 * serve error reports that only have a byte offset.
 */
#include "eval/lexer.h"

#include "common/ascii_case.h"
#include "common/blanks.h"
#include "eval/value_text.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace kurvo::eval {

namespace {

bool isLineBreak(char c)
{
    return c == '\n' || c == '\r';
}
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}
bool isLetter(char c)
{
    // Only ASCII letters start a name, so a non-ASCII byte outside a string or brackets ends in
    // InvalidCharacter.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isNameChar(char c)
{
    return isLetter(c) || isDigit(c) || c == '_';
}

// The keywords of the language, and VBScript's statement and object words, which
// are never variables either. Sorted.
constexpr std::array<std::pair<std::string_view, TokenKind>, 52> kWords{{
    {"and", TokenKind::And},           {"call", TokenKind::Reserved},   {"case", TokenKind::Reserved},
    {"class", TokenKind::Reserved},    {"const", TokenKind::Reserved},  {"dim", TokenKind::Dim},
    {"do", TokenKind::Reserved},       {"each", TokenKind::Reserved},   {"else", TokenKind::Reserved},
    {"elseif", TokenKind::Reserved},   {"empty", TokenKind::Empty},     {"end", TokenKind::Reserved},
    {"eqv", TokenKind::Eqv},           {"erase", TokenKind::Reserved},  {"exit", TokenKind::Reserved},
    {"false", TokenKind::False},       {"for", TokenKind::Reserved},    {"function", TokenKind::Reserved},
    {"get", TokenKind::Reserved},      {"goto", TokenKind::Reserved},   {"if", TokenKind::Reserved},
    {"imp", TokenKind::Imp},           {"in", TokenKind::Reserved},     {"is", TokenKind::Reserved},
    {"let", TokenKind::Reserved},      {"loop", TokenKind::Reserved},   {"mod", TokenKind::Mod},
    {"new", TokenKind::Reserved},      {"next", TokenKind::Reserved},   {"not", TokenKind::Not},
    {"nothing", TokenKind::Reserved},  {"null", TokenKind::Null},       {"on", TokenKind::Reserved},
    {"option", TokenKind::Reserved},   {"or", TokenKind::Or},           {"private", TokenKind::Reserved},
    {"property", TokenKind::Reserved}, {"public", TokenKind::Reserved}, {"randomize", TokenKind::Reserved},
    {"redim", TokenKind::Reserved},    {"rem", TokenKind::Reserved},    {"resume", TokenKind::Reserved},
    {"select", TokenKind::Reserved},   {"set", TokenKind::Reserved},    {"stop", TokenKind::Reserved},
    {"sub", TokenKind::Reserved},      {"then", TokenKind::Reserved},   {"to", TokenKind::Reserved},
    {"true", TokenKind::True},         {"wend", TokenKind::Reserved},   {"while", TokenKind::Reserved},
    {"xor", TokenKind::Xor},
}};

// The table must stay sorted for wordKind's binary search. Its words are all lowercase, so plain
// byte order here agrees with the case-insensitive order the search uses.
static_assert(std::is_sorted(kWords.begin(), kWords.end(),
                             [](const auto &a, const auto &b) { return a.first < b.first; }));

TokenKind wordKind(std::string_view word)
{
    // Any spelling of a keyword, such as "DIM" or "Dim", gets its kind, and a word not in the
    // table is a Name.
    const auto found = std::lower_bound(kWords.begin(), kWords.end(), word, [](const auto &entry, std::string_view w) {
        return lessIgnoringAsciiCase(entry.first, w);
    });
    if (found != kWords.end() && !lessIgnoringAsciiCase(word, found->first))
        return found->second;
    return TokenKind::Name;
}

} // namespace

int columnAt(std::string_view source, std::size_t offset)
{
    offset = std::min(offset, source.size());
    std::size_t lineStart = offset;
    while (lineStart > 0 && !isLineBreak(source[lineStart - 1]))
        --lineStart;
    int column = 1;
    // Columns count characters, not bytes, because UTF-8 continuation bytes are skipped. On the
    // line "é = 1", the "=" at byte offset 3 is column 3.
    for (std::size_t i = lineStart; i < offset; ++i)
        if ((static_cast<unsigned char>(source[i]) & 0xC0) != 0x80)
            ++column;
    return column;
}

std::string nameAt(std::string_view source, std::size_t offset)
{
    // A bracketed name runs to the first "]". With none, substr stops at the end of the text and
    // the rest is returned.
    if (offset < source.size() && source[offset] == '[') {
        const std::size_t close = source.find(']', offset);
        return std::string(source.substr(offset + 1, close - offset - 1));
    }
    std::size_t end = offset;
    while (end < source.size() && isNameChar(source[end]))
        ++end;
    return std::string(source.substr(offset, end - offset));
}

void Lexer::fail(ErrorCode code, std::size_t offset) const
{
    throw ScriptError(code, columnAt(source_, offset));
}

Token Lexer::next()
{
    // Line breaks before the text are blank lines.
    while (pos_ < source_.size() && (isBlank(source_[pos_]) || (!started_ && isLineBreak(source_[pos_]))))
        ++pos_;
    // From here on a line break is a token of its own; only those before the first token are
    // skipped.
    started_ = true;
    const std::size_t start = pos_;
    if (pos_ >= source_.size())
        return Token{TokenKind::End, start, {}, {}};

    const char c = source_[pos_];
    if (isLineBreak(c))
        return lineBreak(start);
    // A "." starts a number only when a digit follows, as in ".5", and a lone "." falls through to
    // InvalidCharacter.
    if (isDigit(c) || (c == '.' && pos_ + 1 < source_.size() && isDigit(source_[pos_ + 1])))
        return number(start);
    if (isLetter(c))
        return name(start);

    const char following = pos_ + 1 < source_.size() ? source_[pos_ + 1] : '\0';
    auto single = [&](TokenKind kind) {
        ++pos_;
        return Token{kind, start, {}, {}};
    };
    auto pair = [&](TokenKind kind) {
        pos_ += 2;
        return Token{kind, start, {}, {}};
    };
    switch (c) {
    case '"': return string(start);
    case '[': return bracketedName(start);
    case '+': return single(TokenKind::Plus);
    case '-': return single(TokenKind::Minus);
    case '*': return single(TokenKind::Star);
    case '/': return single(TokenKind::Slash);
    case '\\': return single(TokenKind::Backslash);
    case '^': return single(TokenKind::Caret);
    case '(': return single(TokenKind::LeftParen);
    case ')': return single(TokenKind::RightParen);
    case ',': return single(TokenKind::Comma);
    case '&':
        // &H needs one valid hex digit right after it; otherwise the & is read as an operator and
        // "Hx" as a name.
        if ((following == 'H' || following == 'h') && pos_ + 2 < source_.size()
            && radixNumber(source_.substr(pos_ + 2, 1), 16, false))
            return radixLiteral(start, 16, 2);
        // &O needs a digit of any kind, and an 8 or 9 there is rejected in radixLiteral.
        if ((following == 'O' || following == 'o') && pos_ + 2 < source_.size() && isDigit(source_[pos_ + 2]))
            return radixLiteral(start, 8, 2);
        // "&17" is octal as "&O17" is: a concatenation needs a blank before a digit.
        if (following >= '0' && following <= '7')
            return radixLiteral(start, 8, 1);
        return single(TokenKind::Ampersand);
    case '=':
        // "=<" and "=>" are accepted as "<=" and ">=", and "><" below as "<>".
        if (following == '<')
            return pair(TokenKind::LessEqual);
        if (following == '>')
            return pair(TokenKind::GreaterEqual);
        return single(TokenKind::Equal);
    case '<':
        if (following == '=')
            return pair(TokenKind::LessEqual);
        if (following == '>')
            return pair(TokenKind::NotEqual);
        return single(TokenKind::Less);
    case '>':
        if (following == '=')
            return pair(TokenKind::GreaterEqual);
        if (following == '<')
            return pair(TokenKind::NotEqual);
        return single(TokenKind::Greater);
    default: fail(ErrorCode::InvalidCharacter, start);
    }
}

Token Lexer::lineBreak(std::size_t offset)
{
    std::size_t rest = offset;
    // Blanks and further line breaks fold into this one token, so "1\n\n  \n2" gives Number,
    // LineBreak, Number.
    while (rest < source_.size() && (isBlank(source_[rest]) || isLineBreak(source_[rest])))
        ++rest;
    // Only whitespace is left, so the text has ended: trailing line breaks give End, not
    // LineBreak.
    if (rest == source_.size()) {
        pos_ = rest;
        return Token{TokenKind::End, offset, {}, {}};
    }
    pos_ = rest;
    return Token{TokenKind::LineBreak, offset, {}, {}};
}

Token Lexer::number(std::size_t start)
{
    auto digits = [&] {
        while (pos_ < source_.size() && isDigit(source_[pos_]))
            ++pos_;
    };
    digits();
    bool whole = true;
    if (pos_ < source_.size() && source_[pos_] == '.') {
        whole = false;
        ++pos_;
        digits();
    }
    if (pos_ < source_.size() && (source_[pos_] == 'e' || source_[pos_] == 'E')) {
        whole = false;
        ++pos_;
        if (pos_ < source_.size() && (source_[pos_] == '+' || source_[pos_] == '-'))
            ++pos_;
        // An exponent needs at least one digit, so "1e" and "1e+" fail.
        if (pos_ >= source_.size() || !isDigit(source_[pos_]))
            fail(ErrorCode::InvalidNumber, start);
        digits();
    }
    const std::string_view text = source_.substr(start, pos_ - start);

    Token token{TokenKind::Number, start, {}, {}};
    if (whole) {
        std::size_t first = 0;
        // Leading zeros are skipped but the last digit is kept, so "0" and "007" are read as 0 and
        // 7.
        while (first + 1 < text.size() && text[first] == '0')
            ++first;
        // Ten digits or fewer fit a long long with room to spare, so the sum cannot overflow.
        // 32767 is an Integer and 32768 a Long, while 2147483648 or any longer literal falls to
        // decimalLiteral as a Double.
        if (text.size() - first <= 10) {
            long long n = 0;
            for (char d : text.substr(first))
                n = n * 10 + (d - '0');
            if (n <= 32767) {
                token.number = Value::fromInteger(static_cast<std::int16_t>(n));
                return token;
            }
            if (n <= 2147483647) {
                token.number = Value::fromLong(static_cast<std::int32_t>(n));
                return token;
            }
        }
    }
    const std::optional<double> value = decimalLiteral(text);
    if (!value)
        fail(ErrorCode::InvalidNumber, start);
    token.number = Value::fromDouble(*value);
    return token;
}

Token Lexer::radixLiteral(std::size_t start, int radix, std::size_t prefixLength)
{
    const std::size_t first = start + prefixLength;
    pos_ = first;
    // Digits run while each character is a name character and a valid digit in the radix.
    while (pos_ < source_.size() && isNameChar(source_[pos_]) && radixNumber(source_.substr(pos_, 1), radix, false))
        ++pos_;
    // Windows reads "&19" and "&O8" as one malformed literal, not as a literal and a number.
    if (radix == 8 && pos_ < source_.size() && (source_[pos_] == '8' || source_[pos_] == '9'))
        fail(ErrorCode::SyntaxError, start);
    const std::string_view digits = source_.substr(first, pos_ - first);
    // A trailing & after the digits is consumed and asks radixNumber for a Long.
    const bool forceLong = pos_ < source_.size() && source_[pos_] == '&';
    if (forceLong)
        ++pos_;
    const std::optional<Value> value = radixNumber(digits, radix, forceLong);
    if (!value)
        fail(ErrorCode::InvalidNumber, start);
    return Token{TokenKind::Number, start, *value, {}};
}

Token Lexer::string(std::size_t start)
{
    Token token{TokenKind::String, start, {}, {}};
    ++pos_;
    for (;;) {
        // A string ends at the next quote. A line break or the end of the text before it leaves
        // the string unterminated.
        const std::size_t quote = source_.find_first_of("\"\r\n", pos_);
        if (quote == std::string_view::npos || source_[quote] != '"')
            fail(ErrorCode::UnterminatedString, start);
        token.text.append(source_.substr(pos_, quote - pos_));
        pos_ = quote + 1;
        // Two quotes in a row stand for one quote inside the string, so "a""b" gives a"b.
        if (pos_ < source_.size() && source_[pos_] == '"') {
            token.text += '"';
            ++pos_;
            continue;
        }
        return token;
    }
}

Token Lexer::name(std::size_t start)
{
    while (pos_ < source_.size() && isNameChar(source_[pos_]))
        ++pos_;
    // Names longer than kMaxNameLength bytes fail, counted from the first letter.
    if (pos_ - start > kMaxNameLength)
        fail(ErrorCode::IdentifierTooLong, start);
    const std::string_view word = source_.substr(start, pos_ - start);
    return Token{wordKind(word), start, {}, std::string(word)};
}

Token Lexer::bracketedName(std::size_t start)
{
    // A bracketed name must close on its own line. An error points at the line break, or at the
    // end of the text when none follows.
    const std::size_t close = source_.find_first_of("]\r\n", start + 1);
    if (close == std::string_view::npos || source_[close] != ']')
        fail(ErrorCode::ExpectedRightBracket, close == std::string_view::npos ? source_.size() : close);
    if (close - start - 1 > kMaxNameLength)
        fail(ErrorCode::IdentifierTooLong, start);
    pos_ = close + 1;
    // The contents are always a Name, even when they spell a keyword or hold blanks, as in "[dim]"
    // or "[a b]".
    return Token{TokenKind::Name, start, {}, std::string(source_.substr(start + 1, close - start - 1))};
}

} // namespace kurvo::eval
