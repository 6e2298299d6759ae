#pragma once

#include "Reminders/QuickAddTextRange.h"

#include <cstdint>
#include <optional>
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

private:
    icu::UnicodeString text_;
    std::vector<int32_t> boundaries_;  // code unit offset of every character boundary, 0 ... length
};

namespace quick_add_text {

// Whether the code unit offset starts a character (or is the end of the text).
bool isCharacterBoundary(const icu::UnicodeString& text, int32_t offset);

// White space and line breaks (Unicode's White_Space property).
bool isWhiteSpace(UChar32 c);
// Spaces and tabs only: space separators and U+0009, no line breaks.
bool isSpaceOrTab(UChar32 c);
// The pieces between runs of white space, none empty.
std::vector<icu::UnicodeString> words(const icu::UnicodeString& text);
// The text without the code points `strip` accepts at either end.
icu::UnicodeString trimmed(const icu::UnicodeString& text, bool (*strip)(UChar32));

} // namespace quick_add_text
} // namespace bramlo
