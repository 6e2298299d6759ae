#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <unicode/unistr.h>

namespace bramlo::DateDetector {

enum class TokenKind {
    word,   // ASCII letters, lowercased
    number, // ASCII digits
    symbol, // one punctuation or symbol code point (text holds it when ASCII, and U+2019 as an apostrophe)
    other,  // letters, marks or digits outside ASCII: never part of a date phrase
};

// A piece of the text. Runs of word characters (letters, marks, digits,
// connector punctuation: what a regular expression's \w takes) split into
// words and numbers where letters meet digits, so "5pm" is a number joined to
// a word; a phrase may only begin and end where such a run does.
struct Token {
    TokenKind kind = TokenKind::symbol;
    int32_t start = 0; // UTF-16 offsets into the text
    int32_t end = 0;
    std::string text;
    bool spaceBefore = false;      // white space separates it from the token before
    bool joinedToPrevious = false; // same run of word characters as the token before

    bool isWord(std::string_view w) const { return kind == TokenKind::word && text == w; }
    bool isSymbol(char c) const { return kind == TokenKind::symbol && text.size() == 1 && text[0] == c; }
    // The digits' value, or -1 for more than four digits (no date part is that long).
    int numberValue() const;
    int digitCount() const { return kind == TokenKind::number ? static_cast<int>(text.size()) : 0; }
};

std::vector<Token> tokenize(const icu::UnicodeString& text);

// The token sequence with the small look-ups the grammar makes.
class Tokens {
public:
    explicit Tokens(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}

    size_t size() const { return tokens_.size(); }
    bool has(size_t i) const { return i < tokens_.size(); }
    const Token& operator[](size_t i) const { return tokens_[i]; }

    // A phrase may start at i: the token begins a run of word characters, and
    // a number is not the tail of a longer figure ("1.5", "3/4", "10:30").
    bool canStartAt(size_t i) const;
    // A phrase may end right before i: nothing continues the run of word
    // characters, and no figure goes on ("4/15/3", "17:00:00").
    bool canEndBefore(size_t i) const;
    // Token i directly follows token i-1, with no white space between.
    bool isTight(size_t i) const { return has(i) && i > 0 && !tokens_[i].spaceBefore; }

private:
    std::vector<Token> tokens_;
};

} // namespace bramlo::DateDetector
