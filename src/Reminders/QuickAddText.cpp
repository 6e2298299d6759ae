/*
 * Wraps one line of text with a table of character (grapheme cluster) boundaries, so positions can
 * move between characters and UTF-16 code units. The constructor lowercases the text into an ASCII
 * copy while scanning it. The first unit at or above 0x80 drops that copy and takes boundaries
 * from a per-thread ICU character break iterator instead, or from code points when no iterator
 * could be made. characterRange, utf16Offset and substring all search or index that table, which
 * starts at 0 and ends at the text's length. The QuickAddUnicode helpers split, trim and sanitize
 * UTF-16 text.
 */
#include "Reminders/QuickAddText.h"

#include <algorithm>
#include <memory>

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/utf16.h>

namespace bramlo {
namespace {

// Character (grapheme cluster) boundaries. Break iterators are not thread-safe,
// so each thread keeps its own; creating one per call would cost more than a
// whole parse.
icu::BreakIterator* characterIterator() {
    // The lambda runs once per thread; if creation fails the pointer stays null for that thread's
    // lifetime, and every caller then takes the code point fallback.
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status)) made.reset();
        return made;
    }();
    return iterator.get();
}

// Without ICU's break data, fall back to code points: surrogate pairs still never split.
std::vector<int32_t> codePointBoundaries(const icu::UnicodeString& text) {
    std::vector<int32_t> boundaries{0};
    // moveIndex32 steps over a surrogate pair as one: "a😀" (3 units) gives i = 0, then 1, then 3,
    // so the result is {0, 1, 3}.
    for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
        if (i > 0) boundaries.push_back(i);
    }
    // Empty text gives just {0}, so characterCount is 0.
    if (text.length() > 0) boundaries.push_back(text.length());
    return boundaries;
}

// In ASCII every code unit is a character of its own, except that CR LF is
// one character; the break iterator would say the same, many times slower.
std::vector<int32_t> asciiBoundaries(const icu::UnicodeString& text) {
    const int32_t length = text.length();
    std::vector<int32_t> boundaries;
    boundaries.reserve(static_cast<size_t>(length) + 1);
    boundaries.push_back(0);
    for (int32_t i = 1; i <= length; ++i) {
        // "a\r\nb" (4 units): 1 is pushed, 2 is skipped between CR and LF, then 3 and 4 are
        // pushed, giving {0, 1, 3, 4}: three characters.
        if (i < length && text.charAt(i - 1) == u'\r' && text.charAt(i) == u'\n') continue;
        boundaries.push_back(i);
    }
    return boundaries;
}

} // namespace

QuickAddText::QuickAddText(icu::UnicodeString text) : text_(std::move(text)) {
    const int32_t length = text_.length();
    std::string lower(static_cast<size_t>(length), '\0');
    for (int32_t i = 0; i < length; ++i) {
        const char16_t c = text_.charAt(i);
        // Returning here leaves asciiLowercase_ empty, which makes mayContainAny answer true for
        // any words.
        if (c >= 0x80) {
            boundaries_ = QuickAddUnicode::characterBoundaries(text_);
            return;
        }
        // Only A to Z are shifted; every other ASCII unit is copied as it is.
        lower[static_cast<size_t>(i)] = static_cast<char>(c >= u'A' && c <= u'Z' ? c - u'A' + u'a' : c);
    }
    boundaries_ = asciiBoundaries(text_);
    asciiLowercase_ = std::move(lower);
}

QuickAddText QuickAddText::fromUTF8(std::string_view utf8) {
    return QuickAddText(icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size()))));
}

std::string QuickAddText::utf8() const {
    std::string out;
    text_.toUTF8String(out);
    return out;
}

std::optional<TextRange> QuickAddText::characterRange(int32_t utf16Start, int32_t utf16End) const {
    if (utf16Start < 0 || utf16End < utf16Start) return std::nullopt;
    const auto startAt = std::lower_bound(boundaries_.begin(), boundaries_.end(), utf16Start);
    if (startAt == boundaries_.end() || *startAt != utf16Start) return std::nullopt;
    // The search starts from startAt because the end cannot precede the start. With boundaries {0,
    // 1, 3}, units (1, 3) give characters {1, 2}; units (2, 3) give nothing, since 2 is inside the
    // pair.
    const auto endAt = std::lower_bound(startAt, boundaries_.end(), utf16End);
    if (endAt == boundaries_.end() || *endAt != utf16End) return std::nullopt;
    return TextRange{static_cast<int>(startAt - boundaries_.begin()), static_cast<int>(endAt - boundaries_.begin())};
}

int32_t QuickAddText::utf16Offset(int character) const {
    // Every boundary builder leaves at least {0}, so the clamped index, at most size - 1, always
    // exists.
    const int clamped = std::clamp(character, 0, characterCount());
    return boundaries_[static_cast<size_t>(clamped)];
}

icu::UnicodeString QuickAddText::substring(const TextRange& range) const {
    const int32_t start = utf16Offset(range.start);
    // A reversed range collapses to an empty string instead of a negative length.
    const int32_t end = std::max(start, utf16Offset(range.end));
    return icu::UnicodeString(text_, start, end - start);
}

bool QuickAddText::mayContainAny(std::span<const std::string_view> words) const {
    if (!asciiLowercase_) return true;
    return std::any_of(words.begin(), words.end(),
                       [&](std::string_view word) { return asciiLowercase_->find(word) != std::string::npos; });
}

namespace QuickAddUnicode {

std::vector<int32_t> characterBoundaries(const icu::UnicodeString& text) {
    const char16_t* units = text.getBuffer();
    // A null buffer skips the ASCII shortcut and goes to the break iterator.
    if (units != nullptr && std::all_of(units, units + text.length(), [](char16_t c) { return c < 0x80; })) {
        return asciiBoundaries(text);
    }
    icu::BreakIterator* iterator = characterIterator();
    if (iterator == nullptr) return codePointBoundaries(text);
    iterator->setText(text);
    std::vector<int32_t> boundaries;
    // The iterator reports 0 first and the text's length last, so the table matches the ASCII and
    // code point versions at both ends.
    for (int32_t at = iterator->first(); at != icu::BreakIterator::DONE; at = iterator->next()) {
        boundaries.push_back(at);
    }
    if (boundaries.empty()) boundaries.push_back(0);
    return boundaries;
}

void separateAtControls(icu::UnicodeString& text) {
    const int32_t length = text.length();
    for (int32_t i = 0; i < length; ++i) {
        const char16_t c = text.charAt(i);
        const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F);
        if (control && !isWhiteSpace(c)) text.setCharAt(i, u' ');
    }
}

bool isWhiteSpace(UChar32 c) { return u_isUWhiteSpace(c); }

bool isSpaceOrTab(UChar32 c) { return c == u'\t' || u_charType(c) == U_SPACE_SEPARATOR; }

std::vector<Piece> words(const icu::UnicodeString& text) {
    const char16_t* units = text.getBuffer();
    const int32_t length = text.length();
    std::vector<Piece> out;
    int32_t wordStart = -1;
    for (int32_t i = 0; i < length;) {
        const int32_t at = i;
        UChar32 c = 0;
        // U16_NEXT moves i past a whole surrogate pair, while `at` keeps where the code point
        // began.
        U16_NEXT(units, i, length, c);
        // ASCII space and tab through CR count as space without an ICU call: " ab  c" gives pieces
        // {1, 3} and {5, 6}.
        const bool space = c < 0x80 ? c == u' ' || (c >= u'\t' && c <= u'\r') : isWhiteSpace(c);
        if (space && wordStart >= 0) {
            out.push_back({wordStart, at});
            wordStart = -1;
        } else if (!space && wordStart < 0) {
            wordStart = at;
        }
    }
    if (wordStart >= 0) out.push_back({wordStart, length});
    return out;
}

icu::UnicodeString trimmed(const icu::UnicodeString& text, bool (*strip)(UChar32)) {
    int32_t start = 0;
    int32_t end = text.length();
    while (start < end && strip(text.char32At(start))) start = text.moveIndex32(start, 1);
    while (end > start) {
        // Stepping back by code point keeps a trailing surrogate pair whole.
        const int32_t before = text.moveIndex32(end, -1);
        if (!strip(text.char32At(before))) break;
        end = before;
    }
    return icu::UnicodeString(text, start, end - start);
}

} // namespace QuickAddUnicode
} // namespace bramlo
