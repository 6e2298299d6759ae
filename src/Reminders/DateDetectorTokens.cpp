#include "Reminders/DateDetectorTokens.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

namespace bramlo::DateDetector {
namespace {

constexpr UChar32 rightSingleQuote = 0x2019;

bool isAsciiLetter(UChar32 c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool isAsciiDigit(UChar32 c) { return c >= u'0' && c <= u'9'; }

// What ICU's \w takes: letters, marks, decimal digits, connector punctuation, ZWNJ and ZWJ.
bool isWordCharacter(UChar32 c) {
    return u_hasBinaryProperty(c, UCHAR_ALPHABETIC) ||
           (U_GET_GC_MASK(c) & (U_GC_M_MASK | U_GC_ND_MASK | U_GC_PC_MASK)) != 0 || c == 0x200C || c == 0x200D;
}

TokenKind kindOf(UChar32 c) {
    if (isAsciiLetter(c)) return TokenKind::word;
    if (isAsciiDigit(c)) return TokenKind::number;
    if (c < 0x80) return c == u'_' ? TokenKind::other : TokenKind::symbol;
    if (isWordCharacter(c)) return TokenKind::other;
    return TokenKind::symbol;
}

bool isSpace(UChar32 c) {
    if (c < 0x80) return c == u' ' || (c >= u'\t' && c <= u'\r');
    return u_isUWhiteSpace(c);
}

// Symbols that join two numbers into one figure: a decimal, a fraction, a clock, a date.
bool isFigureJoiner(const Token& token) {
    return token.isSymbol('.') || token.isSymbol(',') || token.isSymbol(':') || token.isSymbol('/') ||
           token.isSymbol('-');
}

} // namespace

int Token::numberValue() const {
    if (kind != TokenKind::number || text.size() > 4) return -1;
    int value = 0;
    for (char c : text) value = value * 10 + (c - '0');
    return value;
}

std::vector<Token> tokenize(const icu::UnicodeString& text) {
    const char16_t* units = text.getBuffer();
    const int32_t length = units != nullptr ? text.length() : 0;
    std::vector<Token> tokens;
    // Words of a typical line average well over two code units; reserving that
    // spares the vector its regrowth, which moves every token.
    tokens.reserve(static_cast<size_t>(length / 2 + 1));
    bool space = false;
    bool inWordRun = false;
    for (int32_t i = 0; i < length;) {
        UChar32 c = 0;
        int32_t next = i;
        U16_NEXT(units, next, length, c);
        if (isSpace(c)) {
            space = true;
            inWordRun = false;
            i = next;
            continue;
        }
        const TokenKind kind = kindOf(c);
        const bool isWordPart = kind != TokenKind::symbol;
        // Letters and digits of one kind extend the token they follow.
        if (isWordPart && inWordRun && tokens.back().kind == kind && kind != TokenKind::other) {
            tokens.back().end = next;
            tokens.back().text.push_back(static_cast<char>(kind == TokenKind::word ? (c | 0x20) : c));
        } else if (isWordPart && inWordRun && tokens.back().kind == TokenKind::other) {
            tokens.back().end = next; // anything in a run with foreign letters stays foreign
        } else {
            Token token;
            token.kind = kind;
            token.start = i;
            token.end = next;
            if (kind != TokenKind::other && c < 0x80) {
                token.text.push_back(static_cast<char>(kind == TokenKind::word ? (c | 0x20) : c));
            } else if (c == rightSingleQuote) {
                token.text.push_back('\''); // what phones type for the apostrophe of "o'clock"
            }
            token.spaceBefore = space;
            token.joinedToPrevious = isWordPart && inWordRun;
            tokens.push_back(std::move(token));
        }
        inWordRun = isWordPart;
        space = false;
        i = next;
    }
    return tokens;
}

bool Tokens::canStartAt(size_t i) const {
    if (!has(i) || tokens_[i].joinedToPrevious) return false;
    if (tokens_[i].kind != TokenKind::number || i < 2) return true;
    const Token& before = tokens_[i - 1];
    return !(isTight(i) && isFigureJoiner(before) && isTight(i - 1) && tokens_[i - 2].kind == TokenKind::number);
}

bool Tokens::canEndBefore(size_t i) const {
    if (!has(i)) return true;
    if (tokens_[i].joinedToPrevious) return false;
    const Token& last = tokens_[i - 1];
    if (last.kind != TokenKind::number) return true;
    return !(isTight(i) && isFigureJoiner(tokens_[i]) && isTight(i + 1) && tokens_[i + 1].kind == TokenKind::number);
}

} // namespace bramlo::DateDetector
