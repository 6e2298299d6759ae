#pragma once

#include "Reminders/QuickAddTextRange.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <unicode/unistr.h>

namespace bramlo {

// The text of one quick-add line in the two measures the parser needs: UTF-16
// code units, which ICU's patterns and the date detector report, and
// characters (grapheme clusters), which the parser's ranges count.
class QuickAddText {
public:
    explicit QuickAddText(icu::UnicodeString text);
    // Malformed UTF-8 becomes U+FFFD, so any bytes make a text.
    static QuickAddText fromUTF8(std::string_view utf8);

    const icu::UnicodeString& utf16() const { return text_; }
    std::string utf8() const;
    int characterCount() const { return static_cast<int>(boundaries_.size()) - 1; }

    // The characters that the code units [start, end) cover exactly; nothing when
    // either end falls inside a character (a surrogate pair, an emoji with its
    // modifier, a letter with its combining mark).
    std::optional<TextRange> characterRange(int32_t utf16Start, int32_t utf16End) const;
    // Code unit offset of a character position, clamped to the text.
    int32_t utf16Offset(int character) const;
    // The code units of a character range, clamped to the text.
    icu::UnicodeString substring(const TextRange& range) const;

    // False only when the text certainly holds none of the words (lowercase
    // ASCII), in any mix of case: lets a search skip a case-insensitive
    // pattern that cannot match. Outside ASCII, case folding reaches further
    // (U+212A KELVIN SIGN is a "k"), so a text with any other character may
    // hold them all.
    bool mayContainAny(std::span<const std::string_view> words) const;

private:
    icu::UnicodeString text_;
    std::vector<int32_t> boundaries_;           // code unit offset of every character boundary, 0 ... length
    std::optional<std::string> asciiLowercase_; // the text lowercased, when it is all ASCII
};

namespace QuickAddUnicode {

// Code unit offset of every character boundary, 0 ... length.
std::vector<int32_t> characterBoundaries(const icu::UnicodeString& text);

// Control characters that are not white space (U+0000 ... U+001F and U+007F ...
// U+009F without tab and the line breaks) become spaces: pasted text can carry
// them inside a word, where they must part the words as a space would, and the
// title cleaning keeps U+001F for its own marker. Each is one code unit, so
// code unit offsets stay where they were.
void separateAtControls(icu::UnicodeString& text);

// White space and line breaks (Unicode's White_Space property).
bool isWhiteSpace(UChar32 c);
// Spaces and tabs only: space separators and U+0009, no line breaks.
bool isSpaceOrTab(UChar32 c);
// Code unit span [start, end) of a piece of a text.
struct Piece {
    int32_t start = 0;
    int32_t end = 0;
};
// The pieces between runs of white space, none empty.
std::vector<Piece> words(const icu::UnicodeString& text);
// The text without the code points `strip` accepts at either end.
icu::UnicodeString trimmed(const icu::UnicodeString& text, bool (*strip)(UChar32));

} // namespace QuickAddUnicode
} // namespace bramlo
